#pragma once

#include "platform/report/ReportTextItem.h"

namespace norva::platform::report {

// Data the print itself supplies: the date and time it started, or the page number; printed
// after an optional fixed text.
class ReportSysData : public ReportTextItem {
    Q_OBJECT
public:
    enum class Data { DateTime, Date, Time, PageNumber };

    explicit ReportSysData(ReportBand* band, Data data = Data::DateTime);

    Data data() const { return m_data; }
    void setData(Data d) { m_data = d; }
    QString prefix() const { return m_prefix; }
    void setPrefix(const QString& t) { m_prefix = t; }
    // Qt's notation; the date form defaults to the module's "dd/MM/yyyy".
    QString dateFormat() const { return m_dateFormat; }
    void setDateFormat(const QString& f) { m_dateFormat = f; }

    QString text(const RenderContext& ctx) const override;

private:
    Data m_data;
    QString m_prefix;
    QString m_dateFormat = QStringLiteral("dd/MM/yyyy");
};

} // namespace norva::platform::report
