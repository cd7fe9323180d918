#include "Query.h"

#include "Database.h"
#include "QtSqlCursor.h"
#include "SqlError.h"
#include "SqlParams.h"
#include "SqliteCursor.h"

#include <sqlite3.h>

namespace platform::db {

Query::Query(QObject* owner)
    : QObject(owner) {}

Query::~Query() {
    close();
}

void Query::setDatabaseName(const QString& alias) {
    if (alias == m_alias)
        return;
    close();
    m_alias = alias;
}

Database& Query::database() const {
    Database* db = Database::findByAlias(m_alias);
    if (!db)
        throw SqlError(
            QStringLiteral("Alias de banco de dados desconhecido: \"%1\".").arg(m_alias));
    return *db;
}

void Query::setSql(const QStringList& lines) {
    close();
    m_sql = lines;
    reparseParams();
}

void Query::setSqlText(const QString& text) {
    setSql(text.split(QLatin1Char('\n')));
}

void Query::addSql(const QString& line) {
    close();
    m_sql.append(line);
    reparseParams();
}

void Query::clearSql() {
    setSql({});
}

void Query::reparseParams() {
    m_translated = false;
    m_paramNames = parseParamNames(sqlText());
    std::vector<Param> fresh;
    fresh.reserve(m_paramNames.size());
    for (const QString& name : std::as_const(m_paramNames)) {
        Param* old = findParam(name);
        fresh.push_back(old ? *old : Param(name));
    }
    m_params = std::move(fresh);
}

Param& Query::param(int i) {
    if (i < 0 || i >= paramCount())
        throw SqlError(QStringLiteral("Índice de parâmetro fora da faixa: %1.").arg(i));
    return m_params[size_t(i)];
}

Param* Query::findParam(const QString& name) {
    for (Param& p : m_params)
        if (p.name().compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

Param& Query::paramByName(const QString& name) {
    Param* p = findParam(name);
    if (!p)
        throw SqlError(QStringLiteral("Parâmetro \"%1\" não encontrado.").arg(name));
    return *p;
}

const Translation& Query::translation(Engine engine) {
    if (!m_translated || m_translatedFor != engine) {
        m_translation = translate(sqlText(), m_paramNames, engine);
        m_translated = true;
        m_translatedFor = engine;
    }
    return m_translation;
}

QList<QVariant> Query::bindValues(const TranslatedStatement& st) const {
    QList<QVariant> values;
    values.reserve(st.paramSlots.size());
    for (int slot : st.paramSlots) {
        const Param& p = m_params.at(size_t(slot));
        if (!p.isBound())
            throw SqlError(
                QStringLiteral("Nenhum valor informado para o parâmetro \"%1\".").arg(p.name()));
        values.append(p.boundValue());
    }
    return values;
}

std::unique_ptr<Cursor> Query::openCursor(Database& db, const TranslatedStatement& st) const {
    const QList<QVariant> values = bindValues(st);
    if (db.engine() == Engine::SQLite)
        return std::make_unique<SqliteCursor>(db.sqliteHandle(), st.sql, values);
    QStringList names;
    if (db.engine() == Engine::Oracle)
        for (int slot : st.paramSlots)
            names.append(m_params.at(size_t(slot)).name());
    return std::make_unique<QtSqlCursor>(db.qtDatabase(), st.sql, values, names);
}

int Query::executeStatement(Database& db, const TranslatedStatement& st) const {
    const QList<QVariant> values = bindValues(st);
    if (db.engine() == Engine::SQLite) {
        SqliteCursor c(db.sqliteHandle(), st.sql, values);
        return c.execute();
    }
    QStringList names;
    if (db.engine() == Engine::Oracle)
        for (int slot : st.paramSlots)
            names.append(m_params.at(size_t(slot)).name());
    QtSqlCursor c(db.qtDatabase(), st.sql, values, names);
    return c.execute();
}

namespace {

// Runs a block of several engine statements as one unit: all or nothing.
class BlockGuard {
public:
    BlockGuard(Database& db, bool needed)
        : m_db(db)
        , m_active(needed && db.engine() == Engine::SQLite) {
        if (m_active)
            run("SAVEPOINT norva_block");
    }
    ~BlockGuard() {
        if (m_active && !m_done) {
            sqlite3_exec(m_db.sqliteHandle(), "ROLLBACK TO norva_block", nullptr, nullptr, nullptr);
            sqlite3_exec(m_db.sqliteHandle(), "RELEASE norva_block", nullptr, nullptr, nullptr);
        }
    }
    void done() {
        if (m_active)
            run("RELEASE norva_block");
        m_done = true;
    }

private:
    void run(const char* sql) {
        char* err = nullptr;
        if (sqlite3_exec(m_db.sqliteHandle(), sql, nullptr, nullptr, &err) != SQLITE_OK) {
            const QString msg = QString::fromUtf8(err ? err : "erro desconhecido");
            sqlite3_free(err);
            throw SqlError(msg);
        }
    }
    Database& m_db;
    bool m_active;
    bool m_done = false;
};

FieldClass guessClass(const QVariant& v) {
    switch (v.metaType().id()) {
    case QMetaType::LongLong:
        return FieldClass::Integer;
    case QMetaType::Double:
        return FieldClass::Float;
    case QMetaType::QByteArray:
        return FieldClass::Blob;
    case QMetaType::QDateTime:
        return FieldClass::DateTime;
    default:
        return FieldClass::String;
    }
}

} // namespace

void Query::runStatements(Database& db, const Translation& t, bool lastReturnsRows) {
    const qsizetype n = t.statements.size();
    m_rowsAffected = 0;
    if (n == 0 && !lastReturnsRows)
        return; // a block that does nothing
    if (n == 0)
        throw SqlError(QStringLiteral("O comando não retorna linhas."));
    const qsizetype leading = lastReturnsRows ? n - 1 : n;
    BlockGuard block(db, leading > 1);
    m_rowsAffected = 0;
    for (qsizetype i = 0; i < leading; ++i)
        m_rowsAffected += executeStatement(db, t.statements.at(i));
    if (lastReturnsRows)
        m_cursor = openCursor(db, t.statements.last());
    block.done();
}

void Query::requireActive() const {
    if (!m_active)
        throw SqlError(QStringLiteral("Operação não permitida em um conjunto de dados fechado."));
}

void Query::open() {
    if (m_active)
        return;
    Database& db = database();
    if (!db.connected())
        db.open();
    db.ensureConnected();
    const Translation& t = translation(db.engine());
    runStatements(db, t, true);
    m_db = &db;
    db.attach(this);
    m_rows.clear();
    m_rowBase = 0;
    m_active = true;
    try {
        const bool any = fetchOne();
        m_fields.clear();
        const int columns = m_cursor ? m_cursor->columnCount() : 0;
        for (int c = 0; c < columns; ++c) {
            FieldClass cls = m_cursor->columnClass(c);
            if (cls == FieldClass::Unknown)
                cls = any ? guessClass(m_rows.first().at(c)) : FieldClass::String;
            m_fields.push_back(std::make_unique<Field>(this, c, m_cursor->columnName(c), cls));
        }
        m_current = any ? 0 : -1;
        m_bof = true;
        m_eof = !any;
    } catch (...) {
        close();
        throw;
    }
    Q_EMIT afterOpen();
}

void Query::execSql() {
    close();
    Database& db = database();
    if (!db.connected())
        db.open();
    db.ensureConnected();
    const Translation& t = translation(db.engine());
    runStatements(db, t, false);
}

void Query::close() {
    if (!m_active)
        return;
    m_cursor.reset();
    m_rows.clear();
    m_rowBase = 0;
    m_fields.clear();
    m_current = -1;
    m_eof = m_bof = true;
    m_active = false;
    if (m_db)
        m_db->detach(this);
    m_db = nullptr;
    Q_EMIT afterClose();
}

bool Query::fetchOne() {
    if (!m_cursor)
        return false;
    // A read-once query reuses its one row; the cursor leaves it untouched at the end.
    const bool reuse = m_uniDirectional && !m_rows.isEmpty();
    Row fresh;
    Row& row = reuse ? m_rows.first() : fresh;
    bool got = false;
    try {
        got = m_cursor->fetch(row);
    } catch (...) {
        m_cursor.reset();
        throw;
    }
    if (!got) {
        // The statement is finished; release it now rather than when the query closes.
        m_cursor.reset();
        return false;
    }
    if (reuse)
        ++m_rowBase;
    else
        m_rows.append(std::move(fresh));
    return true;
}

int Query::fetchMore(int count) {
    int got = 0;
    while (got < count && fetchOne())
        ++got;
    return got;
}

bool Query::isEmpty() const {
    return !m_active || m_rows.isEmpty();
}

void Query::setCurrent(int row) {
    m_current = row;
}

void Query::first() {
    requireActive();
    if (m_uniDirectional && m_rowBase > 0)
        throw SqlError(
            QStringLiteral("Um conjunto de dados unidirecional não pode voltar ao início."));
    m_bof = true;
    m_eof = m_rows.isEmpty();
    m_current = m_rows.isEmpty() ? -1 : 0;
}

void Query::next() {
    requireActive();
    if (m_eof)
        return;
    if (m_uniDirectional) {
        if (fetchOne()) {
            m_current = 0;
            m_bof = false;
        } else {
            m_eof = true;
        }
        return;
    }
    if (m_current + 1 >= m_rows.size() && !fetchOne()) {
        m_eof = true;
        return;
    }
    ++m_current;
    m_bof = false;
}

void Query::prior() {
    requireActive();
    if (m_uniDirectional)
        throw SqlError(QStringLiteral("Um conjunto de dados unidirecional não pode voltar."));
    m_eof = false;
    if (m_current <= 0) {
        m_bof = true;
        return;
    }
    --m_current;
}

void Query::last() {
    requireActive();
    while (fetchOne()) {
    }
    m_eof = true;
    m_bof = m_rows.isEmpty();
    m_current = m_uniDirectional ? (m_rows.isEmpty() ? -1 : 0) : int(m_rows.size()) - 1;
}

bool Query::moveTo(int row) {
    requireActive();
    if (row < 0)
        return false;
    while (row >= m_rows.size() && fetchOne()) {
    }
    if (row >= m_rows.size())
        return false;
    m_current = row;
    m_bof = row == 0;
    m_eof = false;
    return true;
}

int Query::recordCount() {
    requireActive();
    while (fetchOne()) {
    }
    return m_rowBase + int(m_rows.size());
}

Field& Query::field(int i) {
    if (i < 0 || i >= fieldCount())
        throw SqlError(QStringLiteral("Índice de campo fora da faixa: %1.").arg(i));
    return *m_fields[size_t(i)];
}

Field* Query::findField(const QString& name) {
    for (auto& f : m_fields)
        if (f->fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

Field& Query::fieldByName(const QString& name) {
    Field* f = findField(name);
    if (!f)
        throw SqlError(QStringLiteral("Campo \"%1\" não encontrado.").arg(name));
    return *f;
}

QStringList Query::fieldNames() const {
    QStringList names;
    for (const auto& f : m_fields)
        names.append(f->fieldName());
    return names;
}

QVariant Query::valueAt(int row, int column) const {
    if (row < 0 || row >= m_rows.size())
        return {};
    return m_rows.at(row).value(column);
}

QVariant Query::fieldValue(int index) const {
    if (m_current < 0 || m_current >= m_rows.size())
        return {};
    return m_rows.at(m_current).value(index);
}

} // namespace platform::db
