#include "platform/engines/postgres/PostgresCursor.h"

#include "platform/db/AsciiText.h"
#include "platform/db/LibPq.h"
#include "platform/db/SqlBusy.h"
#include "platform/db/StatementBudget.h"
#include "platform/db/VariantSlot.h"
#include "platform/sql/SqlError.h"

#include <QDateTime>
#include <QHash>
#include <QScopeGuard>
#include <QVarLengthArray>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

namespace norva::platform::db {

namespace {

// Type OIDs of the server's built-in types (pg_type.dat).
enum : Oid {
    kBool = 16,
    kBytea = 17,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kText = 25,
    kOid = 26,
    kFloat4 = 700,
    kFloat8 = 701,
    kBpchar = 1042,
    kVarchar = 1043,
    kDate = 1082,
    kTimestamp = 1114,
    kTimestampTz = 1184,
    kNumeric = 1700,
};

// The cursor streaming on each connection. A connection is only used from the thread that
// opened it, so each thread keeps its own table.
QHash<PGconn*, PostgresCursor*>& streaming() {
    thread_local QHash<PGconn*, PostgresCursor*> table;
    return table;
}

QString lostConnectionMessage(PGconn* conn) {
    QString text = QStringLiteral("A conexão com o servidor de banco de dados foi perdida; "
                                  "nada do que estava em andamento foi gravado. Tente "
                                  "novamente.");
    const QString server = QString::fromUtf8(libPq().PQerrorMessage(conn)).simplified();
    if (!server.isEmpty())
        text += QStringLiteral(" (") + server + QLatin1Char(')');
    return text;
}

// The server's primary message and SQLSTATE; a connection lost on the way is said so.
SqlError errorOf(PGconn* conn, const PGresult* res) {
    if (libPq().PQstatus(conn) == CONNECTION_BAD)
        return SqlError(lostConnectionMessage(conn), QStringLiteral("08006"));
    const char* primary = res ? libPq().PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const char* state = res ? libPq().PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
    // The server ending the session (administrator, shutdown, crash): the connection is gone
    // even when libpq has not noticed yet.
    if (state && (qstrncmp(state, "57P0", 4) == 0 || qstrncmp(state, "08", 2) == 0)) {
        QString text = lostConnectionMessage(conn);
        if (primary)
            text += QStringLiteral(" (") + QString::fromUtf8(primary) + QLatin1Char(')');
        return SqlError(text, QString::fromLatin1(state));
    }
    // A lock the session would not wait for (NOWAIT, lock_timeout).
    if (state && qstrcmp(state, "55P03") == 0)
        return busyError(QString::fromLatin1(state));
    QString text = primary ? QString::fromUtf8(primary) : lostConnectionMessage(conn);
    if (const char* detail =
            res ? libPq().PQresultErrorField(res, PG_DIAG_MESSAGE_DETAIL) : nullptr)
        text += QStringLiteral(" (") + QString::fromUtf8(detail) + QLatin1Char(')');
    // Class P0: RAISE in a routine of the server.
    const bool raised = state && qstrncmp(state, "P0", 2) == 0;
    SqlError error(text, state ? QString::fromLatin1(state) : QString(),
                   raised ? SqlError::Origin::RaisedByServer : SqlError::Origin::Other);
    // A COMMIT after this error only rolls back; it reports this reason.
    PostgresCursor::noteFailure(conn, text);
    return error;
}

QHash<PGconn*, QString>& lastFailure() {
    thread_local QHash<PGconn*, QString> table;
    return table;
}

void drain(PGconn* conn) {
    while (PGresult* r = libPq().PQgetResult(conn))
        libPq().PQclear(r);
}

// The budget of a statement shaped by a user's words, set inside its read-only transaction (or
// savepoint, whose rollback takes it back): the server stops it past its time, past its
// temporary files, and as soon as it sees that the workstation went away, instead of running on
// for a session nobody reads. The temporary files' limit is the server's to grant: a login
// allowed to set it (the superuser, or one granted SET on it) sets it here; for every other the
// database's or the role's own setting holds, which the installation sets.
QByteArray budgetStatements() {
    const StatementBudget b = StatementBudget::current();
    return QByteArrayLiteral("; SET LOCAL statement_timeout = ") +
           QByteArray::number(b.milliseconds) +
           QByteArrayLiteral("; SET LOCAL client_connection_check_interval = 1000"
                             "; SELECT CASE WHEN pg_catalog.has_parameter_privilege("
                             "'temp_file_limit', 'SET') THEN pg_catalog.set_config("
                             "'temp_file_limit', '") +
           QByteArray::number(b.tempFileKilobytes) + QByteArrayLiteral("', true) END");
}

// Opens the read-only transaction or savepoint with its budget; several statements in one text,
// so one round trip.
void beginReadOnly(PGconn* conn, const char* opening) {
    const QByteArray sql = QByteArray(opening) + budgetStatements();
    PGresult* r = libPq().PQexec(conn, sql.constData());
    if (r && libPq().PQresultStatus(r) == PGRES_TUPLES_OK) {
        libPq().PQclear(r);
        return;
    }
    const SqlError e = errorOf(conn, r);
    libPq().PQclear(r);
    throw e;
}

// Ending a read-only transaction can only fail with the connection, which the next statement
// reports.
void endReadOnly(PGconn* conn, const QByteArray& closing) {
    libPq().PQclear(libPq().PQexec(conn, closing.constData()));
}

// Parameters as libpq takes them: text, except bytes, which go as binary bytea.
struct Params {
    explicit Params(const QList<QVariant>& values) {
        const qsizetype n = values.size();
        storage.resize(n);
        pointers.resize(n);
        lengths.resize(n);
        formats.resize(n);
        types.resize(n);
        for (qsizetype i = 0; i < n; ++i) {
            const QVariant& v = values.at(i);
            if (v.isNull()) {
                pointers[i] = nullptr;
                continue;
            }
            QByteArray& b = storage[i];
            switch (v.metaType().id()) {
            case QMetaType::Bool:
                b = v.toBool() ? "1" : "0";
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                b = QByteArray::number(v.toDouble(), 'g', 17);
                break;
            case QMetaType::QDateTime:
                b = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
                break;
            case QMetaType::QDate:
                b = v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
                break;
            case QMetaType::QByteArray:
                b = v.toByteArray();
                formats[i] = 1;
                types[i] = kBytea;
                break;
            default:
                b = v.toString().toUtf8();
                break;
            }
            pointers[i] = b.constData();
            lengths[i] = int(b.size());
        }
    }
    QList<QByteArray> storage;
    QVector<const char*> pointers;
    QVector<int> lengths;
    QVector<int> formats;
    QVector<Oid> types;
};

void send(PGconn* conn, const QString& sql, const QList<QVariant>& values) {
    PostgresCursor::claim(conn);
    const Params p(values);
    const QByteArray text = sql.toUtf8();
    if (!libPq().PQsendQueryParams(conn, text.constData(), int(values.size()), p.types.constData(),
                                   p.pointers.constData(), p.lengths.constData(),
                                   p.formats.constData(), 0))
        throw errorOf(conn, nullptr);
}

qint64 parseInteger(const char* p, int n) {
    bool negative = false;
    int i = 0;
    if (n > 0 && (p[0] == '-' || p[0] == '+')) {
        negative = p[0] == '-';
        i = 1;
    }
    // Summed as a negative number, whose range holds the smallest 64-bit integer too (the
    // positive one stops one short of it). The server sends only integers of the column's
    // type, so the sum stays in range.
    qint64 v = 0;
    for (; i < n; ++i)
        v = v * 10 - (p[i] - '0');
    return negative ? v : -v;
}

QDateTime parseTimestamp(const char* p, int n) {
    // "YYYY-MM-DD[ HH:MM:SS[.ffffff][+TZ]]", as the ISO date style writes it.
    if (n < 10)
        return {};
    const int year = int(parseInteger(p, 4));
    const QDate date(year, int(parseInteger(p + 5, 2)), int(parseInteger(p + 8, 2)));
    QTime time(0, 0);
    if (n >= 19)
        time = QTime(int(parseInteger(p + 11, 2)), int(parseInteger(p + 14, 2)),
                     int(parseInteger(p + 17, 2)));
    return QDateTime(date, time);
}

// A number as the server writes it ("-12.50", "1e+20", "NaN"), read to the end of its own
// text: the rows set aside keep their values end to end without terminators, and the C
// library's reading would follow the locale of the process (a decimal comma in Brazil).
double parseReal(const char* p, int n) {
    double v = 0;
    const char* end = p + n;
    if (n > 0 && *p == '+')
        ++p;
    const auto [at, ec] = std::from_chars(p, end, v);
    if (ec == std::errc::result_out_of_range) {
        const bool negative = n > 0 && *p == '-';
        return negative ? -HUGE_VAL : HUGE_VAL;
    }
    (void)at;
    return v;
}

// The types read as text: everything the server has no other form for here.
bool isText(Oid type) {
    switch (type) {
    case kDate:
    case kTimestamp:
    case kTimestampTz:
    case kBytea:
        return false;
    default:
        return true;
    }
}

// Dates, bytes and text that is not plain ASCII: values that need a buffer of their own anyway.
Q_NEVER_INLINE QVariant otherValue(Oid type, const char* p, int len) {
    switch (type) {
    case kDate:
    case kTimestamp:
    case kTimestampTz:
        return QVariant(parseTimestamp(p, len));
    case kBytea: {
        // Either output format (Qt's driver switches the session to the escape format). The
        // escape needs its terminator: rows set aside keep none, so the value is copied first.
        const QByteArray text(p, len);
        size_t n = 0;
        unsigned char* bytes =
            libPq().PQunescapeBytea(reinterpret_cast<const unsigned char*>(text.constData()), &n);
        QVariant v(QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(n)));
        libPq().PQfreemem(bytes);
        return v;
    }
    default:
        return QVariant(QString::fromUtf8(p, len));
    }
}

FieldClass classOf(Oid type, int modifier) {
    switch (type) {
    case kBool:
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid:
        return FieldClass::Integer;
    case kFloat4:
    case kFloat8:
    case kNumeric:
        return FieldClass::Float;
    case kDate:
    case kTimestamp:
    case kTimestampTz:
        return FieldClass::DateTime;
    case kBytea:
        return FieldClass::Blob;
    case kVarchar:
        // The host schema writes its large texts (CLOB) as VARCHAR without a length.
        return modifier < 0 ? FieldClass::Memo : FieldClass::String;
    default:
        return FieldClass::String;
    }
}

// The values of a row as libpq gives them.
struct ResultRow {
    PGresult* res;
    const LibPq& pq = libPq();
    bool isNull(int c) const { return pq.PQgetisnull(res, 0, c); }
    const char* value(int c) const { return pq.PQgetvalue(res, 0, c); }
    int length(int c) const { return pq.PQgetlength(res, 0, c); }
};

// The values of a row read ahead by yield(), pointing into its block.
struct KeptRow {
    QVarLengthArray<const char*, 16> values;
    QVarLengthArray<int, 16> lengths;
    bool isNull(int c) const { return values[c] == nullptr; }
    const char* value(int c) const { return values[c]; }
    int length(int c) const { return lengths[c]; }
};

} // namespace

PostgresCursor::PostgresCursor(PGconn* conn, const QString& sql, const QList<QVariant>& values)
    : m_conn(conn) {
    PostgresCursor::claim(conn);
    m_cancelable = libPq().PQtransactionStatus(conn) == PQTRANS_IDLE;
    send(conn, sql, values);
    libPq().PQsetSingleRowMode(conn);
    m_streaming = true;
    streaming().insert(conn, this);
}

PostgresCursor::~PostgresCursor() {
    if (m_streaming) {
        // Rows nobody will read: stop the server sending them when that cannot disturb a
        // transaction (a cancelled statement aborts the transaction it runs in).
        if (libPq().PQtransactionStatus(m_conn) == PQTRANS_ACTIVE && m_cancelable) {
            if (PGcancel* c = libPq().PQgetCancel(m_conn)) {
                char buffer[256];
                libPq().PQcancel(c, buffer, sizeof buffer);
                libPq().PQfreeCancel(c);
            }
        }
        finish();
    }
}

void PostgresCursor::finish() {
    drain(m_conn);
    m_streaming = false;
    if (streaming().value(m_conn) == this)
        streaming().remove(m_conn);
    if (!m_closing.isEmpty())
        endReadOnly(m_conn, std::exchange(m_closing, QByteArray()));
}

std::unique_ptr<PostgresCursor> PostgresCursor::readOnly(PGconn* conn, const QString& sql,
                                                         const QList<QVariant>& values) {
    claim(conn);
    // A transaction can be made read-only at any point, but never read-write again: inside a
    // caller's transaction only a savepoint is, and rolling back to it gives the caller's
    // transaction back as it was.
    const bool outer = transactionOpen(conn);
    const QByteArray closing =
        outer ? QByteArrayLiteral(
                    "ROLLBACK TO SAVEPOINT norva_read_only; RELEASE SAVEPOINT norva_read_only")
              : QByteArrayLiteral("ROLLBACK");
    std::unique_ptr<PostgresCursor> cursor;
    try {
        beginReadOnly(conn, outer
                                ? "SAVEPOINT norva_read_only; SET LOCAL transaction_read_only = on"
                                : "BEGIN TRANSACTION READ ONLY");
        cursor = std::make_unique<PostgresCursor>(conn, sql, values);
    } catch (...) {
        endReadOnly(conn, closing);
        throw;
    }
    cursor->m_closing = closing;
    // Our own transaction is nobody else's: cancelling its statement disturbs nothing.
    cursor->m_cancelable = !outer;
    return cursor;
}

void PostgresCursor::claim(PGconn* conn) {
    if (PostgresCursor* c = streaming().value(conn))
        c->yield();
}

bool PostgresCursor::transactionOpen(PGconn* conn) {
    switch (libPq().PQtransactionStatus(conn)) {
    case PQTRANS_INTRANS:
    case PQTRANS_INERROR:
        return true;
    case PQTRANS_ACTIVE:
        if (PostgresCursor* c = streaming().value(conn))
            return !c->m_cancelable;
        return false;
    default:
        return false;
    }
}

PGresult* PostgresCursor::receive() {
    if (!m_streaming)
        return nullptr;
    PGresult* res = libPq().PQgetResult(m_conn);
    if (!res) {
        finish();
        return nullptr;
    }
    switch (libPq().PQresultStatus(res)) {
    case PGRES_SINGLE_TUPLE:
        return res;
    case PGRES_TUPLES_OK:
    case PGRES_COMMAND_OK:
        describe(res);
        libPq().PQclear(res);
        finish();
        return nullptr;
    default: {
        SqlError e = errorOf(m_conn, res);
        libPq().PQclear(res);
        // Out of its budget: the server's own text names a setting the user never saw.
        if (!m_closing.isEmpty() && e.code() == u"57014")
            e = SqlError(StatementBudget::current().timeMessage(), e.code());
        else if (!m_closing.isEmpty() && e.code() == u"53400")
            e = SqlError(StatementBudget::spaceMessage(), e.code());
        finish();
        throw e;
    }
    }
}

void PostgresCursor::yield() {
    try {
        while (PGresult* res = receive()) {
            describe(res);
            keep(res);
            libPq().PQclear(res);
        }
    } catch (const SqlError& e) {
        m_error = e; // the reader meets it after the rows read before it
    }
}

void PostgresCursor::keep(PGresult* res) {
    const LibPq& pq = libPq();
    const int n = int(m_types.size());
    qsizetype size = qsizetype(n) * qsizetype(sizeof(qint32));
    for (int c = 0; c < n; ++c)
        size += pq.PQgetlength(res, 0, c);
    if (m_kept.empty() || m_kept.back().size() + size > kBlockSize) {
        m_kept.emplace_back();
        m_kept.back().reserve(std::max(size, kBlockSize));
    }
    QByteArray& block = m_kept.back();
    for (int c = 0; c < n; ++c) {
        const qint32 length = pq.PQgetisnull(res, 0, c) ? -1 : pq.PQgetlength(res, 0, c);
        block.append(reinterpret_cast<const char*>(&length), sizeof length);
        if (length > 0)
            block.append(pq.PQgetvalue(res, 0, c), length);
    }
}

void PostgresCursor::describe(PGresult* res) {
    if (m_described)
        return;
    m_described = true;
    const int n = libPq().PQnfields(res);
    m_names.reserve(n);
    m_classes.resize(n);
    m_sizes.resize(n);
    m_types.resize(n);
    for (int c = 0; c < n; ++c) {
        // The server folds unquoted names to lower case, Oracle to upper case: the module's
        // statements are Oracle's, so a name without capitals comes back as Oracle gives it
        // (grid titles and field names read the same on every engine). Quoted mixed-case
        // aliases ("Código") stay as written.
        const QString name = QString::fromUtf8(libPq().PQfname(res, c));
        m_names.append(name == name.toLower() ? name.toUpper() : name);
        const Oid type = libPq().PQftype(res, c);
        const int modifier = libPq().PQfmod(res, c);
        m_types[c] = type;
        m_classes[c] = classOf(type, modifier);
        m_sizes[c] = (type == kVarchar || type == kBpchar) && modifier >= 4 ? modifier - 4 : 0;
        // numeric(p, s) sends ((p << 16) | s) + 4; its size is the digits before the point.
        if (type == kNumeric && modifier >= 4)
            m_sizes[c] = std::max(0, ((modifier - 4) >> 16) - ((modifier - 4) & 0xffff));
    }
}

template <typename Source>
void PostgresCursor::readRow(const Source& source, QVector<QVariant>& row) const {
    const int n = int(m_types.size());
    if (row.size() != n)
        row.resize(n);
    QVariant* slots = row.data();
    for (int c = 0; c < n; ++c) {
        QVariant& slot = slots[c];
        if (source.isNull(c)) {
            if (slot.isValid())
                slot = QVariant();
            continue;
        }
        const char* p = source.value(c);
        const int len = source.length(c);
        switch (m_types[c]) {
        case kInt2:
        case kInt4:
        case kInt8:
        case kOid:
            setOwnValue(slot, parseInteger(p, len));
            break;
        case kBool:
            setOwnValue(slot, qint64(p[0] == 't' ? 1 : 0));
            break;
        case kFloat4:
        case kFloat8:
        case kNumeric:
            setOwnValue(slot, parseReal(p, len));
            break;
        default:
            if (QString* text = isText(m_types[c]) ? ownValue<QString>(slot) : nullptr;
                text && copyAscii(*text, p, len))
                break;
            slot = otherValue(m_types[c], p, len);
            break;
        }
    }
}

template <typename Source> void PostgresCursor::writeRow(const Source& source, RowSink& w) const {
    // The values go from the server's text straight into the sink, as readRow() reads them;
    // dates and bytes take its own path through a variant, so both give the same values.
    const int n = int(m_types.size());
    w.beginRow(n);
    for (int c = 0; c < n; ++c) {
        if (source.isNull(c)) {
            w.null();
            continue;
        }
        const char* p = source.value(c);
        const int len = source.length(c);
        switch (m_types[c]) {
        case kInt2:
        case kInt4:
        case kInt8:
        case kOid:
            w.integer(parseInteger(p, len));
            break;
        case kBool:
            w.integer(p[0] == 't' ? 1 : 0);
            break;
        case kFloat4:
        case kFloat8:
        case kNumeric:
            w.real(parseReal(p, len));
            break;
        default:
            if (isText(m_types[c])) {
                w.utf8(p, len);
            } else {
                QVector<QVariant>& scratch = w.scratch();
                if (scratch.isEmpty())
                    scratch.resize(1);
                scratch[0] = otherValue(m_types[c], p, len);
                w.variant(scratch[0]);
            }
            break;
        }
    }
}

template <typename Read> bool PostgresCursor::readNext(Read&& read) {
    if (!m_kept.empty()) {
        const QByteArray& block = m_kept.front();
        KeptRow source;
        const char* p = block.constData() + m_keptPos;
        const int n = int(m_types.size());
        source.values.resize(n);
        source.lengths.resize(n);
        for (int c = 0; c < n; ++c) {
            qint32 length;
            std::memcpy(&length, p, sizeof length);
            p += sizeof length;
            source.lengths[c] = length;
            source.values[c] = length < 0 ? nullptr : p;
            p += std::max(length, 0);
        }
        read(source);
        m_keptPos = p - block.constData();
        if (m_keptPos >= block.size()) {
            m_kept.pop_front();
            m_keptPos = 0;
        }
        return true;
    }
    if (m_error) {
        const SqlError e = *m_error;
        m_error.reset();
        throw e;
    }
    PGresult* res = receive();
    if (!res)
        return false;
    const auto clear = qScopeGuard([res] { libPq().PQclear(res); });
    describe(res);
    read(ResultRow{res});
    return true;
}

bool PostgresCursor::fetch(QVector<QVariant>& row) {
    return readNext([&](const auto& source) { readRow(source, row); });
}

bool PostgresCursor::fetchInto(RowSink& sink) {
    return readNext([&](const auto& source) { writeRow(source, sink); });
}

namespace {

// Reads every result of what was sent on `conn`; the rows the last changed. The first failure is
// thrown once the connection is free again. A script of comments only is an empty query to the
// server, a failure only where a statement was expected.
int drainResults(PGconn* conn, bool emptyIsDone) {
    int changed = 0;
    std::optional<SqlError> error;
    while (PGresult* res = libPq().PQgetResult(conn)) {
        const ExecStatusType status = libPq().PQresultStatus(res);
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
            changed = std::atoi(libPq().PQcmdTuples(res));
        } else if (!error && !(emptyIsDone && status == PGRES_EMPTY_QUERY)) {
            error = errorOf(conn, res);
        }
        libPq().PQclear(res);
    }
    if (!error && libPq().PQstatus(conn) == CONNECTION_BAD)
        error = errorOf(conn, nullptr);
    if (error)
        throw *error;
    return changed;
}

} // namespace

int PostgresCursor::execute(PGconn* conn, const QString& sql, const QList<QVariant>& values) {
    send(conn, sql, values);
    return drainResults(conn, false);
}

void PostgresCursor::runScript(PGconn* conn, const QString& script) {
    claim(conn);
    if (!libPq().PQsendQuery(conn, script.toUtf8().constData()))
        throw errorOf(conn, nullptr);
    drainResults(conn, true);
}

void PostgresCursor::noteFailure(PGconn* conn, const QString& reason) {
    lastFailure().insert(conn, reason);
}

void PostgresCursor::commit(PGconn* conn) {
    claim(conn);
    // After an error the server keeps the transaction only to roll it back: its COMMIT succeeds
    // as a ROLLBACK. That is a failure, with the reason of the error that caused it (a caller
    // may have caught that error and gone on).
    const bool aborted = libPq().PQtransactionStatus(conn) == PQTRANS_INERROR;
    const QString reason = lastFailure().take(conn);
    send(conn, QStringLiteral("COMMIT"), {});
    bool rolledBack = aborted;
    std::optional<SqlError> error;
    while (PGresult* res = libPq().PQgetResult(conn)) {
        const ExecStatusType status = libPq().PQresultStatus(res);
        if (status == PGRES_COMMAND_OK)
            rolledBack = rolledBack || qstrcmp(libPq().PQcmdStatus(res), "ROLLBACK") == 0;
        else if (!error)
            error = errorOf(conn, res);
        libPq().PQclear(res);
    }
    if (!error && libPq().PQstatus(conn) == CONNECTION_BAD)
        error = errorOf(conn, nullptr);
    if (error)
        throw *error;
    if (rolledBack) {
        QString text = QStringLiteral("Nada foi gravado: o servidor desfez a transação por causa "
                                      "de um erro anterior nela");
        if (!reason.isEmpty())
            text += QStringLiteral(" (") + reason + QLatin1Char(')');
        throw SqlError(text + QLatin1Char('.'), QStringLiteral("25P02"));
    }
}

} // namespace norva::platform::db
