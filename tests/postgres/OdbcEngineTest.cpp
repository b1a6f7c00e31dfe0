// The ODBC engine through real drivers: psqlODBC on a throwaway PostgreSQL server, the SQLite ODBC
// driver on a database file, and FreeTDS against loopback ports where no SQL Server answers.
#include "data/OdbcEngine.h"
#include "data/AdoConnection.h"
#include "data/AdoRecordset.h"
#include "data/SqlEngine.h"
#include "demo/DemoDatabase.h"
#include "support/DemoStatementCorpus.h"
#include "support/PostgresServer.h"
#include "support/QStringPrinter.h"
#include "zimbrel2/RuntimeError.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// A loopback socket that listens: the kernel completes each connection, and nobody ever reads or
// answers. Port 0 when it cannot be had.
class SilentListener
{
public:
    SilentListener()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
    }
    ~SilentListener()
    {
        if (m_socket >= 0)
            ::close(m_socket);
    }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    /// Starts taking connections; without it the port is bound and refuses them.
    bool listen() { return m_port != 0 && ::listen(m_socket, 8) == 0; }
    quint16 port() const { return m_port; }

private:
    int m_socket = -1;
    quint16 m_port = 0;
};

// The first entry of the connection's errors after `statement` failed; a default entry (number 0)
// when it ran.
AdoError failureOf(AdoConnection& connection, const QString& statement)
{
    try {
        connection.execute(statement);
    } catch (const RuntimeError&) {
        return connection.errors().value(0);
    }
    return {};
}

// Rows read by the engine in blocks against the same rows read value by value by Qt's driver:
// every value of the same type and equal, NULLs included. Fails the test when the engine left them
// to the driver.
void expectBlocksReadAsTheDriverReads(AdoConnection& connection, const QString& sql, long expectedRows)
{
    QSqlDatabase db = connection.database();
    QSqlQuery blocks(db);
    blocks.setForwardOnly(true);
    ASSERT_TRUE(blocks.exec(sql)) << qPrintable(blocks.lastError().text());
    std::vector<QVariant> values;
    long rows = 0;
    AdoError error;
    ASSERT_EQ(connection.engine()->fetchAll(blocks, values, rows, &error), SqlEngine::FetchOutcome::Fetched)
        << qPrintable(error.description);
    EXPECT_EQ(rows, expectedRows);
    QSqlQuery driver(db);
    driver.setForwardOnly(true);
    ASSERT_TRUE(driver.exec(sql));
    const int columns = driver.record().count();
    std::size_t at = 0;
    long driverRows = 0;
    while (driver.next() && at < values.size()) {
        for (int i = 0; i < columns; ++i, ++at) {
            const QVariant expected = driver.value(i);
            SCOPED_TRACE("row " + std::to_string(driverRows) + ", column " + std::to_string(i));
            EXPECT_EQ(values[at].metaType(), expected.metaType()) << values[at].typeName();
            EXPECT_EQ(values[at].isNull(), expected.isNull());
            EXPECT_EQ(values[at], expected)
                << qPrintable(values[at].toString()) << " / " << qPrintable(expected.toString());
        }
        ++driverRows;
    }
    EXPECT_EQ(driverRows, rows);
}

class OdbcOnPostgres : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_server = sharedPostgresServer(&s_why); }

    void SetUp() override
    {
        if (!s_server) {
            if (PostgresServer::binaryFolder().isEmpty())
                GTEST_SKIP() << qPrintable(s_why);
            FAIL() << qPrintable(s_why);
        }
        QString error;
        for (const QString& step :
             {u"DROP DATABASE IF EXISTS odbc_pruebas WITH (FORCE)"_s, u"CREATE DATABASE odbc_pruebas"_s})
            ASSERT_TRUE(s_server->psql(u"postgres"_s, step, &error)) << qPrintable(error);
        ASSERT_TRUE(
            s_server->psql(u"odbc_pruebas"_s,
                           u"CREATE TABLE cuentas (codigo INTEGER PRIMARY KEY, saldo INTEGER NOT NULL); "
                           u"INSERT INTO cuentas VALUES (1, 0), (2, 0)"_s,
                           &error))
            << qPrintable(error);
    }

    /// ADO's ODBC provider naming the server's data source.
    static QString connectionString()
    {
        return u"Provider=MSDASQL;DSN="_s + s_server->odbcServer().mid(7) + u";Database=odbc_pruebas;UID="_s +
               PostgresServer::superuser() + u";PWD=x;"_s;
    }

    static inline PostgresServer* s_server = nullptr;
    static inline QString s_why;
};

TEST_F(OdbcOnPostgres, TheDataSourceIsToldAsPostgresAndTakesTheProgramsStatements)
{
    AdoConnection connection;
    connection.open(connectionString());
    ASSERT_TRUE(connection.engine());
    EXPECT_EQ(connection.engine()->name(), u"PostgreSQL"_s);
    AdoRecordsetPtr rows = connection.execute(
        u"SELECT TOP 1 codigo FROM cuentas with(nolock) WHERE isnull(saldo, 0) = 0 ORDER BY codigo DESC"_s);
    ASSERT_FALSE(rows->eof());
    EXPECT_EQ(rows->value(0).toInt(), 2);
}

// Another workstation's open transaction holds the row: the statement gives up after the command
// time-out with ADO's time-out error, which is no lost connection, and the connection goes on.
TEST_F(OdbcOnPostgres, AStatementWaitingForALockFailsAfterTheCommandTimeout)
{
    AdoConnection first;
    first.open(connectionString());
    AdoConnection second;
    second.open(connectionString());
    QSqlDatabase db = second.database();
    second.engine()->setCommandTimeout(db, 1);

    first.beginTrans();
    first.execute(u"UPDATE cuentas SET saldo = 1 WHERE codigo = 1"_s);
    QElapsedTimer waited;
    waited.start();
    const AdoError error = failureOf(second, u"UPDATE cuentas SET saldo = 2 WHERE codigo = 1"_s);
    const qint64 ms = waited.elapsed();
    first.rollbackTrans();

    EXPECT_EQ(error.number, AdoErrorNumber::Timeout) << qPrintable(error.description);
    EXPECT_EQ(error.sqlState, u"HYT00"_s);
    EXPECT_FALSE(error.connectionLost());
    EXPECT_GE(ms, 900);
    EXPECT_LT(ms, 10000);
    // Nothing was left behind: the same connection writes once the lock is gone.
    long affected = 0;
    second.execute(u"UPDATE cuentas SET saldo = 2 WHERE codigo = 1"_s, &affected);
    EXPECT_EQ(affected, 1);
}

TEST_F(OdbcOnPostgres, TheIsolationLevelReachesTheServer)
{
    AdoConnection connection;
    connection.open(connectionString());
    QSqlDatabase db = connection.database();
    const struct
    {
        int ado;
        QString server;
    } cases[] = {{1048576, u"serializable"_s}, {65536, u"repeatable read"_s}, {4096, u"read committed"_s}};
    for (const auto& c : cases) {
        connection.engine()->setIsolationLevel(db, c.ado);
        connection.beginTrans();
        AdoRecordsetPtr rows = connection.execute(u"SELECT current_setting('transaction_isolation')"_s);
        EXPECT_EQ(rows->value(0).toString(), c.server) << c.ado;
        connection.commitTrans();
    }
}

// Only a link that is really gone carries a connection state ("08"): a statement the server
// refuses is reported as what it is, and keeps SQL Server's number.
TEST_F(OdbcOnPostgres, OnlyALostLinkCallsForANewConnection)
{
    AdoConnection connection;
    connection.open(connectionString());
    const struct
    {
        QString statement;
        long native;
    } refused[] = {
        {u"SELEC 1"_s, NativeError::SyntaxError},
        {u"INSERT INTO cuentas (codigo, saldo) VALUES (1, 0)"_s, NativeError::DuplicateKey},
        {u"INSERT INTO cuentas (codigo, saldo) VALUES (3, NULL)"_s, NativeError::NullNotAllowed},
        {u"SELECT * FROM no_existe"_s, NativeError::InvalidObjectName},
    };
    for (const auto& c : refused) {
        const AdoError error = failureOf(connection, c.statement);
        EXPECT_EQ(error.nativeError, c.native)
            << qPrintable(c.statement) << ": " << qPrintable(error.description);
        EXPECT_FALSE(error.connectionLost()) << qPrintable(c.statement) << ": " << qPrintable(error.sqlState);
    }

    const int pid = connection.execute(u"SELECT pg_backend_pid()"_s)->value(0).toInt();
    AdoConnection other;
    other.open(connectionString());
    other.execute(u"SELECT pg_terminate_backend("_s + QString::number(pid) + u")"_s);
    const AdoError lost = failureOf(connection, u"SELECT 1"_s);
    EXPECT_TRUE(lost.connectionLost()) << qPrintable(lost.sqlState) << " " << qPrintable(lost.description);
    EXPECT_EQ(lost.number, AdoErrorNumber::Unspecified);
}

// Rows are read in blocks with the values Qt's driver gives one by one: texts with accents and
// characters past the basic plane, empty and NULL texts, numbers, dates, across several blocks. A
// text of no declared size leaves the rows to the driver.
TEST_F(OdbcOnPostgres, RowsReadInBlocksAreTheRowsTheDriverGives)
{
    QString error;
    ASSERT_TRUE(s_server->psql(
        u"odbc_pruebas"_s,
        u"CREATE TABLE tipos (n integer, g bigint, d numeric(18,2), f double precision, t varchar(20), "
        u"c char(5), fecha date, hora timestamp(0), tm time(0), larga text); "
        u"INSERT INTO tipos SELECT i, i * 10000000000, i * 1.25, i / 3.0, CASE WHEN i % 7 = 0 THEN NULL "
        u"WHEN i % 5 = 0 THEN '' ELSE 'Añatuya 𝄞 ' || i END, 'ab', CASE WHEN i % 11 = 0 THEN NULL ELSE "
        u"date '2024-01-01' + i END, timestamp '2024-01-01 10:11:12' + i * interval '1 hour', "
        u"time '10:11:12', repeat('x', i) FROM generate_series(1, 600) i"_s,
        &error))
        << qPrintable(error);
    AdoConnection connection;
    connection.open(connectionString());
    expectBlocksReadAsTheDriverReads(
        connection, u"SELECT n, g, d, f, t, c, fecha, hora, tm FROM tipos ORDER BY n"_s, 600);
    expectBlocksReadAsTheDriverReads(connection, u"SELECT n FROM tipos WHERE n < 0"_s, 0);

    QSqlQuery query(connection.database());
    query.setForwardOnly(true);
    ASSERT_TRUE(query.exec(u"SELECT n, larga FROM tipos ORDER BY n"_s));
    std::vector<QVariant> values;
    long rows = 0;
    EXPECT_EQ(connection.engine()->fetchAll(query, values, rows, nullptr), SqlEngine::FetchOutcome::Left);
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(1).toString(), u"x"_s);
    // Through the program's reading: the recordset holds every row.
    AdoRecordsetPtr all = connection.execute(u"SELECT t FROM tipos WHERE n = 599"_s);
    ASSERT_FALSE(all->eof());
    EXPECT_EQ(all->value(0).toString(), u"Añatuya 𝄞 599"_s);
}

// The SQLite ODBC driver on a file of the test's own, named by a data source of its own.
class OdbcOnSqlite : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_file = m_folder.filePath(u"oracle.db"_s);
        m_previousIni = qgetenv("ODBCINI");
        m_dsn = dataSource(m_file);
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"odbc_sqlite_setup"_s);
        db.setDatabaseName(m_file);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(
            query.exec(u"CREATE TABLE TA_CONFIGURACION (CLAVE VARCHAR(50) PRIMARY KEY, VALOR VARCHAR(255), "
                       u"\"numero asiento\" INTEGER)"_s))
            << qPrintable(query.lastError().text());
        ASSERT_TRUE(query.exec(u"INSERT INTO TA_CONFIGURACION VALUES ('TopConsArt', '100', 1)"_s));
    }

    void TearDown() override
    {
        QSqlDatabase::removeDatabase(u"odbc_sqlite_setup"_s);
        qputenv("ODBCINI", m_previousIni);
    }

    /// A data source of the test's own on `file`, with the program's SQLite functions. A name of
    /// each its own: the driver manager keeps what it read of a data source.
    QString dataSource(const QString& file)
    {
        static int counter = 0;
        const QString name = u"talonex_sqlite_"_s + QString::number(++counter);
        QFile ini(m_folder.filePath(u"odbc.ini"_s));
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write((u"["_s + name + u"]\nDriver = SQLite3\nDatabase = "_s + file + u"\nLoadExt = "_s +
                   QStringLiteral(TALONEX_SQLITE_FUNCTIONS) + u"\n"_s)
                      .toUtf8());
        ini.close();
        qputenv("ODBCINI", ini.fileName().toLocal8Bit());
        return name;
    }

    QString valueOf(const QString& clave) const
    {
        QSqlQuery query(QSqlDatabase::database(u"odbc_sqlite_setup"_s));
        query.prepare(u"SELECT VALOR || '/' || \"numero asiento\" FROM TA_CONFIGURACION WHERE CLAVE = ?"_s);
        query.addBindValue(clave);
        return query.exec() && query.next() ? query.value(0).toString() : QString();
    }

    QTemporaryDir m_folder;
    QString m_file;
    QString m_dsn;
    QByteArray m_previousIni;
};

// An Oracle connection's updatable recordset writes its rows with Oracle's names (no brackets), and
// a real driver runs them.
TEST_F(OdbcOnSqlite, TheOracleShapedWritesOfARecordsetExecute)
{
    AdoConnection connection;
    connection.open(u"Provider=OraOLEDB.Oracle.1;Data Source="_s + m_dsn + u";User Id=U;Password=p;"_s);
    ASSERT_EQ(connection.engine()->name(), u"Oracle"_s);
    AdoRecordset rows;
    rows.open(u"SELECT * FROM ta_configuracion WHERE CLAVE = 'TopConsArt'"_s, &connection, 1, 3);
    ASSERT_FALSE(rows.eof());
    rows.setValue(u"VALOR", u"250"_s);
    rows.setValue(u"numero asiento", 7);
    rows.update();
    EXPECT_EQ(valueOf(u"TopConsArt"_s), u"250/7"_s);
    rows.addNew();
    rows.setValue(u"CLAVE", u"RptFCh_1101"_s);
    rows.setValue(u"VALOR", u"cheque.rpt"_s);
    rows.setValue(u"numero asiento", 2);
    rows.update();
    EXPECT_EQ(valueOf(u"RptFCh_1101"_s), u"cheque.rpt/2"_s);
}

TEST_F(OdbcOnSqlite, TheDataSourceIsToldAsSqliteAndTakesTheProgramsStatements)
{
    AdoConnection connection;
    connection.open(u"Provider=MSDASQL;DSN="_s + m_dsn + u";UID=U;PWD=p;"_s);
    ASSERT_EQ(connection.engine()->name(), u"SQLite"_s);
    AdoRecordsetPtr rows = connection.execute(
        u"SELECT TOP 1 isnull(VALOR, '') + '-' + CLAVE FROM ta_configuracion with(nolock) WHERE CLAVE = 'TopConsArt'"_s);
    ASSERT_FALSE(rows->eof());
    EXPECT_EQ(rows->value(0).toString(), u"100-TopConsArt"_s);
    EXPECT_EQ(
        failureOf(connection, u"INSERT INTO TA_CONFIGURACION (CLAVE) VALUES ('TopConsArt')"_s).nativeError,
        NativeError::DuplicateKey);
}

// SQLite keeps a text longer than its column's declared size: the rows are left to Qt's driver,
// which reads it whole.
TEST_F(OdbcOnSqlite, ATextLongerThanItsDeclaredSizeIsReadWhole)
{
    const QString larga = QString(u"Añatuya "_s).repeated(40);
    {
        QSqlQuery query(QSqlDatabase::database(u"odbc_sqlite_setup"_s));
        ASSERT_TRUE(query.exec(u"CREATE TABLE tipos (n INTEGER, t VARCHAR(20))"_s));
        query.prepare(u"INSERT INTO tipos VALUES (1, ?)"_s);
        query.addBindValue(larga);
        ASSERT_TRUE(query.exec()) << qPrintable(query.lastError().text());
    }
    AdoConnection connection;
    connection.open(u"Provider=MSDASQL;DSN="_s + m_dsn + u";UID=U;PWD=p;"_s);
    AdoRecordsetPtr rows = connection.execute(u"SELECT n, t FROM tipos"_s);
    ASSERT_FALSE(rows->eof());
    EXPECT_EQ(rows->value(1).toString(), larga);
}

// The program's statements on the demo's files through the SQLite ODBC driver, as the native engine
// runs them (the last ones change the schema: the files are the test's own copy).
TEST_F(OdbcOnSqlite, TheStatementCorpusRunsOnTheDemo)
{
    QString error;
    ASSERT_TRUE(createDemoDatabase(m_folder.path(), DemoScale(), &error)) << qPrintable(error);
    const QString dsn = dataSource(DemoDb::databaseFilePath(m_folder.path(), DemoDb::MainDatabaseName));
    AdoConnection connection;
    connection.open(u"Provider=MSDASQL;DSN="_s + dsn + u";Database=TALONEX_DEMO;UID=U;PWD=p;"_s);
    ASSERT_EQ(connection.engine()->name(), u"SQLite"_s);
    for (const QString& statement : demoStatementCorpus()) {
        try {
            connection.execute(statement);
        } catch (const RuntimeError& failure) {
            ADD_FAILURE() << qPrintable(statement) << "\n: " << qPrintable(failure.description());
        }
    }
    // Another database of the program is the file of that name beside the data source's.
    AdoConnection statistics;
    statistics.open(u"Provider=MSDASQL;DSN="_s + dsn + u";Database="_s + DemoDb::StatisticsDatabaseName +
                    u";UID=U;PWD=p;"_s);
    EXPECT_NO_THROW(statistics.execute(u"SELECT count(*) FROM sqlite_master"_s));
    EXPECT_FALSE(QFile::exists(m_folder.filePath(DemoDb::StatisticsDatabaseName)));
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(DemoDb::StatisticsDatabaseName)));
}

// SQL Server through the real FreeTDS driver, on a loopback port where nothing listens and on one
// that takes the connection and never answers: the real program reports each within the login
// time-out with the provider's number and asks whether to try again, and the password shows
// nowhere (its output, its logs).
TEST(OdbcFreeTds, AServerThatIsNotThereOrNeverAnswersEndsInTheRetryQuestion)
{
    // Bound without listening: connections to it are refused, and no other program takes the port.
    SilentListener nobody;
    SilentListener silent;
    ASSERT_TRUE(nobody.port() != 0 && silent.listen());
    const QString password = u"Clave-Secreta-913"_s;
    const struct
    {
        quint16 port;
        QString said; // what the provider's entry says, as SQL Server's provider says it
    } cases[] = {
        {nobody.port(), u"Estado de Sql: 08001"_s},
        {silent.port(), u"Estado de Sql: HYT00"_s},
    };
    for (const auto& [port, said] : cases) {
        SCOPED_TRACE(port);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString program = folder.filePath(u"talonex"_s);
        ASSERT_TRUE(QFile::copy(QStringLiteral(TALONEX_PROGRAM), program));
        QProcess run;
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.setWorkingDirectory(folder.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        for (const QString& name : {u"HOME"_s, u"TEMP"_s, u"TMP"_s, u"TMPDIR"_s, u"XDG_DATA_HOME"_s})
            environment.insert(name, folder.path());
        environment.remove(u"TALONEX_ODBC_DRIVER"_s);
        run.setProcessEnvironment(environment);
        QElapsedTimer took;
        took.start();
        run.start(program, {u"@Server=127.0.0.1,"_s + QString::number(port) +
                            u"; @DbName=TALONEX; @Usuario=sa; @Password="_s + password +
                            u"; @UsuarioLogeado=sa; @Caja=1;"_s});
        ASSERT_TRUE(run.waitForFinished(45000)) << "no end within the login time-out";
        const qint64 ms = took.elapsed();
        const QString output = QString::fromLocal8Bit(run.readAll());
        EXPECT_LT(ms, 30000);
        EXPECT_TRUE(output.contains(u"Desea Intentarlo Nuevamente???"_s)) << qPrintable(output);
        EXPECT_TRUE(output.contains(u"Numero de Error: -2147467259"_s)) << qPrintable(output);
        EXPECT_TRUE(output.contains(said)) << qPrintable(output);
        EXPECT_FALSE(output.contains(password)) << qPrintable(output);
        QDirIterator files(folder.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.fileName() == program || !file.open(QIODevice::ReadOnly))
                continue;
            EXPECT_FALSE(file.readAll().contains(password.toUtf8())) << qPrintable(file.fileName());
        }
    }
}

} // namespace
