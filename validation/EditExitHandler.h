#pragma once

#include <QObject>
#include <functional>

class QLineEdit;

namespace norva::validation {

// A handler that receives the object whose event it is.
using TNotifyEvent = std::function<void(QObject* Sender)>;

// The "exit handler" of a line edit: one TNotifyEvent per edit, run with the edit as sender when
// the focus leaves it for another control of the application. A screen sets it to react to the
// user leaving a field; a component that checks the field reads the current handler, installs
// its own in its place, calls the saved one when the check passes and puts it back when it lets
// go of the edit.
//
// The handler lives in a small child object of the edit that filters the edit's focus-out
// events, so it goes away with the edit. Losing the focus because the whole window was
// deactivated or a pop-up menu opened is not leaving the field: the handler does not run then.
// The handler runs inside Qt's event delivery, so it must not let an exception escape: screens
// hand in handlers already wrapped in their exception guard.
class EditExitHandler : public QObject {
    Q_OBJECT
public:
    // The edit's current exit handler; empty when it has none.
    static TNotifyEvent handler(const QLineEdit* edit);
    // Replaces the edit's exit handler; an empty handler removes it.
    static void setHandler(QLineEdit* edit, TNotifyEvent handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit EditExitHandler(QLineEdit* edit);
    static EditExitHandler* find(const QLineEdit* edit);

    TNotifyEvent m_handler;
};

} // namespace norva::validation
