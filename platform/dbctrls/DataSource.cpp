/*
 * Relays a dataset's signals to the links bound to it, and passes the dataset's update hook on to
 * their writers. setDataSet moves the signal connections and the hook together, so the source
 * listens to one dataset at most. Links register through addLink, and updateRecord runs them when
 * the hook fires.
 */
#include "platform/dbctrls/DataSource.h"

#include "platform/dataset/Query.h"
#include "platform/dbctrls/FieldDataLink.h"

namespace norva::platform::dbctrls {

DataSource::DataSource(QObject* owner)
    : QObject(owner) {}

DataSource::~DataSource() {
    // The hook's lambda captures this source, so it must be taken off a dataset that outlives it.
    setDataSet(nullptr);
}

void DataSource::setDataSet(db::Query* dataSet) {
    if (m_dataSet == dataSet)
        return;
    for (const QMetaObject::Connection& c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    // The QPointer is null once the dataset has been destroyed, and 0 in m_hook stands for no
    // hook, so removal is asked only of a living dataset.
    if (m_dataSet && m_hook)
        m_dataSet->removeUpdateRecordHook(m_hook);
    m_hook = 0;
    m_dataSet = dataSet;
    if (dataSet) {
        m_hook = dataSet->addUpdateRecordHook([this] { updateRecord(); });
        m_connections << connect(dataSet, &db::Query::afterOpen, this, &DataSource::activeChanged)
                      << connect(dataSet, &db::Query::afterClose, this, &DataSource::activeChanged)
                      << connect(dataSet, &db::Query::stateChanged, this, &DataSource::stateChanged)
                      << connect(dataSet, &db::Query::currentChanged, this,
                                 &DataSource::currentChanged)
                      << connect(dataSet, &db::Query::fieldChanged, this, &DataSource::fieldChanged)
                      << connect(dataSet, &db::Query::rowsReset, this, &DataSource::rowsReset)
                      << connect(dataSet, &QObject::destroyed, this, [this] {
                             // Hook and connections went with the dataset, so only their records
                             // are reset. The QPointer is already null here, and links that answer
                             // the signal find no dataset.
                             m_hook = 0;
                             m_connections.clear();
                             Q_EMIT dataSetReplaced();
                         });
    }
    Q_EMIT dataSetReplaced();
}

db::DataSetState DataSource::state() const {
    return m_dataSet ? m_dataSet->state() : db::DataSetState::Inactive;
}

bool DataSource::edit() {
    if (!m_dataSet || !m_dataSet->active())
        return false;
    if (m_dataSet->editing())
        return true;
    if (!m_autoEdit || !m_dataSet->canModify())
        return false;
    m_dataSet->edit();
    // The state is read back instead of assumed, so the caller gets true only if the dataset
    // really entered edit state.
    return m_dataSet->editing();
}

void DataSource::addLink(FieldDataLink* link) {
    if (!m_links.contains(link))
        m_links.append(link);
}

void DataSource::removeLink(FieldDataLink* link) {
    m_links.removeAll(link);
}

void DataSource::updateRecord() {
    // The copy keeps the loop's iterators valid if a writer adds or removes a link. An exception
    // from a writer ends the loop and leaves through the hook.
    const QList<FieldDataLink*> links = m_links;
    for (FieldDataLink* l : links)
        l->updateRecord();
}

} // namespace norva::platform::dbctrls
