/*
 * Shares the menu's actions with the widgets it is attached to, so that their shortcuts fire while
 * the menu is closed. Items and widgets may be added in either order: attaching hands over the
 * existing actions, and addItem() passes later ones on.
 */
#include "platform/ui/PopupMenu.h"

#include <QAction>

namespace norva::platform::ui {

PopupMenu::PopupMenu(const QString& name, QWidget* parent)
    : QMenu(parent) {
    setObjectName(name);
}

QAction* PopupMenu::addItem(const QString& name, const QString& caption,
                            const QList<QKeySequence>& shortcuts) {
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    action->setShortcuts(shortcuts);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    for (const QPointer<QWidget>& widget : m_attached) {
        // The guarded pointer turns null once an attached widget is destroyed.
        if (widget)
            widget->addAction(action);
    }
    return action;
}

void PopupMenu::attachTo(QWidget* control) {
    attachShortcutsTo(control);
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(control, &QWidget::customContextMenuRequested, this,
                     [this, control](const QPoint& pos) { exec(control->mapToGlobal(pos)); });
}

void PopupMenu::attachShortcutsTo(QWidget* widget) {
    // A widget is listed once, however often it is attached.
    if (!widget || m_attached.contains(widget))
        return;
    m_attached.append(widget);
    widget->addActions(actions());
}

} // namespace norva::platform::ui
