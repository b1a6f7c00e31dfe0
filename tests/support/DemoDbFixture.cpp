/*
 * Gives each database test a fresh copy of the demo main and statistics databases, on the engine
 * picked from the command line. On SQLite, demoTemplate builds the demo once per process into a
 * temporary folder, and SetUp copies both files into the test's own folder. On PostgreSQL,
 * serverTemplate starts one shared server on a cached cluster that clusterWithTheDemo and
 * makeCluster prepare, and SetUp recreates the two databases from their template copies. The
 * engine is held in g_engine, which only takeTestEngineArgument changes, so that call must come
 * before any fixture reads testEngine(). Connections opened through openDatabase are recorded by
 * name so that TearDown can close and unregister them before the folder is removed.
 */
#include "support/DemoDbFixture.h"

#include "data/SqliteFunctions.h"
#include "data/TsqlToPostgres.h"
#include "demo/DemoDatabase.h"
#include "demo/PostgresDemo.h"
#include "support/PostgresServer.h"
#include "zimbrel2/Clock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSqlError>

#include <cstring>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

struct Template
{
    // QTemporaryDir replaces the XXXXXX with unique characters and removes the folder when the
    // static Template is destroyed at process exit.
    QTemporaryDir folder{QDir::tempPath() + u"/talonex-demo-template-XXXXXX"_s};
    QString error;
    bool ok = false;
};

/// The normal demo, built on first use and removed when the test binary ends.
const Template& demoTemplate()
{
    static Template built;
    // A function-local static is initialised once, so the demo is built on the first call only. A
    // failure stays in error and ok, and every later test reports it instead of trying again.
    static const bool done = [] {
        if (!built.folder.isValid())
            built.error = u"Cannot create a temporary folder: "_s + built.folder.errorString();
        else
            built.ok = createDemoDatabase(built.folder.path(), DemoScale(), &built.error);
        return true;
    }();
    Q_UNUSED(done);
    return built;
}

// Stays SQLite unless takeTestEngineArgument finds the option.
TestEngine g_engine = TestEngine::Sqlite;

// The copies each test starts from, beside the databases the program opens.
QString templateName(const QString& database)
{
    // makeCluster uses this name to create the templates and SetUp uses it to copy from them, so
    // both must go through this function.
    return u"plantilla_"_s + database.toLower();
}

QString quoted(const QString& name)
{
    // Double quotes keep the name's exact case in PostgreSQL statements.
    return u'"' + name + u'"';
}

/// The normal demo on the test binary's server; the server goes when the binary ends.
struct ServerTemplate
{
    // Owned by sharedPostgresServer's global, not by this struct; null when the server could not
    // be started.
    PostgresServer* server = nullptr;
    QString error;
    bool ok = false;
};

// Writes the demo and its template copies onto a new cluster, stopped cleanly and copied to `data`.
bool makeCluster(const QString& data, QString* error)
{
    // If an early return skips the explicit stop, maker's destructor stops the server.
    PostgresServer maker;
    if (!maker.start(error))
        return false;
    PostgresTarget target;
    target.server = maker.serverUrl();
    target.user = PostgresServer::superuser();
    if (!createPostgresDemo(target, DemoScale(), error))
        return false;
    // CREATE DATABASE ... TEMPLATE makes a copy of each freshly written demo database, so later
    // tests can restore the demo without running the generator again.
    for (const QString& name : {DemoDb::MainDatabaseName, DemoDb::StatisticsDatabaseName}) {
        if (!maker.psql(u"postgres"_s,
                        u"CREATE DATABASE "_s + quoted(templateName(name)) + u" TEMPLATE "_s + quoted(name),
                        error))
            return false;
    }
    // The server must be stopped cleanly so the files on disk are consistent before the copy. cp
    // -a keeps the owner and modes that the server checks on its data folder.
    maker.stop();
    QProcess copy;
    copy.setProcessChannelMode(QProcess::MergedChannels);
    copy.start(u"cp"_s, {u"-a"_s, maker.dataFolder(), data});
    // The copy gets a two-minute limit. On a timeout or a non-zero exit, the merged cp output
    // becomes the error.
    if (!copy.waitForFinished(120000) || copy.exitCode() != 0) {
        *error = u"the demo cluster could not be kept: "_s + QString::fromLocal8Bit(copy.readAll());
        return false;
    }
    return true;
}

// Writing the demo takes seconds, most of them initdb's; it is done once per build and kept in
// the temporary folder, and every test program starts its server on a copy. A rebuilt demo
// generator or data layer makes it again.
QString clusterWithTheDemo(QString* error)
{
    // The cache folder is keyed to the build directory by the first 12 hex digits of its SHA-1, so
    // separate builds on one machine keep separate clusters.
    const QString cache = QDir::tempPath() + u"/talonex-pg-demo-"_s +
                          QString::fromLatin1(QCryptographicHash::hash(QByteArrayLiteral(TALONEX_BUILD_DIR),
                                                                       QCryptographicHash::Sha1)
                                                  .toHex()
                                                  .left(12));
    const QString data = cache + u"/data"_s;
    // The marker file is written only after a complete build, and its modification time stands for
    // the cache's age.
    const QString ready = cache + u"/listo"_s;
    if (!QDir().mkpath(cache)) {
        *error = u"no folder for the demo cluster: "_s + cache;
        return {};
    }
    // Test programs running at the same time take turns here: one builds the cluster and the
    // others then find it ready. The lock is released when this object goes out of scope. A stale
    // time of 0 means a held lock is never broken because of its age, however long the build
    // takes.
    QLockFile lock(cache + u".lock"_s);
    lock.setStaleLockTime(0);
    if (!lock.lock()) {
        *error = u"the demo cluster's lock could not be taken: "_s + cache;
        return {};
    }
    const QFileInfo stamp(ready);
    // The cache counts as fresh only when the marker and data/PG_VERSION both exist and both built
    // libraries are older than the marker. For example, relinking the demo library after the
    // marker was written causes a rebuild.
    bool fresh = stamp.exists() && QFileInfo::exists(data + u"/PG_VERSION"_s);
    for (const char* built : {TALONEX_DEMO_LIBRARY, TALONEX_DATA_LIBRARY})
        fresh = fresh && QFileInfo(QString::fromLocal8Bit(built)).lastModified() < stamp.lastModified();
    if (fresh)
        return data;
    // The marker is removed before the old data, so a failed rebuild leaves no marker and the next
    // run tries again.
    QFile::remove(ready);
    QProcess::execute(u"rm"_s, {u"-rf"_s, data});
    if (!makeCluster(data, error))
        return {};
    // Opening for writing creates an empty marker; its time stamp is what the freshness check
    // compares against.
    QFile mark(ready);
    if (!mark.open(QIODevice::WriteOnly)) {
        *error = u"the demo cluster could not be marked: "_s + ready;
        return {};
    }
    return data;
}

const ServerTemplate& serverTemplate()
{
    static ServerTemplate built;
    static const bool done = [] {
        // With no server binaries, sharedPostgresServer is still called so that its failure
        // message lands in built.error. The server stays null and ok stays false, which SetUp
        // turns into a skipped test.
        if (PostgresServer::binaryFolder().isEmpty()) {
            sharedPostgresServer(&built.error);
            return true;
        }
        const QString data = clusterWithTheDemo(&built.error);
        if (data.isEmpty())
            return true;
        // The one server of the process starts on a copy of the cached cluster.
        built.server = sharedPostgresServer(&built.error, data);
        built.ok = built.server != nullptr;
        return true;
    }();
    Q_UNUSED(done);
    return built;
}

} // namespace

TestEngine testEngine()
{
    return g_engine;
}

bool takeTestEngineArgument(int& argc, char** argv)
{
    // sizeof option - 1 is the prefix length without the terminating null, 17 here.
    static const char option[] = "--talonex-engine=";
    bool known = true;
    int kept = 1;
    // Compacts argv in place, consuming each engine option. For example, {prog,
    // --talonex-engine=odbc, --gtest_filter=X} becomes {prog, --gtest_filter=X} with argc 2 and
    // the engine set to Odbc. An unknown name is still removed but makes the result false, and a
    // later option overrides an earlier one.
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], option, sizeof option - 1) != 0) {
            argv[kept++] = argv[i];
            continue;
        }
        const char* name = argv[i] + sizeof option - 1;
        if (std::strcmp(name, "postgres") == 0)
            g_engine = TestEngine::Postgres;
        else if (std::strcmp(name, "odbc-sqlite") == 0)
            g_engine = TestEngine::OdbcSqlite;
        else if (std::strcmp(name, "odbc") == 0)
            g_engine = TestEngine::Odbc;
        else if (std::strcmp(name, "sqlite") == 0)
            g_engine = TestEngine::Sqlite;
        else
            known = false;
    }
    argc = kept;
    // Keeps argv ending in a null pointer after the removals. The slot exists because argc can
    // only shrink.
    argv[argc] = nullptr;
    return known;
}

void DemoDbFixture::SetUp()
{
    // The test's own unique folder, removed when TearDown resets the pointer.
    m_folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + u"/talonex-test-XXXXXX"_s);
    ASSERT_TRUE(m_folder->isValid()) << m_folder->errorString().toStdString();
    if (onPostgres()) {
        const ServerTemplate& source = serverTemplate();
        // Missing binaries make the test skip rather than fail; any other server or template
        // failure fails it.
        if (!source.server && PostgresServer::binaryFolder().isEmpty())
            GTEST_SKIP() << source.error.toStdString();
        ASSERT_TRUE(source.ok) << "Demo database on PostgreSQL: " << source.error.toStdString();
        // The data source is written before anything takes this process's environment for a program
        // it starts.
        if (onOdbc())
            source.server->odbcServer();
        // The server's first test finds the databases as the copied cluster holds them.
        static bool untouched = true;
        // std::exchange returns the old value and clears the flag, so only the first PostgreSQL
        // test of the process skips the drop and recreate.
        if (std::exchange(untouched, false))
            return;
        // WITH (FORCE) ends any connections still open on the old database. CREATE ... TEMPLATE
        // then copies the template back, owned by the demo's admin user.
        for (const QString& name : {DemoDb::MainDatabaseName, DemoDb::StatisticsDatabaseName}) {
            QString error;
            ASSERT_TRUE(source.server->psql(u"postgres"_s,
                                            u"DROP DATABASE IF EXISTS "_s + quoted(name) + u" WITH (FORCE)"_s,
                                            &error) &&
                        source.server->psql(u"postgres"_s,
                                            u"CREATE DATABASE "_s + quoted(name) + u" TEMPLATE "_s +
                                                quoted(templateName(name)) + u" OWNER "_s +
                                                quoted(DemoDb::AdminUser),
                                            &error))
                << error.toStdString();
        }
        return;
    }
    const Template& source = demoTemplate();
    ASSERT_TRUE(source.ok) << "Demo database: " << source.error.toStdString();
    // QFile::copy fails if the target already exists, which the fresh folder rules out.
    for (const QString& name : {DemoDb::MainDatabaseName, DemoDb::StatisticsDatabaseName}) {
        const QString from = DemoDb::databaseFilePath(source.folder.path(), name);
        const QString to = DemoDb::databaseFilePath(m_folder->path(), name);
        ASSERT_TRUE(QFile::copy(from, to)) << "Cannot copy " << from.toStdString();
    }
    if (testEngine() == TestEngine::OdbcSqlite) {
        // A name of each test's own: the driver manager keeps what it read of a data source. The
        // extension gives the driver's connections the functions and collation the files need.
        static int counter = 0;
        // Gives distinct data source names within the process, for example talonex_sqlite_1 and
        // then talonex_sqlite_2.
        m_sqliteDataSource = u"talonex_sqlite_"_s + QString::number(++counter);
        QFile ini(m_folder->filePath(u"odbc.ini"_s));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write((u"["_s + m_sqliteDataSource + u"]\nDriver = SQLite3\nDatabase = "_s + mainDatabasePath() +
                   u"\nLoadExt = "_s + QStringLiteral(TALONEX_SQLITE_FUNCTIONS) + u"\n"_s)
                      .toUtf8());
        ini.close();
        // Points the driver manager at this test's ini file. The variable is set in the process
        // environment, so programs started afterwards inherit it.
        qputenv("ODBCINI", ini.fileName().toLocal8Bit());
    }
}

void DemoDbFixture::TearDown()
{
    // The inner scope destroys the QSqlDatabase handle before removeDatabase; otherwise
    // removeDatabase warns that the connection is still in use.
    for (const QString& name : std::as_const(m_connections)) {
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    m_connections.clear();
    // Removes the temporary folder and the database files in it, after the connections to them are
    // closed.
    m_folder.reset();
}

QString DemoDbFixture::folder() const
{
    // Returns an empty string before SetUp and after TearDown.
    return m_folder ? m_folder->path() : QString();
}

QString DemoDbFixture::mainDatabasePath() const
{
    return DemoDb::databaseFilePath(folder(), DemoDb::MainDatabaseName);
}

QString DemoDbFixture::statisticsDatabasePath() const
{
    return DemoDb::databaseFilePath(folder(), DemoDb::StatisticsDatabaseName);
}

QString DemoDbFixture::serverParameter() const
{
    if (onPostgres()) {
        // Null when the server could not start; an empty string is returned then.
        const PostgresServer* server = serverTemplate().server;
        if (!server)
            return QString();
        return onOdbc() ? server->odbcServer() : server->serverUrl();
    }
    if (testEngine() == TestEngine::OdbcSqlite)
        return u"odbc://"_s + m_sqliteDataSource;
    return u"file://"_s + folder();
}

QSqlDatabase DemoDbFixture::openMainDatabase()
{
    return openDatabase(DemoDb::MainDatabaseName);
}

QSqlDatabase DemoDbFixture::openStatisticsDatabase()
{
    return openDatabase(DemoDb::StatisticsDatabaseName);
}

QSqlDatabase DemoDbFixture::openDatabase(const QString& database)
{
    static int counter = 0;
    // Connection names are unique across all tests of the process, so addDatabase never replaces a
    // live connection. Each name is recorded for TearDown.
    const QString name = u"demo_fixture_"_s + QString::number(++counter);
    m_connections.append(name);
    if (onPostgres()) {
        const PostgresServer* server = serverTemplate().server;
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QPSQL"_s, name);
        // A host name that is a folder makes the driver connect through the Unix socket the server
        // created there with -k, not over TCP.
        db.setHostName(server->socketFolder());
        db.setPort(server->port());
        db.setUserName(PostgresServer::superuser());
        db.setDatabaseName(database);
        EXPECT_TRUE(db.open()) << "Cannot open " << database.toStdString() << ": "
                               << db.lastError().text().toStdString();
        return db;
    }
    const QString file = DemoDb::databaseFilePath(folder(), database);
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
    db.setDatabaseName(file);
    EXPECT_TRUE(db.open()) << "Cannot open " << file.toStdString() << ": "
                           << db.lastError().text().toStdString();
    // The text columns are declared with the engine's collation.
    EXPECT_TRUE(SqliteFunctions::registerOn(db));
    return db;
}

bool DemoDbFixture::run(QSqlQuery& query, const QString& sql, QString* error)
{
    // On PostgreSQL, one SQLite-style text may become several statements, run in order, with
    // Clock::now() passed to the translation. Execution stops at the first failure, and that
    // statement is appended to the message. The query keeps the rows of the last statement run.
    const QStringList statements =
        onPostgres() ? TsqlToPostgres::translate(sql, Clock::now()) : QStringList{sql};
    for (const QString& statement : statements) {
        if (!query.exec(statement)) {
            if (error)
                *error = query.lastError().text() + u"\n"_s + statement;
            return false;
        }
    }
    return true;
}

bool DemoDbFixture::run(QSqlQuery& query, const EngineStatement& sql, QString* error)
{
    // The odbc-sqlite engine takes the sqlite text, since onPostgres is false for it.
    const QString& statement = onPostgres() ? sql.postgres : sql.sqlite;
    if (query.exec(statement))
        return true;
    if (error)
        *error = query.lastError().text() + u"\n"_s + statement;
    return false;
}
