// Loading the cheque list and working it: statements, columns, rows, payees, ticks, sorting and the
// ledger viewer launched from the pop-up.
#include "ChequeWindowFixture.h"
#include "zimbrel2/MessageBoxStyle.h"

#include "app/MenuExes.h"
#include "cheques/CargaCheques.h"
#include "data/DB_Dll.h"
#include "data/DataGlobals.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Extends the cheque window fixture with the benchmark account's filters, a load by mouse that
// logs only its own statements, and a reader of the list's raw cell texts.
class List : public ChequeWindowFixture
{
protected:
    /// The benchmark account with its newest chequebook, which has 50 numbers left; no date limit.
    void fillBenchAccount()
    {
        field(u"idbanco"_s)->setText(DemoDb::BenchAccount);
        // The newest chequebook is the one with the highest NUMERO_HASTA. Starting at NUMERO_HASTA
        // - 49 leaves 50 numbers; with 500 as the last number that is 451 through 500.
        const QString newest = u" FROM V_TA_CTRL_CHEQUERAS WHERE CUENTABANCODIFERIDO = '"_s +
                               DemoDb::BenchAccount + u"' ORDER BY NUMERO_HASTA DESC LIMIT 1"_s;
        field(u"Serie"_s)->setText(scalar(u"SELECT SERIE"_s + newest).toString());
        field(u"NumerarDesde"_s)->setText(scalar(u"SELECT NUMERO_HASTA - 49"_s + newest).toString());
        // An empty end date removes the date limit, which the window otherwise fills with today's
        // date.
        field(u"FechaH"_s)->clear();
    }

    /// "&Cargar Cheques >>>" clicked, with the statements sent from then on.
    void clickLoad()
    {
        // Clearing the log first makes counts such as the payee lookups in the read-ahead test
        // cover this load only.
        m_sent.clear();
        QTest::mouseClick(w().findChild<QPushButton*>(u"CmdCargar"_s), Qt::LeftButton);
    }

    // Texts are kept untrimmed here, so tests see the padding the list puts on amounts.
    QStringList column(int c)
    {
        QStringList out;
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            out << list()->topLevelItem(i)->text(c);
        return out;
    }
};

TEST_F(List, NormalModeLoadsTheUnnumberedChequesOfTheAccount)
{
    start();
    fillTestAccount();
    field(u"FechaH"_s)->clear(); // today's date, put there by the load of the window
    load();
    // The statement is compared whole: only the account filter and the unnumbered marker '*-' when
    // the other filters are empty.
    EXPECT_EQ(
        sentMatching(u"from v_chequesentregados"_s).value(0),
        u"select * from v_chequesentregados  Where CUENTA = '1.1.02.02' and nrocomprobantebancario='*-' "_s);
    ASSERT_EQ(list()->columnCount(), ColumnaCheque::Cantidad);
    EXPECT_EQ(list()->headerItem()->text(ColumnaCheque::ALaOrden), u"A la Orden"_s);
    EXPECT_EQ(list()->headerItem()->text(ColumnaCheque::NumeroAsiento), u"[Numero asiento]"_s);
    // These column indexes must stay hidden while the amount stays visible.
    for (int hidden : {8, 9, 10, 11, 12, 14, 15, 16})
        EXPECT_TRUE(list()->isColumnHidden(hidden)) << hidden;
    EXPECT_FALSE(list()->isColumnHidden(ColumnaCheque::Importe));
    ASSERT_EQ(list()->topLevelItemCount(), DemoDb::TestUnnumberedCheques);
    // A load that finds rows turns the Grabar state on.
    EXPECT_TRUE(w().barra().valor(EstadoBarra::Grabar));

    const QTreeWidgetItem* first = list()->topLevelItem(0);
    EXPECT_EQ(first->text(ColumnaCheque::Cheque), u"*-"_s);
    EXPECT_EQ(first->text(ColumnaCheque::Fecha), u"04/11/2024"_s);
    // Amounts are formatted with '.' for thousands and ',' for decimals, and padded on the left.
    EXPECT_EQ(first->text(ColumnaCheque::Importe), u"    125.430,50"_s);
    EXPECT_EQ(first->text(ColumnaCheque::Comprobante), u"OP   000100000341X"_s);
    EXPECT_EQ(first->text(ColumnaCheque::Cpte), u"000100000341X"_s);
    EXPECT_EQ(first->text(ColumnaCheque::Numero), QString());
    // Each row carries a key in Qt::UserRole and a second voucher text in UserRole + 1, spaced
    // differently from the Comprobante column.
    EXPECT_EQ(first->data(0, Qt::UserRole).toString(), u"A1"_s);
    EXPECT_EQ(first->data(0, Qt::UserRole + 1).toString(), u"OP  000100000341X"_s);
    EXPECT_EQ(first->checkState(0), Qt::Unchecked);
    EXPECT_EQ(
        column(ColumnaCheque::ALaOrden),
        (QStringList{u"Distribuidora del Litoral Sociedad Anónima"_s, u"Ferretería Industrial Núñez S.R.L."_s,
                     u"Papelera Río Paraná S.A."_s, u"TRANSPORTES PATAGONICOS DEL SUR S.A."_s,
                     u"Cooperativa Agrícola Ganadera de Junín Limitada"_s}));
    QStringList keys;
    for (int i = 0; i < list()->topLevelItemCount(); ++i)
        keys << list()->topLevelItem(i)->data(0, Qt::UserRole).toString();
    // Row keys follow load order, A1 to A5.
    EXPECT_EQ(keys, (QStringList{u"A1"_s, u"A2"_s, u"A3"_s, u"A4"_s, u"A5"_s}));
}

TEST_F(List, FiltersJoinInTheirOrderAndSupplierTextsAreQuoted)
{
    start();
    fillTestAccount();
    field(u"FechaD"_s)->setText(u"05/11/2024"_s);
    field(u"FechaH"_s)->setText(u"08/11/2024"_s);
    field(u"ProveedorD"_s)->setText(u"2.1.01.00002"_s);
    field(u"ProveedorH"_s)->setText(u"2.1.01.00004"_s);
    load();
    // The filters join with AND in the order date from, date to, supplier from, supplier to, then
    // account and marker. Dates typed as dd/mm/yyyy become {d 'yyyy-mm-dd'}, so 05/11/2024 becomes
    // {d '2024-11-05'}.
    EXPECT_EQ(sentMatching(u"from v_chequesentregados"_s).value(0),
              u"select * from v_chequesentregados  Where Fecha >= {d '2024-11-05'} AND Fecha <= "
              u"{d '2024-11-08'} AND CuentaDestino >= '2.1.01.00002' AND CuentaDestino <= "
              u"'2.1.01.00004' AND CUENTA = '1.1.02.02' and nrocomprobantebancario='*-' "_s);
    EXPECT_EQ(column(ColumnaCheque::Proveedor),
              (QStringList{u"2.1.01.00002"_s, u"2.1.01.00003"_s, u"2.1.01.00004"_s}));
    // One payment-data lookup per supplier.
    EXPECT_EQ(sentMatching(u"ma_cuentasadic"_s).size(), 3);
}

TEST_F(List, ReprintLoadsOneSeriesRangeOrderedByNumber)
{
    // In reprint mode the filter is on the first character of the bank number as the series, and
    // on the number from the third character compared as an integer. Rows are ordered by that
    // integer.
    start(true);
    field(u"idbanco"_s)->setText(DemoDb::TestAccount);
    field(u"Serie"_s)->setText(u"B"_s);
    field(u"NumerarDesde"_s)->setText(u"95"_s);
    field(u"NumerarHasta"_s)->setText(u"97"_s);
    field(u"FechaH"_s)->clear();
    load();
    EXPECT_EQ(sentMatching(u"from v_chequesentregados"_s).value(0),
              u"select * from v_chequesentregados  Where CUENTA = '1.1.02.02' and "
              u"substring(nrocomprobantebancario,1,1) "
              u"= 'B' and (convert(int,substring(nrocomprobantebancario,3,100))>=95 and "
              u"convert(int,substring(nrocomprobantebancario,3,100))<=97) order by "
              u"convert(int,substring(nrocomprobantebancario,3,100))"_s);
    EXPECT_EQ(column(ColumnaCheque::Cheque), (QStringList{u"B-95"_s, u"B-96"_s, u"B-97"_s}));
    // The Numero column holds the cheque number left-padded with zeros to 15 digits.
    EXPECT_EQ(column(ColumnaCheque::Numero),
              (QStringList{u"000000000000095"_s, u"000000000000096"_s, u"000000000000097"_s}));

    // Without an end number the range is open above: five rows, and no "<=97" in the statement.
    field(u"NumerarHasta"_s)->clear();
    load();
    EXPECT_EQ(list()->topLevelItemCount(), 5);
    EXPECT_FALSE(sentMatching(u"from v_chequesentregados"_s).value(0).contains(u"<=97"_s));
}

TEST_F(List, ALoadWithoutRowsKeepsTheColumnsAndSwitchesGrabarOff)
{
    start();
    fillTestAccount();
    load();
    ASSERT_TRUE(w().barra().valor(EstadoBarra::Grabar));
    // A date beyond every cheque makes the second load find nothing.
    field(u"FechaD"_s)->setText(u"01/01/2030"_s);
    load();
    // The columns stay, while both the bar's Grabar state and the GRABAR action go off.
    EXPECT_EQ(list()->columnCount(), ColumnaCheque::Cantidad);
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    EXPECT_FALSE(w().barra().valor(EstadoBarra::Grabar));
    EXPECT_FALSE(w().findChild<QAction*>(u"GRABAR"_s)->isEnabled());
}

TEST_F(List, BlankPaymentDataFallsBackToTheAccountDescription)
{
    // Payment data of only blanks counts as none. The first row's payee then becomes the account
    // description, "...S.A.", instead of the payment data's "...Sociedad Anónima".
    exec(u"UPDATE ma_cuentasadic SET datospago = '   ' WHERE codigo = '2.1.01.00001'"_s);
    start();
    fillTestAccount();
    load();
    EXPECT_EQ(list()->topLevelItem(0)->text(ColumnaCheque::ALaOrden), u"Distribuidora del Litoral S.A."_s);
}

// The benchmark account's 60 cheques go to some forty suppliers: their payees are read ahead, a few
// hundred suppliers per statement, and each is the one the supplier's own statements give.
TEST_F(List, ALongListReadsItsPayeesAheadAndGetsTheOnesOfEachSupplier)
{
    start();
    fillBenchAccount();
    clickLoad();
    ASSERT_EQ(list()->topLevelItemCount(), DemoDb::BenchUnnumberedCheques);
    // Exactly one lookup with "where codigo in (" and one with "LTRIM(RTRIM(Codigo)) in (" replace
    // the per-supplier lookups, of which there must be none.
    EXPECT_EQ(sentMatching(u"where codigo ="_s).size(), 0);
    EXPECT_EQ(sentMatching(u"where codigo in ("_s).size(), 1);
    EXPECT_EQ(sentMatching(u"LTRIM(RTRIM(Codigo)) in ("_s).size(), 1);

    QStringList kinds;
    // A separate CargaCheques on the same database answers each supplier alone. Each row's payee
    // must equal that answer, whether the supplier has payment data, blank payment data or none.
    CargaCheques alone(DataGlobals::gDB());
    for (int i = 0; i < list()->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = list()->topLevelItem(i);
        const QString supplier = row->text(ColumnaCheque::Proveedor);
        EXPECT_EQ(row->text(ColumnaCheque::ALaOrden), alone.aLaOrden(supplier)) << supplier.toStdString();
    }
    // Payment data, blank payment data and no payment data are all among them.
    EXPECT_GT(
        scalar(u"SELECT COUNT(DISTINCT CuentaDestino) FROM v_chequesentregados v JOIN ma_cuentasadic a ON "
               u"a.codigo = v.CuentaDestino WHERE v.Cuenta = '"_s +
               DemoDb::BenchAccount + u"' AND trim(a.datospago) = ''"_s)
            .toInt(),
        0);
    EXPECT_GT(scalar(u"SELECT COUNT(DISTINCT CuentaDestino) FROM v_chequesentregados v WHERE v.Cuenta = '"_s +
                     DemoDb::BenchAccount +
                     u"' AND NOT EXISTS (SELECT 1 FROM ma_cuentasadic a WHERE a.codigo = v.CuentaDestino)"_s)
                  .toInt(),
              0);
}

// A cheque whose supplier code matches its payment data and account only regardless of letter case:
// the read-ahead cannot tell which code such a row answers, and leaves the list to each supplier's
// own statements, which the database answers as it compares.
TEST_F(List, ACodeEqualOnlyRegardlessOfCaseIsLeftToItsOwnStatements)
{
    // The account code is uppercase ('ABC'), its payment data code lowercase ('abc'), and the
    // cheque's supplier mixed ('Abc'). Only the first unnumbered cheque of the account, by entry
    // number, gets the mixed code.
    exec(u"INSERT INTO MA_CUENTAS (Codigo, Descripcion, Nivel, Imputable, TipoVista) VALUES ('2.1.01.ABC', "
         u"'Cuenta Abc', 4, 1, 'PR')"_s);
    exec(u"INSERT INTO ma_cuentasadic (codigo, datospago) VALUES ('2.1.01.abc', 'Pagos Abc')"_s);
    const QString unnumbered =
        u" WHERE Cuenta = '"_s + DemoDb::BenchAccount + u"' AND NroComprobanteBancario = '*-'"_s;
    exec(u"UPDATE MV_ASIENTOS SET CuentaDestino = '2.1.01.Abc'"_s + unnumbered +
         u" AND [Numero Asiento] = (SELECT min([Numero Asiento]) FROM MV_ASIENTOS"_s + unnumbered + u")"_s);
    start();
    fillBenchAccount();
    clickLoad();
    ASSERT_EQ(list()->topLevelItemCount(), DemoDb::BenchUnnumberedCheques);
    const QStringList suppliers = column(ColumnaCheque::Proveedor);
    const qsizetype at = suppliers.indexOf(u"2.1.01.Abc"_s);
    ASSERT_GE(at, 0);
    // The row still gets 'Pagos Abc', through one statement for that exact code.
    EXPECT_EQ(list()->topLevelItem(int(at))->text(ColumnaCheque::ALaOrden), u"Pagos Abc"_s);
    EXPECT_EQ(sentMatching(u"where codigo = '2.1.01.Abc'"_s).size(), 1);
}

TEST_F(List, TodosTicksEveryRowAndReportsWhatExceedsTheChequebook)
{
    start();
    // The bench account's chequebook has 50 numbers left, the last 50 of its newest book.
    fillBenchAccount();
    load();
    ASSERT_EQ(list()->topLevelItemCount(), DemoDb::BenchUnnumberedCheques);
    op().answerMessage(MsgAnswer::Ok, u"Supera la cantidad de cheques disponibles, desmarque 10 Cheques"_s);
    w().CmdTodos_Click();
    int ticked = 0;
    for (int i = 0; i < list()->topLevelItemCount(); ++i)
        ticked += list()->topLevelItem(i)->checkState(0) == Qt::Checked;
    // The message does not stop the ticking: all 60 rows end up ticked.
    EXPECT_EQ(ticked, DemoDb::BenchUnnumberedCheques);
    verifyOperator();
    w().CmdNinguno_Click();
    // Unticking all afterwards leaves the window without a failure.
    EXPECT_FALSE(w().Fallo());
}

TEST_F(List, TickingValidatesTheSeriesInNormalModeOnly)
{
    start();
    // Numbering from 149 leaves room for the first tick only, so the second tick asks to untick
    // one cheque and marks the window as failed.
    fillTestAccount(u"149"_s);
    load();
    tick(0);
    EXPECT_FALSE(w().Fallo());
    op().answerMessage(MsgAnswer::Ok, u"desmarque 1 Cheques"_s);
    tick(1);
    EXPECT_TRUE(w().Fallo());
    verifyOperator();
    m_window.reset();
    // The application state is reset along with the window, so the failure and its numbers don't
    // carry into the reprint part.
    resetAppState();

    start(true);
    field(u"idbanco"_s)->setText(DemoDb::TestAccount);
    field(u"Serie"_s)->setText(u"B"_s);
    field(u"NumerarDesde"_s)->setText(u"60"_s);
    load();
    m_sent.clear();
    for (int i = 0; i < 3; ++i)
        tick(i);
    w().CmdTodos_Click();
    EXPECT_TRUE(m_sent.isEmpty());
}

TEST_F(List, HeaderClickSortsAmountsByValueAndDatesByDate)
{
    start();
    fillTestAccount();
    load();
    // The header's signal is emitted directly, unlike the mouse clicks of the keys test; texts are
    // trimmed because they are padded.
    list()->header()->sectionClicked(ColumnaCheque::Importe);
    EXPECT_EQ(column(ColumnaCheque::Importe).first().trimmed(), u"1.234,50"_s);
    EXPECT_EQ(column(ColumnaCheque::Importe).last().trimmed(), u"310.000,00"_s);
    // Due dates across a year end: 10/01/2025 sorts after 09/12/2024.
    list()->header()->sectionClicked(ColumnaCheque::Vencimiento);
    EXPECT_EQ(
        column(ColumnaCheque::Vencimiento),
        (QStringList{u"04/11/2024"_s, u"06/11/2024"_s, u"05/12/2024"_s, u"09/12/2024"_s, u"10/01/2025"_s}));
}

TEST_F(List, RowTextsCannotBeEdited)
{
    start();
    fillTestAccount();
    load();
    // The operator tries every way in: F2, a double click, typing over the payee.
    QTreeWidgetItem* row = list()->topLevelItem(0);
    const QString payee = row->text(ColumnaCheque::ALaOrden);
    list()->setFocus();
    list()->setCurrentItem(row, ColumnaCheque::ALaOrden);
    // F2, then typing and Enter, then a click and a double click with typing: each way an editor
    // could open.
    QTest::keyClick(list(), Qt::Key_F2);
    QTest::keyClicks(QApplication::focusWidget(), u"Otro"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    const QPoint at = list()->visualRect(list()->currentIndex()).center();
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, at);
    QTest::keyClicks(QApplication::focusWidget(), u"Otro"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(row->text(ColumnaCheque::ALaOrden), payee);
    // No line edit may exist inside the list afterwards, which shows no editor was left open
    // either.
    EXPECT_EQ(list()->findChildren<QLineEdit*>().size(), 0);
}

TEST_F(List, VerAsientoStartsTheLedgerViewerWithTheVoucherOfTheRow)
{
    // A stand-in viewer in the program folder that writes down, one line per start, the one
    // argument it receives.
    const QString received = folder() + u"/visor.txt"_s;
    {
        QFile viewer(programFolder() + u"Cons_MV_Asientos"_s);
        ASSERT_TRUE(viewer.open(QIODevice::WriteOnly));
        // The script appends its first argument and a newline to the received file.
        viewer.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + received.toUtf8() + "'\n");
        viewer.close();
        // The owner-execute bit is added so the window can start the script as a program.
        viewer.setPermissions(viewer.permissions() | QFileDevice::ExeOwner);
    }
    const auto lines = [&] { return QString::fromUtf8(readFile(received)).split(u'\n', Qt::SkipEmptyParts); };
    // The viewer runs as a separate process, so the lines are polled up to 500 times every 20 ms,
    // about 10 seconds, before the count is checked.
    const auto waitForLines = [&](qsizetype n) {
        for (int i = 0; i < 500 && lines().size() < n; ++i)
            QTest::qWait(20);
    };
    start();
    fillTestAccount();
    load();
    QWidget* viewport = list()->viewport();
    const auto rightClickChoosing = [&](int row, int downs) {
        // A left click makes the row current first, as the menu acts on the current row.
        QTest::mouseClick(viewport, Qt::LeftButton, {},
                          list()->visualItemRect(list()->topLevelItem(row)).center());
        ASSERT_EQ(list()->currentItem(), list()->topLevelItem(row));
        // The answer to the menu is queued on a zero timer, so it runs once the popup is up. Zero
        // downs closes the menu with Escape; otherwise it moves down that many entries and presses
        // Return.
        QTimer::singleShot(0, [downs] {
            QWidget* popup = QApplication::activePopupWidget();
            if (!popup)
                return;
            for (int i = 0; i < downs; ++i)
                QTest::keyClick(popup, Qt::Key_Down);
            QTest::keyClick(popup, downs == 0 ? Qt::Key_Escape : Qt::Key_Return);
        });
        const QPoint at = list()->visualItemRect(list()->currentItem()).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &event);
    };
    const DB_Dll& db = DataGlobals::gDB();
    const auto parametros = [&](const QString& voucher) -> QString {
        // The string passed to the viewer holds the server, database, user and password of the
        // connection, the voucher, the logged user and the cash desk.
        return u" ; @server="_s + db.gServidor + u"; @dbname="_s + db.gDBName + u"; @usuario="_s +
               db.gUsuario + u"; @Password="_s + db.gUserPassWord + u"; @ParametroAdicional="_s + voucher +
               u"; zimb@ ; @UsuarioLogeado = "_s + appState().gUsuarioLogeado + u"; @Caja="_s +
               appState().gCaja + u";"_s;
    };

    // The third row; "Ver Asiento" is the first entry the menu shows. The viewer receives the whole
    // parameter string with the voucher type.
    rightClickChoosing(2, 1);
    waitForLines(1);
    ASSERT_EQ(lines().size(), 1);
    EXPECT_EQ(lines()[0], parametros(u"@TC=OP|@Sucursal=0001|@Numero=00000354|@Letra=X|"_s));

    // "Cancelar", or closing the menu without a choice, starts nothing: the next start is the only
    // other line.
    rightClickChoosing(1, 2);
    // Two downs reach "Cancelar"; zero downs closes the menu, so only the choice on row 0 adds a
    // line.
    rightClickChoosing(1, 0);
    rightClickChoosing(0, 1);
    waitForLines(2);
    ASSERT_EQ(lines().size(), 2);
    EXPECT_EQ(lines()[1], parametros(u"@TC=OP|@Sucursal=0001|@Numero=00000341|@Letra=X|"_s));

    // No row selected: no menu at all.
    list()->setCurrentItem(nullptr);
    list()->clearSelection();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), viewport->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(viewport, &event);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(op().shown().isEmpty());
}

TEST_F(List, TheStatusLineCountsTicksTotalsAndSaysWhatARunDid)
{
    // The report file is needed here because F10 prints.
    ASSERT_TRUE(ShippedFiles::install(u"IMPRESION_CHEQUES.rpt"_s, programFolder()));
    start();
    w().setArchivoPdf(folder() + u"/cheques.pdf"_s);
    auto* estado = w().findChild<QLabel*>(u"lblEstado"_s);
    ASSERT_NE(estado, nullptr);
    fillTestAccount();
    load();
    EXPECT_EQ(estado->text(), u"0 de 5 cheques marcados, total $ 0,00"_s);

    // Space on the current row ticks it; each tick updates the line.
    list()->setFocus();
    const QStringList importes = column(ColumnaCheque::Importe);
    list()->setCurrentItem(list()->topLevelItem(0));
    QTest::keyClick(list(), Qt::Key_Space);
    // One tick totals exactly that row's amount.
    EXPECT_EQ(estado->text(), u"1 de 5 cheques marcados, total $ "_s + importes[0].trimmed());
    QTest::mouseClick(w().findChild<QPushButton*>(u"CmdTodos"_s), Qt::LeftButton);
    EXPECT_TRUE(estado->text().startsWith(u"5 de 5 cheques marcados, total $ "_s));
    QTest::mouseClick(w().findChild<QPushButton*>(u"CmdNinguno"_s), Qt::LeftButton);
    EXPECT_EQ(estado->text(), u"0 de 5 cheques marcados, total $ 0,00"_s);

    // F10 with nothing ticked.
    QTest::keyClick(&w(), Qt::Key_F10);
    EXPECT_EQ(estado->text(), u"No hay cheques marcados: no se numeró ninguno"_s);

    // Three ticked and numbered: the range, and the next run starts after it.
    load();
    for (int row : {0, 1, 3}) {
        list()->setCurrentItem(list()->topLevelItem(row));
        QTest::keyClick(list(), Qt::Key_Space);
    }
    // Rows 0, 1 and 3 total 484.330,50; row 0 is 125.430,50, so rows 1 and 3 add 358.900,00.
    EXPECT_EQ(estado->text(), u"3 de 5 cheques marcados, total $ 484.330,50"_s);
    QTest::keyClick(&w(), Qt::Key_F10);
    EXPECT_FALSE(w().Fallo());
    // Three cheques take B-100 to B-102, and the first number moves to 102 + 1 = 103.
    EXPECT_EQ(estado->text(), u"Cheques B-100 a B-102 numerados e impresos"_s);
    EXPECT_EQ(field(u"NumerarDesde"_s)->text(), u"103"_s);

    // The printer choice cancelled: nothing numbered, and the line says why.
    load();
    // Ticking the printer box makes the run ask for a printer, and the answer is a cancel.
    QTest::mouseClick(w().findChild<QCheckBox*>(u"chkImpresora"_s), Qt::LeftButton);
    list()->setCurrentItem(list()->topLevelItem(0));
    QTest::keyClick(list(), Qt::Key_Space);
    op().answerPrinter(std::nullopt);
    // The banner of the last run took the activation with it, as a window manager gives it back.
    w().activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w()));
    QTest::keyClick(&w(), Qt::Key_F10);
    EXPECT_EQ(estado->text(), u"Se canceló la elección de impresora: no se numeró ningún cheque"_s);
    // A cancelled printer choice leaves the first number at 103.
    EXPECT_EQ(field(u"NumerarDesde"_s)->text(), u"103"_s);

    // A load that finds nothing.
    field(u"FechaH"_s)->setText(u"01/01/2001"_s);
    load();
    EXPECT_EQ(estado->text(), u"No hay cheques para los filtros indicados"_s);
}

TEST_F(List, PayeeAndSupplierAreInViewAt1366By768WithTheColumnsInTheirOrder)
{
    start();
    // The window is sized to 1366 by 740, to fit a 1366 by 768 screen.
    w().resize(1366, 740);
    fillTestAccount();
    load();
    QHeaderView* header = list()->header();
    const int room = list()->viewport()->width();
    // Each column sits at its own logical position, so no column was moved.
    for (int c = 0; c < ColumnaCheque::Cantidad; ++c)
        EXPECT_EQ(header->visualIndex(c), c);
    for (int c : {static_cast<int>(ColumnaCheque::ALaOrden), static_cast<int>(ColumnaCheque::Proveedor)}) {
        SCOPED_TRACE(c);
        // The payee and supplier columns must end inside the viewport.
        EXPECT_LE(header->sectionViewportPosition(c) + header->sectionSize(c), room);
        // The whole text of every row fits its column.
        for (int i = 0; i < list()->topLevelItemCount(); ++i) {
            const QString text = list()->topLevelItem(i)->text(c);
            EXPECT_LE(list()->fontMetrics().horizontalAdvance(text), header->sectionSize(c))
                << text.toStdString();
        }
    }
    // The checks hold without horizontal scrolling.
    EXPECT_EQ(list()->horizontalScrollBar()->value(), 0);
}

} // namespace
