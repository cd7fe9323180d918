#include "erp_standin/CepImporter.h"

#include "erp_standin/schema/HostSchema.h"

#include <QFile>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <libpq-fe.h>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>
#include <vector>

namespace norva::erp_standin {

namespace {

constexpr int kLogradouroMax = 100;
constexpr int kBairroMax = 60;

[[noreturn]] void fail(const QString& text) {
    throw std::runtime_error(text.toStdString());
}

// Where the rows go: the engine's own insert, prepared once, inside one transaction.
class Writer {
public:
    virtual ~Writer() = default;
    // Starts the transaction and empties the base.
    virtual void begin() = 0;
    virtual void insert(const QByteArray& cep, QByteArrayView rua, QByteArrayView bairro,
                        int cidade) = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
};

class SqliteWriter : public Writer {
public:
    explicit SqliteWriter(sqlite3* db)
        : m_db(db) {}
    ~SqliteWriter() override { sqlite3_finalize(m_insert); }

    void begin() override {
        exec("BEGIN IMMEDIATE");
        exec("DELETE FROM \"NORVA_FIN.CEP\"");
        check(sqlite3_prepare_v2(m_db,
                                 "INSERT INTO \"NORVA_FIN.CEP\" (CEP, LOGRADOURO, BAIRRO, "
                                 "CODIGO_CIDADE) VALUES (?, ?, ?, ?)",
                                 -1, &m_insert, nullptr));
    }
    void insert(const QByteArray& cep, QByteArrayView rua, QByteArrayView bairro,
                int cidade) override {
        sqlite3_bind_text(m_insert, 1, cep.constData(), int(cep.size()), SQLITE_TRANSIENT);
        bindText(2, rua);
        bindText(3, bairro);
        sqlite3_bind_int(m_insert, 4, cidade);
        const int rc = sqlite3_step(m_insert);
        sqlite3_reset(m_insert);
        if (rc != SQLITE_DONE)
            check(rc);
    }
    void commit() override { exec("COMMIT"); }
    void rollback() override {
        if (sqlite3_get_autocommit(m_db) == 0)
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }

private:
    void bindText(int i, QByteArrayView text) {
        if (text.isEmpty())
            sqlite3_bind_null(m_insert, i);
        else
            sqlite3_bind_text(m_insert, i, text.data(), int(text.size()), SQLITE_TRANSIENT);
    }
    void check(int rc) {
        if (rc != SQLITE_OK)
            fail(QString::fromUtf8(sqlite3_errmsg(m_db)));
    }
    void exec(const char* sql) { check(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr)); }

    sqlite3* m_db;
    sqlite3_stmt* m_insert = nullptr;
};

class PostgresWriter : public Writer {
public:
    explicit PostgresWriter(PGconn* conn)
        : m_conn(conn) {}

    void begin() override {
        exec("BEGIN");
        exec("DELETE FROM norva_fin.cep");
        PGresult* r = PQprepare(m_conn, "norva_cep_import",
                                "INSERT INTO norva_fin.cep (cep, logradouro, bairro, "
                                "codigo_cidade) VALUES ($1, $2, $3, $4)",
                                4, nullptr);
        check(r, PGRES_COMMAND_OK);
        m_prepared = true;
    }
    void insert(const QByteArray& cep, QByteArrayView rua, QByteArrayView bairro,
                int cidade) override {
        const QByteArray r(rua.data(), rua.size());
        const QByteArray b(bairro.data(), bairro.size());
        const QByteArray c = QByteArray::number(cidade);
        const char* values[] = {cep.constData(), rua.isEmpty() ? nullptr : r.constData(),
                                bairro.isEmpty() ? nullptr : b.constData(), c.constData()};
        check(PQexecPrepared(m_conn, "norva_cep_import", 4, values, nullptr, nullptr, 0),
              PGRES_COMMAND_OK);
    }
    void commit() override {
        exec("COMMIT");
        deallocate();
    }
    void rollback() override {
        PQclear(PQexec(m_conn, "ROLLBACK"));
        deallocate();
    }

private:
    void deallocate() {
        if (m_prepared)
            PQclear(PQexec(m_conn, "DEALLOCATE norva_cep_import"));
        m_prepared = false;
    }
    void check(PGresult* r, ExecStatusType expected) {
        if (PQresultStatus(r) != expected) {
            const QString message = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
            PQclear(r);
            fail(message);
        }
        PQclear(r);
    }
    void exec(const char* sql) { check(PQexec(m_conn, sql), PGRES_COMMAND_OK); }

    PGconn* m_conn;
    bool m_prepared = false;
};

std::unique_ptr<Writer> writerFor(const QSqlDatabase& db) {
    if (sqlite3* handle = HostSchema::handleOf(db))
        return std::make_unique<SqliteWriter>(handle);
    if (db.isOpen() && db.driverName() == QLatin1String("QPSQL")) {
        const QVariant h = db.driver()->handle();
        if (PGconn* conn = h.isValid() ? *static_cast<PGconn* const*>(h.constData()) : nullptr)
            return std::make_unique<PostgresWriter>(conn);
    }
    fail(QStringLiteral("A base de CEPs só é importada em bancos SQLite ou PostgreSQL abertos."));
}

// The host's cities: IBGE code (the key postal codes use) to state.
QHash<int, QByteArray> cities(const QSqlDatabase& db) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    const bool sqlite = db.driverName() == QLatin1String("QSQLITE");
    if (!q.exec(sqlite ? QStringLiteral("SELECT ID_CIDADE, UF FROM \"NORVA_FIN.CIDADE\"")
                       : QStringLiteral("SELECT id_cidade, uf FROM norva_fin.cidade")))
        fail(q.lastError().text());
    QHash<int, QByteArray> ufs;
    while (q.next())
        ufs.insert(q.value(0).toInt(), q.value(1).toString().trimmed().toUpper().toLatin1());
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

// The postal code as the base holds it (five digits, hyphen, three digits), or empty.
QByteArray normalCep(QByteArrayView v) {
    QByteArray digits;
    if (v.size() == 9 && v[5] == '-')
        digits = QByteArray(v.data(), 5) + QByteArray(v.data() + 6, 3);
    else if (v.size() == 8)
        digits = QByteArray(v.data(), 8);
    else
        return {};
    for (const char c : std::as_const(digits))
        if (c < '0' || c > '9')
            return {};
    return digits.left(5) + '-' + digits.mid(5);
}

} // namespace

CepImporter::Result CepImporter::import(const QString& path, const Progress& progress) const {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Não foi possível ler o arquivo de CEPs \"%1\": %2")
                 .arg(path, file.errorString()));
    const QHash<int, QByteArray> ufs = cities(m_db);
    const std::unique_ptr<Writer> writer = writerFor(m_db);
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
    writer->begin();
    try {
        qint64 lineNo = 0;
        QByteArray line;
        while (!file.atEnd()) {
            line = file.readLine();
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
            const QByteArray cep = normalCep(fields[0]);
            if (cep.isEmpty()) {
                refuse(lineNo, QStringLiteral("CEP inválido \"%1\"")
                                   .arg(QString::fromUtf8(fields[0].toByteArray())));
                continue;
            }
            bool numero = false;
            const int ibge = fields[3].toByteArray().toInt(&numero);
            const auto city = numero ? ufs.constFind(ibge) : ufs.constEnd();
            if (city == ufs.constEnd()) {
                refuse(lineNo, QStringLiteral("cidade desconhecida \"%1\"")
                                   .arg(QString::fromUtf8(fields[3].toByteArray())));
                continue;
            }
            const QByteArray uf = fields[4].toByteArray().toUpper();
            if (uf != *city) {
                refuse(lineNo, QStringLiteral("UF \"%1\" difere da UF da cidade (%2)")
                                   .arg(QString::fromUtf8(uf), QString::fromLatin1(*city)));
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
            const int key = cep.left(5).toInt() * 1000 + cep.mid(6).toInt();
            if (seen[size_t(key)]) {
                refuse(lineNo, QStringLiteral("CEP %1 repetido").arg(QString::fromLatin1(cep)));
                continue;
            }
            seen[size_t(key)] = true;
            writer->insert(cep, fields[1], fields[2], ibge);
            ++result.taken;
        }
        if (progress)
            progress(total, total);
        if (result.taken == 0) {
            // An empty or wholly refused file would leave no postal code at all: keep the base.
            writer->rollback();
            return result;
        }
        writer->commit();
        result.replaced = true;
    } catch (...) {
        writer->rollback();
        throw;
    }
    return result;
}

} // namespace norva::erp_standin
