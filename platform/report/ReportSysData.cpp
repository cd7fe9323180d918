/*
 * Turns the render context into text: the start time of the print or the current page number,
 * behind a fixed prefix. The base class asks for this text when measuring and drawing, so the
 * result follows the context passed in.
 */
#include "platform/report/ReportSysData.h"

#include "platform/report/RenderContext.h"

namespace norva::platform::report {

ReportSysData::ReportSysData(ReportBand* band, Data data)
    : ReportTextItem(Kind::SysData, band)
    , m_data(data) {}

QString ReportSysData::text(const RenderContext& ctx) const {
    QString value;
    switch (m_data) {
    case Data::DateTime:
        value = ctx.printedAt.toString(m_dateFormat + QStringLiteral(" HH:mm:ss"));
        break;
    case Data::Date:
        value = ctx.printedAt.toString(m_dateFormat);
        break;
    case Data::Time:
        value = ctx.printedAt.toString(QStringLiteral("HH:mm:ss"));
        break;
    case Data::PageNumber:
        value = QString::number(ctx.pageNumber);
        break;
    }
    // The prefix is joined without a separator, so it must bring its own space: "Pág. " on page 3
    // gives "Pág. 3".
    return m_prefix + value;
}

} // namespace norva::platform::report
