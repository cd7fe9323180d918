#include "framework/export/XlsxExportWriter.h"

#include "framework/export/DeferredLibrary.h"
#include "framework/export/ExportError.h"
#include "platform/dataset/Field.h"

#include <QDateTime>
#include <QFileInfo>
#include <cmath>
#include <xlsxwriter.h>

namespace norva::framework {

namespace {

// Excel keeps 15 significant digits: a longer whole number (a code, a key) goes as text, or it
// would come back with its last digits turned to zeros.
constexpr double kExactDigits = 1e15;
// The longest text a cell holds.
constexpr int kMaxText = 32767;

// Screen pixels to Excel's column width, in characters of its default font.
double columnWidth(int pixels) {
    return std::clamp((pixels - 5) / 7.0, 4.0, 100.0);
}

// libxlsxwriter is loaded on the first export to XLSX rather than with the module: it binds all
// of its symbols as it loads, which took most of the time of every load of the module while
// most sessions never export a workbook. Once loaded it stays for the life of the process.
struct Xlsx {
    decltype(&::workbook_new_opt) workbook_new_opt = nullptr;
    decltype(&::workbook_add_worksheet) workbook_add_worksheet = nullptr;
    decltype(&::workbook_add_format) workbook_add_format = nullptr;
    decltype(&::workbook_close) workbook_close = nullptr;
    decltype(&::lxw_workbook_free) lxw_workbook_free = nullptr;
    decltype(&::lxw_strerror) lxw_strerror = nullptr;
    decltype(&::format_set_bold) format_set_bold = nullptr;
    decltype(&::format_set_num_format) format_set_num_format = nullptr;
    decltype(&::worksheet_set_column) worksheet_set_column = nullptr;
    decltype(&::worksheet_freeze_panes) worksheet_freeze_panes = nullptr;
    decltype(&::worksheet_write_string) worksheet_write_string = nullptr;
    decltype(&::worksheet_write_number) worksheet_write_number = nullptr;
    decltype(&::worksheet_write_datetime) worksheet_write_datetime = nullptr;
    QString error; // why the library could not be used; empty when it can
};

const Xlsx& xlsx() {
    static const Xlsx api = [] {
        Xlsx a;
        DeferredLibrary lib(QStringLiteral("xlsxwriter"), QStringLiteral(LXW_SOVERSION));
        lib.bind(a.workbook_new_opt, "workbook_new_opt");
        lib.bind(a.workbook_add_worksheet, "workbook_add_worksheet");
        lib.bind(a.workbook_add_format, "workbook_add_format");
        lib.bind(a.workbook_close, "workbook_close");
        lib.bind(a.lxw_workbook_free, "lxw_workbook_free");
        lib.bind(a.lxw_strerror, "lxw_strerror");
        lib.bind(a.format_set_bold, "format_set_bold");
        lib.bind(a.format_set_num_format, "format_set_num_format");
        lib.bind(a.worksheet_set_column, "worksheet_set_column");
        lib.bind(a.worksheet_freeze_panes, "worksheet_freeze_panes");
        lib.bind(a.worksheet_write_string, "worksheet_write_string");
        lib.bind(a.worksheet_write_number, "worksheet_write_number");
        lib.bind(a.worksheet_write_datetime, "worksheet_write_datetime");
        a.error = lib.error();
        return a;
    }();
    return api;
}

} // namespace

XlsxExportWriter::XlsxExportWriter(const QString& path, const QString& sheetName)
    : m_file(path)
    , m_tempDir(QFile::encodeName(QFileInfo(m_file.target()).absolutePath())) {
    const Xlsx& api = xlsx();
    if (!api.error.isEmpty())
        throw ExportError::cannotCreate(
            m_file.target(),
            QStringLiteral("a biblioteca libxlsxwriter não pôde ser carregada (%1)")
                .arg(api.error));
    // The rows wait in temporary files until the workbook is zipped: beside the target rather
    // than in /tmp, which may be a small memory-backed file system.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = m_tempDir.data();
    options.use_zip64 = LXW_TRUE;
    m_book.reset(
        api.workbook_new_opt(QFile::encodeName(m_file.temporaryPath()).constData(), &options));
    if (!m_book)
        throw ExportError::cannotCreate(m_file.target(), QStringLiteral("sem memória"));
    m_sheet = api.workbook_add_worksheet(m_book.get(), sheetNameOf(sheetName).toUtf8().constData());
    if (!m_sheet)
        throw ExportError::cannotCreate(m_file.target(),
                                        QStringLiteral("arquivo temporário da planilha"));
    m_titleFormat = api.workbook_add_format(m_book.get());
    api.format_set_bold(m_titleFormat);
    m_dateFormat = api.workbook_add_format(m_book.get());
    api.format_set_num_format(m_dateFormat, "dd/mm/yyyy");
    m_dateTimeFormat = api.workbook_add_format(m_book.get());
    api.format_set_num_format(m_dateTimeFormat, "dd/mm/yyyy hh:mm:ss");
}

XlsxExportWriter::~XlsxExportWriter() = default;

void XlsxExportWriter::BookDeleter::operator()(lxw_workbook* book) const {
    xlsx().lxw_workbook_free(book);
}

QString XlsxExportWriter::sheetNameOf(const QString& title) {
    QString name;
    for (QChar c : title)
        if (!QStringLiteral("[]:*?/\\").contains(c))
            name += c.category() == QChar::Other_Control ? QChar(QLatin1Char(' ')) : c;
    name = name.simplified();
    // An apostrophe may not begin or end the name.
    while (name.startsWith(QLatin1Char('\'')))
        name.remove(0, 1);
    name = name.left(31).trimmed();
    while (name.endsWith(QLatin1Char('\'')))
        name.chop(1);
    return name.isEmpty() ? QStringLiteral("Planilha1") : name;
}

void XlsxExportWriter::check(int error) {
    if (error != LXW_NO_ERROR)
        throw ExportError::cannotWrite(
            m_file.target(), QString::fromUtf8(xlsx().lxw_strerror(static_cast<lxw_error>(error))));
}

void XlsxExportWriter::writeTitles(const QVector<ExportColumn>& columns) {
    for (qsizetype c = 0; c < columns.size(); ++c) {
        const auto col = static_cast<uint16_t>(c);
        check(xlsx().worksheet_set_column(m_sheet, col, col, columnWidth(columns.at(c).width),
                                          nullptr));
        m_text = columns.at(c).title.left(kMaxText).toUtf8();
        check(xlsx().worksheet_write_string(m_sheet, 0, col, m_text.constData(), m_titleFormat));
    }
    xlsx().worksheet_freeze_panes(m_sheet, 1, 0);
    m_row = 1;
}

void XlsxExportWriter::writeRow(const QVector<QVariant>& values) {
    if (m_row > uint32_t(kMaxRows))
        throw ExportError(
            QStringLiteral("Uma planilha XLSX comporta no máximo %L1 linhas, e esta lista tem "
                           "mais. Aplique um filtro que a reduza ou exporte em CSV.")
                .arg(kMaxRows));
    for (qsizetype c = 0; c < values.size(); ++c)
        writeCell(static_cast<uint16_t>(c), values.at(c));
    ++m_row;
}

void XlsxExportWriter::writeCell(uint16_t column, const QVariant& value) {
    if (value.isNull())
        return;
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: {
        const double v = value.toDouble();
        const bool exact = value.metaType().id() == QMetaType::Double ||
                           value.metaType().id() == QMetaType::Float || std::fabs(v) < kExactDigits;
        if (std::isfinite(v) && exact) {
            check(xlsx().worksheet_write_number(m_sheet, m_row, column, v, nullptr));
            return;
        }
        break;
    }
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // Excel has no dates before 1900 (nor after 9999): those go as text.
        if (dt.isValid() && dt.date().year() >= 1900 && dt.date().year() <= 9999) {
            const QTime t = dt.time();
            lxw_datetime d{dt.date().year(), dt.date().month(), dt.date().day(),
                           t.hour(),         t.minute(),        t.second() + t.msec() / 1000.0};
            check(xlsx().worksheet_write_datetime(
                m_sheet, m_row, column, &d, t == QTime(0, 0) ? m_dateFormat : m_dateTimeFormat));
            return;
        }
        break;
    }
    default:
        break;
    }
    const QString text = value.metaType().id() == QMetaType::QString
                             ? value.toString()
                             : platform::db::Field::textOf(value);
    if (text.isEmpty())
        return;
    m_text = text.left(kMaxText).toUtf8();
    check(xlsx().worksheet_write_string(m_sheet, m_row, column, m_text.constData(), nullptr));
}

void XlsxExportWriter::finish() {
    // Closing frees the workbook, whatever the outcome.
    check(xlsx().workbook_close(m_book.release()));
    m_file.commit();
}

} // namespace norva::framework
