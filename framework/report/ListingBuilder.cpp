/*
 * Lays out a listing column by column, pairing a title in the header band with a data field in the
 * detail band. The dataset has to be set before columns are added, because each field takes the
 * report's current one.
 */
#include "framework/report/ListingBuilder.h"

#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportDBText.h"
#include "platform/report/ReportLabel.h"

namespace norva::framework {

using namespace norva::platform::report;

// Bands and report are held by reference, so they must outlive the builder.
ListingBuilder::ListingBuilder(Report& report, ReportBand& columnHeader, ReportBand& detail,
                               QList<ReportItem*> footer)
    : m_report(report)
    , m_columnHeader(columnHeader)
    , m_detail(detail)
    , m_footer(std::move(footer)) {}

bool ListingBuilder::setDataSet(platform::db::Query* dataSet) {
    m_report.setQuery(dataSet);
    return dataSet != nullptr;
}

bool ListingBuilder::addColumn(const Column& column) {
    const int left = m_columnHeader.nextItemLeft();
    ReportLabel* label = m_columnHeader.addLabel();
    label->setAutoSize(false);
    label->setCaption(column.caption);
    // Leaves one unit free above and below: a band 20 high gives a label 18 high.
    label->setGeometry(left, 1, column.width, m_columnHeader.height() - 2);
    QFont bold = m_columnHeader.font();
    bold.setBold(true);
    label->setFont(bold);
    label->setAlignment(column.titleAlignment);
    label->setTransparent(true);

    ReportDBText* field = m_detail.addDBText();
    field->setAutoSize(false);
    field->setDataSet(m_report.dataSet());
    field->setDataField(column.fieldName);
    field->setGeometry(label->left(), 0, label->width(), m_detail.height());
    field->setAlignment(column.alignment);

    // The portrait test lets the footer shift happen once; an item at 400 moves to 728.
    if (field->right() > m_detail.width() && m_report.orientation() == Orientation::Portrait) {
        m_report.setOrientation(Orientation::Landscape);
        for (ReportItem* item : std::as_const(m_footer))
            item->setLeft(item->left() + kLandscapeShift);
    }
    // Measured again because the page may just have turned.
    if (field->right() > m_detail.width()) {
        delete label;
        delete field;
        return false;
    }
    return true;
}

} // namespace norva::framework
