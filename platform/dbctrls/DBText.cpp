/*
 * Shows the bound field's display text in a label, which is empty without a field.
 */
#include "platform/dbctrls/DBText.h"

#include "platform/dataset/Field.h"

namespace norva::platform::dbctrls {

DBText::DBText(QWidget* parent)
    : QLabel(parent)
    , DataControl(this) {
    // Markup in a value appears as plain characters.
    setTextFormat(Qt::PlainText);
}

DBText::~DBText() = default;

void DBText::load() {
    const db::Field* f = field();
    setText(f ? f->displayText() : QString());
}

} // namespace norva::platform::dbctrls
