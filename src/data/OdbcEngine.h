#pragma once

#include "data/SqlEngine.h"

#include <utility>

/// The suite's production servers through ODBC: SQL Server with the FreeTDS driver (the driver
/// name can be changed with the environment variable TALONEX_ODBC_DRIVER), Oracle through a data
/// source name of the ODBC configuration, and any data source of that configuration named by the
/// server form "odbc://DSN". Once connected the engine asks the driver which database system it
/// talks to and shapes the program's statements for it: SQL Server takes them as they are, Oracle
/// gets the names and clauses it knows (OracleDialect::forServer), PostgreSQL and SQLite the
/// translations their own engines use.
class OdbcEngine : public SqlEngine
{
public:
    enum class Server
    {
        SqlServer,
        Oracle,
        DataSource,
    };
    /// The database system at the other end of the driver, as SQL_DBMS_NAME tells it.
    enum class Dbms
    {
        SqlServer,
        Oracle,
        PostgreSQL,
        SQLite,
    };

    explicit OdbcEngine(Server server);
    ~OdbcEngine() override;

    /// Whether a connection string's server is a data source of the ODBC configuration
    /// ("odbc://DSN").
    static bool isServerForm(const QString& server);
    /// The system a driver's SQL_DBMS_NAME names; SQL Server for a name it does not know.
    static Dbms dbmsOfName(QStringView dbmsName);

    Server server() const { return m_server; }
    /// What the driver said after connecting (before that, what the connection string implies).
    Dbms dbms() const { return m_dbms; }

    QString name() const override;
    QString driverName() const override;
    /// SQL Server: "DRIVER={FreeTDS};SERVER=...;PORT=1433;DATABASE=...;UID=...;PWD=...;
    /// TDS_Version=7.4;ClientCharset=UTF-8" ("SRV\INSTANCE" without a port, "SRV,port" and
    /// "SRV:port" with theirs). Oracle: "DSN=<Data Source>;UID=...;PWD=...". A data source:
    /// "DSN=<name>;DATABASE=<Database>;UID=...;PWD=..." (DATABASE only when the string has one).
    bool configure(QSqlDatabase& db, const ConnectionString& cs, AdoError* error) const override;
    /// Asks the driver for the database system and prepares the session as that system's own engine
    /// does. An Oracle connection stays Oracle: the data layer converts its statements for Oracle.
    void prepareOpened(QSqlDatabase& db) const override;
    QStringList translate(const QString& tsql) const override;
    /// SQL_ATTR_QUERY_TIMEOUT of the connection, which every statement allocated later takes.
    void setCommandTimeout(QSqlDatabase& db, int seconds) const override;
    /// SQL_ATTR_TXN_ISOLATION, or the nearest stronger level the driver offers.
    void setIsolationLevel(QSqlDatabase& db, int adoLevel) const override;
    /// The driver's diagnostics (native code, SQL state, message) as the SQL Server provider gives
    /// them; the first message decides when the driver reports the code of a later one.
    AdoError mapError(const QSqlError& error) const override;
    /// From the statement's own diagnostic records, which carry the SQL state Qt leaves out.
    AdoError mapQueryError(const QSqlQuery& query) const override;
    /// SQLite: false once the file the driver opened is no longer the one at its path (deleted or
    /// replaced), as the native engine tells it.
    bool mayCommit(const QSqlDatabase& db, AdoError* error) const override;
    /// From the column's ODBC SQL type.
    /// In blocks of rows bound to buffers, one call to the driver a block instead of two or three a
    /// value: texts of a declared size, whole numbers, doubles, dates and times. Any other column
    /// leaves the result to Qt's driver, and so does SQLite, whose texts may outgrow their size.
    FetchOutcome fetchAll(QSqlQuery& query, std::vector<QVariant>& values, long& rows,
                          AdoError* error) const override;
    int adoType(const QSqlQuery& query, int column) const override;
    QVariant toEngineValue(const QVariant& value, int adoType) const override;
    QStringList tables(const QSqlDatabase& db) const override;
    QStringList columns(const QSqlDatabase& db, const QString& catalog, const QString& table) const override;
    /// SQL Server: an application lock of the session (sp_getapplock); PostgreSQL as its own engine
    /// does; none on Oracle (nullopt).
    std::optional<bool> trySessionLock(QSqlDatabase& db, const QString& name, AdoError* error) const override;
    void releaseSessionLock(QSqlDatabase& db, const QString& name) const override;
    /// SQLite: the file the driver opened.
    QString localFile(const QSqlDatabase& db) const override;
    /// SQL Server: "USE [name]". Oracle: the data source is the database; nothing to change.
    /// PostgreSQL and SQLite: only the database the connection opened.
    bool useDatabase(QSqlDatabase& db, const QString& name, AdoError* error) const override;

private:
    /// The engine whose dialect the database system speaks (PostgreSQL, SQLite); null otherwise.
    const SqlEngine* dialect() const { return m_dialect.get(); }

    Server m_server;
    // Learnt when the connection is configured and opened; one engine serves one connection.
    mutable Dbms m_dbms;
    mutable QString m_database;
    mutable std::unique_ptr<SqlEngine> m_dialect;
    mutable QString m_file;                       // SQLite: the database file the driver opened
    mutable std::pair<quint64, quint64> m_fileId; // its device and inode then
};
