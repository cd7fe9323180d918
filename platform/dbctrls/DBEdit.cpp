#include "platform/dbctrls/DBEdit.h"

#include "platform/dataset/Field.h"
#include "platform/dbctrls/ControlGuard.h"
#include "platform/sql/SqlError.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace norva::platform::dbctrls {

DBEdit::DBEdit(QWidget* parent)
    : QLineEdit(parent)
    , DataEditControl(this) {
    connect(this, &QLineEdit::textEdited, this, [this] { textTyped(); });
}

DBEdit::~DBEdit() = default;

void DBEdit::showField(const db::Field* f) {
    const QString mask = f ? f->mask().qtInputMask() : QString();
    if (inputMask() != mask)
        setInputMask(mask);
    if (!f) {
        setText(QString());
    } else if (!mask.isEmpty()) {
        setText(f->mask().editText(f->asString()));
    } else {
        // A number's size is its digits before the point: its sign and decimals still fit.
        const bool text = f->fieldClass() == db::FieldClass::String;
        setMaxLength(text && f->size() > 0 ? f->size() : 32767);
        setText(f->asString());
    }
    setCursorPosition(0);
}

QVariant DBEdit::typedValue(const db::Field& f) const {
    if (f.mask().isEmpty())
        return text();
    bool complete = true;
    const QString stored = f.mask().storedValue(displayText(), &complete);
    if (!complete)
        throw db::SqlError(QStringLiteral("Valor de entrada inválido para o campo %1. Complete-o "
                                          "ou use a tecla Esc para abandonar as alterações.")
                               .arg(f.fieldName()));
    return stored.isNull() ? QVariant() : QVariant(stored);
}

void DBEdit::fieldWritten() {
    reset(); // as the field holds it now
}

void DBEdit::keyPressEvent(QKeyEvent* event) {
    if (m_onKeyDown) {
        int key = event->key();
        ControlGuard::run(this, [&] { m_onKeyDown(this, key, event->modifiers()); });
        if (key == 0) {
            event->accept();
            return;
        }
    }
    if (event->key() == Qt::Key_Escape && isModified()) {
        reset();
        selectAll();
        event->accept();
        return;
    }
    if (refusesKey(event, isReadOnly())) {
        event->accept(); // the dataset may not change: the key does nothing
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DBEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (!leave(event)) {
        setFocus(Qt::OtherFocusReason);
        selectAll();
    }
}

} // namespace norva::platform::dbctrls
