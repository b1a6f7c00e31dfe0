#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

/// The engine the database tests of a test program work on: SQLite, or PostgreSQL when the program
/// is started with --talonex-engine=postgres (CTest runs the cheque and printing tests both ways),
/// or the same PostgreSQL server through the ODBC engine and the psqlODBC driver with
/// --talonex-engine=odbc (the cheque window, generation and trials run that way too), or the SQLite
/// files through the ODBC engine and the SQLite ODBC driver with --talonex-engine=odbc-sqlite
/// (generation runs that way too).
enum class TestEngine
{
    Sqlite,
    Postgres,
    Odbc,
    OdbcSqlite
};
TestEngine testEngine();
/// Takes --talonex-engine=NAME out of the arguments; false for an engine of another name.
bool takeTestEngineArgument(int& argc, char** argv);

/// What the two engines cannot share (triggers, tables of a test's own): each engine's own
/// statements, run as they stand (one or more, separated by ";" on PostgreSQL).
struct EngineStatement
{
    QString sqlite;
    QString postgres;
};

/// Base of the tests that need a database: each test gets a fresh copy of the normal demo (main
/// and statistics databases) and a temporary folder of its own. On SQLite the demo is built once per
/// test binary into a template folder and each test copies the two files; on PostgreSQL it is
/// written once onto the test binary's throwaway server and each test gets databases copied from
/// it. Either way it takes milliseconds.
/// A subclass that overrides SetUp or TearDown calls these first (SetUp) or last (TearDown).
class DemoDbFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// The databases are on the throwaway PostgreSQL server (also when reached through ODBC).
    static bool onPostgres()
    {
        return testEngine() == TestEngine::Postgres || testEngine() == TestEngine::Odbc;
    }
    /// The program reaches them through the ODBC engine.
    static bool onOdbc() { return testEngine() == TestEngine::Odbc; }

    /// The test's folder: on SQLite it holds TALONEX_DEMO.db and TS_ESTADISTICAS.db.
    QString folder() const;
    QString mainDatabasePath() const;
    QString statisticsDatabasePath() const;
    /// The server text of the start-up parameters and connection strings: the test's folder on
    /// SQLite, "pg://127.0.0.1:<port>" on PostgreSQL, "odbc://<data source>" through ODBC (on SQLite,
    /// a data source of the test's own naming its main database file).
    QString serverParameter() const;

    /// A connection to the test's main (statistics) database under a name of its own, beside the
    /// program's (the superuser's on PostgreSQL); closed and removed in TearDown. A copy kept in a
    /// member of the subclass is reset before that.
    QSqlDatabase openMainDatabase();
    QSqlDatabase openStatisticsDatabase();

    /// Runs one of the test's own statements on `query`'s database. They are written as on SQLite;
    /// on PostgreSQL they take the translation the program's statements take (quoted names, LIKE,
    /// the few functions that differ). `query` holds the rows of the last statement; false with
    /// the engine's message in `error`.
    static bool run(QSqlQuery& query, const QString& sql, QString* error = nullptr);
    static bool run(QSqlQuery& query, const EngineStatement& sql, QString* error = nullptr);

private:
    QSqlDatabase openDatabase(const QString& name);

    std::unique_ptr<QTemporaryDir> m_folder;
    QStringList m_connections;
    QString m_sqliteDataSource;
};
