#pragma once

#include "data/AdoError.h"
#include "data/ConnectionString.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

class QSqlField;
class QSqlQuery;

/// One database engine behind the data layer. The program writes every statement in SQL Server's
/// dialect; an engine turns it into what its server runs and reports its failures with SQL Server's
/// native codes, so the callers above never see which engine they talk to.
class SqlEngine
{
public:
    virtual ~SqlEngine() = default;

    /// A short name for messages ("SQLite", "SQL Server", "Oracle", "PostgreSQL").
    virtual QString name() const = 0;
    /// The Qt SQL driver ("QSQLITE", "QODBC", "QPSQL").
    virtual QString driverName() const = 0;

    /// Sets database name, host, user, password and options of `db` from the connection string;
    /// false with `error` filled when the string names nothing this engine can open.
    virtual bool configure(QSqlDatabase& db, const ConnectionString& cs, AdoError* error) const = 0;
    /// Runs once right after `db` opened (pragmas, collations, session settings).
    virtual void prepareOpened(QSqlDatabase& db) const;

    /// The program's statement text as the statements this engine runs, in order (a batch with
    /// transaction statements becomes several). Quoted texts are kept exactly.
    virtual QStringList translate(const QString& tsql) const = 0;

    enum class TransactionStep
    {
        Begin,
        Commit,
        Rollback
    };
    /// Begins, commits or rolls back the transaction of `db`; false with `error` filled when that
    /// failed. The default goes through the driver (QSqlDatabase::transaction() and companions), as
    /// ADO goes through the provider: Oracle knows no "BEGIN TRANSACTION" statement.
    virtual bool transaction(QSqlDatabase& db, TransactionStep step, AdoError* error) const;
    /// False, with `error` filled, when the transaction open on `db` must not be committed: its
    /// database is no longer the one the connection opened. The default finds nothing against it.
    virtual bool mayCommit(const QSqlDatabase& db, AdoError* error) const;
    /// Whether a transaction is open on `db`; nullopt when the engine cannot tell.
    virtual std::optional<bool> inTransaction(const QSqlDatabase& db) const;

    /// Runs one statement of translate() on `query`'s connection; a failure is in
    /// query.lastError(). The default executes it as it stands.
    virtual bool exec(QSqlQuery& query, const QString& statement) const;
    /// Sends texts of translate(), one per program statement, in one text where the engine's server
    /// takes several statements so (one round trip for all), which runs them in order up to the first
    /// that fails: true with the rows each changed in `affected`, or false with `error` and the counts
    /// of those before the failed one. Nullopt when nothing ran and they are to go one by one, which
    /// the default always answers.
    virtual std::optional<bool> execScript(QSqlDatabase& db, const QStringList& texts,
                                           std::vector<long>& affected, AdoError* error) const;
    /// Sends what the engine holds back for `db` (a BEGIN waiting for the transaction's first
    /// statement) before the connection is used other than through exec(); false with `error`
    /// when that failed. The default holds nothing back.
    virtual bool sendPending(QSqlDatabase& db, AdoError* error) const;

    /// Applies the connection's command time-out to the statements run on `db` from now on: one still
    /// running or waiting for another session's lock after `seconds` fails with ADO's time-out error
    /// (AdoErrorNumber::Timeout). 0 waits without limit. The default applies nothing.
    virtual void setCommandTimeout(QSqlDatabase& db, int seconds) const;
    /// Takes, without waiting, the lock `name` for the session of `db` until releaseSessionLock() or
    /// the end of the session (the server drops it with a lost link or a crashed program): true when
    /// taken, false when another session holds it, nullopt when the engine keeps no such locks, so
    /// the caller must lock elsewhere. `error` is filled when the request itself failed (false).
    virtual std::optional<bool> trySessionLock(QSqlDatabase& db, const QString& name, AdoError* error) const;
    virtual void releaseSessionLock(QSqlDatabase& db, const QString& name) const;
    /// Closes `db`, whose database file was deleted or replaced while open, and removes what the
    /// closed connection leaves beside the path and would be applied to whatever file is there
    /// next (a write-ahead log). The default closes it.
    virtual void closeMovedDatabase(QSqlDatabase& db) const;

    /// Applies ADO's isolation level code (256 read uncommitted, 4096 read committed, 65536 repeatable
    /// read, 1048576 serializable) to the transactions of `db`, where the engine has one. The default
    /// applies nothing.
    virtual void setIsolationLevel(QSqlDatabase& db, int adoLevel) const;

    /// The engine's failure as the error-collection entry SQL Server's provider would give.
    virtual AdoError mapError(const QSqlError& error) const = 0;
    /// The failure of a statement run (or prepared) on `query`. The default maps its last error; an
    /// engine whose connection keeps more than Qt passes on (ODBC's SQL state, the operating system's
    /// cause of an input/output error) reads it here.
    virtual AdoError mapQueryError(const QSqlQuery& query) const;

    enum class FetchOutcome
    {
        Left,
        Fetched,
        Failed
    };
    /// Reads every row of the active, forward-only `query`, before its first row was read, into
    /// `values` (row after row, a value for each column) and counts them in `rows`, giving the
    /// values the driver gives: Fetched, or Failed with `error` when the read broke off. Left, having
    /// read nothing, when the driver's own reading value by value is to be used; so does the default.
    virtual FetchOutcome fetchAll(QSqlQuery& query, std::vector<QVariant>& values, long& rows,
                                  AdoError* error) const;

    /// The ADO field type code of result column `column` of an active query.
    virtual int adoType(const QSqlQuery& query, int column) const;

    /// The defined size of result column `column` of an active query whose driver gives `field`. The
    /// default is the driver's length (-1 when it gives none).
    virtual int definedSize(const QSqlQuery& query, int column, const QSqlField& field) const;

    /// A value as the engine's driver should bind it into a column of ADO type `adoType` (dates
    /// become the text form the engine compares, for one). The default binds it unchanged.
    virtual QVariant toEngineValue(const QVariant& value, int adoType) const;

    /// The file the open database lives in, for an embedded engine; empty for a server.
    virtual QString localFile(const QSqlDatabase& db) const;

    /// Tables and views of the open database.
    virtual QStringList tables(const QSqlDatabase& db) const;
    /// Columns of a table or view of the database `catalog` (the open one when empty).
    virtual QStringList columns(const QSqlDatabase& db, const QString& catalog, const QString& table) const;
    /// Makes `name` the default database of the open connection; false with `error` when it cannot.
    virtual bool useDatabase(QSqlDatabase& db, const QString& name, AdoError* error) const = 0;

    /// The engine a connection string selects: SQLite for a server that names a folder
    /// ("file:///var/lib/talonex" reaches here as "//var/lib/talonex"), Oracle through ODBC for
    /// "OraOLEDB", PostgreSQL for a server "pg://host[:port]", an ODBC data source for a server
    /// "odbc://DSN" or ADO's ODBC provider with a DSN ("Provider=MSDASQL;DSN=..."), SQL Server
    /// through ODBC (FreeTDS) otherwise. Null with `error` when the
    /// string selects nothing.
    static std::unique_ptr<SqlEngine> forConnectionString(const ConnectionString& cs, AdoError* error);

    /// How many texts exec(), execScript() and transaction() have sent to the server, for
    /// measurements of round trips.
    qint64 textsSent() const { return m_textsSent; }

protected:
    void countSent() const { ++m_textsSent; }

private:
    mutable qint64 m_textsSent = 0;
};
