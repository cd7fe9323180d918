#pragma once

#include "Field.h"
#include "Param.h"
#include "SqlTranslator.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVector>
#include <memory>
#include <vector>

namespace platform::db {

class Cursor;
class Database;

// A statement on a database alias: its text is a list of lines, its parameters are parsed from
// the text, and its rows are read lazily from a forward-only cursor into a buffer of our own, so
// opening a statement with a million rows reads only the rows that are asked for.
class Query : public QObject {
    Q_OBJECT
public:
    using Row = QVector<QVariant>;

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

    // When set, rows already passed are not kept (a read-once loop over a huge result).
    void setUniDirectional(bool on) { m_uniDirectional = on; }
    bool uniDirectional() const { return m_uniDirectional; }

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
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty() const;
    // Index of the current row in the buffer, 0-based; -1 when there is none.
    int recNo() const { return m_current; }
    // Moves to a row of the buffer, reading up to it when needed; false when there is no such row.
    bool moveTo(int row);
    // Reads every row to count them.
    int recordCount();

    int fieldCount() const { return int(m_fields.size()); }
    Field& field(int i);
    Field& fieldByName(const QString& name);
    Field* findField(const QString& name);
    QStringList fieldNames() const;

    // Buffer access for grids: rows read so far, and reading more on demand.
    int fetchedRowCount() const { return int(m_rows.size()); }
    bool canFetchMore() const { return m_active && m_cursor != nullptr; }
    int fetchMore(int count);
    QVariant valueAt(int row, int column) const;

    // The value of a field at the current row; editing datasets override it to show the row
    // being edited.
    virtual QVariant fieldValue(int index) const;

Q_SIGNALS:
    void afterOpen();
    void afterClose();

protected:
    QVector<Row>& rows() { return m_rows; }
    void setCurrent(int row);

private:
    void reparseParams();
    const Translation& translation(Engine engine);
    QList<QVariant> bindValues(const TranslatedStatement& st) const;
    std::unique_ptr<Cursor> openCursor(Database& db, const TranslatedStatement& st) const;
    int executeStatement(Database& db, const TranslatedStatement& st) const;
    void runStatements(Database& db, const Translation& t, bool lastReturnsRows);
    bool fetchOne();
    void requireActive() const;

    QString m_alias;
    QStringList m_sql;
    std::vector<Param> m_params;
    QStringList m_paramNames;
    bool m_translated = false;
    Engine m_translatedFor = Engine::Oracle;
    Translation m_translation;

    QPointer<Database> m_db;
    std::unique_ptr<Cursor> m_cursor;
    std::vector<std::unique_ptr<Field>> m_fields;
    QVector<Row> m_rows;
    int m_rowBase = 0; // rows dropped by a unidirectional query
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    bool m_active = false;
    bool m_uniDirectional = false;
    int m_rowsAffected = 0;
};

} // namespace platform::db
