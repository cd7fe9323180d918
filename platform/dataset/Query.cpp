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
    , m_editor(*this)
    , m_updates(*this) {}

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

const Translation& Query::translation(const SqlDialect& dialect) {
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

std::unique_ptr<Cursor> Query::runStatements(Connection& c, const Translation& t,
                                             bool lastReturnsRows) {
    const qsizetype n = t.statements.size();
    m_rowsAffected = 0;
    if (n == 0 && !lastReturnsRows)
        return {}; // a block that does nothing
    if (n == 0)
        throw SqlError(QStringLiteral("O comando não retorna linhas."));
    const qsizetype leading = lastReturnsRows ? n - 1 : n;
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
    std::unique_ptr<Cursor> cursor = runStatements(c, translation(c.dialect()), true);
    m_db = &db;
    db.attach(this);
    m_buffer.reset();
    m_buffer.setReadOnce(m_uniDirectional);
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
            if (cls == FieldClass::Unknown)
                cls = any ? guessClass(firstRow.at(col)) : FieldClass::String;
            m_fields.push_back(std::make_unique<Field>(this, col, cursor->columnName(col), cls));
            m_fields.back()->setSize(cursor->columnSize(col));
        }
        if (any)
            m_buffer.reset(std::move(cursor), firstRow);
        m_current = any ? 0 : -1;
        m_bof = true;
        m_eof = !any;
    } catch (...) {
        close();
        throw;
    }
    m_updates.clear();
    m_editor.reset(fieldCount());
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
    m_editor.reset(0);
    m_updates.clear();
    for (const std::weak_ptr<int>& w : m_bookmarks)
        if (const std::shared_ptr<int> b = w.lock())
            *b = -1;
    m_bookmarks.clear();
    m_buffer.reset();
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
    return m_buffer.fetch();
}

int Query::fetchMore(int count) {
    int got = 0;
    while (got < count && fetchOne())
        ++got;
    if (got > 0 && !quiet())
        Q_EMIT rowsFetched();
    return got;
}

void Query::notifyCurrent() {
    if (!quiet())
        Q_EMIT currentChanged();
}

void Query::notifyFetched(int before) {
    if (m_buffer.size() != before && !quiet())
        Q_EMIT rowsFetched();
}

bool Query::isEmpty() const {
    return !m_active || m_buffer.isEmpty();
}

void Query::setCurrent(int row) {
    m_current = row;
}

void Query::first() {
    requireActive();
    checkBrowseMode();
    if (m_uniDirectional && m_buffer.passed() > 0)
        throw SqlError(
            QStringLiteral("Um conjunto de dados unidirecional não pode voltar ao início."));
    m_bof = true;
    m_eof = m_buffer.isEmpty();
    m_current = m_buffer.isEmpty() ? -1 : 0;
    notifyCurrent();
}

void Query::next() {
    requireActive();
    checkBrowseMode();
    if (m_eof)
        return;
    const int before = m_buffer.size();
    if (m_uniDirectional) {
        if (fetchOne()) {
            m_current = 0;
            m_bof = false;
        } else {
            m_eof = true;
        }
        return;
    }
    if (m_current + 1 >= m_buffer.size() && !fetchOne()) {
        m_eof = true;
        return;
    }
    ++m_current;
    m_bof = false;
    notifyFetched(before);
    notifyCurrent();
}

void Query::prior() {
    requireActive();
    checkBrowseMode();
    if (m_uniDirectional)
        throw SqlError(QStringLiteral("Um conjunto de dados unidirecional não pode voltar."));
    m_eof = false;
    if (m_current <= 0) {
        m_bof = true;
        return;
    }
    --m_current;
    notifyCurrent();
}

void Query::last() {
    requireActive();
    checkBrowseMode();
    const int before = m_buffer.size();
    while (fetchOne()) {
    }
    m_eof = true;
    m_bof = m_buffer.isEmpty();
    m_current = m_uniDirectional ? (m_buffer.isEmpty() ? -1 : 0) : m_buffer.size() - 1;
    notifyFetched(before);
    notifyCurrent();
}

bool Query::moveTo(int row) {
    requireActive();
    if (row < 0)
        return false;
    if (editing() && row != m_current) {
        // Leaving an untouched new row drops it, and the rows after it move up.
        const bool dropsRow = m_editor.state() == DataSetState::Insert && !m_editor.modified();
        const int insertedAt = m_current;
        checkBrowseMode();
        if (dropsRow && row > insertedAt)
            --row;
    } else if (editing()) {
        return true;
    }
    const int before = m_buffer.size();
    while (row >= m_buffer.size() && fetchOne()) {
    }
    notifyFetched(before);
    if (row >= m_buffer.size())
        return false;
    const bool moved = row != m_current;
    m_current = row;
    m_bof = row == 0;
    m_eof = false;
    if (moved)
        notifyCurrent();
    return true;
}

int Query::recordCount() {
    requireActive();
    if (m_buffer.canFetch() && !m_uniDirectional && !m_updates.pending()) {
        const int counted = countOnServer();
        if (counted >= 0)
            return std::max(counted + (m_editor.state() == DataSetState::Insert ? 1 : 0),
                            m_buffer.size());
    }
    const int before = m_buffer.size();
    while (fetchOne()) {
    }
    notifyFetched(before);
    return m_buffer.passed() + m_buffer.size();
}

int Query::countOnServer() {
    if (!m_db)
        return -1;
    Connection& c = m_db->connection();
    const Translation& t = translation(c.dialect());
    if (t.statements.size() != 1)
        return -1;
    const TranslatedStatement& st = t.statements.first();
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
    if (row < 0 || row >= m_buffer.size())
        return {};
    return m_buffer.value(row, column);
}

QVariant Query::fieldValue(int index) const {
    if (m_current < 0 || m_current >= m_buffer.size())
        return {};
    return m_buffer.value(m_current, index);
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

void Query::bufferInsert(int at, const Row& values) {
    m_buffer.insert(at, values);
    for (const std::weak_ptr<int>& w : m_bookmarks)
        if (const std::shared_ptr<int> b = w.lock(); b && *b >= at)
            ++*b;
}

void Query::bufferRemove(int at) {
    m_buffer.remove(at);
    for (const std::weak_ptr<int>& w : m_bookmarks) {
        const std::shared_ptr<int> b = w.lock();
        if (!b || *b < at)
            continue;
        *b = *b == at ? -1 : *b - 1;
    }
}

void Query::insertRow(int at, const Row& values) {
    if (!quiet())
        Q_EMIT rowAboutToBeInserted(at);
    bufferInsert(at, values);
    m_updates.cache().shiftForInsert(at);
    if (!quiet())
        Q_EMIT rowInserted(at);
}

void Query::removeRow(int at, bool shiftCache) {
    if (!quiet())
        Q_EMIT rowAboutToBeRemoved(at);
    bufferRemove(at);
    if (shiftCache)
        m_updates.cache().shiftForRemove(at);
    if (!quiet())
        Q_EMIT rowRemoved(at);
}

void Query::placeAfterRemoval(int at) {
    const int before = m_buffer.size();
    if (at >= m_buffer.size())
        fetchOne();
    notifyFetched(before);
    if (at < m_buffer.size()) {
        m_current = at;
    } else {
        m_current = m_buffer.size() - 1;
    }
    m_bof = m_current <= 0;
    m_eof = m_buffer.isEmpty();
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
    const Bookmark here = bookmark();
    m_updates.revert();
    if (bookmarkValid(here))
        m_current = *here.m_row;
    else
        m_current = std::min(std::max(m_current, 0), m_buffer.size() - 1);
    m_bof = m_current <= 0;
    m_eof = m_buffer.isEmpty();
    if (!quiet())
        Q_EMIT rowsReset();
    notifyCurrent();
}

Bookmark Query::bookmark() {
    if (!m_active || m_current < 0)
        return {};
    std::erase_if(m_bookmarks, [](const std::weak_ptr<int>& w) { return w.expired(); });
    auto row = std::make_shared<int>(m_current);
    m_bookmarks.push_back(row);
    return Bookmark(row);
}

bool Query::bookmarkValid(const Bookmark& b) const {
    return m_active && b.m_row && *b.m_row >= 0 && *b.m_row < m_buffer.size();
}

void Query::gotoBookmark(const Bookmark& b) {
    requireActive();
    checkBrowseMode();
    if (!bookmarkValid(b))
        throw SqlError(QStringLiteral("Registro não encontrado: o marcador não é mais válido."));
    m_current = *b.m_row;
    m_bof = m_current == 0;
    m_eof = false;
    notifyCurrent();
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
    const auto hooks = m_updateHooks;
    for (const auto& h : hooks)
        h.second();
}

void Query::disableControls() {
    ++m_disableCount;
}

void Query::enableControls() {
    if (m_disableCount == 0 || --m_disableCount > 0)
        return;
    Q_EMIT rowsReset();
    Q_EMIT stateChanged();
    Q_EMIT currentChanged();
}

} // namespace norva::platform::db
