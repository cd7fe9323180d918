#include "platform/report/Report.h"

#include "platform/report/QueryDataSet.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportRenderer.h"
#include "platform/ui/FileError.h"
#include "platform/ui/FileReplacement.h"

#include <QFile>
#include <QPdfWriter>
#include <memory>

namespace norva::platform::report {

Report::Report(QObject* parent)
    : QObject(parent)
    , m_font(reportFont(QStringLiteral("Arial"), 13)) {}

Report::~Report() = default;

ReportBand* Report::addBand(BandType type, const QString& name) {
    auto* b = new ReportBand(type, this);
    b->setObjectName(name);
    return b;
}

QList<ReportBand*> Report::bands() const {
    return findChildren<ReportBand*>(QString(), Qt::FindDirectChildrenOnly);
}

ReportBand* Report::band(BandType type) const {
    for (ReportBand* b : bands())
        if (b->bandType() == type && b->enabled())
            return b;
    return nullptr;
}

void Report::setDataSet(ReportDataSet* ds) {
    if (m_dataSet && m_dataSet != ds && m_dataSet->parent() == this)
        delete m_dataSet.data();
    m_dataSet = ds;
}

void Report::setQuery(db::Query* query) {
    setDataSet(query ? new QueryDataSet(query, this) : nullptr);
}

int Report::exportToPdf(const QString& path) {
    ReportRenderer renderer(*this);
    if (!renderer.begin())
        return 0;
    // Written beside the target and put in its place only when whole: a full disk or a failed
    // page leaves the file that was there as it was.
    ui::FileReplacement replacement(path);
    QFile file(replacement.temporaryPath());
    if (!file.open(QIODevice::WriteOnly))
        throw ui::FileError::cannotCreate(path, file.errorString());
    int pages = 0;
    {
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("NORVA - Sistemas Corporativos"));
        writer.setTitle(m_documentTitle);
        pages = renderer.paint(writer);
    }
    // QPdfWriter does not report a failed write: the file does.
    if (!file.flush() || file.error() != QFileDevice::NoError)
        throw ui::FileError::cannotWrite(path, file.errorString());
    file.close();
    if (pages == 0)
        throw ui::FileError::cannotWrite(path, QStringLiteral("nenhuma página foi gerada"));
    replacement.commit();
    return pages;
}

} // namespace norva::platform::report
