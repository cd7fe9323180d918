#include "platform/dbctrls/DBEdit.h"

#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/SqlError.h"
#include "platform/dbctrls/ControlGuard.h"
#include "platform/dbctrls/DataSource.h"
#include "platform/dbctrls/FieldDataLink.h"
#include "platform/dbctrls/KeyFilter.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace norva::platform::dbctrls {

DBEdit::DBEdit(QWidget* parent)
    : QLineEdit(parent)
    , m_link(new FieldDataLink(this)) {
    connect(m_link, &FieldDataLink::dataChanged, this, [this] {
        if (!m_selfEdit)
            load();
    });
    m_link->setWriter([this] { updateRecord(); });
    connect(this, &QLineEdit::textEdited, this, &DBEdit::textWasEdited);
}

DBEdit::~DBEdit() = default;

void DBEdit::setDataSource(DataSource* source) {
    m_link->setDataSource(source);
}

DataSource* DBEdit::dataSource() const {
    return m_link->dataSource();
}

void DBEdit::setDataField(const QString& name) {
    m_link->setFieldName(name);
}

QString DBEdit::dataField() const {
    return m_link->fieldName();
}

db::Field* DBEdit::field() const {
    return m_link->field();
}

void DBEdit::load() {
    m_loading = true;
    const db::Field* f = field();
    const QString mask = f ? f->mask().qtInputMask() : QString();
    if (inputMask() != mask)
        setInputMask(mask);
    if (!f) {
        setText(QString());
    } else if (!mask.isEmpty()) {
        setText(f->mask().editText(f->asString()));
    } else {
        setMaxLength(f->size() > 0 ? f->size() : 32767);
        setText(f->asString());
    }
    setCursorPosition(0);
    m_modified = false;
    m_loading = false;
}

void DBEdit::reset() {
    load();
}

bool DBEdit::ensureEditing() {
    if (m_link->editing())
        return true;
    if (!m_link->canModify())
        return false;
    m_selfEdit = true;
    bool ok = false;
    ControlGuard::run(this, [&] { ok = m_link->edit(); });
    m_selfEdit = false;
    return ok;
}

void DBEdit::textWasEdited() {
    if (m_loading)
        return;
    if (!m_link->editing() && !ensureEditing()) {
        load(); // a paste from the context menu into a control that may not change
        return;
    }
    m_modified = true;
}

void DBEdit::updateRecord() {
    if (!m_modified)
        return;
    db::Field* f = field();
    if (!f) {
        m_modified = false;
        return;
    }
    QVariant value;
    if (!f->mask().isEmpty()) {
        bool complete = true;
        const QString stored = f->mask().storedValue(displayText(), &complete);
        if (!complete)
            throw db::SqlError(
                QStringLiteral("Valor de entrada inválido para o campo %1. Complete-o "
                               "ou use a tecla Esc para abandonar as alterações.")
                    .arg(f->fieldName()));
        if (!stored.isNull())
            value = stored;
    } else {
        value = text();
    }
    m_selfEdit = true;
    try {
        f->setValue(value);
    } catch (...) {
        m_selfEdit = false;
        throw;
    }
    m_selfEdit = false;
    load(); // as the field holds it now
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
    if (event->key() == Qt::Key_Escape && m_modified) {
        reset();
        selectAll();
        event->accept();
        return;
    }
    if (KeyFilter::changesText(event) && !isReadOnly() && !ensureEditing()) {
        event->accept(); // the dataset may not change: the key does nothing
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DBEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Another window coming up (a lookup, a message, a menu) is not leaving the edit.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    if (!ControlGuard::run(this, [this] { updateRecord(); })) {
        setFocus(Qt::OtherFocusReason);
        selectAll();
        return;
    }
    if (m_onExit) {
        const ExitHandler handler = m_onExit;
        ControlGuard::run(this, [&] { handler(this); });
    }
}

} // namespace norva::platform::dbctrls
