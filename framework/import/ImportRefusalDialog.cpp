#include "framework/import/ImportRefusalDialog.h"

#include "framework/export/CsvExportWriter.h"
#include "framework/export/ExportError.h"
#include "framework/export/ExportFileDialog.h"
#include "framework/export/XlsxExportWriter.h"
#include "platform/ui/Messages.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace norva::framework {

ImportRefusalDialog::ImportRefusalDialog(QWidget* parent, const QString& summary,
                                         const QVector<ImportRefusal>& refusals, qint64 goodLines)
    : QDialog(parent)
    , m_refusals(refusals) {
    setObjectName(QStringLiteral("ImportRefusals"));
    setWindowTitle(tr("Importar - linhas recusadas"));
    auto* top = new QVBoxLayout(this);
    auto* label = new QLabel(summary, this);
    label->setObjectName(QStringLiteral("Resumo"));
    label->setWordWrap(true);
    top->addWidget(label);

    m_table = new QTableWidget(int(refusals.size()), 3, this);
    m_table->setObjectName(QStringLiteral("Recusas"));
    m_table->setHorizontalHeaderLabels({tr("Linha"), tr("Campo"), tr("Motivo")});
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(20);
    for (qsizetype r = 0; r < refusals.size(); ++r) {
        auto* line = new QTableWidgetItem(QString::number(refusals.at(r).line));
        line->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_table->setItem(int(r), 0, line);
        m_table->setItem(int(r), 1, new QTableWidgetItem(refusals.at(r).field));
        m_table->setItem(int(r), 2, new QTableWidgetItem(refusals.at(r).reason));
    }
    m_table->resizeColumnToContents(0);
    m_table->resizeColumnToContents(1);
    m_table->horizontalHeader()->setStretchLastSection(true);
    top->addWidget(m_table, 1);

    auto* buttons = new QDialogButtonBox(this);
    if (goodLines > 0) {
        QPushButton* good = buttons->addButton(
            tr("Importar as %1 linha(s) boa(s)")
                .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(goodLines)),
            QDialogButtonBox::AcceptRole);
        good->setObjectName(QStringLiteral("B_ImportaBoas"));
    }
    QPushButton* exporta = buttons->addButton(tr("E&xportar..."), QDialogButtonBox::ActionRole);
    exporta->setObjectName(QStringLiteral("B_ExportaRecusas"));
    QPushButton* close = buttons->addButton(goodLines > 0 ? tr("&Cancelar") : tr("&Fechar"),
                                            QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("B_Cancela"));
    close->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(exporta, &QPushButton::clicked, this, [this] { exportList(); });
    top->addWidget(buttons);
    resize(760, 460);
}

ImportRefusalDialog::~ImportRefusalDialog() = default;

void ImportRefusalDialog::writeList(const QVector<ImportRefusal>& refusals, const QString& path,
                                    bool xlsx) {
    std::unique_ptr<ExportWriter> writer;
    if (xlsx)
        writer = std::make_unique<XlsxExportWriter>(path, tr("Linhas recusadas"));
    else
        writer = std::make_unique<CsvExportWriter>(path);
    writer->writeTitles({{QStringLiteral("LINHA"), tr("Linha"), 60, {}},
                         {QStringLiteral("CAMPO"), tr("Campo"), 140, {}},
                         {QStringLiteral("MOTIVO"), tr("Motivo"), 480, {}}});
    QVector<QVariant> values(3);
    for (const ImportRefusal& r : refusals) {
        values[0] = r.line;
        values[1] = r.field;
        values[2] = r.reason;
        writer->writeRow(values);
    }
    writer->finish();
}

bool ImportRefusalDialog::exportList() {
    const std::optional<ExportTarget> target =
        ExportFileDialog::choose(this, tr("Linhas recusadas"));
    if (!target)
        return false;
    try {
        writeList(m_refusals, target->path, target->format == ExportFormat::Xlsx);
    } catch (const ExportError& e) {
        platform::ui::Messages::error(e.message());
        return false;
    }
    return true;
}

} // namespace norva::framework
