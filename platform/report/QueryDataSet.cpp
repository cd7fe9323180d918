#include "platform/report/QueryDataSet.h"

#include "platform/dataset/Query.h"

namespace norva::platform::report {

QueryDataSet::QueryDataSet(db::Query* source, QObject* parent)
    : ReportDataSet(parent)
    , m_source(source) {}

QueryDataSet::~QueryDataSet() = default;

db::Query* QueryDataSet::source() const {
    return m_source.data();
}

void QueryDataSet::first() {
    m_stream.reset();
    m_row = 0;
    m_eof = true;
    m_fromBuffer = false;
    if (!m_source)
        return;
    if (m_source->active() && !m_source->canFetchMore()) {
        m_fromBuffer = true;
        m_eof = m_source->fetchedRowCount() == 0;
        return;
    }
    std::unique_ptr<db::Query> stream = m_source->readOnceCopy();
    stream->open();
    m_eof = stream->eof();
    m_stream = std::move(stream);
}

void QueryDataSet::next() {
    if (m_eof)
        return;
    if (m_fromBuffer) {
        ++m_row;
        m_eof = !m_source || m_row >= m_source->fetchedRowCount();
        return;
    }
    m_stream->next();
    m_eof = m_stream->eof();
}

int QueryDataSet::indexOf(const QString& fieldName) const {
    db::Query* q = m_fromBuffer ? m_source.data() : m_stream.get();
    if (!q)
        return -1;
    const db::Field* f = q->findField(fieldName);
    return f ? f->index() : -1;
}

QVariant QueryDataSet::value(int index) const {
    if (m_eof || index < 0)
        return {};
    if (m_fromBuffer)
        return m_source ? m_source->valueAt(m_row, index) : QVariant();
    return m_stream->fieldValue(index);
}

} // namespace norva::platform::report
