#pragma once

#include "platform/report/ReportDataSet.h"
#include "platform/report/ReportTextItem.h"

#include <QPointer>

namespace norva::platform::report {

// The value of one column of a dataset at the row being printed.
class ReportDBText : public ReportTextItem {
    Q_OBJECT
public:
    explicit ReportDBText(ReportBand* band);

    // Without a dataset of its own the item reads the report's.
    ReportDataSet* dataSet() const { return m_dataSet; }
    void setDataSet(ReportDataSet* ds) { m_dataSet = ds; }
    QString dataField() const { return m_field; }
    void setDataField(const QString& name) { m_field = name; }

    QString text(const RenderContext& ctx) const override;
    void prepare(const RenderContext& ctx) override;

private:
    const ReportDataSet* source(const RenderContext& ctx) const;

    QPointer<ReportDataSet> m_dataSet;
    QString m_field;
    int m_index = -1;
};

} // namespace norva::platform::report
