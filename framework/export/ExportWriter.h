#pragma once

#include "framework/export/ExportColumn.h"

#include <QVariant>
#include <QVector>

namespace norva::framework {

// Writes an exported list to a file, one row at a time, never holding the rows. The file takes
// its name only when finish() succeeds: a writer destroyed before that (a cancelled or failed
// export) leaves nothing behind, and a file that was already there stays as it was.
class ExportWriter {
public:
    virtual ~ExportWriter();
    ExportWriter() = default;
    ExportWriter(const ExportWriter&) = delete;
    ExportWriter& operator=(const ExportWriter&) = delete;

    // The line of titles; called once, before the rows.
    virtual void writeTitles(const QVector<ExportColumn>& columns) = 0;
    // One row, a value per column: null, an integer, a floating-point number, a date-time, a
    // date or a text. Throws ExportError when it cannot be written.
    virtual void writeRow(const QVector<QVariant>& values) = 0;
    // Completes the file and puts it in place of the target; throws ExportError.
    virtual void finish() = 0;
};

} // namespace norva::framework
