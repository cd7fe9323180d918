#include "platform/report/ReportDBText.h"

#include "platform/report/RenderContext.h"
#include "platform/report/ReportDataSet.h"

namespace norva::platform::report {

ReportDBText::ReportDBText(ReportBand* band)
    : ReportTextItem(Kind::DBText, band) {}

const ReportDataSet* ReportDBText::source(const RenderContext& ctx) const {
    return m_dataSet ? m_dataSet.data() : ctx.dataSet;
}

void ReportDBText::prepare(const RenderContext& ctx) {
    // Looked up once per print: the columns do not change while the rows stream past.
    const ReportDataSet* ds = source(ctx);
    m_index = ds ? ds->indexOf(m_field) : -1;
}

QString ReportDBText::text(const RenderContext& ctx) const {
    const ReportDataSet* ds = source(ctx);
    if (!ds || m_index < 0 || ds->eof())
        return {};
    return ds->text(m_index);
}

} // namespace norva::platform::report
