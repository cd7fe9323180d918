#include "erp_standin/CepImporter.h"

#include "platform/db/Connection.h"
#include "platform/sql/SqlDialect.h"
#include "platform/sql/SqlParams.h"
#include "platform/sql/SqlTranslator.h"

#include <QFile>
#include <QHash>
#include <QVariant>
#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <vector>

namespace norva::erp_standin {

namespace {

constexpr int kLogradouroMax = 100;
constexpr int kBairroMax = 60;

[[noreturn]] void fail(const QString& text) {
    throw std::runtime_error(text.toStdString());
}

// One statement of the host's, in the engine's dialect, with its values bound by position in the
// order of its markers.
class Statement {
public:
    Statement(const platform::db::Connection& c, const QString& oracleSql) {
        const QStringList names = platform::db::parseParamNames(oracleSql);
        const platform::db::Translation t = platform::db::translate(oracleSql, names, c.dialect());
        if (t.statements.size() != 1)
            fail(QStringLiteral("Instrução inesperada na importação de CEPs."));
        m_statement.sql = t.statements.first().sql;
        m_slots = t.statements.first().paramSlots;
        if (c.dialect().marker == platform::db::SqlDialect::Marker::Named)
            for (const int slot : std::as_const(m_slots))
                m_statement.names.append(names.at(slot));
        m_statement.values.resize(m_slots.size());
    }
    // Values in the order of the statement's parameters (each name once).
    const platform::db::EngineStatement& with(std::initializer_list<QVariant> values) {
        const QVariant* v = values.begin();
        for (qsizetype i = 0; i < m_slots.size(); ++i)
            m_statement.values[i] = v[m_slots.at(i)];
        return m_statement;
    }

private:
    platform::db::EngineStatement m_statement;
    QList<int> m_slots;
};

enum class Encoding { Unknown, Utf8, Windows1252 };

// Windows-1252's characters for the bytes 0x80 to 0x9F (0: the byte has none); the bytes above are
// Latin-1's, which Unicode kept.
constexpr char16_t kWindows1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Characters of well-formed UTF-8 text (no overlong forms, surrogates or code points past
// U+10FFFF); -1 when the bytes are not. `c1` is set when a C1 control character (U+0080 to
// U+009F) is among them.
qsizetype utf8Length(QByteArrayView text, bool* c1 = nullptr) {
    qsizetype chars = 0;
    for (qsizetype i = 0; i < text.size(); ++chars) {
        const auto c = uchar(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        uchar low = 0x80, high = 0xBF; // the range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            low = c == 0xE0 ? 0xA0 : 0x80;
            high = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            low = c == 0xF0 ? 0x90 : 0x80;
            high = c == 0xF4 ? 0x8F : 0xBF;
        } else {
            return -1;
        }
        if (i + extra >= text.size())
            return -1;
        for (int k = 1; k <= extra; ++k) {
            const auto b = uchar(text[i + k]);
            if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF))
                return -1;
        }
        if (c1 && c == 0xC2 && uchar(text[i + 1]) <= 0x9F)
            *c1 = true;
        i += 1 + extra;
    }
    return chars;
}

QString decoded(QByteArrayView text, Encoding encoding) {
    if (encoding != Encoding::Windows1252)
        return QString::fromUtf8(text);
    QString out(text.size(), Qt::Uninitialized);
    QChar* o = out.data();
    for (const char b : text) {
        const auto c = uchar(b);
        *o++ = QChar(c >= 0x80 && c < 0xA0 ? kWindows1252[c - 0x80] : char16_t(c));
    }
    return out;
}

QVariant textOrNull(QByteArrayView text, Encoding encoding) {
    return text.isEmpty() ? QVariant() : QVariant(decoded(text, encoding));
}

// A field as a refusal quotes it: decoded, and cut when long.
QString quoted(QByteArrayView field, Encoding encoding) {
    constexpr qsizetype kShown = 40;
    const QString text = decoded(field.first(std::min(field.size(), kShown * 4)), encoding);
    return text.size() > kShown ? text.first(kShown) + QChar(0x2026) : text;
}

// Why the line cannot be taken as text, or empty when it can: a control character (NUL cuts a
// text short on some engines, an escape sequence takes over the terminal the summary is read on)
// or bytes that are not text in the file's encoding. The first line that is not plain ASCII
// settles the encoding: UTF-8 when it is well-formed UTF-8, Windows-1252 otherwise.
QString unreadable(QByteArrayView text, Encoding& encoding, qint64& encodingLine, qint64 lineNo) {
    bool ascii = true;
    for (const char b : text) {
        const auto c = uchar(b);
        if (c < 0x20 || c == 0x7F)
            return QStringLiteral("caractere de controle 0x%1").arg(QString::asprintf("%02X", c));
        ascii = ascii && c < 0x80;
    }
    if (ascii)
        return {};
    if (encoding == Encoding::Unknown) {
        encoding = utf8Length(text) >= 0 ? Encoding::Utf8 : Encoding::Windows1252;
        encodingLine = lineNo;
    }
    if (encoding == Encoding::Utf8) {
        bool c1 = false;
        if (utf8Length(text, &c1) < 0)
            return QStringLiteral("texto fora da codificação UTF-8 (a do arquivo, pela linha %1)")
                .arg(encodingLine);
        if (c1)
            return QStringLiteral("caractere de controle entre U+0080 e U+009F");
        return {};
    }
    for (const char b : text) {
        const auto c = uchar(b);
        if (c >= 0x80 && c < 0xA0 && kWindows1252[c - 0x80] == 0)
            return QStringLiteral("byte 0x%1 sem caractere em Windows-1252 (a codificação do "
                                  "arquivo, pela linha %2)")
                .arg(QString::asprintf("%02X", c))
                .arg(encodingLine);
    }
    return {};
}

// The host's cities: IBGE code (the key postal codes use) to state.
QHash<int, QByteArray> cities(platform::db::Connection& c) {
    Statement select(c, QStringLiteral("SELECT ID_CIDADE, UF FROM NORVA_FIN.CIDADE"));
    const auto cursor = c.cursor(select.with({}));
    QHash<int, QByteArray> ufs;
    QVector<QVariant> row;
    while (cursor->fetch(row))
        ufs.insert(row.at(0).toInt(), row.at(1).toString().trimmed().toUpper().toLatin1());
    return ufs;
}

QByteArrayView trimmed(QByteArrayView v) {
    return v.trimmed();
}

// The postal code as the base holds it (five digits, hyphen, three digits) into `out`, and its
// eight digits as a number into `key`; false when `v` is no postal code. Called once a row of a
// file of a million: it allocates nothing.
bool normalCep(QByteArrayView v, char (&out)[9], int& key) {
    const bool hyphen = v.size() == 9 && v[5] == '-';
    if (!hyphen && v.size() != 8)
        return false;
    key = 0;
    for (int i = 0, at = 0; i < 8; ++i, ++at) {
        if (hyphen && i == 5)
            ++at;
        const char c = v[at];
        if (c < '0' || c > '9')
            return false;
        key = key * 10 + (c - '0');
        out[i < 5 ? i : i + 1] = c;
    }
    out[5] = '-';
    return true;
}

// Reads the next line of `in` into `line`, its end of line kept, reusing the buffer `line` holds;
// false at the end of the file. The file's own buffering does the reading: a line costs a copy.
bool readLineInto(QIODevice& in, QByteArray& line) {
    qsizetype used = 0;
    for (;;) {
        if (line.size() - used < 256)
            line.resize(std::max<qsizetype>(used + 256, line.size() * 2));
        const qint64 got = in.readLine(line.data() + used, line.size() - used);
        if (got <= 0) {
            line.resize(used);
            return used > 0;
        }
        used += got;
        // A line longer than the room left comes in pieces: one ends at its end of line.
        if (line.at(used - 1) == '\n' || in.atEnd()) {
            line.resize(used);
            return true;
        }
    }
}

} // namespace

CepImporter::Result CepImporter::import(const QString& path, const Progress& progress) const {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Não foi possível ler o arquivo de CEPs \"%1\": %2")
                 .arg(path, file.errorString()));
    const QHash<int, QByteArray> ufs = cities(m_connection);
    Statement insert(m_connection,
                     QStringLiteral("INSERT INTO NORVA_FIN.CEP (CEP, LOGRADOURO, BAIRRO, "
                                    "CODIGO_CIDADE) VALUES (:CEP, :LOGRADOURO, :BAIRRO, :CIDADE)"));
    Statement empty(m_connection, QStringLiteral("DELETE FROM NORVA_FIN.CEP"));
    Result result;
    Encoding encoding = Encoding::Unknown;
    qint64 encodingLine = 0;
    const auto refuse = [&](qint64 line, const QString& reason) {
        ++result.refused;
        if (result.refusals.size() < maxListed())
            result.refusals.append({line, reason});
    };
    // One bit per possible postal code: a code given twice is told without keeping the rows.
    std::vector<bool> seen(100000000, false);
    const qint64 total = file.size();
    qint64 lastReport = -1;
    m_connection.begin();
    const auto rollback = [this] {
        try {
            m_connection.rollback();
        } catch (const std::exception&) {
            // The error that stopped the import is the one to tell.
        }
    };
    try {
        m_connection.execute(empty.with({}));
        qint64 lineNo = 0;
        QByteArray line;
        while (readLineInto(file, line)) {
            ++lineNo;
            if (lineNo == 1 && line.startsWith("\xEF\xBB\xBF")) {
                line.remove(0, 3);
                encoding = Encoding::Utf8;
                encodingLine = 1;
            }
            const QByteArrayView text = trimmed(line);
            if (progress && (file.pos() - lastReport) * 200 >= total) {
                lastReport = file.pos();
                progress(lastReport, total);
            }
            if (text.isEmpty())
                continue;
            if (const QString why = unreadable(text, encoding, encodingLine, lineNo);
                !why.isEmpty()) {
                refuse(lineNo, why);
                continue;
            }
            QByteArrayView fields[5];
            int n = 0;
            qsizetype start = 0;
            for (qsizetype i = 0; i <= text.size() && n < 6; ++i)
                if (i == text.size() || text[i] == ';') {
                    if (n < 5)
                        fields[n] = trimmed(text.sliced(start, i - start));
                    ++n;
                    start = i + 1;
                }
            if (lineNo == 1 && fields[0].compare("cep", Qt::CaseInsensitive) == 0)
                continue; // the column names
            if (n != 5) {
                refuse(lineNo, QStringLiteral("esperados 5 campos separados por ';', há %1")
                                   .arg(n > 5 ? QStringLiteral("mais") : QString::number(n)));
                continue;
            }
            char cep[9];
            int key = 0;
            if (!normalCep(fields[0], cep, key)) {
                refuse(lineNo,
                       QStringLiteral("CEP inválido \"%1\"").arg(quoted(fields[0], encoding)));
                continue;
            }
            bool numero = false;
            const int ibge = fields[3].size() <= 7 ? fields[3].toInt(&numero) : 0;
            const auto city = numero ? ufs.constFind(ibge) : ufs.constEnd();
            if (city == ufs.constEnd()) {
                refuse(
                    lineNo,
                    QStringLiteral("cidade desconhecida \"%1\"").arg(quoted(fields[3], encoding)));
                continue;
            }
            if (fields[4].compare(*city, Qt::CaseInsensitive) != 0) {
                refuse(lineNo,
                       QStringLiteral("UF \"%1\" difere da UF da cidade (%2)")
                           .arg(quoted(fields[4], encoding).toUpper(), QString::fromLatin1(*city)));
                continue;
            }
            const qsizetype rua =
                encoding == Encoding::Utf8 ? utf8Length(fields[1]) : fields[1].size();
            const qsizetype bairro =
                encoding == Encoding::Utf8 ? utf8Length(fields[2]) : fields[2].size();
            if (rua > kLogradouroMax || bairro > kBairroMax) {
                refuse(
                    lineNo,
                    rua > kLogradouroMax
                        ? QStringLiteral("logradouro com mais de %1 caracteres").arg(kLogradouroMax)
                        : QStringLiteral("bairro com mais de %1 caracteres").arg(kBairroMax));
                continue;
            }
            const QString code = QString::fromLatin1(cep, 9);
            if (seen[size_t(key)]) {
                refuse(lineNo, QStringLiteral("CEP %1 repetido").arg(code));
                continue;
            }
            seen[size_t(key)] = true;
            ++result.taken;
            // Once a line was refused the base stays as it was (unless the refusals are
            // accepted): the rest of the file is only checked, for the summary.
            if (result.refused == 0 || m_acceptRefusals)
                m_connection.execute(insert.with({code, textOrNull(fields[1], encoding),
                                                  textOrNull(fields[2], encoding), ibge}));
        }
        if (progress)
            progress(total, total);
        if (encoding == Encoding::Utf8)
            result.encoding = QStringLiteral("UTF-8");
        else if (encoding == Encoding::Windows1252)
            result.encoding = QStringLiteral("Windows-1252");
        if (result.taken == 0 || (result.refused > 0 && !m_acceptRefusals)) {
            // An empty or wholly refused file would leave no postal code at all, and a file with
            // refused lines would leave them out of the base: keep the base.
            rollback();
            return result;
        }
        m_connection.commit();
        result.replaced = true;
    } catch (...) {
        rollback();
        throw;
    }
    return result;
}

} // namespace norva::erp_standin
