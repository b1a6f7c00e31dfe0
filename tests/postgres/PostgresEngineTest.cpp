// The PostgreSQL engine on a real throwaway server holding the demo, created by the talonex-demo
// tool itself: the translation of the program's statements, texts compared as on the suite's server,
// SQL Server's error numbers, ADO types and sizes, and the lock of the number guard's hint.
#include "data/PostgresEngine.h"
#include "PostgresDemoFixture.h"
#include "data/AdoConnection.h"
#include "data/AdoRecordset.h"
#include "data/TsqlToPostgres.h"
#include "demo/DemoDatabase.h"
#include "support/DemoStatementCorpus.h"
#include "support/PostgresServer.h"
#include "zimbrel2/Clock.h"
#include "zimbrel2/RuntimeError.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <atomic>
#include <numeric>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The statements the SQLite engine runs on its demo, through the engine as the data layer runs them.
// They change the schema at the end: they run on a copy of the demo database.
TEST_F(PostgresDemoTest, ProgramStatementsRunOnTheDemoDatabase)
{
    QString error;
    for (const QString& step : {u"DROP DATABASE IF EXISTS corpus WITH (FORCE)"_s,
                                u"CREATE DATABASE corpus TEMPLATE \"TALONEX_DEMO\""_s})
        ASSERT_TRUE(s_server->psql(u"postgres"_s, step, &error)) << qPrintable(error);
    const ConnectionString cs(u"PROVIDER=SQLOLEDB;Server="_s + programServer() +
                              u";Database =corpus;UId=TESSARO;Pwd=pampero;"_s);
    AdoError failure;
    const std::unique_ptr<SqlEngine> engine = SqlEngine::forConnectionString(cs, &failure);
    ASSERT_TRUE(engine);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(engine->driverName(), u"pg_corpus"_s);
        ASSERT_TRUE(engine->configure(db, cs, &failure)) << qPrintable(failure.description);
        ASSERT_TRUE(db.open()) << qPrintable(db.lastError().text());
        engine->prepareOpened(db);
        ASSERT_EQ(engine->name(), u"PostgreSQL"_s);
        EXPECT_TRUE(engine->tables(db).contains(u"v_chequesentregados"_s));
        QSqlQuery query(db);
        for (const QString& tsql : demoStatementCorpus()) {
            const QStringList statements = engine->translate(tsql);
            EXPECT_FALSE(statements.isEmpty()) << qPrintable(tsql);
            for (const QString& statement : statements) {
                EXPECT_TRUE(query.exec(statement))
                    << qPrintable(tsql) << "\n as " << qPrintable(statement)
                    << "\n: " << qPrintable(engine->mapError(query.lastError()).description);
                while (query.next()) {
                }
            }
        }
        EXPECT_TRUE(engine->columns(db, QString(), u"MV_ASIENTOS"_s).contains(u"serie"_s));
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(u"pg_corpus"_s);
    EXPECT_TRUE(s_server->psql(u"postgres"_s, u"DROP DATABASE corpus WITH (FORCE)"_s, &error))
        << qPrintable(error);
}

TEST_F(PostgresDemoTest, TheDemoHoldsWhatTheSqliteDemoHolds)
{
    AdoConnection connection;
    connection.open(connectionString());
    EXPECT_EQ(connection.engine()->name(), u"PostgreSQL"_s);
    EXPECT_EQ(
        scalar(connection, u"SELECT count(*) FROM v_chequesentregados WHERE NroComprobanteBancario <> '*-'"_s)
            .toInt(),
        DemoDb::NumberedCheques);
    EXPECT_EQ(scalar(connection, u"SELECT count(*) FROM MV_ASIENTOS"_s).toLongLong(),
              DemoDb::DefaultAccountingLines);
    EXPECT_EQ(
        scalar(connection, u"SELECT max(Numero_Hasta) FROM TA_CHEQUERAS WHERE CuentaBancoDiferido = '"_s +
                               DemoDb::TestAccount + u"' AND Serie = '"_s + DemoDb::TestSeries + u"'"_s)
            .toInt(),
        DemoDb::TestLastChequebookNumber);
    // Its tables keep texts without trailing blanks.
    connection.beginTrans();
    connection.execute(u"UPDATE ma_cuentasadic SET datospago = 'Pago  ' WHERE codigo = '2.1.01.00001'"_s);
    EXPECT_EQ(
        scalar(connection, u"SELECT datospago + '|' FROM ma_cuentasadic WHERE codigo = '2.1.01.00001 '"_s)
            .toString(),
        u"Pago|"_s);
    connection.rollbackTrans();
}

// A text column added later keeps its texts without trailing blanks too: the trigger's condition
// is made again with the column.
TEST_F(PostgresDemoTest, ATextColumnAddedLaterLosesItsTrailingBlanksToo)
{
    AdoConnection connection;
    connection.open(connectionString());
    connection.execute(u"CREATE TABLE agregada (a VARCHAR(10), n INTEGER)"_s);
    connection.execute(
        u"ALTER TABLE dbo.agregada ADD b VARCHAR(10) Null CONSTRAINT DF_agregada_b DEFAULT ('')"_s);
    connection.execute(u"INSERT INTO agregada (a, n, b) VALUES ('x  ', 1, 'y  ')"_s);
    EXPECT_EQ(scalar(connection, u"SELECT a + '|' + b + '|' FROM agregada"_s).toString(), u"x|y|"_s);
    connection.execute(u"UPDATE agregada SET b = 'z ' WHERE n = 1"_s);
    EXPECT_EQ(scalar(connection, u"SELECT b + '|' FROM agregada"_s).toString(), u"z|"_s);
    connection.execute(u"DROP TABLE agregada"_s);
}

struct TranslationCase
{
    const char* what;
    QString tsql;
    QVariant expected;
};

TEST_F(PostgresDemoTest, TheProgramsStatementsRunAndGiveWhatSqlServerGives)
{
    Clock::setFixed(QDateTime(QDate(2026, 3, 5), QTime(10, 20, 30)));
    AdoConnection connection;
    connection.open(connectionString());
    const QString account = DemoDb::TestAccount;
    const QList<TranslationCase> cases = {
        {"TOP and a hint",
         u"SELECT TOP 1 Codigo FROM MA_CUENTAS WITH (NOLOCK) WHERE Codigo = '"_s + account + u"'"_s, account},
        {"TOP in a sub-select and (NOLOCK)",
         u"SELECT count(*) FROM (SELECT TOP 3 Codigo FROM MA_CUENTAS (NOLOCK) ORDER BY Codigo) X"_s, 3},
        {"isnull", u"SELECT isnull(NULL, 'x')"_s, u"x"_s},
        {"charindex without regard to case", u"SELECT charindex('b', 'aBc')"_s, 2},
        {"charindex from a start", u"SELECT charindex('a', 'abca', 2)"_s, 4},
        {"len ignores trailing blanks", u"SELECT len('ab  ')"_s, 2},
        {"getdate is the program clock", u"SELECT convert(varchar(10), getdate(), 103)"_s, u"05/03/2026"_s},
        {"convert with style 103 to a date",
         u"SELECT CASE WHEN convert(datetime, '05/03/2026', 103) = {d '2026-03-05'} THEN 1 ELSE 0 END"_s, 1},
        {"convert of a column with a style",
         u"SELECT convert(varchar(10), tsql_datetime('31/12/2025', 103), 112)"_s, u"20251231"_s},
        {"{ts ...}", u"SELECT CASE WHEN {ts '2026-03-05 10:20:30'} = getdate() THEN 1 ELSE 0 END"_s, 1},
        {"convert to int", u"SELECT convert(int, '42') + 1"_s, 43},
        {"convert to float keeps double precision", u"SELECT convert(float, '0.1') * 3"_s, 0.1 * 3},
        {"+ between texts", u"SELECT 'B' + '-' + convert(varchar(10), 100)"_s, u"B-100"_s},
        {"+ between two text columns",
         u"SELECT TOP 1 IdBanco + Serie FROM TA_CHEQUERAS WHERE CuentaBancoDiferido = '"_s + account +
             u"' AND Serie = 'B' ORDER BY Numero_Desde DESC"_s,
         QString(DemoDb::TestBankId + DemoDb::TestSeries)},
        {"brackets and the dbo owner",
         u"SELECT count(*) FROM dbo.[MV_ASIENTOS] WHERE [Numero Asiento] > 0 AND [Cuenta] = '"_s + account +
             u"'"_s,
         QVariant()},
        {"substring", u"SELECT substring('B-100', 1, 1)"_s, u"B"_s},
        {"left and right", u"SELECT left('abcd', 2) + right('abcd', 2)"_s, u"abcd"_s},
        {"text = without regard to case",
         u"SELECT count(*) FROM MA_CUENTAS WHERE Codigo = '"_s + DemoDb::LowerCaseChequeAccount +
             u"' AND MedioDePago = 'CH'"_s,
         1},
        {"LIKE without regard to case",
         u"SELECT count(*) FROM MA_CUENTAS WHERE Codigo = '"_s + account +
             u"' AND Descripcion LIKE '%GALICIA%'"_s,
         1},
    };
    for (const TranslationCase& c : cases) {
        SCOPED_TRACE(c.what);
        QVariant value;
        try {
            value = scalar(connection, c.tsql);
        } catch (const RuntimeError& e) {
            ADD_FAILURE() << qPrintable(c.tsql) << ": " << qPrintable(e.description());
            continue;
        }
        if (!c.expected.isValid())
            EXPECT_GT(value.toInt(), 0);
        else if (c.expected.metaType().id() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(value.toDouble(), c.expected.toDouble());
        else
            EXPECT_EQ(value.toString(), c.expected.toString()) << qPrintable(c.tsql);
    }
    Clock::reset();
}

TEST_F(PostgresDemoTest, TextsCompareWithoutRegardToCaseAndTrailingBlanksAndWithRegardToAccents)
{
    AdoConnection connection;
    connection.open(connectionString());
    connection.execute(u"CREATE TEMPORARY TABLE textos (t VARCHAR(20))"_s);
    connection.execute(
        u"INSERT INTO textos (t) VALUES ('Peña  '), ('PEÑA'), ('Pena'), ('pena '), ('Zamora'), "_s
        u"('Álvarez'), ('avila')"_s);
    // A text changed later loses its trailing blanks too.
    connection.execute(u"UPDATE textos SET t = 'Zamora   ' WHERE t = 'zamora'"_s);
    struct Case
    {
        QString where;
        int count;
    };
    const QList<Case> cases = {
        {u"t = 'peña'"_s, 2},    {u"t = 'PENA   '"_s, 2},        {u"t <> 'peña '"_s, 5},
        {u"'peña' = t"_s, 2},    {u"t > 'pena '"_s, 3},          {u"t = 'zamora'"_s, 1},
        {u"t LIKE 'PEÑ%'"_s, 2}, {u"t LIKE 'pen_'"_s, 2},        {u"t NOT LIKE 'pe%'"_s, 3},
        {u"t LIKE '%ÑA'"_s, 2},  {u"t IN ('zamora', 'X')"_s, 1}, {u"t + '|' = 'pena|'"_s, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scalar(connection, u"SELECT count(*) FROM textos WHERE "_s + c.where).toInt(), c.count)
            << qPrintable(c.where);
    // Spanish order: accented letters with their plain ones, case aside.
    AdoRecordsetPtr rows =
        connection.execute(u"SELECT DISTINCT t FROM textos WHERE t NOT LIKE 'p%' ORDER BY t"_s);
    QStringList order;
    for (; !rows->eof(); rows->moveNext())
        order.append(rows->value(0).toString());
    EXPECT_EQ(order, (QStringList{u"Álvarez"_s, u"avila"_s, u"Zamora"_s}));
    // Blanks inside a text, and texts that only look alike, stay as they are.
    EXPECT_EQ(scalar(connection, u"SELECT 'con  dos ' + '|'"_s).toString(), u"con  dos |"_s);
}

TEST_F(PostgresDemoTest, FailuresCarrySqlServersNativeNumbers)
{
    AdoConnection connection;
    connection.open(connectionString());
    connection.execute(u"CREATE TEMPORARY TABLE claves (c VARCHAR(3) PRIMARY KEY, u INTEGER)"_s);
    connection.execute(u"CREATE UNIQUE INDEX ix_claves_u ON claves (u)"_s);
    connection.execute(u"INSERT INTO claves (c, u) VALUES ('a', 1)"_s);
    struct Case
    {
        QString statement;
        long native;
    };
    const QList<Case> cases = {
        {u"SELECT * FROM NO_EXISTE"_s, 208},
        {u"SELECT NoExiste FROM MA_CUENTAS"_s, 207},
        {u"INSERT INTO claves (c, u) VALUES ('A', 2)"_s, 2627}, // the key without regard to case
        {u"INSERT INTO claves (c, u) VALUES ('b', 1)"_s, 2601},
        {u"INSERT INTO claves (c, u) VALUES ('abcd', 3)"_s, 8152},
        {u"INSERT INTO claves (c, u) VALUES (NULL, 4)"_s, 515},
        {u"SELEC 1"_s, 102},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nativeErrorOf(connection, c.statement), c.native) << qPrintable(c.statement);
}

TEST_F(PostgresDemoTest, ALostConnectionFailsAsANetworkError)
{
    AdoConnection connection;
    connection.open(connectionString());
    const int pid = scalar(connection, u"SELECT pg_backend_pid()"_s).toInt();
    AdoConnection other;
    other.open(connectionString());
    other.execute(u"SELECT pg_terminate_backend("_s + QString::number(pid) + u")"_s);
    EXPECT_EQ(nativeErrorOf(connection, u"SELECT 1"_s), 11);
    EXPECT_EQ(connection.errors().value(0).sqlState, u"08S01"_s);
}

TEST_F(PostgresDemoTest, AWrongLoginOrDatabaseFailsAsOnSqlServer)
{
    struct Case
    {
        QString text;
        long native;
    };
    const QString base = u"PROVIDER=SQLOLEDB;Server="_s + programServer();
    const QList<Case> cases = {
        {base + u";Database =NO_EXISTE;UId=TESSARO;Pwd=x;"_s, NativeError::CannotOpenDatabase},
        {base + u";Database =TALONEX_DEMO;UId=NADIE;Pwd=x;"_s, NativeError::LoginFailed},
        {u"PROVIDER=SQLOLEDB;Server=pg://127.0.0.1:1;Database =TALONEX_DEMO;UId=TESSARO;Pwd=x;"_s, 17},
    };
    for (const Case& c : cases) {
        AdoConnection connection;
        try {
            connection.open(c.text);
            ADD_FAILURE() << "opened " << qPrintable(c.text);
        } catch (const RuntimeError&) {
            EXPECT_EQ(connection.errors().value(0).nativeError, c.native) << qPrintable(c.text);
        }
    }
}

TEST_F(PostgresDemoTest, ResultColumnsHaveAdoTypesAndSizes)
{
    AdoConnection connection;
    connection.open(connectionString());
    AdoRecordsetPtr rows = connection.execute(
        u"SELECT TOP 1 Codigo, IdCuenta, Confidencial, FECHAHORA_GRABACION FROM MA_CUENTAS ORDER BY Codigo"_s);
    ASSERT_EQ(rows->fieldCount(), 4);
    EXPECT_EQ(rows->field(0).type, 200);
    EXPECT_EQ(rows->field(0).definedSize, 15);
    EXPECT_EQ(rows->field(1).type, 3);
    EXPECT_EQ(rows->field(2).type, 2);
    EXPECT_EQ(rows->field(3).type, 135);
    AdoRecordsetPtr money = connection.execute(u"SELECT TOP 1 Importe, Fecha FROM MV_ASIENTOS"_s);
    EXPECT_EQ(money->field(0).type, 131);
    EXPECT_EQ(money->field(1).type, 135);
}

TEST_F(PostgresDemoTest, ABatchWithTransactionStatementsStandsOrFallsWhole)
{
    AdoConnection connection;
    connection.open(connectionString());
    connection.execute(u"CREATE TEMPORARY TABLE lote (n INTEGER PRIMARY KEY)"_s);
    connection.execute(
        u"BEGIN TRANSACTION\rINSERT INTO lote (n) VALUES (1)\rINSERT INTO lote (n) VALUES (2)\r"
        u"COMMIT TRANSACTION"_s);
    EXPECT_EQ(scalar(connection, u"SELECT count(*) FROM lote"_s).toInt(), 2);
    EXPECT_NE(nativeErrorOf(connection, u"BEGIN TRANSACTION\rINSERT INTO lote (n) VALUES (3)\r"
                                        u"INSERT INTO lote (n) VALUES (1)"_s),
              0);
    connection.execute(u"ROLLBACK TRANSACTION"_s);
    EXPECT_EQ(scalar(connection, u"SELECT count(*) FROM lote"_s).toInt(), 2);
}

// The command time-out and the isolation level are the session's, set before the connection opens
// or while it is open.
TEST_F(PostgresDemoTest, TheCommandTimeOutAndTheIsolationLevelAreTheSessions)
{
    AdoConnection connection;
    connection.setCommandTimeout(45);
    connection.setIsolationLevel(256);
    connection.open(connectionString());
    const auto setting = [&](const char* name) {
        return scalar(connection, u"SELECT current_setting('"_s + QLatin1StringView(name) + u"')"_s)
            .toString();
    };
    EXPECT_EQ(setting("statement_timeout"), u"45s"_s);
    EXPECT_EQ(setting("default_transaction_isolation"), u"read uncommitted"_s);
    connection.setCommandTimeout(0);
    connection.setIsolationLevel(1048576);
    EXPECT_EQ(setting("statement_timeout"), u"0"_s);
    EXPECT_EQ(setting("default_transaction_isolation"), u"serializable"_s);
}

// BEGIN goes to the server with the transaction's first statement; what the transaction does is
// what it did with a BEGIN of its own.
TEST_F(PostgresDemoTest, ATransactionHoldsWhateverItsFirstStatementDoes)
{
    AdoConnection connection;
    connection.open(connectionString());
    connection.execute(u"CREATE TEMPORARY TABLE lote (n INTEGER PRIMARY KEY)"_s);
    const auto count = [&] { return scalar(connection, u"SELECT count(*) FROM lote"_s).toInt(); };

    connection.beginTrans();
    connection.execute(u"INSERT INTO lote (n) VALUES (1)"_s);
    connection.rollbackTrans();
    EXPECT_EQ(count(), 0);

    connection.beginTrans();
    connection.execute(u"INSERT INTO lote (n) VALUES (1)"_s);
    connection.execute(u"INSERT INTO lote (n) VALUES (2)"_s);
    connection.commitTrans();
    EXPECT_EQ(count(), 2);

    // A first statement the server cannot parse: the transaction is open and failed, so nothing
    // after it is written and the commit writes nothing.
    // (psqlODBC rolls back the failed statement alone, as SQL Server does: the transaction goes on.)
    const bool statementRollback = testEngine() == TestEngine::Odbc;
    connection.beginTrans();
    EXPECT_EQ(nativeErrorOf(connection, u"INSERT INTO lote (n) VALUES (3"_s), NativeError::SyntaxError);
    EXPECT_EQ(nativeErrorOf(connection, u"INSERT INTO lote (n) VALUES (4)"_s) != 0, !statementRollback);
    connection.rollbackTrans();
    EXPECT_EQ(count(), 2);

    // A first statement that fails while it runs.
    connection.beginTrans();
    EXPECT_EQ(nativeErrorOf(connection, u"INSERT INTO lote (n) VALUES (1)"_s), NativeError::DuplicateKey);
    EXPECT_EQ(nativeErrorOf(connection, u"INSERT INTO lote (n) VALUES (5)"_s) != 0, !statementRollback);
    connection.rollbackTrans();
    EXPECT_EQ(count(), 2);

    // A transaction that sent nothing commits and rolls back without a word to the server.
    connection.beginTrans();
    connection.commitTrans();
    connection.beginTrans();
    connection.rollbackTrans();
    EXPECT_EQ(count(), 2);
    // A row a recordset adds as the transaction's first write is part of it.
    AdoRecordset rs;
    rs.open(u"SELECT n FROM lote WHERE n = 1"_s, &connection, 2, 3);
    connection.beginTrans();
    rs.addNew();
    rs.setValue(u"n", 7);
    rs.update();
    connection.rollbackTrans();
    EXPECT_EQ(count(), 2);
}

// A cheque's statements go to the server together: each gives its own count, and a failure names
// its statement, leaves the ones after it unrun and the transaction to be rolled back.
TEST_F(PostgresDemoTest, StatementsSentTogetherCountAndFailEachOnItsOwn)
{
    AdoConnection connection;
    connection.open(connectionString());
    connection.execute(u"CREATE TEMPORARY TABLE lote (n INTEGER PRIMARY KEY, t VARCHAR(10))"_s);
    connection.execute(u"INSERT INTO lote (n, t) VALUES (1, 'a')"_s);
    connection.execute(u"INSERT INTO lote (n, t) VALUES (2, 'a')"_s);
    struct Case
    {
        const char* what;
        QStringList statements;
        std::vector<long> counts;
        long nativeError;
    };
    const Case cases[] = {
        {"all of them run",
         {u"UPDATE lote SET t = 'b' WHERE n IN (SELECT n FROM lote WITH (UPDLOCK, HOLDLOCK) WHERE t = 'a')"_s,
          u"INSERT INTO lote (n, t) VALUES (3, 'c')"_s, u"DELETE FROM lote WHERE n = 99"_s},
         {2, 1, 0},
         0},
        {"the second fails while it runs",
         {u"UPDATE lote SET t = 'x' WHERE n = 1"_s, u"INSERT INTO lote (n, t) VALUES (1, 'x')"_s,
          u"INSERT INTO lote (n, t) VALUES (4, 'x')"_s},
         {1},
         NativeError::DuplicateKey},
        {"the first fails",
         {u"INSERT INTO lote (n, t) VALUES (2, 'x')"_s, u"DELETE FROM lote"_s},
         {},
         NativeError::DuplicateKey},
        {"the third cannot be parsed",
         {u"UPDATE lote SET t = 'x' WHERE n = 1"_s, u"DELETE FROM lote WHERE n = 2"_s,
          u"INSERT INTO lote (n, t) VALUES (5"_s},
         {1, 1},
         NativeError::SyntaxError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        connection.beginTrans();
        const qint64 sentBefore = connection.engine()->textsSent();
        std::vector<long> counts;
        long nativeError = 0;
        try {
            connection.executeScript(c.statements, counts);
        } catch (const RuntimeError&) {
            nativeError = connection.errors().isEmpty() ? -1 : connection.errors().front().nativeError;
        }
        const qint64 sent = connection.engine()->textsSent() - sentBefore;
        EXPECT_EQ(counts, c.counts);
        EXPECT_EQ(nativeError, c.nativeError);
        // One round trip for the BEGIN held back and every statement; a text the server cannot parse
        // goes again statement by statement to find the one at fault.
        if (testEngine() == TestEngine::Postgres && c.nativeError != NativeError::SyntaxError) {
            EXPECT_EQ(sent, 1);
        }
        if (c.nativeError == 0)
            connection.commitTrans();
        else
            connection.rollbackTrans();
    }
    AdoRecordsetPtr rows = connection.execute(u"SELECT n, t FROM lote ORDER BY n"_s);
    QStringList found;
    for (; !rows->eof(); rows->moveNext())
        found << rows->value(0).toString() + rows->value(1).toString();
    EXPECT_EQ(found, (QStringList{u"1b"_s, u"2b"_s, u"3c"_s}));
}

// The number guard reads with UPDLOCK, HOLDLOCK inside its transaction: a second workstation's
// guard waits until the first commits and then sees its number.
TEST_F(PostgresDemoTest, TheGuardsLockHintMakesASecondTransactionWaitForTheFirst)
{
    AdoConnection setup;
    setup.open(connectionString());
    setup.execute(u"CREATE TABLE IF NOT EXISTS guardia (numero VARCHAR(10))"_s);
    setup.execute(u"DELETE guardia"_s);
    const QString guard = u"SELECT count(*) FROM guardia WITH (UPDLOCK, HOLDLOCK) WHERE numero = 'B-100'"_s;

    AdoConnection first;
    first.open(connectionString());
    first.beginTrans();
    EXPECT_EQ(scalar(first, guard).toInt(), 0);

    int secondSaw = -1;
    std::thread second([&] {
        AdoConnection connection;
        connection.open(connectionString());
        connection.beginTrans();
        secondSaw = scalar(connection, guard).toInt();
        connection.rollbackTrans();
        connection.close();
    });
    // Until the second transaction waits on the lock the first holds.
    bool waiting = false;
    for (int attempt = 0; attempt < 600 && !waiting; ++attempt) {
        waiting =
            scalar(setup, u"SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND NOT granted"_s)
                .toInt() > 0;
        if (!waiting)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(waiting);
    first.execute(u"INSERT INTO guardia (numero) VALUES ('B-100')"_s);
    first.commitTrans();
    second.join();
    EXPECT_EQ(secondSaw, 1);
    setup.execute(u"DROP TABLE guardia"_s);
}

TEST(TsqlToPostgres, TheGuardsHintTakesTheLockOfWhatItReadsFirst)
{
    const struct
    {
        const char* what;
        QString tsql;
        QString lock;
    } cases[] = {
        {"narrowed to one value",
         u"SELECT count(*) FROM dbo.MV_ASIENTOS WITH (UPDLOCK, HOLDLOCK) WHERE "_s
         u"NroComprobanteBancario = 'B-1'"_s,
         TsqlToPostgres::lockStatement(u"mv_asientos"_s, u"nrocomprobantebancario=b-1"_s)},
        {"the number guard: one account, its number conditions ANDed in parentheses",
         u"UPDATE MV_ASIENTOS SET NroComprobanteBancario='B-7' WHERE numero= '1' and not exists (select 1 "_s
         u"from MV_ASIENTOS with (updlock, holdlock) where cuenta= '1.1.02.02  ' and "_s
         u"(NroComprobanteBancario='B-7' or (NroComprobanteBancario>='B-0' and NroComprobanteBancario<'B-1')))"_s,
         TsqlToPostgres::lockStatement(u"mv_asientos"_s, u"cuenta=1.1.02.02"_s)},
        {"widened by an OR",
         u"SELECT max(n) FROM guardia WITH (UPDLOCK) WHERE cuenta = 'A' OR cuenta = 'B'"_s,
         TsqlToPostgres::lockStatement(u"guardia"_s)},
        {"the whole table", u"SELECT max(n) FROM [guardia] WITH (HOLDLOCK)"_s,
         TsqlToPostgres::lockStatement(u"guardia"_s)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The lock and the read it guards go to the server together, the lock first.
        const QStringList out = TsqlToPostgres::translate(c.tsql, QDateTime());
        ASSERT_EQ(out.size(), 1);
        ASSERT_TRUE(out[0].startsWith(c.lock + u"; "_s)) << qPrintable(out[0]);
        EXPECT_FALSE(out[0].mid(c.lock.size()).contains(u"LOCK"_s, Qt::CaseInsensitive));
        EXPECT_FALSE(out[0].contains(u"DO $$"_s));
    }
}

// Guards of two accounts do not wait for each other; a read of the whole table waits for both.
TEST_F(PostgresDemoTest, TheGuardOfOneAccountDoesNotHoldUpAnotherAccount)
{
    AdoConnection setup;
    setup.open(connectionString());
    setup.execute(u"CREATE TABLE IF NOT EXISTS guardia_cuentas (cuenta VARCHAR(15), numero INTEGER)"_s);
    AdoConnection first;
    first.open(connectionString());
    first.beginTrans();
    scalar(first, u"SELECT count(*) FROM guardia_cuentas WITH (UPDLOCK, HOLDLOCK) WHERE cuenta = 'A'"_s);

    AdoConnection second;
    second.open(connectionString());
    second.execute(u"SELECT set_config('lock_timeout', '1s', false)"_s);
    second.beginTrans();
    EXPECT_EQ(nativeErrorOf(second, u"SELECT count(*) FROM guardia_cuentas WITH (UPDLOCK, HOLDLOCK) WHERE "_s
                                    u"cuenta = 'B'"_s),
              0);
    second.rollbackTrans();
    for (const QString& read :
         {u"SELECT count(*) FROM guardia_cuentas WITH (UPDLOCK, HOLDLOCK) WHERE cuenta = 'a '"_s,
          u"SELECT max(numero) FROM guardia_cuentas WITH (UPDLOCK, HOLDLOCK)"_s}) {
        SCOPED_TRACE(read.toStdString());
        second.beginTrans();
        EXPECT_EQ(nativeErrorOf(second, read), 1222);
        second.rollbackTrans();
    }
    first.rollbackTrans();
    setup.execute(u"DROP TABLE guardia_cuentas"_s);
}

} // namespace

namespace {

// The program itself, started on the server as a workstation starts it: its start-up reads the
// configuration, the user's access and the cheque window's lists through the engine.
TEST_F(PostgresDemoTest, TheProgramStartsOnTheServer)
{
    for (const QString& user : {DemoDb::AdminUser, DemoDb::PlainUser}) {
        QProcess program;
        program.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(TALONEX_PROGRAM),
                      {u"@Server="_s + programServer() + u"; @DbName="_s + DemoDb::MainDatabaseName +
                       u"; @Usuario="_s + user + u"; @Password="_s + DemoDb::DefaultPassword +
                       u"; @UsuarioLogeado="_s + user + u"; @Caja=1;"_s});
        ASSERT_TRUE(program.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(program.readAll());
        EXPECT_TRUE(output.contains(u"en la base "_s + DemoDb::MainDatabaseName + u" como "_s + user))
            << qPrintable(output);
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << qPrintable(output);
    }
}

} // namespace

namespace {

// Workstations numbering one series at once, each in a transaction per number as the cheque run
// takes one: the guard reads the highest number with UPDLOCK, HOLDLOCK and writes the next. One
// workstation's connection is cut in the middle of a transaction, as when its process is killed.
// Every number exactly once, and without a gap.
TEST_F(PostgresDemoTest, WorkstationsNumberingOneSeriesAtOnceNeverTakeANumberTwice)
{
    AdoConnection setup;
    setup.open(connectionString());
    setup.execute(
        u"CREATE TABLE IF NOT EXISTS numeracion (serie VARCHAR(1), numero INTEGER, puesto INTEGER)"_s);
    constexpr int NumbersEach = 25;
    for (const int workstations : {2, 4, 8}) {
        for (int trial = 0; trial < 2; ++trial) {
            SCOPED_TRACE(workstations);
            setup.execute(u"DELETE numeracion"_s);
            std::atomic<int> cut{-1};
            std::vector<int> taken(workstations, 0);
            std::vector<std::thread> threads;
            for (int w = 0; w < workstations; ++w) {
                threads.emplace_back([&, w] {
                    AdoConnection connection;
                    connection.open(connectionString());
                    if (w == 0)
                        cut = scalar(connection, u"SELECT pg_backend_pid()"_s).toInt();
                    // Workstation 0 goes on until its link is cut, so the cut always falls within
                    // its work however the threads are scheduled.
                    const int numbers = w == 0 ? NumbersEach * 100 : NumbersEach;
                    try {
                        for (int i = 0; i < numbers; ++i) {
                            connection.beginTrans();
                            const int highest =
                                scalar(connection, u"SELECT isnull(max(numero), 0) FROM numeracion "
                                                   u"WITH (UPDLOCK, HOLDLOCK) WHERE serie = 'B'"_s)
                                    .toInt();
                            connection.execute(
                                u"INSERT INTO numeracion (serie, numero, puesto) VALUES ('B', "_s +
                                QString::number(highest + 1) + u", "_s + QString::number(w) + u")"_s);
                            connection.commitTrans();
                            ++taken[w];
                        }
                    } catch (const RuntimeError&) {
                        // Only the workstation whose link is cut stops.
                        EXPECT_EQ(w, 0);
                    }
                });
            }
            // Workstation 0 loses its link after its first numbers, in the middle of a transaction
            // or between two.
            while (cut < 0 || taken[0] < 3)
                std::this_thread::yield();
            setup.execute(u"SELECT pg_terminate_backend("_s + QString::number(cut.load()) + u")"_s);
            for (std::thread& t : threads)
                t.join();
            const int committed = std::accumulate(taken.begin(), taken.end(), 0);
            EXPECT_EQ(scalar(setup, u"SELECT count(*) FROM numeracion"_s).toInt(), committed);
            EXPECT_EQ(scalar(setup, u"SELECT count(DISTINCT numero) FROM numeracion"_s).toInt(), committed);
            EXPECT_EQ(scalar(setup, u"SELECT max(numero) FROM numeracion"_s).toInt(), committed);
            EXPECT_LT(taken[0], NumbersEach * 100);
            EXPECT_EQ(committed - taken[0], (workstations - 1) * NumbersEach);
        }
    }
    setup.execute(u"DROP TABLE numeracion"_s);
}

} // namespace
