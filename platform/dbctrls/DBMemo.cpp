#include "platform/dbctrls/DBMemo.h"

#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/dbctrls/ControlGuard.h"
#include "platform/dbctrls/DataSource.h"
#include "platform/dbctrls/FieldDataLink.h"
#include "platform/dbctrls/KeyFilter.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace norva::platform::dbctrls {

DBMemo::DBMemo(QWidget* parent)
    : QPlainTextEdit(parent)
    , m_link(new FieldDataLink(this)) {
    connect(m_link, &FieldDataLink::dataChanged, this, [this] {
        if (!m_selfEdit)
            load();
    });
    m_link->setWriter([this] { updateRecord(); });
    connect(this, &QPlainTextEdit::textChanged, this, &DBMemo::textWasChanged);
}

DBMemo::~DBMemo() = default;

void DBMemo::setDataSource(DataSource* source) {
    m_link->setDataSource(source);
}

DataSource* DBMemo::dataSource() const {
    return m_link->dataSource();
}

void DBMemo::setDataField(const QString& name) {
    m_link->setFieldName(name);
}

QString DBMemo::dataField() const {
    return m_link->fieldName();
}

db::Field* DBMemo::field() const {
    return m_link->field();
}

void DBMemo::load() {
    m_loading = true;
    const db::Field* f = field();
    setPlainText(f ? f->asString() : QString());
    m_modified = false;
    m_loading = false;
}

void DBMemo::reset() {
    load();
}

bool DBMemo::ensureEditing() {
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

void DBMemo::textWasChanged() {
    if (m_loading)
        return;
    if (!m_link->editing() && !ensureEditing()) {
        load();
        return;
    }
    m_modified = true;
}

void DBMemo::updateRecord() {
    if (!m_modified)
        return;
    db::Field* f = field();
    if (!f) {
        m_modified = false;
        return;
    }
    m_selfEdit = true;
    try {
        f->setValue(toPlainText());
    } catch (...) {
        m_selfEdit = false;
        throw;
    }
    m_selfEdit = false;
    m_modified = false;
}

void DBMemo::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && m_modified) {
        reset();
        event->accept();
        return;
    }
    if (KeyFilter::changesText(event) && !isReadOnly() && !ensureEditing()) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void DBMemo::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    if (!ControlGuard::run(this, [this] { updateRecord(); })) {
        setFocus(Qt::OtherFocusReason);
        return;
    }
    if (m_onExit) {
        const ExitHandler handler = m_onExit;
        ControlGuard::run(this, [&] { handler(this); });
    }
}

} // namespace norva::platform::dbctrls
