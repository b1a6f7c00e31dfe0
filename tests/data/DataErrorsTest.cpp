// What the data layer makes of the engines' failures, on SQLite and on the throwaway PostgreSQL
// server: a statement held up by another workstation gives up after the command time-out, only a
// lost link opens the connection again, and each other failure is reported as what it is.
#include "support/ProgramFixture.h"
#include "zimbrel2/MessageBoxStyle.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class DataErrors : public ProgramFixture
{
protected:
    // A second workstation's open transaction that holds MA_CUENTAS until the test ends it: a
    // write lock on the SQLite file, the table's lock on the server.
    void holdTheAccountsTable()
    {
        exec(EngineStatement{u"BEGIN IMMEDIATE"_s,
                             u"BEGIN; LOCK TABLE ma_cuentas IN ACCESS EXCLUSIVE MODE"_s});
    }
    void releaseTheAccountsTable() { exec(u"ROLLBACK"_s); }

    // The reporter's box for `number`, answered `answer`.
    void expectReport(long number, const QString& description, int answer)
    {
        op().answerMessage(answer, u"Ha ocurrido el Siguiente Error ("_s + QString::number(number) + u") "_s +
                                       description);
    }

    static QString touchAccount(const QString& codigo)
    {
        return u"UPDATE MA_CUENTAS SET Descripcion = Descripcion WHERE Codigo = '"_s + codigo + u"'"_s;
    }
};

TEST_F(DataErrors, AStatementHeldUpByAnotherWorkstationFailsAfterTheCommandTimeOut)
{
    DB_Dll& db = openMain();
    db.gCnn().setCommandTimeout(1);
    holdTheAccountsTable();

    QString sql = touchAccount(DemoDb::TestAccount);
    AdoRecordset rs;
    expectReport(AdoErrorNumber::Timeout, u"Query timeout expired"_s, MsgAnswer::Abort);
    QElapsedTimer waited;
    waited.start();
    db.AbrirRecordset(sql, rs);
    const qint64 elapsed = waited.elapsed();
    verifyOperator();
    // It waited for the lock as long as it was told to, not the 30 s of a fresh connection.
    EXPECT_GE(elapsed, 900);
    EXPECT_LT(elapsed, 25'000);
    ASSERT_FALSE(db.gCnn().errors().isEmpty());
    const AdoError& error = db.gCnn().errors().front();
    EXPECT_EQ(error.number, AdoErrorNumber::Timeout);
    EXPECT_EQ(error.sqlState, u"HYT00"_s);
    EXPECT_FALSE(error.connectionLost());
    // A lock is no lost connection: the connection was not opened again (that sets 5 s).
    EXPECT_TRUE(db.gOpenFlag);
    EXPECT_EQ(db.gCnn().commandTimeout(), 1);

    // Once the other workstation lets go, the same statement runs.
    releaseTheAccountsTable();
    long affected = -1;
    QString again = touchAccount(DemoDb::TestAccount);
    db.EjecutaConsultaSQL(again, affected);
    EXPECT_TRUE(db.gCnn().errors().isEmpty());
    EXPECT_EQ(affected, 1);
}

struct FailureCase
{
    const char* what;
    QString statement;
    long number;
    long nativeError;
};

// Each failure goes to the reporter with its own number; the connection stays as it is.
TEST_F(DataErrors, OrdinaryFailuresAreReportedAsWhatTheyAreWithoutReconnecting)
{
    DB_Dll& db = openMain();
    const QString other = scalar(u"SELECT Codigo FROM MA_CUENTAS WHERE Codigo <> '"_s + DemoDb::TestAccount +
                                 u"' ORDER BY Codigo LIMIT 1"_s)
                              .toString();
    ASSERT_FALSE(other.isEmpty());
    const FailureCase cases[] = {
        {"syntax", u"SELEC Codigo FROM MA_CUENTAS"_s, AdoErrorNumber::CommandText, NativeError::SyntaxError},
        {"missing table", u"SELECT * FROM NO_EXISTE"_s, AdoErrorNumber::NoSuchTable,
         NativeError::InvalidObjectName},
        {"duplicate key",
         u"UPDATE MA_CUENTAS SET Codigo = '"_s + DemoDb::TestAccount + u"' WHERE Codigo = '"_s + other +
             u"'"_s,
         AdoErrorNumber::Integrity, NativeError::DuplicateKey},
        {"null", u"UPDATE MA_CUENTAS SET Descripcion = NULL WHERE Codigo = '"_s + other + u"'"_s,
         AdoErrorNumber::Integrity, NativeError::NullNotAllowed},
        // Refused with no number of its own on SQLite: the provider's unspecified error, which
        // is still no lost connection.
        {"unspecified", u"SELECT Codigo FROM MA_CUENTAS UNION SELECT 1, 2"_s,
         onPostgres() ? AdoErrorNumber::CommandText : AdoErrorNumber::Unspecified,
         onPostgres() ? NativeError::SyntaxError : 1},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A time-out of its own marks the connection: a new one would have 5 s.
        db.gCnn().setCommandTimeout(7);
        QString sql = c.statement;
        AdoRecordset rs;
        op().answerMessage(MsgAnswer::Abort,
                           u"Ha ocurrido el Siguiente Error ("_s + QString::number(c.number) + u")"_s);
        db.AbrirRecordset(sql, rs);
        verifyOperator();
        ASSERT_FALSE(db.gCnn().errors().isEmpty());
        EXPECT_EQ(db.gCnn().errors().front().number, c.number);
        EXPECT_EQ(db.gCnn().errors().front().nativeError, c.nativeError);
        EXPECT_FALSE(db.gCnn().errors().front().connectionLost());
        EXPECT_TRUE(db.gOpenFlag);
        EXPECT_EQ(db.gCnn().commandTimeout(), 7);
    }
}

TEST_F(DataErrors, ALostLinkIsOpenedAgainAndTheRetryRuns)
{
    DB_Dll& db = openMain();
    db.gCnn().setCommandTimeout(7);
    db.gCnn().dropLink();
    AdoRecordset rs;
    QString sql = u"SELECT Codigo FROM MA_CUENTAS WHERE Codigo = '"_s + DemoDb::TestAccount + u"'"_s;
    op().answerMessage(MsgAnswer::Retry, u"General network error"_s);
    db.AbrirRecordset(sql, rs);
    verifyOperator();
    EXPECT_TRUE(db.gOpenFlag);
    // Opened again with the 5 s the re-connection gives it.
    EXPECT_EQ(db.gCnn().commandTimeout(), 5);
    ASSERT_TRUE(rs.isOpen());
    EXPECT_EQ(rs.value(u"Codigo").toString().trimmed(), DemoDb::TestAccount);
}

// SQL Server's LIKE has no escape character but the one a statement names: a backslash in a
// pattern stands for itself.
TEST_F(DataErrors, ABackslashInALikePatternIsItself)
{
    DB_Dll& db = openMain();
    const QStringList codes = column(u"SELECT Codigo FROM MA_CUENTAS ORDER BY Codigo LIMIT 3"_s);
    ASSERT_EQ(codes.size(), 3);
    exec(u"UPDATE MA_CUENTAS SET Descripcion = 'Ruta C:\\tmp\\x' WHERE Codigo = '"_s + codes[0] + u"'"_s);
    exec(u"UPDATE MA_CUENTAS SET Descripcion = 'A\\_B' WHERE Codigo = '"_s + codes[1] + u"'"_s);
    exec(u"UPDATE MA_CUENTAS SET Descripcion = 'A_B' WHERE Codigo = '"_s + codes[2] + u"'"_s);
    const struct
    {
        QString pattern;
        QStringList found;
    } cases[] = {
        {u"'%C:\\tmp\\%'"_s, {codes[0]}}, {u"'ruta c:\\TMP\\X'"_s, {codes[0]}}, {u"'A\\_B'"_s, {codes[1]}},
        {u"'A\\%'"_s, {codes[1]}},        {u"'A!_B' ESCAPE '!'"_s, {codes[2]}}, {u"'A_B'"_s, {codes[2]}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern.toStdString());
        QString sql =
            u"SELECT Codigo FROM MA_CUENTAS WHERE Descripcion LIKE "_s + c.pattern + u" ORDER BY Codigo"_s;
        AdoRecordset rs;
        db.AbrirRecordset(sql, rs);
        ASSERT_TRUE(rs.isOpen());
        QStringList found;
        while (!rs.eof()) {
            found << rs.value(u"Codigo").toString().trimmed();
            rs.moveNext();
        }
        EXPECT_EQ(found, c.found);
    }
}

} // namespace
