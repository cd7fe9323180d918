#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

namespace norva::framework {

// One line of a spreadsheet below its titles: where it stands in the file (the line a user sees
// in the spreadsheet or in a text editor) and its cells, one per title (missing cells are null).
// A cell is text, a number (double), a date (QDate) or a date and time (QDateTime).
struct ImportRow {
    qint64 line = 0;
    QVector<QVariant> cells;
};

// A spreadsheet read from its first line to its last, one line at a time, so that a file of a
// million lines takes no more memory than one of ten. The first non-empty line holds the titles.
//
// A file from outside is held to what a spreadsheet can hold: at most kMaxColumns columns and
// kMaxRowLength characters in a line, or it is refused whole (ImportError, naming the line). A
// cell longer than a sheet allows comes cut to kMaxCellLength + 1 characters, so that it takes
// little memory and still fails any check of its length.
class ImportReader {
public:
    static constexpr int kMaxColumns = 16384;
    static constexpr int kMaxCellLength = 32767;
    static constexpr int kMaxRowLength = 1 << 20;

    virtual ~ImportReader();

    // A reader for the file, by its contents (a zip is a workbook; anything else is CSV text).
    // Throws ImportError when it cannot be opened or read.
    static std::unique_ptr<ImportReader> open(const QString& path);

    // A cell as text: whole numbers as their digits, other numbers with a decimal comma, dates
    // as dd/mm/yyyy (with the time when there is one), texts without surrounding blanks.
    static QString cellText(const QVariant& cell);
    // A text cut to `length` characters, with an ellipsis when it was longer, for a place on the
    // screen or in a message that a long cell must not flood.
    static QString shortened(const QString& text, int length);
    // The code of the first control character of the text (NUL, an escape, a C1 control: nothing
    // a person types into a cell), or -1 when there is none; tab and line breaks are text.
    static int controlCharacter(const QString& text);

    const QStringList& titles() const { return m_titles; }
    // What kind of file it is, as the user is shown it ("CSV, Windows-1252, separado por ;").
    virtual QString format() const = 0;
    // The next line that has at least one value; false at the end. Throws ImportError.
    virtual bool next(ImportRow& row) = 0;
    // The file again from its first line below the titles.
    virtual void rewind() = 0;
    // How far the reading is, from 0 to 1 (for a progress bar).
    virtual double position() const = 0;

protected:
    QStringList m_titles;
};

} // namespace norva::framework
