#pragma once

#include <QList>
#include <QString>
#include <QVector>

namespace norva::platform::db {
class Query;
}
namespace norva::platform::report {
class Report;
class ReportBand;
class ReportItem;
} // namespace norva::platform::report

namespace norva::framework {

// The building steps every listing shares: one bold title label and one data field per column,
// side by side, turning the page to landscape when a column does not fit across a portrait
// page and leaving out a column that does not fit even then.
class ListingBuilder {
public:
    // How far the footer items move when the page turns to landscape.
    static constexpr int kLandscapeShift = 328;

    struct Column {
        QString fieldName;
        QString caption;
        int width = 0;
        Qt::Alignment titleAlignment = Qt::AlignLeft;
        Qt::Alignment alignment = Qt::AlignLeft;
    };

    ListingBuilder(platform::report::Report& report, platform::report::ReportBand& columnHeader,
                   platform::report::ReportBand& detail,
                   QList<platform::report::ReportItem*> footer);

    // The report's dataset := the query; without one nothing is built and false comes back.
    bool setDataSet(platform::db::Query* dataSet);
    // Adds the column, or leaves it out; true when it was added.
    bool addColumn(const Column& column);

private:
    platform::report::Report& m_report;
    platform::report::ReportBand& m_columnHeader;
    platform::report::ReportBand& m_detail;
    QList<platform::report::ReportItem*> m_footer;
};

} // namespace norva::framework
