// Opening connections, statements and recordsets, and the data layer's failure reporter, on a real
// demo database.
#include "support/ProgramFixture.h"
#include "zimbrel2/MessageBoxStyle.h"

#include "data/ConnectionDialogRequest.h"
#include "data/ErrorLog.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Adds nothing to ProgramFixture; it gathers the connection tests under one name.
class DbDllConnection : public ProgramFixture
{
};

// A connection dialog that answers from what the test gave it and counts how often it was asked.
class AnsweringDialog : public ConnectionDialogRequest
{
public:
    // An empty answer makes ask() return false, as a cancelled dialog does.
    explicit AnsweringDialog(std::optional<Values> answer) : m_answer(std::move(answer)) {}
    bool ask(Values& values) override
    {
        // Counts the call and records the values the dialog opened with, before an answer replaces
        // them.
        ++asked;
        shown = values;
        if (!m_answer)
            return false;
        // Overwrites the caller's values with the scripted answer, as the operator's edits would.
        values = *m_answer;
        return true;
    }
    // How many times the dialog was asked for, and the values it was last opened with.
    int asked = 0;
    Values shown;

private:
    std::optional<Values> m_answer;
};

TEST_F(DbDllConnection, ConnectionStringsOfEachPlatform)
{
    DB_Dll db;
    db.gServidor = u"SRV"_s;
    db.gDBName = u"DB"_s;
    db.gUsuario = u"U"_s;
    db.gUserPassWord = QString();
    // An empty password is still written as "Pwd=" with nothing after it.
    EXPECT_EQ(db.ArmaCadenaConexion(), u"PROVIDER=SQLOLEDB;Server=SRV;Database =DB;UId=U;Pwd=;"_s);
    db.gUserPassWord = u"p"_s;
    // gExtended is appended as it stands at the end of the string.
    db.gExtended = u"Network Library=DBMSSOCN;"_s;
    EXPECT_EQ(db.ArmaCadenaConexion(),
              u"PROVIDER=SQLOLEDB;Server=SRV;Database =DB;UId=U;Pwd=p;Network Library=DBMSSOCN;"_s);

    // A server name ending in '#' switches to the other provider's string, which uses the database
    // name as Data Source and leaves the server out.
    db.gServidor = u"ORA1#"_s;
    db.gDBName = u"PROD"_s;
    EXPECT_EQ(db.ArmaCadenaConexion(),
              u"Provider=OraOLEDB.Oracle.1;Data Source=PROD;User Id=U;Password=p;"_s);
}

TEST_F(DbDllConnection, OpensTheDemoAndDecidesTheAdministrator)
{
    struct Case
    {
        QString user;
        bool validaAdmin;
        bool muestraError;
        bool admin;
    };
    // Only an administrator row gives administrator rights while the check runs and errors are
    // shown; with errors not shown the plain user is still taken as administrator, because the
    // table exists; without the check every user is one.
    const Case cases[] = {
        {u"TESSARO"_s, true, true, true}, // Administrador = 1
        {u"JPEREZ"_s, true, true, false}, // Administrador = 0
        {u"NADIE"_s, true, true, false},  // no row
        {u"JPEREZ"_s, true, false, true}, // the table exists: taken as administrator
        {u"JPEREZ"_s, false, true, true}, // not asked
    };
    for (const Case& c : cases) {
        // Each case starts from reset globals, so one case's connection and flags do not carry
        // into the next.
        DataGlobals::reset();
        DB_Dll& db = DataGlobals::gDB();
        // A server starting with '/' names a folder of SQLite databases, and the database name is
        // a file in it.
        db.gServidor = u"/"_s + folder();
        db.gDBName = u"TALONEX_DEMO"_s;
        db.gUsuario = c.user;
        db.OpenServerADODB(false, 3, QString(), c.validaAdmin, c.muestraError);
        ASSERT_TRUE(db.gOpenFlag) << c.user.toStdString();
        EXPECT_EQ(db.gEsAdmin, c.admin) << c.user.toStdString() << c.validaAdmin << c.muestraError;
        // The provider stays SQLOLEDB, and the cursor location passed in (3) is kept on the
        // connection.
        EXPECT_EQ(db.gProveedor, u"SQLOLEDB"_s);
        EXPECT_EQ(db.gCnn().cursorLocation(), 3);
    }
}

TEST_F(DbDllConnection, AGivenConnectionStringWinsUnlessTheDialogIsAsked)
{
    DB_Dll& db = DataGlobals::gDB();
    // The server NOWHERE could not be opened, so success shows the given string was used; it is
    // then kept as gConnString.
    db.gServidor = u"NOWHERE"_s;
    db.gUsuario = u"TESSARO"_s;
    db.OpenServerADODB(false, 3, connectionString(), false, true);
    EXPECT_TRUE(db.gOpenFlag);
    EXPECT_EQ(db.gConnString, connectionString());

    // Opening again an open connection closes it and opens it once more.
    db.OpenServerADODB(false, 3, connectionString(), false, false);
    EXPECT_TRUE(db.gOpenFlag);
    EXPECT_TRUE(db.gCnn().isOpen());
}

TEST_F(DbDllConnection, TheDialogFillsTheMembersAndPicksThePlatform)
{
    auto dialog = std::make_shared<AnsweringDialog>(
        ConnectionDialogRequest::Values{u"TALONEX_DEMO"_s, u"/"_s + folder(), u"TESSARO"_s, u"x"_s, 0});
    DataGlobals::setConnectionDialog(dialog);
    DB_Dll& db = DataGlobals::gDB();
    db.gServidor = u"VIEJO"_s;
    // The dialog is asked, so the given string is ignored and a new one is built from the answer.
    db.OpenServerADODB(true, 3, u"PROVIDER=SQLOLEDB;Server=IGNORADO;"_s, true, true);
    EXPECT_EQ(dialog->asked, 1);
    // The dialog opens with the members as they were before it was asked.
    EXPECT_EQ(dialog->shown.servidor, u"VIEJO"_s);
    EXPECT_TRUE(db.gOpenFlag);
    EXPECT_EQ(db.gServidor, u"/"_s + folder());
    EXPECT_EQ(db.gConnString,
              u"PROVIDER=SQLOLEDB;Server=/"_s + folder() + u";Database =TALONEX_DEMO;UId=TESSARO;Pwd=x;"_s);

    // Platform 1 marks the server for Oracle: the Oracle string is built (and cannot open here).
    DataGlobals::reset();
    auto oracle = std::make_shared<AnsweringDialog>(
        ConnectionDialogRequest::Values{u"PROD"_s, u"SRV"_s, u"U"_s, u"p"_s, 1});
    DataGlobals::setConnectionDialog(oracle);
    // The Oracle open fails here; No to the retry question ends the attempt.
    op().answerMessage(MsgAnswer::No, u"Desea Intentarlo Nuevamente"_s);
    DB_Dll& second = DataGlobals::gDB();
    second.OpenServerADODB(true, 3, QString(), false, true);
    // Platform 1 adds '#' to the server, and that picks the Oracle provider and string.
    EXPECT_EQ(second.gServidor, u"SRV#"_s);
    EXPECT_EQ(second.gProveedor, u"OraOLEDB.Oracle.1"_s);
    EXPECT_EQ(second.gConnString, u"Provider=OraOLEDB.Oracle.1;Data Source=PROD;User Id=U;Password=p;"_s);
    EXPECT_FALSE(second.gOpenFlag);
}

TEST_F(DbDllConnection, CancellingOrMissingDialogLeavesTheConnectionClosed)
{
    DB_Dll& db = DataGlobals::gDB();
    // No dialog has been set, so asking for one opens nothing and leaves the connection closed.
    db.OpenServerADODB(true, 3, QString(), true, true);
    EXPECT_FALSE(db.gOpenFlag);
    EXPECT_FALSE(db.gCnn().isOpen());

    auto dialog = std::make_shared<AnsweringDialog>(std::nullopt);
    DataGlobals::setConnectionDialog(dialog);
    // The dialog is asked once, and its refusal leaves the connection closed.
    db.OpenServerADODB(true, 3, QString(), true, true);
    EXPECT_EQ(dialog->asked, 1);
    EXPECT_FALSE(db.gOpenFlag);
}

TEST_F(DbDllConnection, AFailedOpenAsksWhetherToTryAgainWithoutShowingThePassword)
{
    DB_Dll& db = DataGlobals::gDB();
    db.gServidor = u"/"_s + folder();
    db.gDBName = u"NO_EXISTE"_s;
    db.gUsuario = u"TESSARO"_s;
    db.gUserPassWord = u"clave-secreta"_s;
    // Yes brings the dialog back with the entered values; the corrected database then opens.
    auto dialog = std::make_shared<AnsweringDialog>(
        ConnectionDialogRequest::Values{u"TALONEX_DEMO"_s, u"/"_s + folder(), u"TESSARO"_s, u"x"_s, 0});
    DataGlobals::setConnectionDialog(dialog);
    // Yes to the retry question opens the dialog again; its answer names an existing database.
    op().answerMessage(MsgAnswer::Yes, u" - Desea Intentarlo Nuevamente??? "_s);
    db.OpenServerADODB(false, 3, QString(), false, true);
    EXPECT_TRUE(db.gOpenFlag);
    EXPECT_EQ(dialog->asked, 1);
    ASSERT_EQ(op().shown().size(), 1);
    const ScriptedOperator::Shown& box = op().shown().front();
    EXPECT_EQ(box.title, u" Error de Conexion a Base de Datos"_s);
    // One box, a critical Yes/No question; its text gives the SQL state, the error number, the
    // process name and numbered hints that name the user.
    EXPECT_EQ(box.style, MsgStyle::YesNo + MsgStyle::Critical);
    EXPECT_TRUE(box.text.startsWith(u" Estado de Sql: "_s));
    EXPECT_TRUE(box.text.contains(u"\rNumero de Error: "_s));
    EXPECT_TRUE(box.text.contains(u"Nombre de Proceso: talonex\r\r\n\r\n1. Verifique el Usuario"_s));
    EXPECT_TRUE(box.text.contains(u"por ejemplo : /"_s + folder() + u"\\ZIMBREL\r\n"_s));
    EXPECT_TRUE(
        box.text.contains(u"3. Verifique si el inicio de sesion para el usuario TESSARO existe\r\n"_s));
    // The password set on the members appears nowhere in the box.
    EXPECT_FALSE(box.text.contains(u"clave-secreta"_s));

    // No ends it.
    DataGlobals::reset();
    DB_Dll& other = DataGlobals::gDB();
    other.gServidor = u"/"_s + folder();
    other.gDBName = u"NO_EXISTE"_s;
    other.gUsuario = u"TESSARO"_s;
    // No, with no text to match, ends the attempt after the first failure.
    op().answerMessage(MsgAnswer::No);
    other.OpenServerADODB(false, 3, QString(), true, true);
    EXPECT_FALSE(other.gOpenFlag);

    // Without showing errors nothing is asked.
    DataGlobals::reset();
    DB_Dll& quiet = DataGlobals::gDB();
    quiet.gServidor = u"/"_s + folder();
    quiet.gDBName = u"NO_EXISTE"_s;
    // With errors not shown the failed open returns closed, and no question is asked.
    quiet.OpenServerADODB(false, 3, QString(), true, false);
    EXPECT_FALSE(quiet.gOpenFlag);
}

// The folder of the SQLite databases is no SQL Server: a missing folder or file is named as such,
// inside the connection dialog's usual question.
TEST_F(DbDllConnection, AMissingDatabaseFolderOrFileIsNamedAsSuch)
{
    const struct
    {
        const char* what;
        QString server;
        QString database;
        QString said;
    } cases[] = {
        {"folder", u"/"_s + folder() + u"/no-existe"_s, u"TALONEX_DEMO"_s,
         u"Descripcion: [SQLite] The database folder '"_s +
             QDir::cleanPath(u"/"_s + folder() + u"/no-existe"_s) +
             u"' does not exist or cannot be reached.\r"_s},
        {"file", u"/"_s + folder(), u"NO_EXISTE"_s,
         u"[SQLite] The database file '"_s + QDir::cleanPath(u"/"_s + folder() + u"/NO_EXISTE.db"_s) +
             u"' does not exist.\r"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataGlobals::reset();
        DB_Dll& db = DataGlobals::gDB();
        db.gServidor = c.server;
        db.gDBName = c.database;
        db.gUsuario = u"TESSARO"_s;
        // Both cases answer No, so each open ends after exactly one box.
        op().answerMessage(MsgAnswer::No, u" - Desea Intentarlo Nuevamente??? "_s);
        db.OpenServerADODB(false, 3, QString(), true, true);
        EXPECT_FALSE(db.gOpenFlag);
        ASSERT_EQ(op().shown().size(), 1);
        const QString text = op().shown().front().text;
        EXPECT_TRUE(text.contains(c.said)) << text.toStdString();
        EXPECT_FALSE(text.contains(u"SQL Server does not exist"_s)) << text.toStdString();
        // The question stays as the suite's other programs ask it.
        EXPECT_TRUE(
            text.contains(u"2. Verifique el nombre del servidor, quizas necesite agregarle el nombre de la "
                          u"instancia, por ejemplo : "_s +
                          c.server + u"\\ZIMBREL\r\n"_s));
        verifyOperator();
    }
}

TEST_F(DbDllConnection, AbrirRecordsetRewritesAndReusesTheRecordset)
{
    // Opened as a plain user, not an administrator, so the restricted views apply.
    DB_Dll& db = openMain(u"JPEREZ"_s);
    QStringList trace;
    db.gCnn().setTracer([&](const QString& statement) { trace << statement; });

    AdoRecordset rs;
    QString sql = u"SELECT * FROM @Admin_MV_ASIENTOS WHERE 1 = 0"_s;
    db.AbrirRecordset(sql, rs);
    // AbrirRecordset rewrites the caller's string in place: the @Admin_ prefix is dropped and the
    // real table is read.
    EXPECT_EQ(sql, u"SELECT * FROM MV_ASIENTOS WHERE 1 = 0"_s);
    EXPECT_TRUE(rs.isOpen());
    EXPECT_TRUE(rs.eof());

    // The same recordset takes the next query; a plain user reads the restricted view.
    sql = u"SELECT * FROM MA_CUENTAS WHERE Codigo = '1.1.02.02'"_s;
    db.AbrirRecordset(sql, rs);
    // For this user MA_CUENTAS is read through SS_MA_CUENTAS, and the same recordset takes the new
    // query.
    EXPECT_EQ(sql, u"SELECT * FROM SS_MA_CUENTAS WHERE Codigo = '1.1.02.02'"_s);
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.value(u"codigo").toString(), u"1.1.02.02"_s);
    // The tracer sees the rewritten statement, not the one the caller wrote.
    EXPECT_EQ(trace.last(), sql);

    // Statements through EjecutaConsultaSQL keep the real tables.
    QString update = u"update MA_CUENTAS set Descripcion = Descripcion where Codigo = '1.1.02.02'"_s;
    long affected = -1;
    db.EjecutaConsultaSQL(update, affected);
    // EjecutaConsultaSQL sends the statement unchanged, and one row is counted.
    EXPECT_EQ(trace.last(), u"update MA_CUENTAS set Descripcion = Descripcion where Codigo = '1.1.02.02'"_s);
    EXPECT_EQ(affected, 1);
}

// The platform is told by the connection's provider alone: "ORACLE" in a password or a user name
// leaves a SQL Server connection speaking T-SQL.
TEST_F(DbDllConnection, OracleInTheLoginDoesNotMakeTheConnectionOracle)
{
    // The word "oracle" appears, in different cases, in the password, in the user name, and inside
    // a longer password.
    const std::pair<QString, QString> logins[] = {
        {u"TESSARO"_s, u"Oracle1"_s},
        {u"oracle_ro"_s, u"secreto"_s},
        {u"TESSARO"_s, u"xORACLEx"_s},
    };
    for (const auto& [user, password] : logins) {
        DataGlobals::reset();
        DB_Dll& db = DataGlobals::gDB();
        db.gServidor = u"/"_s + folder();
        db.gDBName = u"TALONEX_DEMO"_s;
        db.gUsuario = user;
        db.gUserPassWord = password;
        db.OpenServerADODB(false, 3, QString(), true, true);
        ASSERT_TRUE(db.gOpenFlag) << user.toStdString();
        EXPECT_FALSE(db.isOracleConnection()) << db.gConnString.toStdString();
        AdoRecordset rs;
        // TOP and with(nolock) are T-SQL, so the statement opens only if the connection translates
        // T-SQL.
        QString sql = u"SELECT TOP 1 Codigo FROM MA_CUENTAS with(nolock) ORDER BY Codigo"_s;
        db.AbrirRecordset(sql, rs);
        ASSERT_TRUE(rs.isOpen()) << db.gConnString.toStdString();
        EXPECT_FALSE(rs.eof());
        QString script = u"BEGIN TRANSACTION\r\nUPDATE ta_configuracion SET Valor = 'x' WHERE Clave = "
                         u"'ORACLE_PRUEBA'\r\nCOMMIT TRANSACTION"_s;
        long affected = 0;
        db.EjecutaConsultaSQL(script, affected);
        EXPECT_TRUE(db.gCnn().errors().isEmpty()) << db.gConnString.toStdString();
        // ORACLE_Dicc returns the statement unchanged on this connection.
        EXPECT_EQ(db.ORACLE_Dicc(sql), sql);
    }
    // The provider says Oracle, whatever the rest of the string holds.
    DB_Dll oracle;
    oracle.gConnString = u"Provider=OraOLEDB.Oracle.1;Data Source=PROD;User Id=U;Password=p;"_s;
    EXPECT_TRUE(oracle.isOracleConnection());
    // Server, database, user and password all say ORACLE, but the provider is SQLOLEDB.
    oracle.gConnString = u"PROVIDER=SQLOLEDB;Server=ORACLE01;Database =ORACLE;UId=ORACLE;Pwd=ORACLE;"_s;
    EXPECT_FALSE(oracle.isOracleConnection());
}

// Transactions are begun, committed and rolled back through the engine, as ADO does through the
// provider; the trace shows each step under its T-SQL name.
TEST_F(DbDllConnection, TransactionsGoThroughTheDriver)
{
    DB_Dll& db = openMain();
    AdoConnection& cnn = db.gCnn();
    QStringList trace;
    cnn.setTracer([&](const QString& statement) { trace << statement; });
    const auto count = [&] {
        return scalar(u"SELECT COUNT(*) FROM ta_configuracion WHERE Clave = 'TRANSACCION'"_s).toInt();
    };
    const QString insert = u"INSERT INTO ta_configuracion (Clave, Valor) VALUES ('TRANSACCION', '1')"_s;

    cnn.beginTrans();
    cnn.execute(insert);
    cnn.rollbackTrans();
    EXPECT_EQ(count(), 0);
    cnn.beginTrans();
    cnn.execute(insert);
    cnn.commitTrans();
    EXPECT_EQ(count(), 1);
    // The tracer records each transaction step under its T-SQL name, between the two inserts.
    EXPECT_EQ(trace, (QStringList{u"BEGIN TRANSACTION"_s, insert, u"ROLLBACK TRANSACTION"_s,
                                  u"BEGIN TRANSACTION"_s, insert, u"COMMIT TRANSACTION"_s}));

    // Ending a transaction that is not there fails as the server reports it.
    try {
        cnn.commitTrans();
        ADD_FAILURE() << "a commit without a transaction succeeded";
    } catch (const RuntimeError&) {
        // The failure is thrown as RuntimeError and also left in the connection's errors with the
        // native number 3902.
        ASSERT_FALSE(cnn.errors().isEmpty());
        EXPECT_EQ(cnn.errors().front().nativeError, 3902);
    }
}

// A database file deleted or replaced during a run: the commit is refused and rolled back, so the
// run learns of it and nothing more is written; the file now at the path is left whole.
TEST_F(DbDllConnection, ACommitIsRefusedWhenTheDatabaseFileWasDeletedOrReplaced)
{
    // Runs once with the file only deleted, and once deleted and then replaced by a copy.
    for (const bool replaced : {false, true}) {
        DataGlobals::reset();
        const QString path = mainDatabasePath();
        const QString copy = folder() + u"/copia.db"_s;
        // The copy is taken before anything changes; it serves as the replacement and to restore
        // the file afterwards.
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(path, copy));
        DB_Dll& db = openMain();
        AdoConnection& cnn = db.gCnn();
        // A write outside any transaction, after which the file must not yet count as moved.
        cnn.execute(u"UPDATE ta_configuracion SET Valor = 'antes' WHERE Clave = 'SS_CONFIDENCIALIDAD'"_s);
        EXPECT_FALSE(cnn.databaseMoved());
        cnn.beginTrans();
        cnn.execute(u"INSERT INTO ta_configuracion (Clave, Valor) VALUES ('MOVIDO', '1')"_s);
        // Removed while the transaction is still open.
        ASSERT_TRUE(QFile::remove(path));
        if (replaced) {
            ASSERT_TRUE(QFile::copy(copy, path));
        }
        EXPECT_TRUE(cnn.databaseMoved());
        try {
            cnn.commitTrans();
            ADD_FAILURE() << "the commit went into a file that is gone";
        } catch (const RuntimeError& failure) {
            EXPECT_TRUE(failure.description().contains(u"deleted or replaced"_s))
                << failure.description().toStdString();
            ASSERT_FALSE(cnn.errors().isEmpty());
            // The thrown description and the first entry of the error collection are the same
            // text.
            EXPECT_EQ(cnn.errors().front().description, failure.description());
        }
        DataGlobals::reset();
        // Deleted alone, the refused commit created no new file at the path; the copy is put back
        // for the next round.
        if (!replaced) {
            EXPECT_FALSE(QFile::exists(path));
            ASSERT_TRUE(QFile::copy(copy, path));
            continue;
        }
        // The replacement file is whole and holds no row from the refused transaction.
        EXPECT_EQ(scalar(u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
        EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM ta_configuracion WHERE Clave = 'MOVIDO'"_s).toInt(), 0);
    }
}

// When the disk fills up in a transaction, SQLite rolls the transaction back itself; the rollback
// that follows must not put its own complaint in place of the real cause.
TEST_F(DbDllConnection, ADiskFullIsWhatTheOperatorReads)
{
    DB_Dll& db = openMain();
    AdoConnection& cnn = db.gCnn();
    const AdoRecordsetPtr pages = cnn.execute(u"PRAGMA page_count"_s);
    ASSERT_FALSE(pages->eof());
    // Caps the file at two pages above its current size, so a few rows of 3000 characters fill it.
    cnn.execute(u"PRAGMA max_page_count = "_s + QString::number(pages->value(0).toLongLong() + 2));
    cnn.beginTrans();
    bool full = false;
    // At most 200 inserts; the loop stops at the first failing one.
    for (int i = 0; i < 200 && !full; ++i) {
        try {
            cnn.execute(u"INSERT INTO ta_configuracion (Clave, Valor) VALUES ('LLENO"_s + QString::number(i) +
                        u"', '"_s + QString(3000, u'x') + u"')"_s);
        } catch (const RuntimeError&) {
            full = true;
        }
    }
    ASSERT_TRUE(full);
    // The rollback comes after SQLite has rolled back already, and it must not throw.
    EXPECT_NO_THROW(cnn.rollbackTrans());
    ASSERT_FALSE(cnn.errors().isEmpty());
    // The first error still names the full disk, not the rollback.
    EXPECT_TRUE(cnn.errors().front().description.contains(u"database or disk is full"_s))
        << cnn.errors().front().description.toStdString();
    // None of the inserted rows stayed.
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM ta_configuracion WHERE Clave LIKE 'LLENO%'"_s).toInt(), 0);
}

// A statement nested past the translator's limit fails as the server fails it, through the error
// collection, not with a crash.
TEST_F(DbDllConnection, AStatementNestedTooDeeplyFailsAsTheServerFailsIt)
{
    DB_Dll& db = openMain();
    // 5000 nested parentheses on each side of '1'.
    QString sql = u"UPDATE ta_configuracion SET Valor = "_s + QString(u'(').repeated(5000) + u"'1'"_s +
                  QString(u')').repeated(5000) + u" WHERE Clave = 'X'"_s;
    long affected = 7;
    db.EjecutaConsultaSQL(sql, affected);
    // The failed statement leaves the count as it was given.
    EXPECT_EQ(affected, 7);
    ASSERT_EQ(db.gCnn().errors().size(), 1);
    // Exactly one error, with native number 191.
    EXPECT_EQ(db.gCnn().errors().front().nativeError, 191);
}

TEST_F(DbDllConnection, AFailingStatementIsSilentAndKeepsTheCount)
{
    DB_Dll& db = openMain();
    QString insert = u"INSERT INTO ta_configuracion (Clave, Valor) VALUES ('DUPLICADA', '1')"_s;
    long affected = 0;
    db.EjecutaConsultaSQL(insert, affected);
    EXPECT_EQ(affected, 1);
    affected = 42;
    // The same key again fails; the count keeps the 42 the caller put in, not 0 and not the
    // earlier 1.
    db.EjecutaConsultaSQL(insert, affected);
    EXPECT_EQ(affected, 42);
    ASSERT_FALSE(db.gCnn().errors().isEmpty());
    EXPECT_EQ(db.gCnn().errors().front().nativeError, NativeError::DuplicateKey);
}

TEST_F(DbDllConnection, AFailedQueryGoesToTheReporterAndItsLog)
{
    DB_Dll& db = openMain();
    AdoRecordset rs;
    QString sql = u"SELECT * FROM NO_EXISTE"_s;
    // Matched on the start of the text, as the number and description follow it.
    op().answerMessage(MsgAnswer::Abort, u"Ha ocurrido el Siguiente Error ("_s);
    db.AbrirRecordset(sql, rs);
    EXPECT_FALSE(rs.isOpen());
    ASSERT_EQ(op().shown().size(), 1);
    // Abort/Retry/Ignore, critical, and the title ends with the routine's name.
    EXPECT_EQ(op().shown().front().style, MsgStyle::AbortRetryIgnore + MsgStyle::Critical);
    EXPECT_TRUE(op().shown().front().title.endsWith(u" - AbrirRecordset Aviso al operador!!! - 5 "_s));

    // The program folder is writable here, so the log goes there.
    const QString log = QString::fromLatin1(readFile(programFolder() + u"TSERR.LOG"_s));
    EXPECT_TRUE(log.startsWith(
        u"12-10-2026 09:05:07 Rutina: - AbrirRecordset Mensaje Ha ocurrido el Siguiente Error ("_s))
        << log.toStdString();
    EXPECT_TRUE(log.endsWith(u" Respondió : Abortar\r\n"_s)) << log.toStdString();
    // The ó of "Respondió" is the single byte 0xF3 in Latin-1; written as UTF-8 it would be C3 B3,
    // and the count would be 0.
    EXPECT_EQ(readFile(programFolder() + u"TSERR.LOG"_s).count("\xf3"), 1) << "ANSI, not UTF-8";

    // Ignore goes on: the recordset stays closed, nothing is left open.
    op().answerMessage(MsgAnswer::Ignore);
    db.AbrirRecordset(sql, rs);
    EXPECT_FALSE(rs.isOpen());
}

TEST_F(DbDllConnection, AnInstalledProgramLogsInTheOperatorsFolder)
{
    // With the program folder not writable, the log goes to the user's folder instead.
    ProgramInfo::setProgramFolderWritable(false);
    DB_Dll& db = openMain();
    AdoRecordset rs;
    QString sql = u"SELECT * FROM NO_EXISTE"_s;
    op().answerMessage(MsgAnswer::Abort, u"Ha ocurrido el Siguiente Error ("_s);
    db.AbrirRecordset(sql, rs);
    EXPECT_TRUE(QString::fromLatin1(readFile(userFolder() + u"TSERR.LOG"_s))
                    .startsWith(u"12-10-2026 09:05:07 Rutina: - AbrirRecordset Mensaje "_s));
    EXPECT_FALSE(QFile::exists(programFolder() + u"TSERR.LOG"_s));
}

TEST_F(DbDllConnection, TratamientoErroresTitleLogAndErrorZero)
{
    DB_Dll& db = DataGlobals::gDB();
    const QString customLog = folder() + u"/propio.log"_s;

    op().answerMessage(MsgAnswer::Retry);
    // Answered Retry, the call returns 4.
    EXPECT_EQ(db.TratamientoErrores(RuntimeError(3021, u"Either BOF or EOF is True."_s, u"S"_s), std::nullopt,
                                    u"CierraRecordset"_s),
              4);
    // The title is the error's source, then " - " and the routine, then the fixed text.
    EXPECT_EQ(op().shown().back().title, u"S - CierraRecordset Aviso al operador!!! - 5 "_s);
    EXPECT_EQ(op().shown().back().text,
              u"Ha ocurrido el Siguiente Error (3021) Either BOF or EOF is True."_s);

    op().answerMessage(MsgAnswer::Cancel);
    // A style of 1 gives an Ok/Cancel box, and without a routine the title has no " - " part.
    db.TratamientoErrores(RuntimeError(7, u"x"_s, u"S"_s), 1);
    EXPECT_EQ(op().shown().back().title, u"S Aviso al operador!!! - 5 "_s);
    EXPECT_EQ(op().shown().back().style, MsgStyle::OkCancel);

    // From here on entries go to this file instead of the program folder's log.
    db.setArchivoErrores(customLog);
    op().answerMessage(MsgAnswer::Ignore);
    db.TratamientoErrores(RuntimeError(9, u"Subscript out of range"_s, u"S"_s), std::nullopt, u"X"_s);
    EXPECT_EQ(
        QString::fromLatin1(readFile(customLog)),
        u"12-10-2026 09:05:07 Rutina: - X Mensaje Ha ocurrido el Siguiente Error (9) Subscript out of range "
        u"Respondió : Ignorar\r\n"_s);
    const QByteArray programLog = readFile(programFolder() + u"TSERR.LOG"_s);
    // Two lines in the program log: the first two calls wrote there, and the third went to the
    // custom file.
    EXPECT_EQ(programLog.count("\r\n"), 2);

    // Error 0: no box, no file.
    db.setArchivoErrores(QString(folder() + u"/cero.log"_s));
    // Error 0 returns 0 without a box, and no file is created.
    EXPECT_EQ(db.TratamientoErrores(RuntimeError(0, QString())), 0);
    EXPECT_FALSE(QFile::exists(folder() + u"/cero.log"_s));
}

TEST_F(DbDllConnection, ALostConnectionComesBackAtTheFirstReconnection)
{
    DB_Dll& db = openMain();
    // Breaks the connection's link, so the next statement meets a lost connection.
    db.gCnn().dropLink();
    AdoRecordset rs;
    QString sql = u"SELECT Codigo FROM MA_CUENTAS WHERE Codigo = '1.1.02.02'"_s;
    // The failure that started it is reported; retry runs the open on the restored connection.
    op().answerMessage(MsgAnswer::Retry, u"General network error"_s);
    db.AbrirRecordset(sql, rs);
    EXPECT_TRUE(db.gOpenFlag);
    ASSERT_TRUE(rs.isOpen());
    EXPECT_FALSE(rs.eof());
}

TEST_F(DbDllConnection, ALostConnectionThatStaysLostAsksUntilTheOperatorGivesUp)
{
    // The server is a folder of its own, which then goes out of reach.
    const QString server = folder() + u"/servidor"_s;
    // A copy of the demo in a folder of its own, which can be renamed away without touching the
    // main database.
    ASSERT_TRUE(QDir().mkpath(server));
    ASSERT_TRUE(QFile::copy(mainDatabasePath(), server + u"/TALONEX_DEMO.db"_s));
    DB_Dll& db = DataGlobals::gDB();
    db.gServidor = server;
    db.gDBName = u"TALONEX_DEMO"_s;
    db.gUsuario = u"TESSARO"_s;
    db.OpenServerADODB(false, 3, QString(), true, true);
    ASSERT_TRUE(db.gOpenFlag);
    db.gCnn().dropLink();
    // Renaming the folder keeps every reconnection from reaching the database.
    ASSERT_TRUE(QDir().rename(server, server + u".lejos"_s));

    struct Terminated
    {
    };
    // Ending the process is replaced by a throw, so the give-up path comes back to the test as
    // Terminated.
    DataGlobals::setTerminateProcess([] { throw Terminated{}; });
    // Yes retries once; the folder is still gone, so the same box comes back and No ends the
    // program.
    op().answerMessage(MsgAnswer::Yes, u"Elija SI para reintentar conectarse"_s);
    op().answerMessage(MsgAnswer::No, u"Se perdio la conexion con la base de datos TALONEX_DEMO"_s);
    AdoRecordset rs;
    QString sql = u"SELECT * FROM MA_CUENTAS"_s;
    EXPECT_THROW(db.AbrirRecordset(sql, rs), Terminated);
    // Two boxes with identical title, style and text: the lost-connection message names the
    // database and the server.
    ASSERT_EQ(op().shown().size(), 2);
    for (const ScriptedOperator::Shown& box : op().shown()) {
        EXPECT_EQ(box.title, u"AVISO AL OPERADOR"_s);
        EXPECT_EQ(box.style, MsgStyle::YesNo + MsgStyle::Critical);
        EXPECT_EQ(box.text,
                  u"\r\n\r\n\r\nSe perdio la conexion con la base de datos TALONEX_DEMO\r\n Servidor "_s +
                      server +
                      u"\r\n\r\nElija SI para reintentar conectarse\r\nElija NO para cerrar la "
                      u"aplicacion\r\n\r\n\r\n"_s);
    }
}

TEST_F(DbDllConnection, CierraRecordsetClosesOpenOnesAndReportsMissingOnes)
{
    DB_Dll& db = openMain();
    AdoRecordset rs;
    // A closed recordset is left as it is, without a box.
    db.CierraRecordset(&rs); // closed: nothing happens
    QString sql = u"SELECT * FROM ta_configuracion"_s;
    // Opened with 2 and 3, the recordset accepts addNew and setValue.
    db.AbrirRecordset(sql, rs, nullptr, 2, 3);
    rs.addNew();
    rs.setValue(u"Clave", u"PENDIENTE"_s);
    db.CierraRecordset(&rs); // a pending edit is cancelled, then closed
    EXPECT_FALSE(rs.isOpen());
    EXPECT_FALSE(scalar(u"SELECT COUNT(*) FROM ta_configuracion WHERE Clave = 'PENDIENTE'"_s).toBool());

    // A null recordset is reported in a box whose text holds 91.
    op().answerMessage(MsgAnswer::Abort, u"(91)"_s);
    db.CierraRecordset(nullptr);
}

TEST_F(DbDllConnection, UpdatableRecordsetsAddAndChangeRows)
{
    DB_Dll& db = openMain();
    AdoRecordset rs;
    // with(nolock) and the double space do not keep the recordset from being updatable.
    QString sql = u"SELECT * FROM ta_configuracion with(nolock)  WHERE CLAVE = 'NUEVA'"_s;
    db.AbrirRecordset(sql, rs, nullptr, 2, 3);
    ASSERT_TRUE(rs.eof());
    rs.addNew();
    rs.setValue(u"Clave", u"NUEVA"_s);
    // The quote in O'Brien goes through the recordset and is stored as it stands.
    rs.setValue(u"Valor", u"O'Brien"_s);
    rs.update();
    db.CierraRecordset(&rs);
    EXPECT_EQ(scalar(u"SELECT Valor FROM ta_configuracion WHERE Clave = 'NUEVA'"_s).toString(), u"O'Brien"_s);

    // The second open finds the new row and changes it instead of adding another.
    db.AbrirRecordset(sql, rs, nullptr, 2, 3);
    ASSERT_FALSE(rs.eof());
    rs.setValue(u"Valor", u"2"_s);
    rs.update();
    db.CierraRecordset(&rs);
    EXPECT_EQ(scalar(u"SELECT Valor FROM ta_configuracion WHERE Clave = 'NUEVA'"_s).toString(), u"2"_s);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM ta_configuracion WHERE Clave = 'NUEVA'"_s).toInt(), 1);
}

TEST_F(DbDllConnection, OpenLocalADODBAsksForTheFileUntilItOpensOrIsCancelled)
{
    DB_Dll db;
    // The Jet provider, which makes OpenLocalADODB look for a file.
    db.gProveedor = DB_Dll::pJETOLEDB40();
    db.gUsuario = u"Admin"_s;
    // No file named: the operator picks one; a file that does not exist is asked for again.
    op().answerOpenFile(folder() + u"/no-existe.db"_s, u"Buscar Base de Datos"_s);
    op().answerOpenFile(mainDatabasePath(), u"Buscar Base de Datos"_s);
    db.OpenLocalADODB(QString(), u"User ID"_s, u"Password"_s);
    ASSERT_TRUE(db.gCnn().isOpen());
    EXPECT_EQ(db.gDBName, mainDatabasePath());
    // The chosen path becomes gDBName and the Data Source, with an empty password.
    EXPECT_EQ(db.gConnString, u"PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source ="_s + mainDatabasePath() +
                                  u";User ID=Admin;Password=;"_s);
    // The first two '|' sections of the dialog's filter offer Access databases.
    EXPECT_EQ(op().shown().front().detail.section(u'|', 0, 1), u"Base de Datos de Microsoft Access |*.MDB"_s);

    // Cancelling ends without opening.
    DB_Dll cancelled;
    cancelled.gProveedor = DB_Dll::pJETOLEDB40();
    // The file dialog is cancelled.
    op().answerOpenFile(std::nullopt);
    cancelled.OpenLocalADODB(QString(), u"User ID"_s, u"Password"_s);
    EXPECT_FALSE(cancelled.gCnn().isOpen());

    // Any other failure is shown with its number and description.
    DB_Dll broken;
    broken.gDBName = u"cualquiera"_s;
    op().answerMessage(MsgAnswer::Ok);
    // A blank file name with no provider fails, and the failure is shown as a critical box.
    broken.OpenLocalADODB(u" "_s, QString(), QString());
    EXPECT_FALSE(broken.gCnn().isOpen());
    EXPECT_EQ(op().shown().back().style, MsgStyle::Critical);
}

TEST(ErrorLogText, PasswordsNeverReachATextThatIsLoggedOrShown)
{
    // The value after Pwd= is masked up to the next ';', and the rest is kept.
    EXPECT_EQ(ErrorLog::withoutPasswords(u"Login failed: UId=U;Pwd=abc;Database =X"_s),
              u"Login failed: UId=U;Pwd=****;Database =X"_s);
    // Spaces around '=' are accepted, and the masked value follows the '=' directly.
    EXPECT_EQ(ErrorLog::withoutPasswords(u"User Id=U;Password = s3cr;"_s), u"User Id=U;Password =****;"_s);
    // "Password" without an '=' after it is left alone.
    EXPECT_EQ(ErrorLog::withoutPasswords(u"Password Access"_s), u"Password Access"_s);
}

} // namespace
