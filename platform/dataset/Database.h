#pragma once

#include <QObject>
#include <QSet>
#include <QSqlDatabase>
#include <QStringList>
#include <functional>
#include <memory>

namespace norva::platform::db {

class Connection;
class Query;

// The connection component every query reaches through its alias. It either opens a connection
// of its own from its parameter list (then runs its after-connect handler) or adopts a
// connection that the host owns (then runs nothing, and never closes it).
class Database : public QObject {
    Q_OBJECT
public:
    explicit Database(QObject* parent = nullptr);
    ~Database() override;

    // Registers the component under `alias`; names compare without regard to case. An alias that
    // another live component holds is refused.
    void setAliasName(const QString& alias);
    QString aliasName() const { return m_alias; }
    static Database* findByAlias(const QString& alias);

    void setDriverName(const QString& name) { m_driverName = name; }
    QString driverName() const { return m_driverName; }
    void setLoginPrompt(bool on) { m_loginPrompt = on; }
    bool loginPrompt() const { return m_loginPrompt; }

    // "NAME=value" lines. Replacing them is refused while a connection is held.
    QStringList params() const { return m_params; }
    void setParams(const QStringList& params);
    QString paramValue(const QString& name) const;

    // Own connection from the parameters ("SERVER NAME": "sqlite:<file>",
    // "postgres://host[:port]/database" or an Oracle TNS name; "USER NAME"; "PASSWORD").
    void open();
    // Closes the datasets and an own connection; an adopted one is only released.
    void close();
    bool connected() const { return m_db.isValid() && m_db.isOpen(); }
    bool adopted() const { return m_adoptedHandle != 0; }

    void adoptHandle(quintptr handle);
    quintptr handle() const { return m_adoptedHandle; }
    void releaseHandle();

    void closeDataSets();

    void startTransaction();
    void commit();
    void rollback();
    bool inTransaction() const;

    void setAfterConnect(std::function<void(Database&)> handler) {
        m_afterConnect = std::move(handler);
    }
    // Supplies "SERVER NAME", "USER NAME" and "PASSWORD" for an own connection when the
    // parameter list leaves them empty; what it returns is used once and not kept.
    void setConnectionSettings(std::function<QString(const QString& param)> source) {
        m_settings = std::move(source);
    }

    // For the query layer: the engine's connection, opening an own connection first when there
    // is none yet. A connection that the server dropped since its last statement is opened
    // again first (for an adopted one, by the host: see HostHandle), unless a transaction
    // started on it is still pending: that one is lost, and the statement fails. Throws
    // SqlError when there is no usable connection.
    Connection& connection();
    // Throws SqlError when there is no usable connection.
    void ensureConnected() const;
    void attach(Query* q) { m_datasets.insert(q); }
    void detach(Query* q) { m_datasets.remove(q); }

private:
    void bind(const QSqlDatabase& db);
    void unbind();
    QString connectionValue(const QString& param) const;
    // A transaction started through this component, or through another adopter of the same
    // host handle, has been neither committed nor rolled back.
    bool transactionPending() const;
    // Opens the lost connection again: an own one here, an adopted one through the host, for
    // every adopter of its handle. The datasets stay open with the rows they read.
    void reconnect();
    void reopenOwn();
    // Around the host's re-opening: stop using the old connection; take the new one.
    void letGo();
    void retake();

    QString m_alias;
    QString m_driverName;
    bool m_loginPrompt = false;
    QStringList m_params;
    QSqlDatabase m_db;
    QString m_ownConnectionName;
    quintptr m_adoptedHandle = 0;
    std::unique_ptr<Connection> m_conn;
    // startTransaction() ran and neither commit() nor rollback() since; cleared as well when the
    // engine says no transaction is open any more (the lost connection took it).
    mutable bool m_transaction = false;
    QSet<Query*> m_datasets;
    std::function<void(Database&)> m_afterConnect;
    std::function<QString(const QString&)> m_settings;
};

} // namespace norva::platform::db
