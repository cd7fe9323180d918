/*
 * Shows the refused lines of an import, lets the user go on with the good ones, and exports the
 * refusals to a workbook or CSV file. The table is filled once, from the listed refusals. The
 * export does not use the table: writeList() works from the refusal list and, when it has the
 * reader, goes through the import file again to put the original cells beside the reasons.
 */
#include "framework/import/ImportRefusalDialog.h"

#include "framework/export/CsvExportWriter.h"
#include "framework/export/ExportError.h"
#include "framework/export/ExportFileDialog.h"
#include "framework/export/XlsxExportWriter.h"
#include "framework/import/ImportError.h"
#include "framework/import/ImportReader.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"

#include <QDialogButtonBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace norva::framework {

// The reader is held as a plain pointer and not owned; when it is not null it must outlive the
// dialog, since an export reads from it.
ImportRefusalDialog::ImportRefusalDialog(QWidget* parent, const QString& summary,
                                         const ImportRefusalList& list, qint64 goodLines,
                                         ImportReader* file)
    : QDialog(parent)
    , m_refusals(list)
    , m_file(file) {
    const QVector<ImportRefusal>& refusals = list.listed();
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    setObjectName(QStringLiteral("ImportRefusals"));
    setWindowTitle(tr("Importar - linhas recusadas"));
    auto* top = new QVBoxLayout(this);
    auto* label = new QLabel(summary, this);
    label->setObjectName(QStringLiteral("Resumo"));
    label->setWordWrap(true);
    top->addWidget(label);
    if (list.unlisted() > 0) {
        auto* more =
            new QLabel(tr("Listadas as primeiras %1 recusas; há mais %2, que não estão "
                          "na lista.")
                           .arg(br.toString(refusals.size()), br.toString(list.unlisted())),
                       this);
        more->setObjectName(QStringLiteral("NaoListadas"));
        more->setWordWrap(true);
        top->addWidget(more);
    }

    m_table = new QTableWidget(int(refusals.size()), 3, this);
    m_table->setObjectName(QStringLiteral("Recusas"));
    m_table->setHorizontalHeaderLabels({tr("Linha"), tr("Campo"), tr("Motivo")});
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab goes on to the buttons; the arrows move in the table.
    m_table->setTabKeyNavigation(false);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(20);
    for (qsizetype r = 0; r < refusals.size(); ++r) {
        auto* line = new QTableWidgetItem(QString::number(refusals.at(r).line));
        line->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_table->setItem(int(r), 0, line);
        m_table->setItem(int(r), 1, new QTableWidgetItem(refusals.at(r).field));
        // Cut for the screen only; the export writes the whole reason.
        m_table->setItem(int(r), 2,
                         new QTableWidgetItem(ImportReader::shortened(refusals.at(r).reason, 300)));
    }
    m_table->resizeColumnToContents(0);
    m_table->resizeColumnToContents(1);
    m_table->horizontalHeader()->setStretchLastSection(true);
    top->addWidget(m_table, 1);

    auto* buttons = new QDialogButtonBox(this);
    // With no good line there is nothing to accept, so the button is left out and the other one
    // reads "Fechar" instead of "Cancelar".
    if (goodLines > 0) {
        QPushButton* good =
            buttons->addButton(tr("&Importar as %1 linha(s) boa(s)").arg(br.toString(goodLines)),
                               QDialogButtonBox::AcceptRole);
        good->setObjectName(QStringLiteral("B_ImportaBoas"));
    }
    // The action role neither accepts nor rejects, so the dialog stays open after an export and
    // the user can still decide about the good lines.
    QPushButton* exporta = buttons->addButton(tr("E&xportar..."), QDialogButtonBox::ActionRole);
    exporta->setObjectName(QStringLiteral("B_ExportaRecusas"));
    QPushButton* close = buttons->addButton(goodLines > 0 ? tr("&Cancelar") : tr("&Fechar"),
                                            QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("B_Cancela"));
    // Enter must not start an import by accident: the default is the button that leaves without
    // importing.
    close->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(exporta, &QPushButton::clicked, this, [this] { exportList(); });
    top->addWidget(buttons);
    resize(760, 460);
}

ImportRefusalDialog::~ImportRefusalDialog() = default;

// Writes one row per refusal when there is no reader, and one row per refused line, with its
// cells, when there is one. The reader is left wherever the last read ended, so a caller that
// wants its rows again must rewind it first.
void ImportRefusalDialog::writeList(const ImportRefusalList& refusals, ImportReader* file,
                                    const QString& path, bool xlsx) {
    std::unique_ptr<ExportWriter> writer;
    if (xlsx)
        writer = std::make_unique<XlsxExportWriter>(path, tr("Linhas recusadas"));
    else
        writer = std::make_unique<CsvExportWriter>(path);
    // These three come first in both forms; the file's own column c follows at position 3 + c.
    QVector<ExportColumn> columns{{QStringLiteral("LINHA"), tr("Linha"), 60, {}},
                                  {QStringLiteral("CAMPO"), tr("Campo"), 140, {}},
                                  {QStringLiteral("MOTIVO"), tr("Motivo"), 480, {}}};
    if (!file) {
        writer->writeTitles(columns);
        QVector<QVariant> values(3);
        for (const ImportRefusal& r : refusals.listed()) {
            values[0] = r.line;
            values[1] = r.field;
            values[2] = r.reason;
            writer->writeRow(values);
        }
        writer->finish();
        return;
    }
    const QStringList& titles = file->titles();
    for (qsizetype c = 0; c < titles.size(); ++c)
        columns.append({QStringLiteral("COLUNA_%1").arg(c + 1),
                        titles.at(c).isEmpty() ? tr("(coluna %1)").arg(c + 1) : titles.at(c),
                        120,
                        {}});
    writer->writeTitles(columns);
    // The reasons by line (a line may have several), then the refused lines read again from the
    // file in its order.
    QHash<qint64, std::pair<QStringList, QStringList>> reasons;
    for (const ImportRefusal& r : refusals.listed()) {
        auto& [fields, why] = reasons[r.line];
        // A field is named once however many reasons it has, while the reasons are all kept: two
        // refusals of "Data" and one of "Valor" on the same line give "Data, Valor" and three
        // reasons.
        if (!fields.contains(r.field))
            fields << r.field;
        why << r.reason;
    }
    const QVector<qint64>& lines = refusals.lines();
    QVector<QVariant> values(columns.size());
    // Earlier reading may have left the reader anywhere, and the walk below only goes forward.
    file->rewind();
    ImportRow row;
    qsizetype next = 0;
    while (next < lines.size() && file->next(row)) {
        // Passes numbers the file has already gone beyond, such as a repeated one; otherwise the
        // walk would wait for a row that cannot come any more.
        while (next < lines.size() && lines.at(next) < row.line)
            ++next;
        if (next == lines.size() || lines.at(next) != row.line)
            continue;
        const auto it = reasons.constFind(row.line);
        values[0] = row.line;
        values[1] = it != reasons.cend() ? it->first.join(QStringLiteral(", ")) : QString();
        // A refused line may have no listed refusal; it is still written with its cells, but
        // without a field and with this text for the reason.
        values[2] = it != reasons.cend() ? it->second.join(QStringLiteral(" "))
                                         : tr("(motivo não listado)");
        // Cells go on as they were read, numbers and dates included, not as text; a short row is
        // filled up with nulls so that no value of the previous row stays behind.
        for (qsizetype c = 0; c < titles.size(); ++c)
            values[3 + c] = c < row.cells.size() ? row.cells.at(c) : QVariant();
        writer->writeRow(values);
        ++next;
    }
    writer->finish();
}

// False both when the user gives up choosing a target and when the writing fails; only the failure
// shows a message.
bool ImportRefusalDialog::exportList() {
    const std::optional<ExportTarget> target =
        ExportFileDialog::choose(this, tr("Linhas recusadas"));
    if (!target)
        return false;
    try {
        // Lives inside the try block, so it is destroyed before a handler opens its message.
        platform::ui::WaitCursor wait;
        writeList(m_refusals, m_file, target->path, target->format == ExportFormat::Xlsx);
    } catch (const ExportError& e) {
        platform::ui::Messages::error(e.message());
        // The reading can fail as well as the writing, because the rows are read from the import
        // file again; hence the second handler.
        return false;
    } catch (const ImportError& e) {
        platform::ui::Messages::error(e.message());
        return false;
    }
    return true;
}

} // namespace norva::framework
