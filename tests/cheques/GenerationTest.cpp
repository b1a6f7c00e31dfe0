// Generation and printing end to end on the demo database: the numbers written to the accounting
// lines, the print rows, the PDF the report prints, reprint, and the ways a run stops or fails.
#include "GenerationFixture.h"

#include "cheques/BloqueoPuesto.h"
#include "data/AdoConnection.h"
#include "zimbrel2/MessageBoxStyle.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Ticks rows 0, 1 and 3 of the five listed cheques. Numbers B-100, B-101 and B-102 go to them in
// list order, and each unticked row keeps the "*-" it had.
TEST_F(Generation, TickThreeOfFiveNumbersTheLinesFillsThePrintTableAndPrints)
{
    startPrintingToPdf();
    fillTestAccount();
    load();
    tick(0);
    tick(1);
    tick(3);
    // Emptied so that the statement checks below see only what the GRABAR run sent, not what start
    // and load sent.
    m_sent.clear();
    w().Morvane1_click(u"GRABAR"_s);
    EXPECT_FALSE(w().Fallo());

    EXPECT_EQ(numberOfVoucher(u"00000341"_s), u"B-100"_s);
    EXPECT_EQ(numberOfVoucher(u"00000348"_s), u"B-101"_s);
    // Row 2 (voucher 354) was skipped, so row 3 (voucher 360) takes B-102, the third number handed
    // out, not B-103.
    EXPECT_EQ(numberOfVoucher(u"00000354"_s), u"*-"_s);
    EXPECT_EQ(numberOfVoucher(u"00000360"_s), u"B-102"_s);
    EXPECT_EQ(numberOfVoucher(u"00000363"_s), u"*-"_s);

    // UPDATE then INSERT per cheque, each pair in its own transaction (with the cheque's record as
    // not yet printed).
    QStringList kinds;
    // Keeps the first word of each statement that writes one of the two tables. For example,
    // "UPDATE MV_ASIENTOS SET ..." adds "UPDATE", while a SELECT or COMMIT adds nothing.
    for (const QString& s : m_sent) {
        const QString first = s.section(u' ', 0, 0).toUpper();
        if ((first == u"UPDATE" || first == u"INSERT" || first == u"DELETE") &&
            (s.contains(u"AUX_IMPRESION"_s) || s.contains(u"MV_ASIENTOS"_s)))
            kinds << first;
    }
    // One DELETE empties this workstation's print rows first. Then comes one UPDATE/INSERT pair
    // per ticked cheque, so 1 + 3 × 2 = 7 entries.
    EXPECT_EQ(kinds, (QStringList{u"DELETE"_s, u"UPDATE"_s, u"INSERT"_s, u"UPDATE"_s, u"INSERT"_s,
                                  u"UPDATE"_s, u"INSERT"_s}));
    // Three commits, one for each cheque's pair.
    EXPECT_EQ(sentMatching(u"COMMIT TRANSACTION"_s).size(), 3);
    // The voucher is named by its full key (tc, sucursal, numero, letra, cuenta). startsWith
    // leaves room for the guard conditions that follow the key, which a later test checks.
    EXPECT_TRUE(
        sentMatching(u"UPDATE MV_ASIENTOS"_s)
            .value(0)
            .startsWith(u"UPDATE MV_ASIENTOS SET NroComprobanteBancario='B-100' WHERE tc='OP' and sucursal= "
                        u"'0001' and numero= '00000341' and letra= 'X' and cuenta= '1.1.02.02'"_s));

    // The rows are read back ordered by NUMERO, so they come in run order: 100, 101, 102.
    QSqlQuery rows(direct());
    ASSERT_TRUE(run(rows,
                    u"SELECT USUARIO, CUENTA, FECHA, VENCIMIENTO, NOMBRE, IMPORTE, IMPORTEENLETRA, SERIE, "
                    u"NUMERO FROM AUX_IMPRESION ORDER BY NUMERO"_s));
    ASSERT_TRUE(rows.next());
    // USUARIO is the workstation key from the app state, the same value later tests use to tell
    // this workstation's print rows from another's.
    EXPECT_EQ(rows.value(0).toString(), appState().gPuestoUsuario);
    EXPECT_EQ(rows.value(1).toString(), DemoDb::TestAccount);
    EXPECT_EQ(rows.value(2).toString(), u"04/11/2024"_s);
    EXPECT_EQ(rows.value(3).toString(), u"04/11/2024"_s);
    EXPECT_EQ(rows.value(4).toString(), u"Distribuidora del Litoral Sociedad Anónima"_s);
    // 125430.5 is stored as a number. The words below spell the integer part and put the cents as
    // "50/100".
    EXPECT_DOUBLE_EQ(rows.value(5).toDouble(), 125430.5);
    EXPECT_EQ(rows.value(6).toString(), u"ciento veinticinco mil cuatrocientos treinta  con 50/100"_s);
    EXPECT_EQ(rows.value(7).toString(), u"B"_s);
    EXPECT_EQ(rows.value(8).toInt(), 100);
    // The words keep the two blanks an empty currency text leaves before "con".
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.value(4).toString(), u"Ferretería Industrial Núñez S.R.L."_s);
    EXPECT_EQ(rows.value(6).toString(), u"cuarenta y ocho mil novecientos con 00/100"_s);
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.value(4).toString(), u"TRANSPORTES PATAGONICOS DEL SUR S.A."_s);
    EXPECT_EQ(rows.value(8).toInt(), 102);
    // Exactly three rows: the unticked cheques get none.
    EXPECT_FALSE(rows.next());

    // The printed cheques: three on one sheet, at the layout's positions (cheque p starts 8 + 95 p mm
    // down; the payee 30 mm below that, the number 5 mm).
    const std::vector<PdfWord> words = readPdfWords(m_pdf);
    ASSERT_FALSE(words.empty()) << "no PDF at " << m_pdf.toStdString();
    const struct
    {
        const char16_t* payeeWord;
        const char16_t* number;
        const char16_t* amountWord;
    } expected[] = {{u"Distribuidora", u"00000100", u"veinticinco"},
                    {u"Ferretería", u"00000101", u"cuarenta"},
                    {u"TRANSPORTES", u"00000102", u"trescientos"}};
    // For p = 0, 1, 2 the top is 8, 103 and 198 mm. The payee is looked for near 38, 133 and 228
    // mm, and the number near 13, 108 and 203 mm.
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        const double top = 8 + 95 * p;
        // True when any word with exactly this text has its box centre within 6 mm of y
        // vertically; the horizontal position is not checked.
        const auto near = [&](const char16_t* text, double y) {
            for (const PdfWord& word : wordsNamed(words, QString::fromUtf16(text)))
                if (std::abs(word.box.center().y() - y) < 6)
                    return true;
            return false;
        };
        EXPECT_TRUE(near(expected[p].payeeWord, top + 30));
        EXPECT_TRUE(near(expected[p].number, top + 5));
        // The amount words are matched by prefix, with a wider 9 mm margin around top + 40. For
        // example, "veinticinco" is looked for near 48 mm on the first cheque.
        bool words = false;
        for (const PdfWord& word : readPdfWords(m_pdf))
            words |= word.text.startsWith(QString::fromUtf16(expected[p].amountWord)) &&
                     std::abs(word.box.center().y() - (top + 40)) < 9;
        EXPECT_TRUE(words);
    }
    // Back to the idle state after a run that ended well.
    EXPECT_EQ(list()->columnCount(), 0);
}

// The first run numbers B-100 and B-101. Reprint mode then selects them by account, series and
// range and prints them again.
TEST_F(Generation, ReprintPrintsTheNumberedChequesAgainWithoutAnyUpdate)
{
    startPrintingToPdf();
    fillTestAccount();
    load();
    tick(0);
    tick(1);
    w().Morvane1_click(u"GRABAR"_s);
    ASSERT_EQ(numberOfVoucher(u"00000348"_s), u"B-101"_s);
    // The window is destroyed and the app state reset so that the reprint starts from a fresh
    // window. The PDF is removed so the final check can only pass on the reprint's own file.
    m_window.reset();
    resetAppState();
    QFile::remove(m_pdf);

    // The true argument opens the window in reprint mode.
    startPrintingToPdf(true);
    field(u"idbanco"_s)->setText(DemoDb::TestAccount);
    field(u"Serie"_s)->setText(u"B"_s);
    field(u"NumerarDesde"_s)->setText(u"100"_s);
    field(u"NumerarHasta"_s)->setText(u"101"_s);
    load();
    ASSERT_EQ(list()->topLevelItemCount(), 2);
    w().CmdTodos_Click();
    m_sent.clear();
    w().Morvane1_click(u"GRABAR"_s);
    // No UPDATE of any kind: reprint writes only print rows and leaves the numbers the first run
    // gave.
    EXPECT_TRUE(sentMatching(u"UPDATE"_s).isEmpty());
    EXPECT_EQ(sentMatching(u"INSERT INTO AUX_IMPRESION"_s).size(), 2);
    EXPECT_EQ(printNumbers(), u"100,101"_s);
    EXPECT_FALSE(wordsNamed(readPdfWords(m_pdf), u"00000101"_s).empty());
}

TEST_F(Generation, NothingTickedOnlyEmptiesThisWorkstationsPrintRows)
{
    // A print row under another workstation key, 'OTRO|PUESTO', is inserted before start. This
    // workstation's own row is inserted after start, once appState holds its key.
    exec(
        u"INSERT INTO AUX_IMPRESION (USUARIO, CUENTA, NOMBRE) VALUES ('OTRO|PUESTO', '1.1.02.02', 'queda')"_s);
    startPrintingToPdf();
    exec(u"INSERT INTO AUX_IMPRESION (USUARIO, CUENTA, NOMBRE) VALUES ('"_s + appState().gPuestoUsuario +
         u"', '1.1.02.02', 'se borra')"_s);
    fillTestAccount();
    load();
    w().Morvane1_click(u"GRABAR"_s);
    // Only this workstation's row was deleted; the other key's row is the one left. With nothing
    // ticked, nothing is numbered and no PDF is written.
    EXPECT_EQ(printRows(), 1);
    EXPECT_FALSE(QFile::exists(m_pdf));
    EXPECT_EQ(numberOfVoucher(u"00000341"_s), u"*-"_s);
}

TEST_F(Generation, CancelledPrinterChoiceChangesNothing)
{
    startPrintingToPdf();
    exec(u"INSERT INTO AUX_IMPRESION (USUARIO, CUENTA, NOMBRE) VALUES ('"_s + appState().gPuestoUsuario +
         u"', '1.1.02.02', 'anterior')"_s);
    fillTestAccount();
    load();
    tick(0);
    // Printing to a printer is asked for, and answerPrinter(std::nullopt) answers the printer
    // choice as cancelled.
    w().findChild<QCheckBox*>(u"chkImpresora"_s)->setChecked(true);
    op().answerPrinter(std::nullopt);
    w().Morvane1_click(u"GRABAR"_s);
    // The earlier row is still there, so even the delete of this workstation's print rows did not
    // happen.
    EXPECT_EQ(printRows(), 1);
    EXPECT_EQ(numberOfVoucher(u"00000341"_s), u"*-"_s);
    EXPECT_FALSE(QFile::exists(m_pdf));
}

TEST_F(Generation, StoppingFromTheBannerKeepsWhatWasDoneAndPrintsIt)
{
    startPrintingToPdf();
    fillTestAccount();
    load();
    w().CmdTodos_Click();
    // The click is queued for the first moment the run processes events, while the banner is up.
    pressCancelDuringTheRun();
    // The cancel mark stays until the banner closes: asked after every cheque, No goes on.
    op().answerMessage(MsgAnswer::No, u"Desdea Cancelar el proceso?"_s);
    op().answerMessage(MsgAnswer::Yes, u"Desdea Cancelar el proceso?"_s);
    op().answerMessage(MsgAnswer::Ok, u"Ultimo cheque generado: B-101"_s);
    w().Morvane1_click(u"GRABAR"_s);
    verifyOperator();
    // The two finished cheques keep their print rows and are still printed. Voucher 354, the
    // third, was never reached.
    EXPECT_EQ(printRows(), 2);
    EXPECT_EQ(numberOfVoucher(u"00000354"_s), u"*-"_s);
    EXPECT_FALSE(wordsNamed(readPdfWords(m_pdf), u"00000101"_s).empty());
}

TEST_F(Generation, AChequeNumberedMeanwhileByAnotherWorkstationStopsTheRun)
{
    startPrintingToPdf();
    fillTestAccount();
    load();
    tick(0);
    tick(1);
    tick(2);
    // The validation runs on its own first. ActualizarDatos is then called directly, so the
    // conflicting write below lands between validation and numbering.
    ASSERT_TRUE(w().DatosValidos());
    // Between the validation and the numbering, another workstation numbers the second cheque.
    exec(u"UPDATE MV_ASIENTOS SET NroComprobanteBancario = 'B-140' WHERE Cuenta = '1.1.02.02' AND Numero = "
         u"'00000348' AND Tipo_Reg = 'C'"_s);
    // The second cheque cannot take B-101 because its line already holds B-140. The run stops
    // there: 1 of 3.
    op().answerMessage(MsgAnswer::Ok, u"no recibio el numero B-101"_s);
    op().answerMessage(MsgAnswer::Ok, u"Se generaron 1 de 3 cheques marcados"_s);
    w().ActualizarDatos();
    verifyOperator();
    // The first cheque keeps B-100, the second keeps the other workstation's B-140, and the third
    // is never reached. Only B-100 has a print row and appears in the PDF.
    EXPECT_EQ(numberOfVoucher(u"00000341"_s), u"B-100"_s);
    EXPECT_EQ(numberOfVoucher(u"00000348"_s), u"B-140"_s);
    EXPECT_EQ(numberOfVoucher(u"00000354"_s), u"*-"_s);
    EXPECT_EQ(printRows(), 1);
    EXPECT_FALSE(wordsNamed(readPdfWords(m_pdf), u"00000100"_s).empty());
}

TEST_F(Generation, ANumberGivenMeanwhileOnTheAccountIsNeverGivenTwice)
{
    startPrintingToPdf();
    fillTestAccount();
    load();
    tick(0);
    ASSERT_TRUE(w().DatosValidos());
    // Between the validation and the numbering, another workstation gives B-100 to another cheque.
    exec(u"UPDATE MV_ASIENTOS SET NroComprobanteBancario = 'B-100' WHERE Cuenta = '1.1.02.02' AND Numero = "
         u"'00000363' AND Tipo_Reg = 'C'"_s);
    op().answerMessage(MsgAnswer::Ok, u"no recibio el numero B-100"_s);
    op().answerMessage(MsgAnswer::Ok, u"Se generaron 0 de 1"_s);
    w().ActualizarDatos();
    verifyOperator();
    EXPECT_EQ(numberOfVoucher(u"00000341"_s), u"*-"_s);
    // B-100 appears on exactly one line of the account, and the refused cheque left no print row.
    EXPECT_EQ(scalar(u"SELECT count(*) FROM MV_ASIENTOS WHERE NroComprobanteBancario = 'B-100'"_s).toInt(),
              1);
    EXPECT_EQ(printRows(), 0);
}

TEST_F(Generation, AFailedPrintRowUndoesItsNumberAndSkippingGivesTheNumberToTheNextCheque)
{
    // Each EngineStatement carries one SQLite and one PostgreSQL form. Either way, the insert of a
    // print row whose payee starts with "Ferret" (voucher 348) fails with "disco lleno".
    exec(EngineStatement{
        u"CREATE TRIGGER falla_impresion BEFORE INSERT ON AUX_IMPRESION WHEN NEW.NOMBRE LIKE 'Ferret%' "
        u"BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"_s,
        u"CREATE FUNCTION falla_impresion() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN RAISE EXCEPTION "
        u"'disco lleno'; END$$; CREATE TRIGGER falla_impresion BEFORE INSERT ON aux_impresion FOR EACH ROW "
        u"WHEN (NEW.nombre COLLATE \"default\" ILIKE 'Ferret%') EXECUTE FUNCTION falla_impresion()"_s});
    startPrintingToPdf();
    fillTestAccount();
    load();
    tick(0);
    tick(1);
    tick(2);
    // Ignore skips the failed cheque and the run goes on.
    op().answerMessage(MsgAnswer::Ignore, u"No se pudo generar el cheque"_s);
    op().answerMessage(MsgAnswer::Ok, u"Se generaron 2 de 3 cheques marcados"_s);
    w().Morvane1_click(u"GRABAR"_s);
    verifyOperator();
    // Voucher 348's number is undone with its failed print row, so B-101 goes to voucher 354
    // instead of B-102.
    EXPECT_EQ(numberOfVoucher(u"00000341"_s), u"B-100"_s);
    EXPECT_EQ(numberOfVoucher(u"00000348"_s), u"*-"_s);
    EXPECT_EQ(numberOfVoucher(u"00000354"_s), u"B-101"_s);
    EXPECT_EQ(printRows(), 2);
}

TEST_F(Generation, ADatabaseFileDeletedDuringTheRunStopsItAndNothingPrints)
{
    // On PostgreSQL the test is skipped, as its message says.
    if (onPostgres())
        GTEST_SKIP() << "a server's database has no file to delete; a lost connection is tried on it";
    startPrintingToPdf();
    fillTestAccount();
    load();
    tick(0);
    tick(1);
    // The file goes while the program holds it open, as a careless copy or clean-up would do it.
    const QString archivo = folder() + u"/TALONEX_DEMO.db"_s;
    // A copy is kept so the file can be put back after the run.
    ASSERT_TRUE(QFile::copy(archivo, folder() + u"/copia.db"_s));
    // The file is removed while the window's connection still has it open.
    ASSERT_TRUE(QFile::remove(archivo));
    op().answerMessage(MsgAnswer::Ok,
                       u"El archivo de la base de datos fue borrado o reemplazado durante la corrida"_s);
    pressGrabar();
    verifyOperator();
    // The run is marked failed, no PDF is written and the last run records no printing.
    EXPECT_TRUE(w().Fallo());
    EXPECT_FALSE(QFile::exists(m_pdf)) << "cheques printed from a database that is gone";
    EXPECT_EQ(w().ultimaCorrida().imprimir, false);

    // The older copy is put back: nothing the stopped run left beside the path is applied to it.
    EXPECT_FALSE(QFile::exists(archivo + u"-wal"_s));
    ASSERT_TRUE(QFile::copy(folder() + u"/copia.db"_s, archivo));
    QSqlQuery check(openMainDatabase());
    ASSERT_TRUE(check.exec(u"PRAGMA integrity_check"_s)) << check.lastError().text().toStdString();
    ASSERT_TRUE(check.next());
    EXPECT_EQ(check.value(0).toString(), u"ok"_s);
    EXPECT_TRUE(check.exec(u"SELECT count(*) FROM MV_ASIENTOS"_s)) << check.lastError().text().toStdString();
}

TEST_F(Generation, AnAmountTooLargeForTheWordsIsRefusedBeforeAnythingIsNumbered)
{
    // 1234567890123.45 has thirteen integer digits, one more than the twelve the words can spell.
    exec(u"UPDATE MV_ASIENTOS SET Importe = 1234567890123.45 WHERE Cuenta = '1.1.02.02' AND Numero = "
         u"'00000354' "
         u"AND Tipo_Reg = 'C'"_s);
    startPrintingToPdf();
    fillTestAccount();
    load();
    w().CmdTodos_Click();
    op().answerMessage(MsgAnswer::Ok, u"mas de doce cifras enteras"_s);
    m_sent.clear();
    pressGrabar();
    verifyOperator();
    // Neither an UPDATE nor a DELETE was sent, so the refusal comes before the print rows are
    // emptied and before any numbering.
    EXPECT_TRUE(sentMatching(u"UPDATE"_s).isEmpty());
    EXPECT_TRUE(sentMatching(u"DELETE"_s).isEmpty());
    // The run failed: the list and its ticks stay, so the operator only unticks that cheque.
    EXPECT_TRUE(w().Fallo());
    EXPECT_EQ(list()->columnCount(), ColumnaCheque::Cantidad);
    // All five ticks from CmdTodos_Click are still in place.
    EXPECT_EQ(ticks(), u"xxxxx"_s);
}

TEST_F(Generation, APlainUserNumbersThroughTheRestrictedViews)
{
    // The same numbering runs under the plain user instead of the administrator.
    startPrintingToPdf(false, DemoDb::PlainUser);
    fillTestAccount();
    load();
    tick(0);
    w().Morvane1_click(u"GRABAR"_s);
    EXPECT_EQ(numberOfVoucher(u"00000341"_s), u"B-100"_s);
    EXPECT_EQ(printRows(), 1);
}

TEST_F(Generation, ReportConfigurationIsSavedByAdministratorsOnly)
{
    // A plain user's save of the report table is refused.
    start(false, DemoDb::PlainUser);
    exec(u"INSERT INTO ta_configuracion (Clave, Valor, ValorAux, Grupo) VALUES ('RPTFCH_1.1.02.05', "
         u"'1.1.02.05', "
         u"'/viejo.rpt', 'DATOS')"_s);
    w().findChild<QLineEdit*>(u"TXTBANCO1_0"_s)->setText(DemoDb::TestAccount);
    op().answerMessage(MsgAnswer::Ok,
                       u"Debe ser usuario con atributo administrador para cambiar esta configuracion"_s);
    w().findChild<QPushButton*>(u"CmdGrabar"_s)->click();
    verifyOperator();
    // The row inserted above is the only report key, so the refused save neither deleted nor added
    // any.
    EXPECT_EQ(scalar(u"SELECT count(*) FROM ta_configuracion WHERE Clave LIKE 'RptFCh_%'"_s).toInt(), 1);
    m_window.reset();
    resetAppState();

    start();
    // The account is typed with a trailing blank, and row 1 is emptied.
    w().findChild<QLineEdit*>(u"TXTBANCO1_0"_s)->setText(DemoDb::TestAccount + u" "_s);
    w().findChild<QLineEdit*>(u"TxtUbicacion_0"_s)->setText(u"/informes/galicia.rpt"_s);
    w().findChild<QLineEdit*>(u"TXTBANCO1_1"_s)->clear();
    w().findChild<QLineEdit*>(u"TxtUbicacion_1"_s)->clear();
    op().answerMessage(MsgAnswer::Ok, u"Datos guardados con exito"_s);
    w().findChild<QPushButton*>(u"CmdGrabar"_s)->click();
    verifyOperator();
    EXPECT_EQ(column(u"SELECT Clave || '=' || ifnull(ValorAux, '-') FROM ta_configuracion WHERE Clave LIKE "
                     u"'RptFCh_%' ORDER BY Clave"_s)
                  .join(u' '),
              u"RPTFCH_=- RPTFCH_1.1.02.02=/informes/galicia.rpt"_s);

    // Browsing: a chosen file fills the row, a cancel empties it.
    op().answerOpenFile(u"/informes/macro.rpt"_s, u"Seleccionar el Reporte"_s);
    // The open-file dialog is answered with a path, so the box of row 2 takes it. The second
    // answer, std::nullopt, is a cancelled dialog and empties the box.
    w().findChild<QPushButton*>(u"cmdExplorar_2"_s)->click();
    EXPECT_EQ(w().findChild<QLineEdit*>(u"TxtUbicacion_2"_s)->text(), u"/informes/macro.rpt"_s);
    op().answerOpenFile(std::nullopt);
    w().findChild<QPushButton*>(u"cmdExplorar_2"_s)->click();
    EXPECT_TRUE(w().findChild<QLineEdit*>(u"TxtUbicacion_2"_s)->text().isEmpty());
}

TEST_F(Generation, AReportConfigurationTheDatabaseRefusesChangesNothingAndTheOperatorReadsWhy)
{
    exec(u"INSERT INTO ta_configuracion (Clave, Valor, ValorAux, Grupo) VALUES ('RPTFCH_1.1.02.05', "
         u"'1.1.02.05', '/viejo.rpt', 'DATOS')"_s);
    const QString antes = u"RPTFCH_1.1.02.05=/viejo.rpt"_s;
    // Lists every report key as "key=ValorAux", with "-" where ValorAux is null, in key order,
    // joined by blanks.
    const auto guardadas = [this] {
        return column(
                   u"SELECT Clave || '=' || coalesce(ValorAux, '-') FROM ta_configuracion WHERE Clave LIKE "
                   u"'RptFCh_%' ORDER BY Clave"_s)
            .join(u' ');
    };
    // The row of the empty boxes, written after the delete and the first row, is refused.
    exec(EngineStatement{
        u"CREATE TRIGGER falla_configuracion BEFORE INSERT ON ta_configuracion WHEN NEW.Clave = 'RPTFCH_' "
        u"BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"_s,
        u"CREATE FUNCTION falla_configuracion() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN RAISE EXCEPTION "
        u"'disco lleno'; END$$; CREATE TRIGGER falla_configuracion BEFORE INSERT ON ta_configuracion FOR "
        u"EACH "
        u"ROW WHEN (NEW.clave = 'RPTFCH_') EXECUTE FUNCTION falla_configuracion()"_s});
    start();
    w().findChild<QLineEdit*>(u"TXTBANCO1_0"_s)->setText(DemoDb::TestAccount);
    w().findChild<QLineEdit*>(u"TxtUbicacion_0"_s)->setText(u"/informes/galicia.rpt"_s);
    // The same button is clicked twice, once while the trigger refuses the rows and once after it
    // is dropped.
    auto* grabar = w().findChild<QPushButton*>(u"CmdGrabar"_s);
    op().answerMessage(MsgAnswer::Ok, u"No se guardo la configuracion; la anterior sigue como estaba."_s);
    QTest::mouseClick(grabar, Qt::LeftButton);
    // Exactly one message box, which carries the database's own error text and the critical icon.
    ASSERT_EQ(op().shown().size(), 1);
    EXPECT_TRUE(op().shown()[0].text.contains(u"disco lleno"_s)) << op().shown()[0].text.toStdString();
    EXPECT_EQ(op().shown()[0].icon, MessageBoxStyle::Icon::Critical);
    verifyOperator();
    // The earlier row is unchanged, so the delete and the first insert of the failed save did not
    // stay either.
    EXPECT_EQ(guardadas(), antes);

    // Once the database takes the rows, the save replaces them all and says so.
    exec(u"DROP TRIGGER falla_configuracion"_s + (onPostgres() ? u" ON ta_configuracion"_s : QString()));
    op().answerMessage(MsgAnswer::Ok, u"Datos guardados con exito"_s);
    QTest::mouseClick(grabar, Qt::LeftButton);
    verifyOperator();
    EXPECT_EQ(guardadas(), u"RPTFCH_=- RPTFCH_1.1.02.02=/informes/galicia.rpt"_s);
}

TEST_F(Generation, AReportThatCannotPrintIsToldBeforeAnyNumberIsSpent)
{
    // A file that exists but holds plain text instead of a report.
    const QString invalido = folder() + u"/invalido.rpt"_s;
    {
        QFile file(invalido);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("esto no es un reporte\n");
    }
    const struct
    {
        QString archivo;
        const char16_t* mensaje;
    } cases[] = {{folder() + u"/no-existe.rpt"_s, u"No se encuentra el reporte"},
                 {invalido, u"invalido.rpt"}};
    // Each case points the account at a report that cannot print: one whose path does not exist
    // and one that is not a report. The message expected for each is the text that case gives.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.archivo.toStdString());
        exec(u"DELETE FROM ta_configuracion WHERE Clave LIKE 'RptFCh_%'"_s);
        exec(u"INSERT INTO ta_configuracion (Clave, Valor, ValorAux, Grupo) VALUES ('RPTFCH_1.1.02.02', "
             u"'1.1.02.02', '"_s +
             c.archivo + u"', 'DATOS')"_s);
        // An earlier print row, so the test can tell whether this workstation's rows were emptied.
        exec(u"INSERT INTO AUX_IMPRESION (USUARIO, CUENTA, NOMBRE) VALUES ('"_s + appState().gPuestoUsuario +
             u"', '1.1.02.02', 'anterior')"_s);
        startPrintingToPdf();
        fillTestAccount();
        load();
        tick(0);
        op().answerMessage(MsgAnswer::Ok, QString::fromUtf16(c.mensaje));
        m_sent.clear();
        pressGrabar();
        ASSERT_FALSE(op().shown().isEmpty());
        // The last message says that no cheque was numbered.
        EXPECT_TRUE(op().shown().last().text.contains(u"No se numero ningun cheque"_s));
        verifyOperator();
        // Nothing changed: no number, the earlier print row still there, the list as it was.
        EXPECT_TRUE(sentMatching(u"UPDATE"_s).isEmpty());
        EXPECT_TRUE(sentMatching(u"DELETE"_s).isEmpty());
        EXPECT_EQ(numberOfVoucher(u"00000341"_s), u"*-"_s);
        EXPECT_EQ(printRows(), 1);
        EXPECT_TRUE(w().Fallo());
        EXPECT_EQ(list()->columnCount(), ColumnaCheque::Cantidad);
        // Row 0's tick is still in place, and the list keeps all its columns.
        EXPECT_EQ(ticks(), u"x...."_s);
        EXPECT_FALSE(QFile::exists(m_pdf));
        // Window, state and print rows are reset so the next case starts again with exactly one
        // earlier row.
        m_window.reset();
        resetAppState();
        exec(u"DELETE FROM AUX_IMPRESION"_s);
    }

    // The account's own report, once it is a valid one, prints the cheques.
    const QString propio = folder() + u"/propio.rpt"_s;
    // The shipped report copied under a new path becomes the account's own valid report, so the
    // last run prints with it.
    ASSERT_TRUE(QFile::copy(programFolder() + u"IMPRESION_CHEQUES.rpt"_s, propio));
    exec(u"UPDATE ta_configuracion SET ValorAux = '"_s + propio + u"' WHERE Clave = 'RPTFCH_1.1.02.02'"_s);
    startPrintingToPdf();
    fillTestAccount();
    load();
    tick(0);
    pressGrabar();
    EXPECT_FALSE(w().Fallo());
    EXPECT_EQ(numberOfVoucher(u"00000341"_s), u"B-100"_s);
    EXPECT_FALSE(wordsNamed(readPdfWords(m_pdf), u"00000100"_s).empty());
    // The last run records one printed cheque.
    EXPECT_EQ(w().ultimaCorrida().impresos, 1);
}

} // namespace

namespace {

TEST_F(Generation, ThePreviewShowsTheChequesBeforeAnythingPrints)
{
    startPrintingToPdf();
    fillTestAccount();
    load();
    tick(0);
    w().findChild<QCheckBox*>(u"ChkPantalla"_s)->setChecked(true);
    // The banner lets events run before the preview exists: watch until the preview is up.
    QString shown;
    // The preview is modal and appears after the banner lets events run. Every 20 ms the watcher
    // checks the active modal widget, and closes it and stops once it is the preview.
    QTimer watcher;
    watcher.setInterval(20);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QWidget* preview = QApplication::activeModalWidget();
        if (preview && preview->objectName() == u"VistaPreviaReporte") {
            shown = preview->objectName();
            preview->close();
            watcher.stop();
        }
    });
    watcher.start();
    // Closed without printing: the cheque is numbered and not on paper, and the operator is told.
    op().answerMessage(MsgAnswer::No, u"No se imprimieron los cheques B-100: la vista previa se cerro"_s);
    w().Morvane1_click(u"GRABAR"_s);
    verifyOperator();
    EXPECT_EQ(shown, u"VistaPreviaReporte"_s);
    // The print row was written and the cheque numbered, but nothing went to the PDF.
    EXPECT_EQ(printRows(), 1);
    EXPECT_FALSE(QFile::exists(m_pdf)); // the preview, not the file
}

} // namespace

namespace {

TEST_F(Generation, ASecondRunKeepsOnlyItsOwnPrintRowsAndAmountsGoInWithAPoint)
{
    startPrintingToPdf();
    fillTestAccount();
    load();
    tick(0);
    w().Morvane1_click(u"GRABAR"_s);
    // The first run leaves one print row, for number 100.
    ASSERT_EQ(printRows(), 1);

    // The second run numbers from 101.
    fillTestAccount(u"101"_s);
    load();
    // The last cheque of the account: "1.234,50" in the list.
    tick(list()->topLevelItemCount() - 1);
    ASSERT_EQ(list()->topLevelItem(list()->topLevelItemCount() - 1)->text(ColumnaCheque::Importe).trimmed(),
              u"1.234,50"_s);
    m_sent.clear();
    w().Morvane1_click(u"GRABAR"_s);
    // Still one row: the second run emptied the first run's row before writing its own.
    EXPECT_EQ(printRows(), 1);
    // The list shows "1.234,50". The INSERT carries 1234.5 with a point and no thousands mark.
    EXPECT_TRUE(sentMatching(u"INSERT INTO AUX_IMPRESION"_s).value(0).contains(u",1234.5,"_s));
    EXPECT_EQ(scalar(u"SELECT IMPORTEENLETRA FROM AUX_IMPRESION"_s).toString(),
              u"un mil doscientos treinta y cuatro  con 50/100"_s);
    EXPECT_EQ(scalar(u"SELECT NUMERO FROM AUX_IMPRESION"_s).toInt(), 101);
}

} // namespace

namespace {

// Two ways a print row is not written: a trigger that drops the row without an error, and a
// truncation, which the run reports with the server's own words although the data layer clears it
// from the errors of an ordinary statement. Either way the cheque's number goes back and the next
// cheque takes it.
struct UnwrittenPrintRow
{
    // Names the instance in test output and in PrintTo.
    const char* name;
    // Run in order before the window starts. Each entry carries a SQLite and a PostgreSQL form.
    std::vector<EngineStatement> schema;
    const char16_t* numbers; // of vouchers 341, 348 and 354
    const char16_t* reason;  // what the box says
};

// Lets gtest print the parameter by its name.
void PrintTo(const UnwrittenPrintRow& row, std::ostream* out)
{
    *out << row.name;
}

class GenerationUnwrittenPrintRow : public Generation, public ::testing::WithParamInterface<UnwrittenPrintRow>
{
};

TEST_P(GenerationUnwrittenPrintRow, UndoesItsNumber)
{
    // Installs the case's trigger or replacement table before the window opens.
    for (const EngineStatement& sql : GetParam().schema)
        exec(sql);
    startPrintingToPdf();
    fillTestAccount();
    load();
    tick(0);
    tick(1);
    tick(2);
    // Ignore skips the cheque whose print row was not written.
    op().answerMessage(MsgAnswer::Ignore, QString::fromUtf16(GetParam().reason));
    op().answerMessage(MsgAnswer::Ok, u"Se generaron 2 de 3 cheques marcados"_s);
    pressGrabar();
    verifyOperator();
    // The three vouchers' numbers joined by blanks, in the same form as the case's numbers.
    EXPECT_EQ(numberOfVoucher(u"00000341"_s) + u' ' + numberOfVoucher(u"00000348"_s) + u' ' +
                  numberOfVoucher(u"00000354"_s),
              QString::fromUtf16(GetParam().numbers));
    // Every number written has its print row, and only those.
    EXPECT_EQ(printNumbers(), u"100,101"_s);
    // The last run records two generated cheques, the two with print rows.
    EXPECT_EQ(w().ultimaCorrida().generados, 2);
}

// RAISE(IGNORE) in SQLite and RETURN NULL in PostgreSQL drop the Ferretería row silently. Voucher
// 348 loses its number and 354 takes B-101. In the truncated case, voucher 341's 42-character
// payee does not fit 36, so 341 loses B-100, and 348 and 354 take B-100 and B-101.
INSTANTIATE_TEST_SUITE_P(
    Ways, GenerationUnwrittenPrintRow,
    ::testing::Values(
        UnwrittenPrintRow{
            "DroppedByATrigger",
            {{u"CREATE TRIGGER descarta BEFORE INSERT ON AUX_IMPRESION WHEN NEW.NOMBRE LIKE "
              u"'Ferret%' BEGIN SELECT RAISE(IGNORE); END"_s,
              u"CREATE FUNCTION descarta() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN RETURN NULL; "
              u"END$$; CREATE TRIGGER descarta BEFORE INSERT ON aux_impresion FOR EACH ROW WHEN "
              u"(NEW.nombre COLLATE \"default\" ILIKE 'Ferret%') EXECUTE FUNCTION descarta()"_s}},
            u"B-100 *- B-101",
            u"La fila de impresion no se grabo"},
        // The first payee has 42 characters, the others 34 and 36.
        UnwrittenPrintRow{
            "Truncated",
            {{u"DROP TABLE AUX_IMPRESION"_s, u"DROP TABLE aux_impresion"_s},
             {u"CREATE TABLE AUX_IMPRESION (Id INTEGER PRIMARY KEY, USUARIO VARCHAR(50), CUENTA VARCHAR(15), "
              u"FECHA VARCHAR(10), VENCIMIENTO VARCHAR(10), NOMBRE VARCHAR(36) CHECK (length(NOMBRE) <= 36), "
              u"IMPORTE NUMERIC(18,2), IMPORTEENLETRA VARCHAR(255), SERIE VARCHAR(1), NUMERO INTEGER)"_s,
              // The server itself refuses a text longer than its column.
              u"CREATE TABLE aux_impresion (id INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, usuario "
              u"VARCHAR(50) COLLATE tsql_ci, cuenta VARCHAR(15) COLLATE tsql_ci, fecha VARCHAR(10) COLLATE "
              u"tsql_ci, vencimiento VARCHAR(10) COLLATE tsql_ci, nombre VARCHAR(36) COLLATE tsql_ci, "
              u"importe "
              u"NUMERIC(18,2), importeenletra VARCHAR(255) COLLATE tsql_ci, serie VARCHAR(1) COLLATE "
              u"tsql_ci, "
              u"numero INTEGER); GRANT ALL ON aux_impresion TO \"TESSARO\", \"JPEREZ\""_s}},
            u"*- B-100 B-101",
            u"String or binary data would be truncated"}),
    [](const ::testing::TestParamInfo<UnwrittenPrintRow>& info) { return std::string(info.param.name); });

// 'b-0100' is lowercase, with a leading zero, but its number part is 100 all the same, so the run
// must not give B-100.
TEST_F(Generation, ANumberWrittenWithLeadingZerosIsTakenAndTheGuardLocksWhatItReads)
{
    // Another workstation writes B-0100 after this run's checks: the number part is 100 all the same.
    // The print rows of the run are emptied after the checks; a trigger there stands for it.
    exec(EngineStatement{
        u"CREATE TRIGGER otro_puesto AFTER DELETE ON AUX_IMPRESION BEGIN UPDATE MV_ASIENTOS SET "
        u"NroComprobanteBancario = 'b-0100' WHERE Cuenta = '1.1.02.02' AND Numero = '00000363' AND Tipo_Reg "
        u"= "
        u"'C'; END"_s,
        u"CREATE FUNCTION otro_puesto() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN UPDATE mv_asientos SET "
        u"nrocomprobantebancario = 'b-0100' WHERE cuenta = '1.1.02.02' AND numero = '00000363' AND tipo_reg "
        u"= "
        u"'C'; RETURN NULL; END$$; CREATE TRIGGER otro_puesto AFTER DELETE ON aux_impresion FOR EACH ROW "
        u"EXECUTE FUNCTION otro_puesto()"_s});
    // This print row ensures the run's delete touches a row, so the trigger fires.
    startPrintingToPdf();
    exec(u"INSERT INTO AUX_IMPRESION (USUARIO, CUENTA, NOMBRE) VALUES ('"_s + appState().gPuestoUsuario +
         u"', '1.1.02.02', 'anterior')"_s);
    fillTestAccount();
    load();
    tick(0);
    op().answerMessage(MsgAnswer::Ok, u"no recibio el numero B-100"_s);
    op().answerMessage(MsgAnswer::Ok, u"Se generaron 0 de 1"_s);
    m_sent.clear();
    pressGrabar();
    verifyOperator();
    EXPECT_EQ(numberOfVoucher(u"00000341"_s), u"*-"_s);
    EXPECT_EQ(printRows(), 0);
    // The guard refuses a number already on the account in either form: exactly 'B-100', or a text
    // from 'B-0' up to but not including 'B-1' whose part from the third character converts to
    // 100. 'B-100' itself falls outside that range and is caught by the first test.
    const QString guard = sentMatching(u"UPDATE MV_ASIENTOS"_s).value(0);
    EXPECT_TRUE(
        guard.contains(u"not exists (select 1 from MV_ASIENTOS with (updlock, holdlock) where cuenta= "
                       u"'1.1.02.02' and NroComprobanteBancario='B-100') and not exists (select 1 from "
                       u"MV_ASIENTOS with (updlock, holdlock) where cuenta= '1.1.02.02' and "
                       u"NroComprobanteBancario>='B-0' and NroComprobanteBancario<'B-1' and "
                       u"convert(int,substring(NroComprobanteBancario,3,100))=100)"_s))
        << guard.toStdString();

    // The checks before a run see it too: from 100 again, the operator is asked and told.
    load();
    field(u"NumerarDesde"_s)->clear();
    tick(0);
    field(u"NumerarDesde"_s)->setText(u"100"_s);
    // Yes goes on past the warning. The next message names 'B-100', and the cheque stays
    // unnumbered.
    op().answerMessage(MsgAnswer::Yes, u"Ya existe un cheque cargado que es mayor"_s);
    op().answerMessage(MsgAnswer::Ok, u"Nro: 'B-100'"_s);
    pressGrabar();
    verifyOperator();
    EXPECT_EQ(numberOfVoucher(u"00000341"_s), u"*-"_s);
}

TEST_F(Generation, TheRunTellsWhatItNumberedAndTheNextFreeNumber)
{
    startPrintingToPdf();
    fillTestAccount();
    load();
    std::vector<ResultadoGeneracion> runs;
    // Collects the result of every finished run.
    QObject::connect(&w(), &FrmTalonex::corridaTerminada,
                     [&runs](const ResultadoGeneracion& r) { runs.push_back(r); });
    // Rows 1, 2 and 4 take B-100 to B-102, so the next free number is B-103.
    tick(1);
    tick(2);
    tick(4);
    pressGrabar();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].marcados, 3);
    EXPECT_EQ(runs[0].generados, 3);
    EXPECT_EQ(runs[0].impresos, 3);
    EXPECT_EQ(runs[0].primero, u"B-100"_s);
    EXPECT_EQ(runs[0].ultimo, u"B-102"_s);
    EXPECT_EQ(runs[0].siguienteLibre, u"B-103"_s);
    EXPECT_FALSE(runs[0].fallo);

    // Numbers another workstation gave meanwhile count for the next free number.
    exec(u"UPDATE MV_ASIENTOS SET NroComprobanteBancario = 'B-120' WHERE Cuenta = '1.1.02.02' AND Numero = "
         u"'00000363' AND Tipo_Reg = 'C'"_s);
    fillTestAccount(u"103"_s);
    load();
    field(u"NumerarDesde"_s)->clear();
    tick(0);
    field(u"NumerarDesde"_s)->setText(u"103"_s);
    op().answerMessage(MsgAnswer::Yes, u"Ya existe un cheque cargado que es mayor"_s);
    pressGrabar();
    verifyOperator();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].primero, u"B-103"_s);
    // The next free number follows the highest number on the account: 120 + 1 gives B-121, not
    // B-104.
    EXPECT_EQ(runs[1].siguienteLibre, u"B-121"_s);
    EXPECT_EQ(w().ultimaCorrida().siguienteLibre, u"B-121"_s);
}

TEST_F(Generation, ARunIsRefusedWhileAnotherRunOfTheSameWorkstationKeyHoldsIt)
{
    startPrintingToPdf();
    exec(u"INSERT INTO AUX_IMPRESION (USUARIO, CUENTA, NOMBRE) VALUES ('"_s + appState().gPuestoUsuario +
         u"', '1.1.02.02', 'de la otra corrida')"_s);
    fillTestAccount();
    load();
    tick(0);
    {
        // The other run: the same key on the same database, in a session of its own.
        AdoConnection sesion;
        // A second connection opens the same database and takes the workstation key first.
        sesion.open(DataGlobals::gDB().gCnn().connectionString());
        BloqueoPuesto otra(sesion, appState().gPuestoUsuario);
        ASSERT_EQ(otra.toma(), BloqueoPuesto::Resultado::Tomado);
        op().answerMessage(MsgAnswer::Ok, u"Ya se estan generando cheques en este puesto con la clave "_s +
                                              appState().gPuestoUsuario);
        pressGrabar();
        verifyOperator();
        EXPECT_EQ(numberOfVoucher(u"00000341"_s), u"*-"_s);
        // The earlier print row is untouched, no number was given and the tick stays.
        EXPECT_EQ(scalar(u"SELECT NOMBRE FROM AUX_IMPRESION"_s).toString(), u"de la otra corrida"_s);
        EXPECT_EQ(ticks(), u"x...."_s);
    }
    // Once the other run is over, this one goes ahead.
    pressGrabar();
    // Leaving the block destroys the other session's lock and connection, and this run is no
    // longer refused.
    EXPECT_EQ(numberOfVoucher(u"00000341"_s), u"B-100"_s);
    EXPECT_EQ(printRows(), 1);
}

TEST_F(Generation, PercentSignsInThePayeePrintAsWritten)
{
    // A payee holding "%3" and "%4".
    exec(
        u"UPDATE ma_cuentasadic SET datospago = 'ACME 100%3 Y %4 S.A.' WHERE codigo = (SELECT CuentaDestino "
        u"FROM v_chequesentregados WHERE CUENTA = '1.1.02.02' AND Numero = '00000341' AND Tipo_Reg = 'C')"_s);
    startPrintingToPdf();
    fillTestAccount();
    load();
    ASSERT_EQ(list()->topLevelItem(0)->text(ColumnaCheque::ALaOrden), u"ACME 100%3 Y %4 S.A."_s);
    tick(0);
    pressGrabar();
    // The percent texts pass unchanged through the list, the print row and the PDF.
    EXPECT_EQ(scalar(u"SELECT NOMBRE FROM AUX_IMPRESION"_s).toString(), u"ACME 100%3 Y %4 S.A."_s);
    const std::vector<PdfWord> words = readPdfWords(m_pdf);
    EXPECT_FALSE(wordsNamed(words, u"100%3"_s).empty());
    EXPECT_FALSE(wordsNamed(words, u"%4"_s).empty());
}

} // namespace
