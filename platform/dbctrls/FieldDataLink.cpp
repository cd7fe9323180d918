/*
 * Connects a control to a field by name, looking the field up at each use instead of keeping a
 * pointer to it. Towards the control, the source's signals are merged into dataChanged. Towards
 * the dataset, edit() asks the source to start an edit, and updateRecord() runs the control's
 * writer when the source calls it.
 */
#include "platform/dbctrls/FieldDataLink.h"

#include "platform/dataset/Field.h"
#include "platform/dataset/Query.h"
#include "platform/dbctrls/DataSource.h"

namespace norva::platform::dbctrls {

FieldDataLink::FieldDataLink(QObject* control)
    : QObject(control) {}

FieldDataLink::~FieldDataLink() {
    // The source keeps plain pointers to its links, so a link has to take itself off the list
    // before it goes.
    if (m_source)
        m_source->removeLink(this);
}

void FieldDataLink::setDataSource(DataSource* source) {
    if (m_source == source)
        return;
    if (m_source) {
        m_source->removeLink(this);
        // This also drops the fieldChanged lambda, because it was connected with this link as its
        // context object.
        disconnect(m_source, nullptr, this, nullptr);
    }
    m_source = source;
    if (source) {
        source->addLink(this);
        for (auto signal :
             {&DataSource::dataSetReplaced, &DataSource::activeChanged, &DataSource::stateChanged,
              &DataSource::currentChanged, &DataSource::rowsReset})
            connect(source, signal, this, &FieldDataLink::dataChanged);
        connect(source, &DataSource::fieldChanged, this, [this](int index) {
            // Changes of other fields are dropped: with the bound field at index 2, a signal for
            // index 3 does nothing.
            if (const db::Field* f = field(); f && f->index() == index)
                Q_EMIT dataChanged();
        });
    }
    Q_EMIT dataChanged();
}

void FieldDataLink::setFieldName(const QString& name) {
    m_fieldName = name;
    Q_EMIT dataChanged();
}

db::Query* FieldDataLink::dataSet() const {
    return m_source ? m_source->dataSet() : nullptr;
}

db::Field* FieldDataLink::field() const {
    db::Query* ds = dataSet();
    if (!ds || !ds->active() || m_fieldName.isEmpty())
        return nullptr;
    return ds->findField(m_fieldName);
}

bool FieldDataLink::active() const {
    const db::Query* ds = dataSet();
    return ds && ds->active();
}

bool FieldDataLink::editing() const {
    const db::Query* ds = dataSet();
    return ds && ds->editing();
}

bool FieldDataLink::canModify() const {
    const db::Query* ds = dataSet();
    if (!ds || !field())
        return false;
    return ds->editing() || (m_source->autoEdit() && ds->canModify());
}

bool FieldDataLink::edit() {
    // The field is checked first, so a control without one cannot put the dataset into edit state.
    return m_source && field() && m_source->edit();
}

void FieldDataLink::updateRecord() {
    if (m_writer)
        m_writer();
}

} // namespace norva::platform::dbctrls
