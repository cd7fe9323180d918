#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class QWidget;

namespace norva::lookup {

// Sends Enter in the watched controls to one menu item instead of the form's own Enter item:
// a search panel's "Localizar" wins over the dialog's "OK" while the focus is in the panel.
class EnterKeyRoute : public QObject {
    Q_OBJECT

public:
    EnterKeyRoute(QAction* target, QObject* parent);
    void watch(QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QAction> m_target;
};

} // namespace norva::lookup
