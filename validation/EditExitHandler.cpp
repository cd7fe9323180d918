#include "validation/EditExitHandler.h"

#include <QFocusEvent>
#include <QLineEdit>

namespace norva::validation {

namespace {
// The child carries this name so that it is found again among the edit's other children.
const char* const handlerObjectName = "EditExitHandler";
} // namespace

EditExitHandler::EditExitHandler(QLineEdit* edit)
    : QObject(edit) {
    setObjectName(QLatin1String(handlerObjectName));
    edit->installEventFilter(this);
}

EditExitHandler* EditExitHandler::find(const QLineEdit* edit) {
    if (edit == nullptr)
        return nullptr;
    return edit->findChild<EditExitHandler*>(QLatin1String(handlerObjectName),
                                             Qt::FindDirectChildrenOnly);
}

TNotifyEvent EditExitHandler::handler(const QLineEdit* edit) {
    EditExitHandler* holder = find(edit);
    return holder != nullptr ? holder->m_handler : TNotifyEvent();
}

void EditExitHandler::setHandler(QLineEdit* edit, TNotifyEvent handler) {
    if (edit == nullptr)
        return;
    EditExitHandler* holder = find(edit);
    if (holder == nullptr) {
        if (!handler)
            return;
        holder = new EditExitHandler(edit);
    }
    holder->m_handler = std::move(handler);
}

bool EditExitHandler::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FocusOut || watched != parent() || !m_handler)
        return QObject::eventFilter(watched, event);
    // An edit that is being destroyed gives up its focus too, but nobody is leaving it then; by
    // that time it is no longer a line edit.
    auto* edit = qobject_cast<QLineEdit*>(watched);
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (edit != nullptr && reason != Qt::ActiveWindowFocusReason &&
        reason != Qt::PopupFocusReason) {
        // A copy: the handler may replace itself while it runs.
        const TNotifyEvent run = m_handler;
        run(edit);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace norva::validation
