#pragma once

#include "platform/dataset/Bookmark.h"
#include "platform/dataset/CachedUpdates.h"
#include "platform/dataset/DataSetEditor.h"
#include "platform/dataset/DataSetState.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Param.h"
#include "platform/dataset/RowSet.h"
#include "platform/sql/SqlTranslator.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

namespace norva::platform::db {

class Connection;
struct SqlDialect;
class Cursor;
class Database;
class UpdateSql;

// A statement on a database alias: its text is a list of lines, its parameters are parsed from
// the text, and its rows are read lazily from a forward-only cursor into a buffer of our own, so
// opening a statement with a million rows reads only the rows that are asked for.
//
// Rows can be edited (edit, insert, post, cancel, delete) when the query has cached updates or
// an update object. With cached updates, posted changes stay in memory with the values as read
// until applyUpdates() runs the update object's statements and commitUpdates() forgets them;
// cancelUpdates() gives the rows back as read. Without, each post or delete is applied at once.
class Query : public QObject, private RowSetObserver {
    Q_OBJECT
public:
    using Row = QVector<QVariant>;
    using Handler = std::function<void(Query&)>;

    explicit Query(QObject* owner = nullptr);
    ~Query() override;

    void setDatabaseName(const QString& alias);
    QString databaseName() const { return m_alias; }
    // The component the alias names; throws SqlError when no component has the alias.
    Database& database() const;

    // Statement text. Changing it closes the query and parses its parameters again (values of
    // parameters whose names survive are kept).
    QStringList sql() const { return m_sql; }
    void setSql(const QStringList& lines);
    void setSqlText(const QString& text);
    void addSql(const QString& line);
    void clearSql();
    QString sqlText() const { return m_sql.join(QLatin1Char('\n')); }

    int paramCount() const { return int(m_params.size()); }
    Param& param(int i);
    Param& paramByName(const QString& name);
    Param* findParam(const QString& name);

    // When set, the rows read are locked until the transaction ends, where the engine locks rows
    // (its dialect's lock clause is added to the statement).
    void setLockRows(bool on) { m_lockRows = on; }

    // When set, the statement carries what a user typed (a criterion, a search word): it may only
    // read, and the engine is told so when it runs (a read-only transaction, an authorizer that
    // refuses writes and functions that do not read). A statement that would change anything is
    // refused.
    void setReadOnly(bool on) { m_readOnly = on; }
    bool readOnly() const { return m_readOnly; }

    // When set, rows already passed are not kept (a read-once loop over a huge result).
    void setUniDirectional(bool on) { m_uniDirectional = on; }
    bool uniDirectional() const { return m_uniDirectional; }
    // A closed, read-once query on the same alias with this query's statement and parameter
    // values: opening it runs the statement again, from the first row, without touching this
    // query's buffer (a listing or an export reading every row of what a grid shows).
    std::unique_ptr<Query> readOnceCopy() const;

    void open();
    void execSql();
    void close();
    bool active() const { return m_active; }
    // Number of rows changed by the last execSql.
    int rowsAffected() const { return m_rowsAffected; }

    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return m_rows.eof(); }
    bool bof() const { return m_rows.bof(); }
    bool isEmpty() const;
    // Index of the current row in the buffer, 0-based; -1 when there is none.
    int recNo() const { return m_rows.current(); }
    // Moves to a row of the buffer, reading up to it when needed; false when there is no such row.
    bool moveTo(int row);
    // The number of rows. Asks the engine to count the rows not read yet instead of reading
    // them, when the statement allows it.
    int recordCount();

    int fieldCount() const { return int(m_fields.size()); }
    Field& field(int i);
    Field& fieldByName(const QString& name);
    Field* findField(const QString& name);
    QStringList fieldNames() const;

    // Buffer access for grids: rows read so far, and reading more on demand.
    int fetchedRowCount() const { return m_rows.size(); }
    bool canFetchMore() const { return m_active && m_rows.canFetch(); }
    int fetchMore(int count);
    QVariant valueAt(int row, int column) const;

    // The value of a field at the current row. Inline: a read-once loop asks for every value of
    // every row.
    QVariant fieldValue(int index) const { return m_rows.currentValue(index); }
    // The same value where the query holds it as a variant (a read-once query), to read in place
    // before the query moves; null where it has to be made (fieldValue() then).
    const QVariant* heldFieldValue(int index) const { return m_rows.currentHeld(index); }

    // --- Editing ---
    DataSetState state() const;
    bool editing() const { return m_editor.editing(); }
    // Something was assigned to a field since edit or insert started.
    bool modified() const { return m_editor.modified(); }
    bool canModify() const;

    // Edit state on the current row; on a dataset without rows, insert state instead.
    void edit();
    // A new, empty row before the current one (the first row of an empty dataset), in insert
    // state; then the after-insert handler runs.
    void insert();
    // Runs the before-post handler (an exception from it cancels the post and leaves the row in
    // edit or insert state), then keeps the row. Does nothing in browse state.
    void post();
    // Drops the changes of the current edit or insert.
    void cancel();
    // Deletes the current row (in insert state: cancels the new row).
    void deleteRecord();
    // Posts a modified row and cancels an untouched one; what moving to another row does.
    void checkBrowseMode();

    // Assigns a value to a field of the current row, converted to the field's class; throws
    // SqlError outside edit and insert state or for a value the field cannot hold.
    void setFieldValue(int index, const QVariant& value);
    // The value as read from the database (null for a new row).
    QVariant fieldOldValue(int index) const;
    // A large-object field was assigned since the row was read.
    bool fieldModified(int index) const;

    void setCachedUpdates(bool on);
    bool cachedUpdates() const { return m_updates.enabled(); }
    void setUpdateObject(UpdateSql* update);
    UpdateSql* updateObject() const;
    bool updatesPending() const { return m_updates.pending(); }
    // Runs the update object's statement for every cached change, in the order the rows were
    // changed, as one unit inside the caller's transaction. On failure nothing of it stays in
    // the database and the cache is as it was, so the caller can roll back and try again.
    void applyUpdates();
    // Forgets the cached changes: the rows as they are now count as read.
    void commitUpdates();
    // Drops every cached change and gives the rows back as read.
    void cancelUpdates();

    Bookmark bookmark();
    bool bookmarkValid(const Bookmark& b) const;
    // Moves to the marked row; throws SqlError when the row is gone.
    void gotoBookmark(const Bookmark& b);

    // Handlers in the manner of the screens' dataset events. An exception from a handler
    // reaches the caller of the operation.
    void setAfterOpen(Handler h) { m_afterOpenHandler = std::move(h); }
    void setAfterInsert(Handler h) { m_afterInsert = std::move(h); }
    void setBeforePost(Handler h) { m_beforePost = std::move(h); }
    void setAfterPost(Handler h) { m_afterPost = std::move(h); }
    void setBeforeDelete(Handler h) { m_beforeDelete = std::move(h); }
    Handler afterInsertHandler() const { return m_afterInsert; }
    Handler beforePostHandler() const { return m_beforePost; }
    Handler afterPostHandler() const { return m_afterPost; }
    Handler beforeDeleteHandler() const { return m_beforeDelete; }

    // Controls that show the row write what is being typed into their fields before a post;
    // they register here. A hook that throws cancels the post.
    int addUpdateRecordHook(std::function<void()> hook);
    void removeUpdateRecordHook(int id);
    void updateRecord();

    // While disabled, the signals for the controls stay quiet; enabling sends one reset.
    void disableControls() { m_rows.disableControls(); }
    void enableControls() { m_rows.enableControls(); }
    bool controlsDisabled() const { return m_rows.controlsDisabled(); }

    // Throws SqlError on a closed dataset.
    void requireActive() const;

Q_SIGNALS:
    void afterOpen();
    void afterClose();
    // For the controls that show the dataset.
    void stateChanged();
    void currentChanged();        // another row became current
    void fieldChanged(int index); // a field of the current row was assigned
    void rowChanged(int row);     // a buffered row's values changed
    void rowAboutToBeInserted(int row);
    void rowInserted(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    void rowsFetched(); // more rows were read into the buffer
    void rowsReset();   // the buffer changed as a whole

private:
    // What the rows tell, sent on as the signals above.
    void rowSetChanged(Change change, int row) override;
    int countOnServer();

    void reparseParams();
    const Translation& translation(const SqlDialect& dialect);
    QList<QVariant> bindValues(const TranslatedStatement& st) const;
    QStringList markerNames(const Connection& c, const TranslatedStatement& st) const;
    std::unique_ptr<Cursor> openCursor(Connection& c, const TranslatedStatement& st) const;
    int executeStatement(Connection& c, const TranslatedStatement& st) const;
    // Runs the leading statements and gives the cursor of the last one when it returns rows.
    std::unique_ptr<Cursor> runStatements(Connection& c, const Translation& t,
                                          bool lastReturnsRows);

    QString m_alias;
    QStringList m_sql;
    std::vector<Param> m_params;
    QStringList m_paramNames;
    bool m_translated = false;
    const SqlDialect* m_translatedFor = nullptr;
    Translation m_translation;

    QPointer<Database> m_db;
    std::vector<std::unique_ptr<Field>> m_fields;
    // Declared before the editor and the cached updates, which work on it.
    RowSet m_rows;
    bool m_active = false;
    bool m_uniDirectional = false;
    bool m_lockRows = false;
    bool m_readOnly = false;
    int m_rowsAffected = 0;

    CachedUpdates m_updates;
    DataSetEditor m_editor;
    Handler m_afterOpenHandler, m_afterInsert, m_beforePost, m_afterPost, m_beforeDelete;
    std::vector<std::pair<int, std::function<void()>>> m_updateHooks;
    int m_nextHookId = 1;
};

} // namespace norva::platform::db
