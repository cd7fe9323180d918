#include "platform/dbctrls/DBText.h"

#include "platform/db/Field.h"
#include "platform/dbctrls/DataSource.h"
#include "platform/dbctrls/FieldDataLink.h"

namespace norva::platform::dbctrls {

DBText::DBText(QWidget* parent)
    : QLabel(parent)
    , m_link(new FieldDataLink(this)) {
    setTextFormat(Qt::PlainText);
    connect(m_link, &FieldDataLink::dataChanged, this, &DBText::load);
}

DBText::~DBText() = default;

void DBText::setDataSource(DataSource* source) {
    m_link->setDataSource(source);
}

DataSource* DBText::dataSource() const {
    return m_link->dataSource();
}

void DBText::setDataField(const QString& name) {
    m_link->setFieldName(name);
}

QString DBText::dataField() const {
    return m_link->fieldName();
}

void DBText::load() {
    const db::Field* f = m_link->field();
    setText(f ? f->displayText() : QString());
}

} // namespace norva::platform::dbctrls
