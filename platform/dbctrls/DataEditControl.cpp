/*
 * Tracks whether the control holds text not yet in its field, and writes it on demand. textTyped()
 * sets m_modified, while load() and a successful write clear it.
 */
#include "platform/dbctrls/DataEditControl.h"

#include "platform/dataset/Field.h"
#include "platform/dbctrls/ControlGuard.h"
#include "platform/dbctrls/FieldDataLink.h"
#include "platform/dbctrls/KeyFilter.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace norva::platform::dbctrls {

DataEditControl::DataEditControl(QObject* control)
    : DataControl(control) {
    link()->setWriter([this] { updateRecord(); });
}

void DataEditControl::load() {
    // Showing the field changes the control's text, which must not count as typing.
    m_loading = true;
    showField(field());
    m_modified = false;
    m_loading = false;
}

void DataEditControl::textTyped() {
    if (m_loading)
        return;
    if (!link()->editing() && !ensureEditing()) {
        load(); // a paste from the context menu into a control that may not change
        return;
    }
    m_modified = true;
}

void DataEditControl::updateRecord() {
    if (!m_modified)
        return;
    db::Field* f = field();
    if (!f) {
        m_modified = false;
        return;
    }
    // If this or setValue() throws, m_modified stays set and the text remains to be written.
    const QVariant value = typedValue(*f);
    writing([&] { f->setValue(value); });
    fieldWritten();
}

// Not a mere test: a key that changes text puts the dataset into edit state here.
bool DataEditControl::refusesKey(QKeyEvent* event, bool readOnly) {
    return KeyFilter::changesText(event) && !readOnly && !ensureEditing();
}

bool DataEditControl::leave(QFocusEvent* event) {
    // Another window coming up (a lookup, a message, a menu) is not leaving the control.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return true;
    if (!ControlGuard::run(control(), [this] { updateRecord(); }))
        return false;
    if (m_onExit) {
        // A copy, since the handler may replace m_onExit while it runs.
        const ExitHandler handler = m_onExit;
        ControlGuard::run(control(), [&] { handler(control()); });
    }
    return true;
}

} // namespace norva::platform::dbctrls
