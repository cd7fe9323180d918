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

QVariant textOrNull(QByteArrayView text) {
    return text.isEmpty() ? QVariant() : QVariant(QString::fromUtf8(text));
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

// Characters of valid UTF-8 text; -1 when the bytes are not UTF-8.
qsizetype utf8Length(QByteArrayView text) {
    qsizetype chars = 0;
    for (qsizetype i = 0; i < text.size();) {
        const auto c = uchar(text[i]);
        const int extra = c < 0x80           ? 0
                          : (c >> 5) == 0x6  ? 1
                          : (c >> 4) == 0xE  ? 2
                          : (c >> 3) == 0x1E ? 3
                                             : -1;
        if (extra < 0 || i + extra >= text.size())
            return -1;
        for (int k = 1; k <= extra; ++k)
            if ((uchar(text[i + k]) >> 6) != 0x2)
                return -1;
        i += 1 + extra;
        ++chars;
    }
    return chars;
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
            if (lineNo == 1 && line.startsWith("\xEF\xBB\xBF"))
                line.remove(0, 3);
            const QByteArrayView text = trimmed(line);
            if (progress && (file.pos() - lastReport) * 200 >= total) {
                lastReport = file.pos();
                progress(lastReport, total);
            }
            if (text.isEmpty())
                continue;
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
                refuse(lineNo, QStringLiteral("CEP inválido \"%1\"")
                                   .arg(QString::fromUtf8(fields[0].toByteArray())));
                continue;
            }
            bool numero = false;
            const int ibge = fields[3].toInt(&numero);
            const auto city = numero ? ufs.constFind(ibge) : ufs.constEnd();
            if (city == ufs.constEnd()) {
                refuse(lineNo, QStringLiteral("cidade desconhecida \"%1\"")
                                   .arg(QString::fromUtf8(fields[3].toByteArray())));
                continue;
            }
            if (fields[4].compare(*city, Qt::CaseInsensitive) != 0) {
                refuse(lineNo, QStringLiteral("UF \"%1\" difere da UF da cidade (%2)")
                                   .arg(QString::fromUtf8(fields[4].toByteArray().toUpper()),
                                        QString::fromLatin1(*city)));
                continue;
            }
            const qsizetype rua = utf8Length(fields[1]);
            const qsizetype bairro = utf8Length(fields[2]);
            if (rua < 0 || bairro < 0) {
                refuse(lineNo, QStringLiteral("texto fora da codificação UTF-8"));
                continue;
            }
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
            m_connection.execute(
                insert.with({code, textOrNull(fields[1]), textOrNull(fields[2]), ibge}));
            ++result.taken;
        }
        if (progress)
            progress(total, total);
        if (result.taken == 0) {
            // An empty or wholly refused file would leave no postal code at all: keep the base.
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
