#pragma once

#include "platform/report/ReportDataSet.h"

#include <QPointer>
#include <memory>

namespace norva::platform::db {
class Query;
}

namespace norva::platform::report {

// The rows of a query as a report reads them, leaving the query itself (and the grid that shows
// it) where it was. When the query has already read all its rows the report prints them from its
// buffer, edits included; otherwise the report runs the same statement with the same parameter
// values on a forward-only query of its own, so a long listing never fills the grid's buffer.
class QueryDataSet : public ReportDataSet {
    Q_OBJECT
public:
    explicit QueryDataSet(db::Query* source, QObject* parent = nullptr);
    ~QueryDataSet() override;

    db::Query* source() const;

    void first() override;
    bool eof() const override { return m_eof; }
    void next() override;
    int indexOf(const QString& fieldName) const override;
    QVariant value(int index) const override;

    // Whether the last pass read the source's buffer (true) or a statement of its own (false).
    bool readsBuffer() const { return m_fromBuffer; }

private:
    QPointer<db::Query> m_source;
    std::unique_ptr<db::Query> m_stream;
    bool m_fromBuffer = false;
    bool m_eof = true;
    int m_row = 0;
};

} // namespace norva::platform::report
