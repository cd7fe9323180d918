/*
 * Binds a multi-line text edit to a field: changes of the text go to textTyped(), and leaving the
 * control writes them through leave().
 */
#include "platform/dbctrls/DBMemo.h"

#include "platform/dataset/Field.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace norva::platform::dbctrls {

DBMemo::DBMemo(QWidget* parent)
    : QPlainTextEdit(parent)
    , DataEditControl(this) {
    // Also fires when showField() sets the text; textTyped() ignores it then.
    connect(this, &QPlainTextEdit::textChanged, this, [this] { textTyped(); });
}

DBMemo::~DBMemo() = default;

void DBMemo::showField(const db::Field* f) {
    setPlainText(f ? f->asString() : QString());
}

QVariant DBMemo::typedValue(const db::Field&) const {
    return toPlainText();
}

void DBMemo::keyPressEvent(QKeyEvent* event) {
    // Drops the unwritten text but leaves the dataset in its edit state.
    if (event->key() == Qt::Key_Escape && isModified()) {
        reset();
        event->accept();
        return;
    }
    if (refusesKey(event, isReadOnly())) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void DBMemo::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    // The text could not be written, so the user stays with it to correct it.
    if (!leave(event))
        setFocus(Qt::OtherFocusReason);
}

} // namespace norva::platform::dbctrls
