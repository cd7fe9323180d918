#include "platform/dbctrls/DataControl.h"

#include "platform/dbctrls/ControlGuard.h"
#include "platform/dbctrls/FieldDataLink.h"

namespace norva::platform::dbctrls {

DataControl::DataControl(QObject* control)
    : m_control(control)
    , m_link(new FieldDataLink(control)) {
    QObject::connect(m_link, &FieldDataLink::dataChanged, control, [this] {
        if (!m_selfEdit)
            load();
    });
}

// The link goes with this part of the control, not with the widget's children: a change of the
// data source reaching it later would show the field in a control that is half destroyed.
DataControl::~DataControl() {
    delete m_link;
}

void DataControl::setDataSource(DataSource* source) {
    m_link->setDataSource(source);
}

DataSource* DataControl::dataSource() const {
    return m_link->dataSource();
}

void DataControl::setDataField(const QString& name) {
    m_link->setFieldName(name);
}

QString DataControl::dataField() const {
    return m_link->fieldName();
}

db::Field* DataControl::field() const {
    return m_link->field();
}

bool DataControl::ensureEditing() {
    if (m_link->editing())
        return true;
    if (!m_link->canModify())
        return false;
    bool ok = false;
    writing([&] { ControlGuard::run(m_control, [&] { ok = m_link->edit(); }); });
    return ok;
}

} // namespace norva::platform::dbctrls
