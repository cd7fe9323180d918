/*
 * Catches Enter in the watched controls in two stages, first claiming it from the shortcut system
 * and then triggering the target action.
 */
#include "lookup/EnterKeyRoute.h"

#include <QAction>
#include <QKeyEvent>
#include <QWidget>

namespace norva::lookup {

namespace {

bool isPlainEnter(const QEvent* event) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    // The numeric pad's Enter carries KeypadModifier, so that bit is masked out; Shift+Enter or
    // Ctrl+Enter is not plain.
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

EnterKeyRoute::EnterKeyRoute(QAction* target, QObject* parent)
    : QObject(parent)
    , m_target(target) {}

void EnterKeyRoute::watch(QWidget* control) {
    control->installEventFilter(this);
}

bool EnterKeyRoute::eventFilter(QObject* watched, QEvent* event) {
    // Accepting the override makes Qt deliver the key as an ordinary KeyPress, handled below.
    if (event->type() == QEvent::ShortcutOverride && isPlainEnter(event)) {
        // Taken here: the form's Enter shortcut must not see it.
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress && isPlainEnter(event)) {
        // m_target turns null if the action is deleted. Enter is swallowed even when nothing is
        // triggered.
        if (m_target && m_target->isEnabled())
            m_target->trigger();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace norva::lookup
