/*
 * Chooses the reader for a file by its first bytes and holds the text helpers that the readers'
 * callers share.
 */
#include "framework/import/ImportReader.h"

#include "framework/import/CsvImportReader.h"
#include "framework/import/ImportError.h"
#include "framework/import/XlsxImportReader.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <cmath>

namespace norva::framework {

ImportReader::~ImportReader() = default;

QString ImportReader::cellText(const QVariant& v) {
    switch (v.metaType().id()) {
    case QMetaType::Double: {
        const double d = v.toDouble();
        // A whole number goes through qint64 to avoid an exponent or a decimal part: 1500.0 gives
        // "1500", while 1234.5 falls through to "1234,5".
        if (std::floor(d) == d && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    }
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    default:
        // A null cell also ends here and gives an empty text.
        return v.toString().trimmed();
    }
}

QString ImportReader::shortened(const QString& text, int length) {
    if (text.size() <= length)
        return text;
    // The ellipsis comes on top of the cut, so the result may have length + 1 characters.
    return text.first(length) + QChar(0x2026);
}

int ImportReader::controlCharacter(const QString& text) {
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control && c != QLatin1Char('\t') &&
            c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            return c.unicode();
    return -1;
}

std::unique_ptr<ImportReader> ImportReader::open(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ImportError(QStringLiteral("Não foi possível abrir o arquivo \"%1\".\n\nDetalhe: %2")
                              .arg(QDir::toNativeSeparators(path), file.errorString()));
    const QByteArray magic = file.read(4);
    // Opened only to look at the signature; the reader gets the path, not this handle.
    file.close();
    // The name's extension plays no part, and a file shorter than four bytes goes to the CSV
    // reader.
    if (magic == QByteArrayLiteral("PK\x03\x04"))
        return std::make_unique<XlsxImportReader>(path);
    return std::make_unique<CsvImportReader>(path);
}

} // namespace norva::framework
