#pragma once

#include <QKeySequence>
#include <QList>
#include <QMenu>
#include <QPointer>

class QAction;

namespace norva::platform::ui {

// A pop-up menu whose items' shortcuts work wherever the menu is attached, shown or not.
class PopupMenu : public QMenu {
    Q_OBJECT

public:
    explicit PopupMenu(const QString& name, QWidget* parent);

    // An item named `name` (its objectName) reading `caption`; the shortcuts are optional.
    QAction* addItem(const QString& name, const QString& caption,
                     const QList<QKeySequence>& shortcuts = {});

    // The menu opens on a right click on the control, and its shortcuts work in the control's
    // window.
    void attachTo(QWidget* control);
    // Only the shortcuts: the widget shows the menu itself (a form does).
    void attachShortcutsTo(QWidget* widget);

private:
    QList<QPointer<QWidget>> m_attached;
};

} // namespace norva::platform::ui
