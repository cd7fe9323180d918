/*
 * Paints a row count under the columns that have a format, placing each text by the grid header's
 * geometry. One count serves all columns: text() reads it from the dataset when m_count is
 * negative and keeps it. Whoever changes the rows must call invalidate(), or the old number stays
 * on show.
 */
#include "platform/dbctrls/GridFooter.h"

#include "platform/dataset/Query.h"
#include "platform/dbctrls/DBGrid.h"
#include "platform/dbctrls/DataSetTableModel.h"

#include <QHeaderView>
#include <QLocale>
#include <QPainter>

namespace norva::platform::dbctrls {

GridFooter::GridFooter(DBGrid* grid)
    : QWidget(grid)
    , m_grid(grid) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
}

void GridFooter::setSummary(int column, const QString& format) {
    if (format.isEmpty())
        m_formats.remove(column);
    else
        m_formats.insert(column, format);
    update();
}

void GridFooter::invalidate() {
    m_count = -1;
    update();
}

QString GridFooter::formatCount(const QString& format, qint64 count) {
    qsizetype start = 0;
    // The prefix ends at the first of the characters # 0 , or a period, and only a comma after
    // that point turns grouping on. "Total:0" with 1234 gives "Total:1234". A literal prefix
    // therefore cannot contain these characters, and text after the pattern is not shown.
    while (start < format.size() && !QStringLiteral("#0,.").contains(format.at(start)))
        ++start;
    const QString prefix = format.left(start);
    const bool grouped = format.mid(start).contains(QLatin1Char(','));
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    return prefix + (grouped ? brazil.toString(count) : QString::number(count));
}

QString GridFooter::text(int column) const {
    const auto it = m_formats.constFind(column);
    if (it == m_formats.constEnd())
        return {};
    if (m_count < 0) {
        db::Query* q = m_grid->dataSet();
        try {
            m_count = q && q->active() ? q->recordCount() : 0;
        } catch (...) {
            // The zero is cached like a real count, so a failing query is not repeated at each
            // repaint, only after invalidate().
            m_count = 0; // shown as no rows; the error belongs to whoever reads the rows
        }
    }
    return formatCount(*it, m_count);
}

void GridFooter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(rect().topLeft(), rect().topRight());
    p.setPen(palette().color(QPalette::ButtonText));
    const QHeaderView* header = m_grid->horizontalHeader();
    for (auto it = m_formats.constBegin(); it != m_formats.constEnd(); ++it) {
        const int col = it.key();
        // Formats are kept by column number and may outlast their column, so numbers past the
        // grid's current columns are skipped.
        if (col >= m_grid->columnCount() || header->isSectionHidden(col))
            continue;
        // The viewport position already includes horizontal scrolling. A section at 40 that is 100
        // wide gives a text box from 43, 94 wide.
        const QRect r(header->sectionViewportPosition(col) + 3, 0, header->sectionSize(col) - 6,
                      height());
        p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, text(col));
    }
}

} // namespace norva::platform::dbctrls
