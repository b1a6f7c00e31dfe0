// Building the demo: the scale's counts, refused scales, determinism, replacing earlier files, and
// the normal data staying the same at any scale.
#include "data/SqliteFunctions.h"
#include "demo/DemoDatabase.h"

#include "DemoQuery.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QSqlRecord>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using DemoQuery::count;
using DemoQuery::rows;
using DemoQuery::scalar;

namespace {

/// An open connection to a built main database, removed with the object.
class BuiltDatabase
{
public:
    // Each object takes a new connection name from the counter, because Qt keys connections by
    // name and two tests here hold two built databases open at once. Opening and registering are
    // checked with EXPECT, so a failure is recorded but the constructor still finishes.
    explicit BuiltDatabase(const QString& folder)
    {
        // Function-local static that is never reset, so names stay unique across every test run in
        // the process.
        static int counter = 0;
        m_name = u"demo_build_test_"_s + QString::number(++counter);
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_name);
        db.setDatabaseName(DemoDb::databaseFilePath(folder, DemoDb::MainDatabaseName));
        EXPECT_TRUE(db.open());
        // Registers the SqliteFunctions set on this connection, so statements run through it can
        // call those functions.
        EXPECT_TRUE(SqliteFunctions::registerOn(db));
    }
    // Passing false fetches the handle without reopening it. The connection is closed before its
    // name is removed. Each test declares its QTemporaryDir before this object, so the file is
    // released before the folder is deleted.
    ~BuiltDatabase()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    // Looks the connection up by name each time rather than holding a QSqlDatabase member, so the
    // only lasting reference is the one Qt keeps.
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
};

/// A digest of every row of the given tables, in key order.
QByteArray digest(QSqlDatabase db, const QStringList& statements)
{
    // Hashes the text of every value, statement by statement, in the order each statement returns
    // its rows. Two files digest equal only if each statement gives the same values in the same
    // order.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& statement : statements) {
        for (const auto& row : rows(db, statement)) {
            for (const QVariant& value : row)
                hash.addData(QByteArray(value.toString().toUtf8() + '\x1f'));
            // A second separator closes each row, so rows cannot shift into one another either.
            hash.addData("\x1e");
        }
    }
    return hash.result();
}

// Every statement orders by its table's key, which gives a row order that does not depend on how
// the rows were stored.
const QStringList EveryTable{
    u"SELECT * FROM MV_ASIENTOS ORDER BY IdBanco, Periodo, \"Numero Asiento\", Secuencia"_s,
    u"SELECT * FROM MA_CUENTAS ORDER BY Codigo"_s,
    u"SELECT * FROM MA_PROVEEDORES ORDER BY CODIGO"_s,
    u"SELECT * FROM ma_cuentasadic ORDER BY codigo"_s,
    u"SELECT * FROM TA_CHEQUERAS ORDER BY IdChequera"_s,
};

// Each case builds into a fresh folder. It checks the counts read back from the demo's contents
// and then checks them again with queries on the built file, including that entries balance and
// that accounts resolve.
TEST(DemoBuild, ScaledBuildHasTheAskedCounts)
{
    struct Case
    {
        int suppliers;
        int extraCheques;
        qint64 linesAboveMinimum; // 0, and from 2 on: every remainder of the invoices' 3a + 2b
    };
    // The last has six-digit supplier codes past 99,999, also on the invoices the database writes.
    const Case cases[] = {{48, 0, 0}, {120, 300, 2},      {200, 37, 3},
                          {75, 1, 4}, {300, 1000, 10001}, {100050, 60, 5000}};
    for (const Case& c : cases) {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        DemoScale scale;
        scale.suppliers = c.suppliers;
        scale.extraUnnumberedCheques = c.extraCheques;
        // The line count is given relative to the minimum for this scale, so every case asks for a
        // count the builder can reach.
        scale.accountingLines = minimumAccountingLines(scale) + c.linesAboveMinimum;
        // Names the case in any failure message by its line count.
        SCOPED_TRACE(scale.accountingLines);
        QString error;
        ASSERT_TRUE(createDemoDatabase(folder.path(), scale, &error)) << error.toStdString();

        DemoContents contents;
        ASSERT_TRUE(readDemoContents(folder.path(), &contents, &error)) << error.toStdString();
        EXPECT_EQ(contents.suppliers, c.suppliers);
        EXPECT_EQ(contents.accountingLines, scale.accountingLines);
        EXPECT_EQ(contents.numberedCheques, DemoDb::NumberedCheques);
        // The extra cheques are added to the unnumbered ones, while the numbered count stays
        // fixed.
        EXPECT_EQ(contents.unnumberedCheques, DemoDb::UnnumberedCheques + c.extraCheques);

        BuiltDatabase built(folder.path());
        QSqlDatabase db = built.db();
        // Cheques with the bank number '*-' on the bench account must be the bench's own
        // unnumbered cheques plus every extra one. So all extra cheques land on that account.
        EXPECT_EQ(count(db, u"SELECT COUNT(*) FROM v_chequesentregados WHERE Cuenta = '%1' AND "
                            "NROCOMPROBANTEBANCARIO = '*-'"_s.arg(DemoDb::BenchAccount)),
                  DemoDb::BenchUnnumberedCheques + c.extraCheques);
        // Each supplier has exactly one account with TIPOVISTA 'PR'.
        EXPECT_EQ(count(db, u"SELECT COUNT(*) FROM MA_CUENTAS WHERE TIPOVISTA = 'PR'"_s), c.suppliers);
        // The highest supplier's code is padded to five digits. For example, 48 gives
        // "2.1.01.00048". rightJustified does not truncate by default, so 100050 gives
        // "2.1.01.100050", the six-digit case.
        const QString last = u"2.1.01."_s + QString::number(c.suppliers).rightJustified(5, u'0');
        // The join requires that code to exist both as an account and as a supplier.
        EXPECT_EQ(count(db, u"SELECT COUNT(*) FROM MA_CUENTAS c JOIN MA_PROVEEDORES p ON p.CODIGO = c.Codigo "
                            "WHERE c.Codigo = '%1'"_s.arg(last)),
                  1);
        // Groups lines into entries by period and entry number. It counts the entries whose debits
        // minus credits differ by more than half a cent, and no entry may do so.
        EXPECT_EQ(
            count(db,
                  u"SELECT COUNT(*) FROM (SELECT Periodo, \"Numero Asiento\" FROM MV_ASIENTOS GROUP BY 1, 2 "
                  "HAVING abs(SUM(CASE DebeHaber WHEN 'D' THEN Importe ELSE -Importe END)) > 0.005)"_s),
            0);
        // Every accounting line must name an account that exists in MA_CUENTAS.
        EXPECT_EQ(count(db, u"SELECT COUNT(*) FROM MV_ASIENTOS a WHERE NOT EXISTS "
                            "(SELECT 1 FROM MA_CUENTAS c WHERE c.Codigo = a.Cuenta)"_s),
                  0);
    }
}

// A program that ended without closing the file (killed, or a crash) leaves its write-ahead log
// beside it; building the demo again must not let SQLite apply that log to the new file.
TEST(DemoBuild, RebuildDropsTheLogAProgramLeftBehind)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString error;
    ASSERT_TRUE(createDemoDatabase(folder.path(), DemoScale(), &error)) << error.toStdString();
    const QString mainFile = DemoDb::databaseFilePath(folder.path(), DemoDb::MainDatabaseName);
    const QString kept = folder.filePath(u"left-behind.wal"_s);
    {
        // The scope makes the connection close before the copied log is put back under the log's
        // own name.
        BuiltDatabase built(folder.path());
        QSqlDatabase db = built.db();
        rows(db, u"PRAGMA journal_mode = WAL"_s);
        // Turning automatic checkpoints off keeps the update's frames in the log instead of
        // letting SQLite copy them into the main file.
        rows(db, u"PRAGMA wal_autocheckpoint = 0"_s);
        QSqlQuery write(db);
        // Touches every line, so the kept log holds frames for the whole table.
        ASSERT_TRUE(write.exec(u"UPDATE MV_ASIENTOS SET Detalle = 'left behind'"_s));
        // The log as a killed program leaves it: its frames never copied into the file.
        ASSERT_TRUE(QFile::copy(mainFile + u"-wal"_s, kept));
    }
    // The copy is restored under the name SQLite looks for beside the main file, recreating what a
    // killed program leaves.
    ASSERT_TRUE(QFile::rename(kept, mainFile + u"-wal"_s));

    // The rebuild over the old files is what is under test.
    ASSERT_TRUE(createDemoDatabase(folder.path(), DemoScale(), &error)) << error.toStdString();
    // The log is gone. The file passes SQLite's integrity check, and no line carries the text
    // written only through the log.
    EXPECT_FALSE(QFile::exists(mainFile + u"-wal"_s));
    BuiltDatabase built(folder.path());
    EXPECT_EQ(scalar(built.db(), u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
    EXPECT_EQ(count(built.db(), u"SELECT COUNT(*) FROM MV_ASIENTOS WHERE Detalle = 'left behind'"_s), 0);
}

// Each case is one of the following: one supplier under the fixed count, one over the maximum, a
// negative extra-cheque count, or one line under or one line over the default scale's minimum.
// Each must be refused both by the check and by the build.
TEST(DemoBuild, RefusesScalesItCannotBuildAndKeepsEarlierFiles)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString error;
    ASSERT_TRUE(createDemoDatabase(folder.path(), DemoScale(), &error)) << error.toStdString();
    const QString mainFile = DemoDb::databaseFilePath(folder.path(), DemoDb::MainDatabaseName);
    // The size of the earlier build, compared after all the refusals.
    const qint64 size = QFileInfo(mainFile).size();

    const qint64 minimum = minimumAccountingLines(DemoScale());
    struct Case
    {
        int suppliers;
        int extraCheques;
        qint64 lines;
    };
    const Case cases[] = {{DemoDb::FixedSupplierCount - 1, 0, 5000},
                          {DemoDb::MaximumSuppliers + 1, 0, 5000},
                          {100, -1, 5000},
                          {100, 0, minimum - 1},
                          {100, 0, minimum + 1}};
    for (const Case& c : cases) {
        const DemoScale scale{c.suppliers, c.extraCheques, c.lines};
        SCOPED_TRACE(c.lines);
        // checkDemoScale reports a refusal as a non-empty message.
        EXPECT_FALSE(checkDemoScale(scale).isEmpty());
        // Cleared first, so the non-empty check below proves that this call wrote the message.
        error.clear();
        EXPECT_FALSE(createDemoDatabase(folder.path(), scale, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    // The refused builds left the earlier main file as it was. The folder still holds exactly two
    // files, so no refusal left a file behind.
    EXPECT_EQ(QFileInfo(mainFile).size(), size);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2);
}

TEST(DemoBuild, SameScaleGivesTheSameDataAndReplacesEarlierFiles)
{
    QTemporaryDir first;
    QTemporaryDir second;
    ASSERT_TRUE(first.isValid() && second.isValid());
    // Something that is not a database where the main file goes.
    {
        // The junk file is closed at the end of the scope, before the build has to replace it.
        QFile junk(DemoDb::databaseFilePath(second.path(), DemoDb::MainDatabaseName));
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write("not a database");
    }
    // The build must remove every connection it registered.
    const QStringList connectionsBefore = QSqlDatabase::connectionNames();
    const DemoScale scale{90, 25, 3000};
    QString error;
    ASSERT_TRUE(createDemoDatabase(first.path(), scale, &error)) << error.toStdString();
    ASSERT_TRUE(createDemoDatabase(second.path(), scale, &error)) << error.toStdString();
    EXPECT_EQ(QSqlDatabase::connectionNames(), connectionsBefore);

    BuiltDatabase a(first.path());
    BuiltDatabase b(second.path());
    // The first folder started empty and the second held junk, yet both builds give identical rows
    // in every table.
    EXPECT_EQ(digest(a.db(), EveryTable), digest(b.db(), EveryTable));
}

// Builds the default scale and a larger one. The rows belonging to the normal demo must digest
// equal in both, so scaling only adds data.
TEST(DemoBuild, NormalDataDoesNotDependOnTheScale)
{
    QTemporaryDir normal;
    QTemporaryDir scaled;
    ASSERT_TRUE(normal.isValid() && scaled.isValid());
    QString error;
    ASSERT_TRUE(createDemoDatabase(normal.path(), DemoScale(), &error)) << error.toStdString();
    ASSERT_TRUE(createDemoDatabase(scaled.path(), DemoScale{500, 400, 20000}, &error)) << error.toStdString();
    // The cheques of the normal demo, with their keys, and the fixed suppliers.
    const QStringList normalData{
        u"SELECT * FROM v_chequesentregados WHERE \"Numero Asiento\" <= %1 ORDER BY \"Numero Asiento\""_s.arg(
            DemoDb::NumberedCheques + DemoDb::UnnumberedCheques),
        u"SELECT * FROM MA_PROVEEDORES WHERE CODIGO <= '2.1.01.%1' ORDER BY CODIGO"_s.arg(
            DemoDb::FixedSupplierCount, 5, 10, QChar(u'0')),
        u"SELECT * FROM V_TA_CTRL_CHEQUERAS ORDER BY IDCHEQUERA"_s,
    };
    BuiltDatabase a(normal.path());
    BuiltDatabase b(scaled.path());
    EXPECT_EQ(digest(a.db(), normalData), digest(b.db(), normalData));
    // Confirms the normal cheque filter actually returns every normal cheque, so the equal digests
    // are not comparing empty sets.
    EXPECT_EQ(rows(a.db(), normalData[0]).size(),
              size_t(DemoDb::NumberedCheques + DemoDb::UnnumberedCheques));
}

TEST(DemoBuild, TwoBuildsOfOneFolderAtOnceBothFinishWhole)
{
    // Each shared the work file with the other: one renamed the other's half-written file into
    // place, the other found nothing to rename.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A line count large enough that the two runs overlap in time.
    const QStringList arguments{folder.path(), u"--lines"_s, u"200000"_s};
    QProcess first;
    QProcess second;
    first.start(QStringLiteral(TALONEX_DEMO_BINARY), arguments);
    second.start(QStringLiteral(TALONEX_DEMO_BINARY), arguments);
    for (QProcess* p : {&first, &second}) {
        // Waits up to two minutes for each run.
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    DemoContents contents;
    QString error;
    ASSERT_TRUE(readDemoContents(folder.path(), &contents, &error)) << error.toStdString();
    EXPECT_EQ(contents.accountingLines, 200000);
    // No work file may remain beside the main file once both runs have finished.
    EXPECT_FALSE(
        QFile::exists(DemoDb::databaseFilePath(folder.path(), DemoDb::MainDatabaseName) + u".part"_s));
}

} // namespace
