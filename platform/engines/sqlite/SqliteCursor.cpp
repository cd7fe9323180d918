#include "platform/engines/sqlite/SqliteCursor.h"

#include "platform/db/AsciiText.h"
#include "platform/db/PackedRow.h"
#include "platform/db/SqlBusy.h"
#include "platform/db/StatementBudget.h"
#include "platform/db/VariantSlot.h"
#include "platform/engines/sqlite/SqliteReadOnlyGuard.h"
#include "platform/sql/SqlError.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <algorithm>
#include <optional>
#include <sqlite3.h>

namespace norva::platform::db {

namespace {

QString engineMessage(sqlite3* db) {
    return QString::fromUtf8(sqlite3_errmsg(db));
}

QDateTime parseDateTime(const char* text, int size) {
    const QString s = QString::fromUtf8(text, size).trimmed();
    if (s.isEmpty())
        return {};
    QDateTime dt = QDateTime::fromString(s, Qt::ISODate);
    if (!dt.isValid())
        dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime(QDate::fromString(s, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    return dt;
}

// Text another program stored may not be UTF-8, and the update statements write every column:
// decoded with replacement characters, a column the user never touched would be saved changed.
// So each byte that begins no valid sequence becomes the lone surrogate U+DC00 + byte (0x80 to
// 0xFF, as in Python's "surrogateescape"): the text shows a mark where the byte is, and
// bindValue() writes an escape back as its byte. A leading byte order mark is kept the same way
// (QString::fromUtf8 drops it).
constexpr char16_t kByteEscape = 0xDC00;

bool isByteEscape(char16_t c) {
    return c >= kByteEscape + 0x80 && c <= kByteEscape + 0xFF;
}

bool decodesAsStored(const char* p, int n) {
    return QByteArrayView(p, n).isValidUtf8() &&
           !(n >= 3 && p[0] == '\xEF' && p[1] == '\xBB' && p[2] == '\xBF');
}

Q_NEVER_INLINE QString decodeKeepingBytes(const char* text, int n) {
    const auto* s = reinterpret_cast<const uchar*>(text);
    QString out;
    out.reserve(n);
    for (int i = 0; i < n;) {
        const uchar b = s[i];
        int length = 0;
        char32_t code = 0;
        char32_t least = 0;
        if (b < 0x80) {
            length = 1;
            code = b;
        } else if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
            code = b & 0x1F;
            least = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            code = b & 0x0F;
            least = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            code = b & 0x07;
            least = 0x10000;
        }
        bool valid = length > 0 && i + length <= n;
        for (int k = 1; valid && k < length; ++k) {
            valid = (s[i + k] & 0xC0) == 0x80;
            code = (code << 6) | (s[i + k] & 0x3F);
        }
        // Overlong forms, encoded surrogates and code points past U+10FFFF are not UTF-8.
        valid = valid && code >= least && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        if (!valid) {
            out.append(QChar(char16_t(kByteEscape + b)));
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            out.append(QChar(QChar::highSurrogate(code)));
            out.append(QChar(QChar::lowSurrogate(code)));
        } else {
            out.append(QChar(char16_t(code)));
        }
        i += length;
    }
    return out;
}

QString decodeText(const char* p, int n) {
    if (Q_LIKELY(decodesAsStored(p, n)))
        return QString::fromUtf8(p, n);
    return decodeKeepingBytes(p, n);
}

// The bytes a text is stored as: UTF-8, with the escapes of decodeKeepingBytes() as their bytes.
QByteArray storedBytes(const QString& text) {
    const auto* u = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    QByteArray out;
    qsizetype run = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const bool paired = i > 0 && QChar::isHighSurrogate(u[i - 1]);
        if (!isByteEscape(u[i]) || paired)
            continue;
        if (out.isNull())
            out.reserve(n * 3);
        out += QStringView(text).mid(run, i - run).toUtf8();
        out += char(u[i] - kByteEscape);
        run = i + 1;
    }
    if (out.isNull())
        return text.toUtf8();
    out += QStringView(text).mid(run).toUtf8();
    return out;
}

// Blobs, dates and text met for the first time or not plain ASCII: values that need a buffer of
// their own anyway, kept out of the path every column of every row takes.
Q_NEVER_INLINE void readNewBuffer(sqlite3_value* value, FieldClass cls, QVariant& slot) {
    if (sqlite3_value_type(value) == SQLITE_BLOB) {
        const void* p = sqlite3_value_blob(value);
        const int n = sqlite3_value_bytes(value);
        slot = QVariant(QByteArray(static_cast<const char*>(p), n));
        return;
    }
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(value));
    const int n = sqlite3_value_bytes(value);
    if (cls == FieldClass::DateTime) {
        const QDateTime dt = parseDateTime(p, n);
        if (dt.isValid()) {
            slot = QVariant(dt);
            return;
        }
    }
    if (cls == FieldClass::Blob)
        slot = QVariant(QByteArray(p, n));
    else
        slot = QVariant(decodeText(p, n));
}

// A value the sink takes only as a variant, read as fetch() reads it.
Q_NEVER_INLINE void writeVariant(sqlite3_value* value, FieldClass cls, RowSink& w) {
    QVector<QVariant>& scratch = w.scratch();
    if (scratch.isEmpty())
        scratch.resize(1);
    readNewBuffer(value, cls, scratch[0]);
    w.variant(scratch[0]);
}

// Text that is not all ASCII: as it is when it decodes as stored, else as fetch() reads it.
Q_NEVER_INLINE void writeOtherText(sqlite3_value* value, const char* p, int n, FieldClass cls,
                                   RowSink& w) {
    if (decodesAsStored(p, n))
        w.utf8(p, n);
    else
        writeVariant(value, cls, w);
}

// What a numeric value of the engine becomes in a column of class `cls`: an integer column keeps
// whole numbers as integers, a floating-point column turns integers into floating point.
struct Number {
    bool integer;
    qint64 i;
    double d;
};

Number numberOf(sqlite3_value* value, int type, FieldClass cls) {
    if (type == SQLITE_INTEGER) {
        const qint64 v = sqlite3_value_int64(value);
        if (cls == FieldClass::Float)
            return {false, 0, double(v)};
        return {true, v, 0};
    }
    const double v = sqlite3_value_double(value);
    // A whole number outside the range of qint64 (where the cast is undefined) stays floating
    // point.
    if (cls == FieldClass::Integer && v >= -0x1p63 && v < 0x1p63 && v == double(qint64(v)))
        return {true, qint64(v), 0};
    return {false, 0, v};
}

// What may follow the first statement of a text: blanks, comments and empty statements.
bool onlyBlanksAndComments(const char* p, const char* end) {
    while (p && p < end) {
        if (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == ';') {
            ++p;
        } else if (p + 1 < end && p[0] == '-' && p[1] == '-') {
            while (p < end && *p != '\n')
                ++p;
        } else if (p + 1 < end && p[0] == '/' && p[1] == '*') {
            const char* close = p + 2;
            while (close + 1 < end && !(close[0] == '*' && close[1] == '/'))
                ++close;
            p = close + 2;
        } else {
            return false;
        }
    }
    return true;
}

// Reads a column's value into `slot`, writing into what the slot already holds when its type
// matches, so that a row read over and over (a read-once query) allocates nothing for numbers
// and ASCII. One engine call per column: the row's value itself, then the cheap value
// accessors. The value is unprotected (no connection mutex), which is sound because a
// connection is only ever used from the thread that opened it.
inline void readInto(sqlite3_stmt* stmt, int column, FieldClass cls, QVariant& slot) {
    sqlite3_value* value = sqlite3_column_value(stmt, column);
    const int type = sqlite3_value_type(value);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
        const Number n = numberOf(value, type, cls);
        if (n.integer)
            setOwnValue(slot, n.i);
        else
            setOwnValue(slot, n.d);
        return;
    }
    if (type == SQLITE_NULL) {
        if (slot.isValid())
            slot = QVariant();
        return;
    }
    // A string of the slot's own is written in place (without data(), which is a call that
    // detaches what needs no detaching).
    if (type == SQLITE_TEXT && cls != FieldClass::DateTime && cls != FieldClass::Blob) {
        if (QString* text = ownValue<QString>(slot)) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(value));
            if (copyAscii(*text, p, sqlite3_value_bytes(value)))
                return;
        }
    }
    readNewBuffer(value, cls, slot);
}

} // namespace

SqliteCursor::Prepared SqliteCursor::prepare(sqlite3* db, const QString& sql, bool readOnly) {
    Prepared p;
    p.sql = sql;
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = nullptr;
    std::optional<SqliteReadOnlyGuard> guard;
    if (readOnly)
        guard.emplace(db);
    int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &p.stmt, &tail);
    const QString denied = guard ? guard->denied() : QString();
    guard.reset();
    if (rc != SQLITE_OK && !denied.isEmpty())
        throw SqlError(
            QStringLiteral("Este comando só pode ler dados, e o banco recusou %1.").arg(denied),
            QString::number(sqlite3_extended_errcode(db)));
    if (rc != SQLITE_OK)
        fail(db, rc);
    if (!p.stmt) // only comments or blanks
        throw SqlError(QStringLiteral("Comando SQL vazio."));
    if (!onlyBlanksAndComments(tail, utf8.constData() + utf8.size())) {
        sqlite3_finalize(p.stmt);
        throw SqlError(QStringLiteral("O texto tem mais de um comando: só um comando é executado "
                                      "por vez, e o texto depois do primeiro não foi aceito: %1")
                           .arg(QString::fromUtf8(tail).trimmed().left(200)));
    }
    describe(p);
    return p;
}

void SqliteCursor::describe(Prepared& p) {
    const int columns = sqlite3_column_count(p.stmt);
    p.classes.resize(columns);
    p.sizes.resize(columns);
    for (int c = 0; c < columns; ++c) {
        const char* decl = sqlite3_column_decltype(p.stmt, c);
        const QString declared = decl ? QString::fromUtf8(decl) : QString();
        p.classes[c] = decl ? fieldClassFromDeclaredType(declared) : FieldClass::Unknown;
        p.sizes[c] = decl ? fieldSizeFromDeclaredType(declared) : 0;
    }
    p.reprepared = sqlite3_stmt_status(p.stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
}

SqliteCursor::SqliteCursor(sqlite3* db, const QString& sql, const QList<QVariant>& values,
                           bool readOnly)
    : SqliteCursor(db, prepare(db, sql, readOnly), values, {}) {
    if (readOnly) {
        m_budgetMs = StatementBudget::current().milliseconds;
        m_budgetNs = qint64(m_budgetMs) * 1'000'000;
    }
}

SqliteCursor::SqliteCursor(sqlite3* db, Prepared prepared, const QList<QVariant>& values,
                           GiveBack giveBack)
    : m_db(db)
    , m_prepared(std::move(prepared))
    , m_stmt(m_prepared.stmt)
    , m_columns(int(m_prepared.classes.size()))
    , m_giveBack(std::move(giveBack)) {
    try {
        bindAll(m_db, m_stmt, values);
    } catch (...) {
        release();
        throw;
    }
}

SqliteCursor::~SqliteCursor() {
    release();
}

void SqliteCursor::release() {
    if (!m_stmt)
        return;
    if (m_giveBack) {
        // A statement left unreset would keep its read snapshot, and its bindings their copies.
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        m_giveBack(m_prepared);
    } else {
        sqlite3_finalize(m_stmt);
    }
    m_stmt = nullptr;
    m_prepared.stmt = nullptr;
}

void SqliteCursor::bindAll(sqlite3* db, sqlite3_stmt* stmt, const QList<QVariant>& values) {
    const int markers = sqlite3_bind_parameter_count(stmt);
    if (markers != values.size())
        throw SqlError(QStringLiteral("O comando espera %1 parâmetro(s) e recebeu %2.")
                           .arg(markers)
                           .arg(values.size()));
    for (int i = 0; i < values.size(); ++i)
        bindValue(db, stmt, i + 1, values.at(i));
}

void SqliteCursor::fail(sqlite3* db, int rc) {
    const int code = sqlite3_extended_errcode(db);
    // The write lock stayed with another connection for the whole busy timeout.
    if ((code & 0xff) == SQLITE_BUSY)
        throw busyError(QString::number(code));
    QString msg = engineMessage(db);
    if (msg.isEmpty())
        msg = QString::fromUtf8(sqlite3_errstr(rc));
    // Raised on purpose: RAISE in a trigger, or a host routine's application error (numbered in
    // Oracle's range for them, ORA-20000 to ORA-20999).
    const bool raised = code == SQLITE_CONSTRAINT_TRIGGER ||
                        (code == SQLITE_ERROR && msg.startsWith(QLatin1String("ORA-20")));
    throw SqlError(msg, QString::number(code),
                   raised ? SqlError::Origin::RaisedByServer : SqlError::Origin::Other);
}

QString SqliteCursor::columnName(int column) const {
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

FieldClass SqliteCursor::columnClass(int column) const {
    return m_prepared.classes.value(column, FieldClass::Unknown);
}

int SqliteCursor::columnSize(int column) const {
    return m_prepared.sizes.value(column, 0);
}

QVariant SqliteCursor::columnValue(sqlite3_stmt* stmt, int column, FieldClass cls) {
    QVariant v;
    readColumn(stmt, column, cls, v);
    return v;
}

void SqliteCursor::readColumn(sqlite3_stmt* stmt, int column, FieldClass cls, QVariant& slot) {
    readInto(stmt, column, cls, slot);
}

void SqliteCursor::bindValue(sqlite3* db, sqlite3_stmt* stmt, int index, const QVariant& value) {
    int rc = SQLITE_OK;
    if (value.isNull()) {
        rc = sqlite3_bind_null(stmt, index);
    } else {
        switch (value.metaType().id()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            rc = sqlite3_bind_int64(stmt, index, value.toLongLong());
            break;
        case QMetaType::ULongLong:
        case QMetaType::ULong:
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(stmt, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = value.toByteArray();
            rc = sqlite3_bind_blob64(stmt, index, b.constData(), sqlite3_uint64(b.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDateTime: {
            const QByteArray t =
                value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
            rc = sqlite3_bind_text64(stmt, index, t.constData(), sqlite3_uint64(t.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        case QMetaType::QDate: {
            const QByteArray t =
                value.toDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toUtf8();
            rc = sqlite3_bind_text64(stmt, index, t.constData(), sqlite3_uint64(t.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        default: {
            const QByteArray t = storedBytes(value.toString());
            rc = sqlite3_bind_text64(stmt, index, t.constData(), sqlite3_uint64(t.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        throw SqlError(engineMessage(db));
}

namespace {

// The engine asks every few thousand instructions whether to go on: a statement over its
// budget is interrupted there, wherever it is (a recursive query, a huge join, a sort).
struct Deadline {
    QElapsedTimer clock;
    qint64 leftNs;
    bool expired = false;
    static int check(void* self) {
        auto* d = static_cast<Deadline*>(self);
        d->expired = d->clock.nsecsElapsed() >= d->leftNs;
        return d->expired ? 1 : 0;
    }
};

} // namespace

int SqliteCursor::budgetedStep() {
    if (m_budgetNs <= 0)
        return sqlite3_step(m_stmt);
    Deadline d{QElapsedTimer(), m_budgetNs};
    d.clock.start();
    // The handler belongs to the connection: it is ours only while this statement steps.
    sqlite3_progress_handler(m_db, 4000, &Deadline::check, &d);
    const int rc = sqlite3_step(m_stmt);
    sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
    m_budgetNs = std::max<qint64>(1, m_budgetNs - d.clock.nsecsElapsed());
    if (rc == SQLITE_INTERRUPT && d.expired) {
        m_done = true;
        throw SqlError(StatementBudget{m_budgetMs, 0}.timeMessage(),
                       QString::number(SQLITE_INTERRUPT));
    }
    return rc;
}

bool SqliteCursor::step() {
    if (m_done)
        return false;
    const int rc = budgetedStep();
    // A statement run again after the schema changed was prepared again by the engine: its
    // columns may not be what they were, also when it gives no row.
    if (!m_stepped) {
        m_stepped = true;
        if (sqlite3_stmt_status(m_stmt, SQLITE_STMTSTATUS_REPREPARE, 0) != m_prepared.reprepared) {
            describe(m_prepared);
            m_columns = int(m_prepared.classes.size());
        }
    }
    if (rc == SQLITE_DONE) {
        m_done = true;
        return false;
    }
    if (rc != SQLITE_ROW) {
        m_done = true;
        fail(m_db, rc);
    }
    return true;
}

bool SqliteCursor::fetch(QVector<QVariant>& row) {
    if (!step())
        return false;
    if (row.size() != m_columns)
        row.resize(m_columns);
    QVariant* slots = row.data();
    const FieldClass* classes = m_prepared.classes.constData();
    for (int c = 0; c < m_columns; ++c)
        readInto(m_stmt, c, classes[c], slots[c]);
    return true;
}

bool SqliteCursor::fetchInto(RowSink& w) {
    if (!step())
        return false;
    // Numbers and text go from the engine straight into the sink, as fetch() would read them;
    // dates, blobs and text whose bytes UTF-8 decoding would change take fetch()'s own path
    // through a variant, so both give the same values. ASCII, the text of nearly every value,
    // needs no check beyond the copy's own.
    w.beginRow(m_columns);
    const FieldClass* classes = m_prepared.classes.constData();
    for (int c = 0; c < m_columns; ++c) {
        const FieldClass cls = classes[c];
        sqlite3_value* value = sqlite3_column_value(m_stmt, c);
        const int type = sqlite3_value_type(value);
        if (type == SQLITE_NULL) {
            w.null();
        } else if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
            const Number n = numberOf(value, type, cls);
            if (n.integer)
                w.integer(n.i);
            else
                w.real(n.d);
        } else if (type == SQLITE_TEXT && cls != FieldClass::DateTime && cls != FieldClass::Blob) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(value));
            const int n = sqlite3_value_bytes(value);
            if (!w.ascii(p, n))
                writeOtherText(value, p, n, cls, w);
        } else {
            writeVariant(value, cls, w);
        }
    }
    return true;
}

int SqliteCursor::execute() {
    int rc;
    while ((rc = sqlite3_step(m_stmt)) == SQLITE_ROW) {
    }
    m_done = true;
    if (rc != SQLITE_DONE)
        fail(m_db, rc);
    return sqlite3_changes(m_db);
}

int SqliteCursor::run(sqlite3* db, Prepared& prepared, const QList<QVariant>& values) {
    // Reset after the error, if any, was read: the next run starts clean either way.
    struct Reset {
        sqlite3_stmt* stmt;
        ~Reset() {
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
        }
    } reset{prepared.stmt};
    bindAll(db, prepared.stmt, values);
    int rc;
    while ((rc = sqlite3_step(prepared.stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        fail(db, rc);
    return sqlite3_changes(db);
}

} // namespace norva::platform::db
