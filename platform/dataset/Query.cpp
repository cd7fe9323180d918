/*
 * Runs a parameterised SQL text on the database an alias names and presents its rows as a
 * navigable, editable dataset. Setting the text parses the parameters; open() or execSql() then
 * translates it for the connection's dialect, binds the values and runs the resulting statements.
 * Rows are served from m_rows, while edits go through m_editor and m_updates, which share that
 * buffer. What m_rows reports comes back through rowSetChanged() and leaves as signals. Moving
 * between rows needs an open query, and changing the text or the alias closes it.
 */
#include "platform/dataset/Query.h"

#include "platform/dataset/ApplyGuard.h"
#include "platform/dataset/Database.h"
#include "platform/db/Connection.h"
#include "platform/db/Cursor.h"
#include "platform/sql/SqlDialect.h"
#include "platform/sql/SqlError.h"
#include "platform/sql/SqlParams.h"

#include <optional>

namespace norva::platform::db {

Query::Query(QObject* owner)
    : QObject(owner)
    , m_rows(this)
    , m_updates(*this, m_rows)
    , m_editor(*this, m_rows, m_updates) {}

// For Change::Field the number in `row` is a field index; for State, Current, Fetched and Reset it
// is ignored.
void Query::rowSetChanged(Change change, int row) {
    switch (change) {
    case Change::State:
        Q_EMIT stateChanged();
        break;
    case Change::Current:
        Q_EMIT currentChanged();
        break;
    case Change::Field:
        Q_EMIT fieldChanged(row);
        break;
    case Change::Row:
        Q_EMIT rowChanged(row);
        break;
    case Change::AboutToInsert:
        Q_EMIT rowAboutToBeInserted(row);
        break;
    case Change::Inserted:
        Q_EMIT rowInserted(row);
        break;
    case Change::AboutToRemove:
        Q_EMIT rowAboutToBeRemoved(row);
        break;
    case Change::Removed:
        Q_EMIT rowRemoved(row);
        break;
    case Change::Fetched:
        Q_EMIT rowsFetched();
        break;
    case Change::Reset:
        Q_EMIT rowsReset();
        break;
    }
}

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

// A parameter whose name survives, ignoring case, is copied with its value, type and bound flag.
// findParam() still searches the old list here, since m_params is replaced only at the end;
// references to the old parameters are invalid from then on.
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

const Translation& Query::translation(const SqlDialect& dialect) {
    // One translation is cached, keyed by the dialect's address. A later call for another dialect,
    // or after a text change, overwrites what an earlier reference shows.
    if (!m_translated || m_translatedFor != &dialect) {
        m_translation = translate(sqlText(), m_paramNames, dialect);
        m_translated = true;
        m_translatedFor = &dialect;
    }
    return m_translation;
}

QList<QVariant> Query::bindValues(const TranslatedStatement& st) const {
    QList<QVariant> values;
    values.reserve(st.paramSlots.size());
    // The list follows the slots, not the parameters: slots {0, 1, 0} bind the first parameter
    // twice, around the second. The statement's own values come after them.
    for (int slot : st.paramSlots) {
        const Param& p = m_params.at(size_t(slot));
        if (!p.isBound())
            throw SqlError(
                QStringLiteral("Nenhum valor informado para o parâmetro \"%1\".").arg(p.name()));
        values.append(p.boundValue());
    }
    values.append(st.values);
    return values;
}

QStringList Query::markerNames(const Connection& c, const TranslatedStatement& st) const {
    QStringList names;
    if (c.dialect().marker == SqlDialect::Marker::Named)
        for (int slot : st.paramSlots)
            names.append(m_params.at(size_t(slot)).name());
    return names;
}

std::unique_ptr<Cursor> Query::openCursor(Connection& c, const TranslatedStatement& st) const {
    const EngineStatement statement{st.sql, bindValues(st), markerNames(c, st)};
    return m_readOnly ? c.readOnlyCursor(statement) : c.cursor(statement);
}

int Query::executeStatement(Connection& c, const TranslatedStatement& st) const {
    return c.execute({st.sql, bindValues(st), markerNames(c, st)});
}

namespace {

// An expression's class, from the value in its first row.
FieldClass guessClass(const QVariant& v) {
    const FieldClass c = fieldClassOfMetaType(v.metaType().id());
    return c == FieldClass::Unknown ? FieldClass::String : c;
}

} // namespace

// Executes all but the last statement when rows are expected, and all of them otherwise. With
// three statements, open() executes two and gets a cursor on the third, while execSql() executes
// three and gets a null pointer.
std::unique_ptr<Cursor> Query::runStatements(Connection& c, const Translation& t,
                                             bool lastReturnsRows) {
    const qsizetype n = t.statements.size();
    m_rowsAffected = 0;
    if (n == 0 && !lastReturnsRows)
        return {}; // a block that does nothing
    if (n == 0)
        throw SqlError(QStringLiteral("O comando não retorna linhas."));
    const qsizetype leading = lastReturnsRows ? n - 1 : n;
    // Checked before anything runs. For execSql() every statement is a leading one, so a read-only
    // query gets past here only through open() with a single statement.
    if (m_readOnly && leading > 0)
        throw SqlError(QStringLiteral("Este comando só pode ler dados: um bloco ou um comando "
                                      "que não retorna linhas não é aceito."));
    // The engine statements of one block run as a unit: all or nothing.
    std::optional<ApplyGuard> block;
    if (leading > 1)
        block.emplace(c);
    for (qsizetype i = 0; i < leading; ++i)
        m_rowsAffected += executeStatement(c, t.statements.at(i));
    if (block)
        block->done();
    if (!lastReturnsRows)
        return {};
    if (!m_lockRows)
        return openCursor(c, t.statements.last());
    // The lock clause goes on a copy, because `t` is the cached translation, which countOnServer()
    // wraps in a subquery without the clause.
    TranslatedStatement locking = t.statements.last();
    locking.sql += c.dialect().lockRowsClause;
    return openCursor(c, locking);
}

void Query::requireActive() const {
    if (!m_active)
        throw SqlError(QStringLiteral("Operação não permitida em um conjunto de dados fechado."));
}

std::unique_ptr<Query> Query::readOnceCopy() const {
    auto copy = std::make_unique<Query>();
    copy->setDatabaseName(m_alias);
    copy->setSql(m_sql);
    // Parsing the same text gave the copy the same parameter list, so the values can be copied by
    // index.
    for (size_t i = 0; i < m_params.size(); ++i)
        copy->m_params[i] = m_params[i];
    copy->setUniDirectional(true);
    copy->setReadOnly(m_readOnly);
    return copy;
}

void Query::open() {
    if (m_active)
        return;
    Database& db = database();
    Connection& c = db.connection();
    // A failure up to here, such as an unknown alias or an unbound parameter, leaves the query
    // closed and unattached. After that m_active must be set before the try block, or close() in
    // its catch would return without cleaning up.
    std::unique_ptr<Cursor> cursor = runStatements(c, translation(c.dialect()), true);
    m_db = &db;
    db.attach(this);
    m_rows.close();
    m_active = true;
    try {
        // The first row is read before the fields are made (a server cursor knows its columns
        // only once it runs), and the cursor is kept until then even when there is no row, so
        // that an empty result still has its fields.
        Row firstRow;
        const bool any = cursor->fetch(firstRow);
        m_fields.clear();
        const int columns = cursor->columnCount();
        for (int col = 0; col < columns; ++col) {
            FieldClass cls = cursor->columnClass(col);
            // A column without a class takes it from the first row's value; with no row, or no
            // class for that value either, it becomes text.
            if (cls == FieldClass::Unknown)
                cls = any ? guessClass(firstRow.at(col)) : FieldClass::String;
            m_fields.push_back(std::make_unique<Field>(this, col, cursor->columnName(col), cls));
            m_fields.back()->setSize(cursor->columnSize(col));
        }
        // The cursor only moves forward, so the row already fetched is handed over with it;
        // otherwise the buffer would start at the second row.
        m_rows.open(std::move(cursor), any ? &firstRow : nullptr, m_uniDirectional);
    } catch (...) {
        close();
        throw;
    }
    m_updates.clear();
    m_editor.reset(fieldCount());
    // An exception from the handler reaches the caller but leaves the query open, so the signal is
    // sent in both cases.
    try {
        if (m_afterOpenHandler)
            m_afterOpenHandler(*this);
    } catch (...) {
        Q_EMIT afterOpen();
        throw;
    }
    Q_EMIT afterOpen();
}

void Query::execSql() {
    close();
    Connection& c = database().connection();
    runStatements(c, translation(c.dialect()), false);
}

void Query::close() {
    if (!m_active)
        return;
    // The editor and the cached updates work on the rows, so they are reset before the rows are
    // closed. m_active falls before detach() and the signal, so a close() called from either
    // returns at once. The fields are destroyed here, which ends the life of references to them.
    m_editor.reset(0);
    m_updates.clear();
    m_rows.close();
    m_fields.clear();
    m_active = false;
    if (m_db)
        m_db->detach(this);
    m_db = nullptr;
    Q_EMIT afterClose();
}

int Query::fetchMore(int count) {
    return m_rows.fetch(count);
}

bool Query::isEmpty() const {
    return !m_active || m_rows.isEmpty();
}

void Query::first() {
    requireActive();
    checkBrowseMode();
    if (m_uniDirectional && m_rows.passed() > 0)
        throw SqlError(
            QStringLiteral("Um conjunto de dados unidirecional não pode voltar ao início."));
    m_rows.first();
}

void Query::next() {
    requireActive();
    if (editing())
        checkBrowseMode();
    m_rows.next();
}

void Query::prior() {
    requireActive();
    checkBrowseMode();
    if (m_uniDirectional)
        throw SqlError(QStringLiteral("Um conjunto de dados unidirecional não pode voltar."));
    m_rows.prior();
}

void Query::last() {
    requireActive();
    checkBrowseMode();
    m_rows.last();
}

// Takes the index as the caller sees it before the call. Leaving a row in edit posts or drops it
// first, and an exception from that prevents the move; asking for the row being edited returns
// true and keeps the edit open.
bool Query::moveTo(int row) {
    requireActive();
    if (row < 0)
        return false;
    if (editing() && row != m_rows.current()) {
        // Leaving an untouched new row drops it, and the rows after it move up.
        const bool dropsRow = m_editor.state() == DataSetState::Insert && !m_editor.modified();
        // Read before checkBrowseMode() can change it. With an untouched new row at 2, a request
        // for row 5 becomes 4 once that row is dropped, while row 1 keeps its index.
        const int insertedAt = m_rows.current();
        checkBrowseMode();
        if (dropsRow && row > insertedAt)
            --row;
    } else if (editing()) {
        return true;
    }
    return m_rows.moveTo(row);
}

int Query::recordCount() {
    requireActive();
    // The server does not know changes still pending in the cache, so with those the rows are read
    // and counted here.
    if (m_rows.canFetch() && !m_uniDirectional && !m_updates.pending()) {
        const int counted = countOnServer();
        // An unposted new row is added by hand: 100 rows on the server give 101 during an insert.
        // The result is never below the number of rows in the buffer.
        if (counted >= 0)
            return std::max(counted + (m_editor.state() == DataSetState::Insert ? 1 : 0),
                            m_rows.size());
    }
    m_rows.fetchAll();
    return m_rows.passed() + m_rows.size();
}

// Counts by wrapping the statement in a subquery; -1 means no count was obtained and sends
// recordCount() to reading the rows. The parameter slots still fit, because the statement goes in
// unchanged.
int Query::countOnServer() {
    if (!m_db)
        return -1;
    Connection& c = m_db->connection();
    const Translation& t = translation(c.dialect());
    if (t.statements.size() != 1)
        return -1;
    const TranslatedStatement& st = t.statements.first();
    // The line break before the parenthesis keeps a trailing -- comment in the statement from
    // swallowing it.
    TranslatedStatement counting{QStringLiteral("SELECT COUNT(*) FROM (") + st.sql +
                                     QStringLiteral("\n) norva_count"),
                                 st.paramSlots, st.values};
    try {
        std::unique_ptr<Cursor> cursor = openCursor(c, counting);
        Row r;
        if (cursor->fetch(r))
            return r.value(0).toInt();
    } catch (const SqlError&) {
        // A statement that cannot be wrapped is counted by reading it.
    }
    return -1;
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
    return m_rows.value(row, column);
}

// --- Editing: delegated to the editor and the cached updates --------------------------------

DataSetState Query::state() const {
    return m_active ? m_editor.state() : DataSetState::Inactive;
}

bool Query::canModify() const {
    return m_active && !m_uniDirectional && m_updates.writable();
}

void Query::setUpdateObject(UpdateSql* update) {
    m_updates.setUpdateObject(update);
}

UpdateSql* Query::updateObject() const {
    return m_updates.updateObject();
}

void Query::setCachedUpdates(bool on) {
    m_updates.setEnabled(on);
}

void Query::edit() {
    m_editor.edit();
}

void Query::insert() {
    m_editor.insert();
}

void Query::post() {
    m_editor.post();
}

void Query::cancel() {
    m_editor.cancel();
}

void Query::deleteRecord() {
    m_editor.deleteRecord();
}

void Query::checkBrowseMode() {
    m_editor.checkBrowseMode();
}

void Query::setFieldValue(int index, const QVariant& value) {
    m_editor.setFieldValue(index, value);
}

QVariant Query::fieldOldValue(int index) const {
    return m_editor.fieldOldValue(index);
}

bool Query::fieldModified(int index) const {
    return m_editor.fieldModified(index);
}

void Query::applyUpdates() {
    requireActive();
    // Settling an open edit first puts a modified row among the changes applied. The cache is not
    // emptied here; commitUpdates() does that.
    checkBrowseMode();
    m_updates.apply();
}

void Query::commitUpdates() {
    m_updates.clear();
}

void Query::cancelUpdates() {
    if (!m_active) {
        m_updates.clear();
        return;
    }
    cancel();
    // Reverting can add and remove rows, so the position is held as a bookmark. If its row is gone
    // afterwards, as a posted new row would be, the old index serves instead.
    const Bookmark here = m_rows.bookmark();
    const int current = m_rows.current();
    m_updates.revert();
    m_rows.placeNear(m_rows.bookmarkValid(here) ? here.row() : current);
    // Both notices wait until the position is settled, so listeners that read it find the final
    // row.
    m_rows.notifyReset();
    m_rows.notifyCurrent();
}

Bookmark Query::bookmark() {
    if (!m_active)
        return {};
    return m_rows.bookmark();
}

bool Query::bookmarkValid(const Bookmark& b) const {
    return m_active && m_rows.bookmarkValid(b);
}

void Query::gotoBookmark(const Bookmark& b) {
    requireActive();
    checkBrowseMode();
    if (!m_rows.gotoBookmark(b))
        throw SqlError(QStringLiteral("Registro não encontrado: o marcador não é mais válido."));
}

int Query::addUpdateRecordHook(std::function<void()> hook) {
    const int id = m_nextHookId++;
    m_updateHooks.emplace_back(id, std::move(hook));
    return id;
}

void Query::removeUpdateRecordHook(int id) {
    std::erase_if(m_updateHooks, [id](const auto& h) { return h.first == id; });
}

void Query::updateRecord() {
    // The loop runs on a copy, so a hook may add or remove hooks without disturbing it; the change
    // counts from the next call. An exception skips the remaining hooks.
    const auto hooks = m_updateHooks;
    for (const auto& h : hooks)
        h.second();
}

} // namespace norva::platform::db
