#pragma once

#include "data/SqlEngine.h"

#include <QSet>

class QSqlDriver;

/// The shared database server: PostgreSQL through Qt's QPSQL driver. The server form of the
/// connection string is "pg://host[:port]" (port 5432 when none is given); the database, user and
/// password are those of the string. Statements are translated by TsqlToPostgres; failures carry
/// SQL Server's native numbers.
class PostgresEngine : public SqlEngine
{
public:
    /// Whether a connection string's server is this engine's form ("pg://...").
    static bool isServerForm(const QString& server);
    /// The port of a server form that names none.
    static constexpr int DefaultPort = 5432;

    QString name() const override;
    QString driverName() const override;

    bool configure(QSqlDatabase& db, const ConnectionString& cs, AdoError* error) const override;
    /// Session settings (dates read day first, as the suite's Spanish servers read them) and the
    /// functions and operator of supportScript() when the database lacks them.
    void prepareOpened(QSqlDatabase& db) const override;
    QStringList translate(const QString& tsql) const override;
    AdoError mapError(const QSqlError& error) const override;
    /// BEGIN is held back and goes to the server in one text with the transaction's first
    /// statement: a round trip less for every transaction. COMMIT and ROLLBACK of a transaction
    /// that sent nothing send nothing; otherwise they go through the driver, which tells a COMMIT
    /// the server turned into a ROLLBACK.
    bool transaction(QSqlDatabase& db, TransactionStep step, AdoError* error) const override;
    /// True while a BEGIN is held back; otherwise the engine cannot tell.
    std::optional<bool> inTransaction(const QSqlDatabase& db) const override;
    bool exec(QSqlQuery& query, const QString& statement) const override;
    /// The texts go in one, after the BEGIN held back when there is one: the server runs them in
    /// order and stops at the first that fails, which the rest of the transaction then cannot pass.
    std::optional<bool> execScript(QSqlDatabase& db, const QStringList& texts, std::vector<long>& affected,
                                   AdoError* error) const override;
    bool sendPending(QSqlDatabase& db, AdoError* error) const override;
    /// The session's statement_timeout: a statement running, or waiting for a lock, past it is
    /// cancelled by the server and fails as ADO's time-out.
    void setCommandTimeout(QSqlDatabase& db, int seconds) const override;
    /// The session's default transaction isolation (read uncommitted reads committed rows here).
    void setIsolationLevel(QSqlDatabase& db, int adoLevel) const override;
    /// From the column's PostgreSQL type.
    int adoType(const QSqlQuery& query, int column) const override;
    QVariant toEngineValue(const QVariant& value, int adoType) const override;
    QStringList tables(const QSqlDatabase& db) const override;
    QStringList columns(const QSqlDatabase& db, const QString& catalog, const QString& table) const override;
    /// A session advisory lock of the two-key space (apart from the one-key locks the translated
    /// statements take), keyed on the name's digest.
    std::optional<bool> trySessionLock(QSqlDatabase& db, const QString& name, AdoError* error) const override;
    void releaseSessionLock(QSqlDatabase& db, const QString& name) const override;
    /// Only the open database itself can be chosen: a PostgreSQL connection stays on its database.
    bool useDatabase(QSqlDatabase& db, const QString& name, AdoError* error) const override;

    /// What SQL Server has and PostgreSQL lacks, created once per database: the collation of the
    /// text columns (case-insensitive, accent-sensitive, Spanish order), the trigger function that
    /// keeps texts without trailing blanks, charindex(), tsql_datetime() and "+" between two
    /// texts. Each statement can run again without harm.
    static QStringList supportScript();
    /// The statement that keeps the texts of `table` without trailing blanks, as every table with
    /// text columns of the program's databases is (the function and the procedure that makes the
    /// trigger for the table's text columns are in supportScript()); run again after a column is
    /// added.
    static QString trailingBlanksTrigger(const QString& table);
    static constexpr const char* TrailingBlanksTrigger = "tsql_sin_blancos_finales";
    /// The collation the text columns of the program's databases are declared with.
    static constexpr const char* TextCollation = "tsql_ci";

private:
    /// The connections (by driver) whose BEGIN waits for their transaction's first statement.
    mutable QSet<const QSqlDriver*> m_beginPending;
};
