// The filter checks of the cheque window against the demo database: each check's message, the
// chequebook range, the numbers already given, the capacity, and the reprint fields.
#include "ChequeWindowFixture.h"

#include "zimbrel2/MessageBoxStyle.h"

#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Adds helpers that run one field's check, type into a field as the operator does, click buttons
// by object name, and read a voucher's bank number straight from the database.
class Validation : public ChequeWindowFixture
{
protected:
    // Calls the window's check for one field directly, with no focus change or key event; the
    // outcome is read afterwards through Fallo().
    void validate(const QString& name) { w().CampoValida(field(name)); }

    /// Types `text` into the field and presses Enter on it, as the operator accepts a field.
    void typeAndAccept(const QString& name, const QString& text)
    {
        QLineEdit* edit = field(name);
        // Focus comes first so the typed keys and the Return go to this field, and clearing makes
        // its text exactly `text` rather than appended to what was there.
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    void click(const QString& button)
    {
        // Looks the button up by object name and clicks it through events, so its connected slot
        // runs as for an operator's click.
        QTest::mouseClick(w().findChild<QPushButton*>(button), Qt::LeftButton);
    }

    QString numberOfVoucher(const QString& numero)
    {
        return scalar(
                   u"SELECT NroComprobanteBancario FROM MV_ASIENTOS WHERE Cuenta = '1.1.02.02' AND Numero = '"_s +
                   numero + u"' AND Tipo_Reg = 'C'"_s)
            .toString();
    }
};

// For each case the field gets its text, the expected box is scripted when a message is expected,
// the check runs, and Fallo() must be true exactly when a message was expected.
TEST_F(Validation, EachFieldCheckShowsItsMessage)
{
    start();
    struct Case
    {
        const char16_t* field;
        const char16_t* text;
        const char16_t* message; // empty: passes
    };
    // A 31 February date is refused, while blank dates and a two-digit year pass; an unknown
    // supplier code, an empty or unknown bank, and accounts not enabled for cheques are refused;
    // NumerarHasta passes any text outside reprint mode.
    const Case cases[] = {
        {u"FechaD", u"31/02/2024", u"Fecha incorrecta..."},
        {u"FechaH", u"", u""},
        {u"FechaH", u"5/11/24", u""},
        {u"ProveedorD", u"2.1.01.99999", u"El Código Informado no Existe"},
        {u"ProveedorH", u"2.1.01.00003", u""},
        {u"idbanco", u"", u"Debe informar un Banco"},
        {u"idbanco", u"9.9.99", u"El Banco Informado no es correcto!!"},
        {u"idbanco", u"1.1.02.07", u"La cuenta informada no esta habilitada para la Emision de Cheques"},
        {u"idbanco", u"1.1.01.01", u"La cuenta informada no esta habilitada para la Emision de Cheques"},
        {u"idbanco", u"1.1.02.06", u""}, // MedioDePago "ch"
        {u"idbanco", u"1.1.02.02", u""},
        {u"NumerarHasta", u"abc", u""}, // only read in reprint mode
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf16(c.field);
        const QString message = QString::fromUtf16(c.message);
        SCOPED_TRACE(QString(name + u" = "_s + QString::fromUtf16(c.text)).toStdString());
        field(name)->setText(QString::fromUtf16(c.text));
        // Queued before the check so the scripted operator answers Ok to the box showing this
        // message; a case without a message queues nothing.
        if (!message.isEmpty())
            op().answerMessage(MsgAnswer::Ok, message);
        validate(name);
        EXPECT_EQ(w().Fallo(), !message.isEmpty());
        if (!message.isEmpty()) {
            // Every refusing box is a critical one with the same operator title, whichever field
            // raised it.
            ASSERT_FALSE(op().shown().isEmpty());
            EXPECT_EQ(op().shown().last().title, u"Aviso al operador..."_s);
            EXPECT_EQ(op().shown().last().style, MsgStyle::Critical);
        }
        // Run inside the loop so any mismatch with the scripted answers is reported under this
        // case's trace.
        verifyOperator();
    }
}

TEST_F(Validation, SupplierFoundByItsOptionalCodeIsRewrittenToTheAccountCode)
{
    start();
    // P00003 is no account code; the check finds the supplier by it and the field is rewritten to
    // the account code 2.1.01.00003.
    field(u"ProveedorD"_s)->setText(u"P00003"_s);
    validate(u"ProveedorD"_s);
    EXPECT_FALSE(w().Fallo());
    EXPECT_EQ(field(u"ProveedorD"_s)->text(), u"2.1.01.00003"_s);
}

// Each case first unticks everything under a series check that passes at once, then ticks the
// case's number of rows, sets series and start number and checks the series.
TEST_F(Validation, SeriesChecksAgainstChequebookNumbersGivenAndCapacity)
{
    start();
    fillTestAccount();
    load();
    // The cases tick rows by index from the top, so the list must hold the demo's unnumbered
    // cheques.
    ASSERT_EQ(list()->topLevelItemCount(), DemoDb::TestUnnumberedCheques);

    struct Case
    {
        const char16_t* serie;
        const char16_t* desde;
        int ticks;
        int answer; // to the "Ya existe un cheque cargado que es mayor" question; 0: not asked
        const char16_t* message;
    };
    // Worked numbers on a chequebook ending at 149: B-146 with 4 ticks takes 146 to 149 and
    // passes; B-147 with 4 needs 147 to 150, one too many; B-148 with 5 needs 148 to 152, three
    // too many. B-98 with 2 ticks meets the given B-98, and B-60 with no ticks has nothing to look
    // up.
    const Case cases[] = {
        {u"", u"100", 0, 0, u"Debe informar una serie"},
        {u"B", u"", 3, 0, u""},
        {u"B", u"150", 0, 0, u"El numero informado para esa serie esta fuera de rango"},
        {u"C", u"100", 0, 0, u"El numero informado para esa serie esta fuera de rango"},
        {u"B", u"100", 5, 0, u""},
        {u"B", u"146", 4, 0, u""},
        {u"B", u"147", 4, 0, u"Supera la cantidad de cheques disponibles, desmarque 1 Cheques"},
        {u"B", u"148", 5, 0, u"Supera la cantidad de cheques disponibles, desmarque 3 Cheques"},
        // B-50 to B-99 are given: asked, and No fails without a message of its own.
        {u"B", u"99", 1, MsgAnswer::No, u""},
        {u"B", u"98", 2, MsgAnswer::Yes,
         u"Ya existe un cheque con  uno de los numeros a generar\r\nNro: 'B-98'"},
        {u"B", u"60", 0, MsgAnswer::Yes, u""},
        {u"B", u"1.5", 0, 0, u"El numero desde debe ser un numero entero"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(QString::fromUtf16(c.serie) + u"-"_s + QString::fromUtf16(c.desde) + u" x"_s +
                             QString::number(c.ticks))
                         .toStdString());
        // Ticked while the series check passes at once (no start number), then the case's values.
        field(u"Serie"_s)->setText(u"B"_s);
        field(u"NumerarDesde"_s)->clear();
        // Unticks every row, so each case starts from zero ticks; with series B and no start
        // number, any series check this triggers passes without a box.
        w().CmdNinguno_Click();
        for (int i = 0; i < c.ticks; ++i)
            list()->topLevelItem(i)->setCheckState(0, Qt::Checked);
        // Ticking the rows must raise no box of its own before the case's values are set.
        verifyOperator();
        field(u"Serie"_s)->setText(QString::fromUtf16(c.serie));
        field(u"NumerarDesde"_s)->setText(QString::fromUtf16(c.desde));
        const QString message = QString::fromUtf16(c.message);
        // The question is queued before the message so answers are used in the order the check
        // shows them: the question about a higher cheque first, then the box naming the number
        // found.
        if (c.answer)
            op().answerMessage(c.answer,
                               u"Ya existe un cheque cargado que es mayor al numero que usted ingreso"_s);
        if (!message.isEmpty())
            op().answerMessage(MsgAnswer::Ok, message);
        // Empties the record of sent statements so only this check's statements remain.
        m_sent.clear();
        validate(u"Serie"_s);
        // A case fails on a message, or on No to the question; a Yes with no number found passes.
        EXPECT_EQ(w().Fallo(), !message.isEmpty() || c.answer == MsgAnswer::No);
        verifyOperator();
    }
}

TEST_F(Validation, NumbersGivenAreLookedUpOnlyAsFarAsTheHighestNumberRequires)
{
    start();
    fillTestAccount(u"100"_s);
    load();
    // The start number is cleared while ticking so the ticks trigger no lookup, then set to 100
    // for the check itself.
    field(u"NumerarDesde"_s)->clear();
    for (int i = 0; i < 3; ++i)
        list()->topLevelItem(i)->setCheckState(0, Qt::Checked);
    field(u"NumerarDesde"_s)->setText(u"100"_s);
    // Highest given is 99, below 100: only B-100 is looked up.
    m_sent.clear();
    validate(u"Serie"_s);
    // A single statement for B-100 only; the second part of its condition also matches numbers
    // written with leading zeros, such as B-0100, which sort between 'B-0' and 'B-1' and whose
    // text from the third character on is 100.
    EXPECT_EQ(sentMatching(u"from mv_asientos where (nrocomprobantebancario="_s),
              QStringList{u"select * from mv_asientos where (nrocomprobantebancario='B-100' or "
                          u"(nrocomprobantebancario>='B-0' and nrocomprobantebancario<'B-1' and "
                          u"convert(int,substring(nrocomprobantebancario,3,100))=100))"_s});
    // The chequebook lookup asks for a series-B chequebook of the test account whose range holds
    // 100.
    EXPECT_EQ(sentMatching(u"V_TA_CTRL_CHEQUERAS"_s),
              QStringList{u"SELECT IDBANCO,NUMERO_DESDE, NUMERO_HASTA FROM  V_TA_CTRL_CHEQUERAS  WHERE "
                          u"CUENTABANCODIFERIDO = '1.1.02.02' AND SERIE ='B' AND NUMERO_DESDE <=100 AND "
                          u"NUMERO_HASTA >=100"_s});

    // Given up to B-120 (as numbers, not as texts: "99" sorts after "120"), from 110: asked, and
    // then every number the three cheques would take is looked up; B-110 is the first found.
    exec(u"UPDATE MV_ASIENTOS SET NroComprobanteBancario = 'B-' || "
         u"(CAST(substr(NroComprobanteBancario, 3) AS INTEGER) + 50) WHERE Cuenta = '1.1.02.02' "
         u"AND NroComprobanteBancario LIKE 'B-%' "
         u"AND CAST(substr(NroComprobanteBancario, 3) AS INTEGER) BETWEEN 50 AND 70"_s);
    field(u"NumerarDesde"_s)->setText(u"110"_s);
    // Yes to the question about a higher cheque, then Ok to the box that names B-110 as already
    // given.
    op().answerMessage(MsgAnswer::Yes, u"Ya existe un cheque cargado que es mayor"_s);
    op().answerMessage(MsgAnswer::Ok, u"Nro: 'B-110'"_s);
    m_sent.clear();
    validate(u"Serie"_s);
    EXPECT_TRUE(w().Fallo());
    // All the candidate numbers go into one statement, not one statement per cheque.
    EXPECT_EQ(sentMatching(u"from mv_asientos where (nrocomprobantebancario="_s).size(), 1);
}

TEST_F(Validation, WholeFormStopsAtTheFirstFailingFieldInArrayOrder)
{
    start();
    fillTestAccount(u"150"_s);
    // The bank would fail too, so only the order of the checks decides which of the two messages
    // is shown.
    field(u"idbanco"_s)->setText(u"9.9.99"_s);
    // The series (index 4) is checked before the bank (index 6).
    op().answerMessage(MsgAnswer::Ok, u"El numero informado para esa serie esta fuera de rango"_s);
    // GRABAR checks the whole form before anything is saved.
    w().Morvane1_click(u"GRABAR"_s);
    // One box only, and no UPDATE is sent: the save stops at the series and never reaches the
    // bank.
    EXPECT_EQ(op().shown().size(), 1);
    EXPECT_TRUE(sentMatching(u"UPDATE"_s).isEmpty());
}

TEST_F(Validation, LoadNeedsAStartNumberButNotTheSeries)
{
    start();
    fillTestAccount(u"0"_s);
    field(u"Serie"_s)->clear();
    op().answerMessage(MsgAnswer::Ok, u"Debe informar el numero desde"_s);
    // The load stops at the missing start number, before the list gets any columns and before the
    // delivered-cheques view is queried.
    load();
    EXPECT_EQ(list()->columnCount(), 0);
    EXPECT_TRUE(m_sent.filter(u"v_chequesentregados"_s).isEmpty());

    field(u"NumerarDesde"_s)->setText(u"100"_s);
    // With a start number set and the series still empty, the load goes through.
    load();
    EXPECT_EQ(list()->topLevelItemCount(), DemoDb::TestUnnumberedCheques);
}

TEST_F(Validation, WorkingOnTheStartNumberValidatesTheSeriesWithOneMessageAtMost)
{
    start();
    fillTestAccount(u"150"_s);
    op().answerMessage(MsgAnswer::Ok, u"El numero informado para esa serie esta fuera de rango"_s);
    // Checking the start number runs the series check, and the out-of-range box appears once, not
    // once for each check that ran.
    validate(u"NumerarDesde"_s);
    EXPECT_TRUE(w().Fallo());
    EXPECT_EQ(op().shown().size(), 1);
}

TEST_F(Validation, ReprintNumbersMustBeWholeNumbersBeforeAnythingIsSent)
{
    start(true);
    struct Case
    {
        const char16_t* serie;
        const char16_t* desde;
        const char16_t* hasta;
        const char16_t* message;
    };
    const Case cases[] = {
        {u"B", u"60", u"12a", u"El numero hasta debe ser un numero entero"},
        {u"B", u"6,5", u"", u"El numero desde debe ser un numero entero"},
        // The series passes at once in reprint mode: without one the load finds nothing.
        {u"", u"60", u"", u""},
        {u"B", u"60", u"70", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.desde).toStdString());
        // Every case sets all four fields, so nothing is carried over from the previous case.
        field(u"idbanco"_s)->setText(DemoDb::TestAccount);
        field(u"Serie"_s)->setText(QString::fromUtf16(c.serie));
        field(u"NumerarDesde"_s)->setText(QString::fromUtf16(c.desde));
        field(u"NumerarHasta"_s)->setText(QString::fromUtf16(c.hasta));
        const QString message = QString::fromUtf16(c.message);
        if (!message.isEmpty())
            op().answerMessage(MsgAnswer::Ok, message);
        load();
        // The delivered-cheques query is sent exactly when no message was expected, so a
        // non-integer number stops the load before it.
        EXPECT_EQ(m_sent.filter(u"v_chequesentregados"_s).isEmpty(), !message.isEmpty());
        verifyOperator();
    }
    // After the last case, from 60 to 70, the list holds 70 − 60 + 1 = 11 cheques.
    EXPECT_EQ(list()->topLevelItemCount(), 11);
}

TEST_F(Validation, ACheckThatCouldNotBeMadeFailsAndNothingIsNumbered)
{
    start();
    // Installs the report file and points the PDF output into the test folder, so the run can
    // reach the checks.
    ASSERT_TRUE(ShippedFiles::install(u"IMPRESION_CHEQUES.rpt"_s, programFolder()));
    w().setArchivoPdf(folder() + u"/cheques.pdf"_s);
    fillTestAccount();
    load();
    // Three ticked from 148 on a chequebook that ends at 149, and the chequebooks cannot be read.
    field(u"NumerarDesde"_s)->clear();
    for (int i = 0; i < 3; ++i)
        list()->topLevelItem(i)->setCheckState(0, Qt::Checked);
    field(u"NumerarDesde"_s)->setText(u"148"_s);
    // Without this view the chequebook lookup fails during the run that F10 starts.
    exec(u"DROP VIEW V_TA_CTRL_CHEQUERAS"_s);
    // The data layer's box for the failed statement; nothing after it.
    op().answerMessage(MsgAnswer::Abort, u"V_TA_CTRL_CHEQUERAS"_s);
    m_sent.clear();
    // F10 is sent to the window as a key press, as the operator starts numbering.
    QTest::keyClick(&w(), Qt::Key_F10);
    verifyOperator();
    EXPECT_TRUE(w().Fallo());
    EXPECT_TRUE(sentMatching(u"UPDATE"_s).isEmpty());
    // Voucher 00000341 keeps its '*-' number, and no entry got B-150.
    EXPECT_EQ(numberOfVoucher(u"00000341"_s), u"*-"_s);
    EXPECT_EQ(scalar(u"SELECT count(*) FROM MV_ASIENTOS WHERE NroComprobanteBancario = 'B-150'"_s).toInt(),
              0);
}

TEST_F(Validation, AMissingSupplierTableIsNotReportedAsAMissingCode)
{
    start();
    // Without the view the supplier lookup fails as a statement, not as a search that found
    // nothing.
    exec(u"DROP VIEW vt_proveedores"_s);
    op().answerMessage(MsgAnswer::Abort, u"vt_proveedores"_s);
    typeAndAccept(u"ProveedorD"_s, u"2.1.01.00003"_s);
    verifyOperator();
    EXPECT_TRUE(w().Fallo());
    // Whatever boxes were shown, none may say the code does not exist.
    for (const auto& box : op().shown())
        EXPECT_FALSE(box.text.contains(u"El Código Informado no Existe"_s));
    // The failed check leaves focus in the supplier field.
    EXPECT_TRUE(field(u"ProveedorD"_s)->hasFocus());
}

TEST_F(Validation, ADateOfBlanksAddsNoCondition)
{
    start();
    fillTestAccount();
    // The from-date gets blanks through key events and the to-date through setText; neither may
    // add a date condition to the load.
    QTest::keyClicks(field(u"FechaD"_s), u"   "_s);
    field(u"FechaH"_s)->setText(u"  "_s);
    m_sent.clear();
    click(u"CmdCargar"_s);
    EXPECT_EQ(list()->topLevelItemCount(), DemoDb::TestUnnumberedCheques);
    // The first statement sent against the delivered-cheques view is the load's query.
    const QString statement = sentMatching(u"v_chequesentregados"_s).value(0);
    EXPECT_FALSE(statement.contains(u"Fecha"_s, Qt::CaseInsensitive)) << statement.toStdString();
}

TEST_F(Validation, ALoadWhoseStatementFailedStopsThere)
{
    start();
    fillTestAccount();
    exec(u"DROP VIEW v_chequesentregados"_s);
    // The data layer's box, and no second one about a closed recordset.
    op().answerMessage(MsgAnswer::Abort, u"v_chequesentregados"_s);
    click(u"CmdCargar"_s);
    verifyOperator();
    // The list gets no columns, and the save action of the status bar stays off.
    EXPECT_EQ(list()->columnCount(), 0);
    EXPECT_FALSE(w().barra().valor(EstadoBarra::Grabar));
}

TEST_F(Validation, InReprintModeTheSeriesPassesAtOnce)
{
    start(true);
    field(u"idbanco"_s)->setText(DemoDb::TestAccount);
    field(u"Serie"_s)->setText(u"B"_s);
    field(u"NumerarDesde"_s)->setText(u"50"_s);
    field(u"NumerarHasta"_s)->setText(u"52"_s);
    click(u"CmdCargar"_s);
    // The numbers 50 to 52 inclusive give three rows.
    ASSERT_EQ(list()->topLevelItemCount(), 3);
    // No box from any of the ways the series is checked.
    typeAndAccept(u"Serie"_s, QString());
    click(u"CmdTodos"_s);
    click(u"CmdNinguno"_s);
    typeAndAccept(u"NumerarDesde"_s, u"50"_s);
    field(u"Serie"_s)->setFocus();
    field(u"NumerarHasta"_s)->setFocus();
    verifyOperator();
    EXPECT_FALSE(w().Fallo());
}

} // namespace
