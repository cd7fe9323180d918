#include "platform/dbctrls/DBCheckBox.h"

#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/dbctrls/ControlGuard.h"
#include "platform/dbctrls/DataSource.h"
#include "platform/dbctrls/FieldDataLink.h"

namespace norva::platform::dbctrls {

DBCheckBox::DBCheckBox(QWidget* parent)
    : QCheckBox(parent)
    , m_link(new FieldDataLink(this)) {
    connect(m_link, &FieldDataLink::dataChanged, this, [this] {
        if (!m_selfEdit)
            load();
    });
}

DBCheckBox::~DBCheckBox() = default;

void DBCheckBox::setDataSource(DataSource* source) {
    m_link->setDataSource(source);
}

DataSource* DBCheckBox::dataSource() const {
    return m_link->dataSource();
}

void DBCheckBox::setDataField(const QString& name) {
    m_link->setFieldName(name);
}

QString DBCheckBox::dataField() const {
    return m_link->fieldName();
}

db::Field* DBCheckBox::field() const {
    return m_link->field();
}

void DBCheckBox::setValueChecked(const QString& v) {
    m_checked = v;
    load();
}

void DBCheckBox::setValueUnchecked(const QString& v) {
    m_unchecked = v;
    load();
}

void DBCheckBox::load() {
    const db::Field* f = field();
    const bool on = f && f->asString().compare(m_checked, Qt::CaseInsensitive) == 0;
    setChecked(on);
}

void DBCheckBox::nextCheckState() {
    db::Field* f = field();
    if (!f)
        return;
    const bool want = !isChecked();
    ControlGuard::run(this, [&] {
        m_selfEdit = true;
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{m_selfEdit};
        if (!m_link->edit())
            return;
        f = field(); // an automatic insert may have made the row anew
        if (f)
            f->setAsString(want ? m_checked : m_unchecked);
    });
    load();
}

} // namespace norva::platform::dbctrls
