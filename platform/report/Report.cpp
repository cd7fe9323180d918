#include "platform/report/Report.h"

#include "platform/report/QueryDataSet.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportRenderer.h"

#include <QFile>
#include <QPdfWriter>
#include <memory>
#include <stdexcept>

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
    int pages = 0;
    {
        QPdfWriter writer(path);
        writer.setCreator(QStringLiteral("NORVA - Sistemas Corporativos"));
        writer.setTitle(m_documentTitle);
        try {
            pages = renderer.paint(writer);
        } catch (...) {
            QFile::remove(path);
            throw;
        }
    }
    if (pages == 0 || !QFile::exists(path)) {
        QFile::remove(path);
        throw std::runtime_error(
            QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(path).toStdString());
    }
    return pages;
}

} // namespace norva::platform::report
