// What a run promises, tried through the window's real inputs: each number it gives is on one printed
// cheque of the account whose chequebook it comes from, or the operator is told which are not.
#include "GenerationFixture.h"

#include "cheques/GeneracionCheques.h"
#include "zimbrel2/MessageBoxStyle.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class RunPromise : public Generation
{
protected:
    // The tests compare this label's text as whole sentences, so a change of wording in the window
    // breaks them.
    QString status() { return w().findChild<QLabel*>(u"lblEstado"_s)->text(); }
    // Counts every row of TALONEX_PENDIENTES; after an unwritable PDF the two unprinted cheques
    // show as 2 here, and they drop back to 0 once printed or voided.
    int pending() { return scalar(u"SELECT count(*) FROM TALONEX_PENDIENTES"_s).toInt(); }

    /// Types `text` into a field from the keyboard, over what it held.
    void typeInto(const QString& name, const QString& text)
    {
        QLineEdit* edit = field(name);
        edit->setFocus();
        // keyClicks inserts at the cursor, so select-all then Delete empties the field first;
        // otherwise the typed text would join whatever the field held.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    /// Runs `during` once, from inside the run, as soon as the run lets events through.
    void duringTheRun(std::function<void()> during)
    {
        // Parented to the window, so it is deleted with it; it polls every millisecond rather than
        // waiting a fixed time, since when the run first processes events varies.
        auto* watcher = new QTimer(&w());
        watcher->setInterval(1);
        QObject::connect(watcher, &QTimer::timeout, watcher, [this, watcher, during] {
            // Until a run is in progress and gDisplay().ventana() returns something, each tick
            // returns and polling goes on.
            if (!w().corridaEnCurso() || !gDisplay().ventana())
                return;
            // Stopped before `during` runs: the clicks and keys inside it let events through, and
            // a still-running timer could fire again and run it twice.
            watcher->stop();
            // Lets the test assert the hook really ran; without it, a run that never let events
            // through would pass every expectation below without testing them.
            m_sawTheRun = true;
            during();
        });
        watcher->start();
    }

    bool m_sawTheRun = false;
};

TEST_F(RunPromise, WhileARunWorksTheWindowTakesNoInputAndTheRunKeepsWhatItTook)
{
    startPrintingToPdf();
    fillTestAccount();
    load();
    tick(0);
    tick(1);
    // Rows 0, 1 and 3 are the vouchers 00000341, 00000348 and 00000360 that the expectations below
    // see numbered B-100 to B-102.
    tick(3);
    QTabWidget* tabs = w().findChild<QTabWidget*>(u"SSTab1"_s);
    duringTheRun([&] {
        // What an operator can do while the banner is up: reload, a second F10, Esc, type into the
        // bank field, change tab, close the window.
        QTest::mouseClick(w().findChild<QPushButton*>(u"CmdCargar"_s), Qt::LeftButton);
        QTest::keyClick(&w(), Qt::Key_F10);
        QTest::keyClick(&w(), Qt::Key_Escape);
        QTest::keyClicks(field(u"idbanco"_s), u"9"_s);
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
        w().close();
        // Nor does a field changed behind the keyboard's back reach the run.
        field(u"idbanco"_s)->setText(u"1.1.02.03"_s);
    });
    // Cleared so that sentMatching counts only what this press sends; exactly one DELETE
    // AUX_IMPRESION means no second run started from the F10 pressed inside the first.
    m_sent.clear();
    pressGrabar();
    verifyOperator();
    ASSERT_TRUE(m_sawTheRun);
    // The close() made during the run did not take the window away.
    EXPECT_TRUE(w().isVisible());
    EXPECT_EQ(sentMatching(u"DELETE AUX_IMPRESION"_s).size(), 1) << "a second run inside the first";
    EXPECT_EQ(numberOfVoucher(u"00000341"_s) + u' ' + numberOfVoucher(u"00000348"_s) + u' ' +
                  numberOfVoucher(u"00000360"_s),
              u"B-100 B-101 B-102"_s);
    EXPECT_EQ(column(u"SELECT DISTINCT CUENTA FROM AUX_IMPRESION"_s), QStringList{DemoDb::TestAccount});
    // B-102 written as eight digits appears once in the PDF, so the third cheque printed once.
    EXPECT_EQ(wordsNamed(readPdfWords(m_pdf), u"00000102"_s).size(), 1u);
    EXPECT_EQ(status(), u"Cheques B-100 a B-102 numerados e impresos"_s);
    EXPECT_EQ(pending(), 0);
    // The window answers again once the run is over.
    EXPECT_TRUE(tabs->isEnabled());
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
    // Polled, since the tab change arrives through the event loop.
    QTRY_COMPARE(tabs->currentIndex(), 1);
}

TEST_F(RunPromise, TickedChequesOfAnotherAccountAreNotNumberedFromThisAccountsChequebook)
{
    startPrintingToPdf();
    fillTestAccount();
    load();
    tick(0);
    // The operator turns to another account without loading its cheques.
    const QString otra =
        scalar(u"SELECT CUENTABANCODIFERIDO FROM V_TA_CTRL_CHEQUERAS WHERE CUENTABANCODIFERIDO "
               u"<> '1.1.02.02' AND CUENTABANCODIFERIDO = '1.1.02.03'"_s)
            .toString();
    // Guards the query: an empty result would otherwise send the run to an empty account.
    ASSERT_EQ(otra, u"1.1.02.03"_s);
    const QString serie = scalar(u"SELECT SERIE FROM V_TA_CTRL_CHEQUERAS WHERE CUENTABANCODIFERIDO = '"_s +
                                 otra + u"' ORDER BY NUMERO_DESDE"_s)
                              .toString();
    const std::optional<qint64> libre = GeneracionCheques::siguienteLibre(DataGlobals::gDB(), otra, serie);
    // An empty optional means the other account has no free number, and the test would mean
    // nothing.
    ASSERT_TRUE(libre);
    typeInto(u"idbanco"_s, otra);
    typeInto(u"Serie"_s, serie);
    typeInto(u"NumerarDesde"_s, QString::number(*libre));
    op().answerMessage(MsgAnswer::Ok,
                       u"es de la cuenta 1.1.02.02 y se estan numerando cheques de la cuenta "_s + otra);
    pressGrabar();
    verifyOperator();
    // "*-" is the voucher's unnumbered value: the ticked cheque took no number from the other
    // chequebook.
    EXPECT_EQ(numberOfVoucher(u"00000341"_s), u"*-"_s);
    EXPECT_EQ(printRows(), 0);
    EXPECT_FALSE(QFile::exists(m_pdf));
    EXPECT_TRUE(
        status().startsWith(u"No se numeró ningún cheque: hay cheques marcados de la cuenta 1.1.02.02"_s))
        << status().toStdString();
}

TEST_F(RunPromise, AnAccountTypedWithABlankPrintsWhatItNumbered)
{
    startPrintingToPdf();
    // Two trailing blanks after the account; the run must still match its own print rows and print
    // both cheques.
    typeInto(u"idbanco"_s, DemoDb::TestAccount + u"  "_s);
    typeInto(u"Serie"_s, DemoDb::TestSeries);
    typeInto(u"NumerarDesde"_s, QString::number(DemoDb::TestFirstFreeNumber));
    QTest::mouseClick(w().findChild<QPushButton*>(u"CmdCargar"_s), Qt::LeftButton);
    ASSERT_GT(list()->topLevelItemCount(), 1);
    tick(0);
    tick(1);
    pressGrabar();
    verifyOperator();
    EXPECT_EQ(w().ultimaCorrida().impresos, 2);
    EXPECT_EQ(wordsNamed(readPdfWords(m_pdf), u"00000101"_s).size(), 1u);
    EXPECT_EQ(status(), u"Cheques B-100 a B-101 numerados e impresos"_s);
}

TEST_F(RunPromise, ChequesThatDidNotPrintAreNamedKeptPendingAndPrintedBeforeTheNextRun)
{
    // The PDF goes where it cannot be written.
    startPrintingToPdf();
    // The folder does not exist, so writing the PDF fails after the cheques are already numbered.
    w().setArchivoPdf(folder() + u"/no-existe/cheques.pdf"_s);
    fillTestAccount();
    load();
    tick(0);
    tick(1);
    // No declines the offer made on the print failure, so the cheques stay on record as pending.
    op().answerMessage(MsgAnswer::No, u"No se imprimieron los cheques B-100 a B-101: No se puede escribir"_s);
    pressGrabar();
    verifyOperator();
    EXPECT_EQ(numberOfVoucher(u"00000341"_s) + u' ' + numberOfVoucher(u"00000348"_s), u"B-100 B-101"_s);
    EXPECT_EQ(w().ultimaCorrida().impresos, 0);
    EXPECT_EQ(status(), u"Cheques B-100 a B-101 numerados; no se imprimieron B-100 a B-101 (pendientes de "
                        u"impresión)"_s);
    EXPECT_EQ(pending(), 2);
    // The run reports failure although the numbering stood.
    EXPECT_TRUE(w().Fallo());

    // The next run first names them; printed now, they leave the record, then the run goes on.
    w().setArchivoPdf(m_pdf);
    QTest::mouseClick(w().findChild<QPushButton*>(u"CmdCargar"_s), Qt::LeftButton);
    tick(0);
    // Yes prints the two pending cheques before the new run; row 0 then takes the next number,
    // B-102, as the status shows.
    op().answerMessage(MsgAnswer::Yes,
                       u"Una corrida anterior de este puesto numero los cheques B-100 a B-101 de "
                       u"la cuenta 1.1.02.02 y no consta que se hayan impreso"_s);
    pressGrabar();
    verifyOperator();
    EXPECT_EQ(pending(), 0);
    EXPECT_EQ(status(), u"Cheque B-102 numerado e impreso"_s);
    EXPECT_EQ(printNumbers(), u"102"_s);
}

TEST_F(RunPromise, ChequesLeftUnprintedCanBeGivenUpAsVoidAndAreRecordedSo)
{
    startPrintingToPdf();
    // Sends the run to the screen preview instead of straight to the PDF.
    w().findChild<QCheckBox*>(u"ChkPantalla"_s)->setChecked(true);
    fillTestAccount();
    load();
    tick(0);
    // The preview is closed without printing.
    QTimer closer;
    closer.setInterval(20);
    // Polls every 20 ms for the modal preview by its object name and closes it once, which counts
    // as not printed.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget* preview = QApplication::activeModalWidget();
        if (preview && preview->objectName() == u"VistaPreviaReporte") {
            preview->close();
            closer.stop();
        }
    });
    closer.start();
    op().answerMessage(MsgAnswer::No, u"No se imprimieron los cheques B-100: la vista previa se cerro sin "
                                      u"imprimirlos"_s);
    pressGrabar();
    verifyOperator();
    EXPECT_EQ(pending(), 1);
    // The preview took the activation; the window's keys need it back.
    w().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w()));

    w().findChild<QCheckBox*>(u"ChkPantalla"_s)->setChecked(false);
    QTest::mouseClick(w().findChild<QPushButton*>(u"CmdCargar"_s), Qt::LeftButton);
    tick(0);
    // No declines printing the pending B-100; the Yes that follows confirms it as void, so it
    // leaves the pending record.
    op().answerMessage(MsgAnswer::No, u"Una corrida anterior de este puesto numero los cheques B-100"_s);
    op().answerMessage(MsgAnswer::Yes, u"Confirma que los cheques B-100 quedan anulados"_s);
    pressGrabar();
    verifyOperator();
    EXPECT_EQ(pending(), 0);
    // The voided B-100 is not reused: row 0 now gets 101.
    EXPECT_EQ(printNumbers(), u"101"_s);
    EXPECT_EQ(
        scalar(u"SELECT count(*) FROM AUX_ERR WHERE Descripcion LIKE '%anulados por el operador%B-100%'"_s)
            .toInt(),
        1);
}

TEST_F(RunPromise, ATruncatedPrintRowNamesTheServersReasonAndReachesTheErrorTable)
{
    // The payee column holds 36 characters, as a server's column of that size would.
    exec(EngineStatement{u"DROP TABLE AUX_IMPRESION"_s,
                         u"DROP TRIGGER tsql_sin_blancos_finales ON aux_impresion"_s});
    // Rebuilt with a 36-character payee column; each EngineStatement holds one form per engine,
    // and on SQLite the CHECK stands in for the length limit.
    exec(EngineStatement{
        u"CREATE TABLE AUX_IMPRESION (Id INTEGER PRIMARY KEY, USUARIO VARCHAR(50), CUENTA VARCHAR(15), "
        u"FECHA VARCHAR(10), VENCIMIENTO VARCHAR(10), NOMBRE VARCHAR(36) CHECK (length(NOMBRE) <= 36), "
        u"IMPORTE NUMERIC(18,2), IMPORTEENLETRA VARCHAR(255), SERIE VARCHAR(1), NUMERO INTEGER)"_s,
        u"ALTER TABLE aux_impresion ALTER COLUMN nombre TYPE VARCHAR(36)"_s});
    startPrintingToPdf();
    fillTestAccount();
    load();
    tick(0); // its payee has 42 characters
    // Abort answers the failure box and Ok the summary of 0 generated out of 1 ticked.
    op().answerMessage(MsgAnswer::Abort, u"No se pudo generar el cheque"_s);
    op().answerMessage(MsgAnswer::Ok, u"Se generaron 0 de 1 cheques marcados"_s);
    pressGrabar();
    ASSERT_FALSE(op().shown().isEmpty());
    // The first box shown is the failure box; its text must carry the server's reason rather than
    // a generic message.
    const QString box = op().shown().front().text;
    verifyOperator();
    EXPECT_FALSE(box.contains(u"no completo la sentencia"_s)) << box.toStdString();
    EXPECT_TRUE(box.contains(u"truncated"_s)) << box.toStdString();
    // On PostgreSQL the reason gives the column length; on SQLite the failing CHECK names the
    // column.
    EXPECT_TRUE(box.contains(onPostgres() ? u"(36)"_s : u"NOMBRE"_s)) << box.toStdString();
    // The rejected INSERT is logged exactly once in AUX_ERR.
    EXPECT_EQ(scalar(u"SELECT count(*) FROM AUX_ERR WHERE sql LIKE 'INSERT INTO AUX_IMPRESION%'"_s).toInt(),
              1);
    // The failed print row takes the number back: the voucher stays unnumbered and nothing is left
    // pending.
    EXPECT_EQ(numberOfVoucher(u"00000341"_s), u"*-"_s);
    EXPECT_EQ(pending(), 0);
}

} // namespace
