/*
 * Takes one export from the command to the closing message: it builds the exporter, settles the
 * target, runs under a progress dialog and reports the number of rows. The result is false when no
 * target was chosen, when the run gives no row count, and after an export or file error, which is
 * shown here. Other exceptions pass to the caller.
 */
#include "framework/export/ExportCommand.h"

#include "framework/export/ExportError.h"
#include "framework/export/ExportFileDialog.h"
#include "framework/export/ExportProgressDialog.h"
#include "framework/export/ListExporter.h"
#include "framework/report/ListingSource.h"
#include "platform/dataset/Query.h"
#include "platform/ui/FileError.h"
#include "platform/ui/Messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>

namespace norva::framework {

bool ExportCommand::run(QWidget* parent, const ListingSource& source, const QString& title,
                        std::optional<ExportTarget> target) {
    try {
        ListExporter exporter(source, title);
        if (!target)
            target = ExportFileDialog::choose(parent, title);
        if (!target)
            return false;
        // A list whose rows are all read says how many there are; otherwise the bar only moves.
        const platform::db::Query* q = source.dataSet;
        const qint64 expected = q && !q->canFetchMore() ? q->fetchedRowCount() : -1;
        // Declared outside the block so that the count outlives the progress dialog, which is gone
        // before the message box opens.
        std::optional<qint64> rows;
        {
            ExportProgressDialog progress(parent, expected);
            // Both callbacks hold a reference to the dialog, so the exporter must run inside this
            // block.
            exporter.setProgress([&progress](qint64 n) { return progress.advance(n); },
                                 kProgressEvery);
            exporter.setOnFinishing([&progress] { progress.finishing(); });
            rows = exporter.run(*target);
        }
        if (!rows)
            return false;
        // The count is written the Brazilian way: 12345 rows read as 12.345.
        platform::ui::Messages::information(
            QCoreApplication::translate("ExportCommand", "%1 linha(s) exportada(s) para \"%2\".")
                .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(*rows),
                     QDir::toNativeSeparators(target->path)));
        return true;
    } catch (const ExportError& e) {
        platform::ui::Messages::error(e.message());
        return false;
    } catch (const platform::ui::FileError& e) {
        platform::ui::Messages::error(e.message());
        return false;
    }
}

} // namespace norva::framework
