// The list lookup window driven as the operator drives it: typing, F5, keys in the list, ticks,
// quantities, sorting, the width file, the shortage report, the launcher button and the option lists.
#include "LookupFixture.h"
#include "app/MenuExes.h"
#include "data/AdoRecordset.h"
#include "lookup/AnchosConsulta.h"
#include "lookup/Lib_FrmCons3.h"
#include "zimbrel2/MessageBoxStyle.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class ListWindow : public LookupFixture
{
protected:
    /// The window on `sql`, shown (not modally) and loaded, with the focus in it.
    std::unique_ptr<Lib_FrmCons3> open(const QString& sql, const QString& campoDevuelto = u"CODIGO"_s)
    {
        // The window is shown without a modal loop, so the test drives it directly. OrdenarPorLwv
        // is set only when the statement has no ORDER BY in any case of letters, letting the list
        // sort itself.
        auto window = std::make_unique<Lib_FrmCons3>();
        window->sql = sql;
        window->CampoDevuelto = campoDevuelto;
        window->OrdenarPorLwv = !sql.contains(u"ORDER BY"_s, Qt::CaseInsensitive);
        window->show();
        window->activateWindow();
        // An EXPECT rather than an ASSERT, so the window is still returned and hidden by the
        // caller if activation times out.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return window;
    }

    static QString current(const Lib_FrmCons3& w, int column = 0)
    {
        // The current row's text in the given column, or an empty string when no row is current.
        const QTreeWidgetItem* item = w.ListView1()->currentItem();
        return item ? item->text(column) : QString();
    }

    static void type(QWidget* target, const QString& text)
    {
        // Sends one key event per character with Key_unknown and the character as text, to the
        // given widget. The callers pass the focus widget, which exercises focus as the operator
        // meets it.
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    QString firstSupplierCode(const QString& prefix)
    {
        // The prefix is put into the SQL as is, so callers double any apostrophe first. Ordering
        // by name matches the window's own order, so the first row is the one type-ahead selects.
        return scalar(u"SELECT CODIGO FROM VT_PROVEEDORES WHERE Dada_De_Baja = 0 AND RAZON_SOCIAL LIKE '"_s +
                      prefix + u"%' ORDER BY RAZON_SOCIAL LIMIT 1"_s)
            .toString();
    }
};

// This statement has an ORDER BY, so the window does not sort itself. Its text, with TOP 1000 and
// with(nolock), appears verbatim in the statements F5 sends.
const QString Suppliers = u"SELECT TOP 1000 RAZON_SOCIAL,CODIGO FROM VT_PROVEEDORES  with(nolock)  WHERE "
                          u"Dada_De_Baja = 0 ORDER BY RAZON_SOCIAL"_s;

TEST_F(ListWindow, TypingSelectsTheFirstRowStartingWithTheTextAndEnterReturnsItsCode)
{
    const QString name = scalar(u"SELECT RAZON_SOCIAL FROM VT_PROVEEDORES WHERE Dada_De_Baja = 0 ORDER BY "
                                u"RAZON_SOCIAL LIMIT 1 OFFSET 7"_s)
                             .toString();
    // The prefix is lowercased, so the match on selection must ignore case.
    const QString prefix = name.left(3).toLower();
    Lib_ClsCons3& request = Lib_ClsCons3::instance();
    whenModal([&](QDialog* d) {
        auto* w = static_cast<Lib_FrmCons3*>(d);
        QComboBox* box = w->CmbSearch(0);
        // Keys typed in search box 0, the first column, move the current row to the first row
        // whose name starts with the text.
        QTest::keyClicks(box, prefix);
        EXPECT_TRUE(current(*w).startsWith(prefix, Qt::CaseInsensitive));
        const QString picked = current(*w);
        // A text that starts no row leaves the selection where it was.
        QTest::keyClicks(box, u"zzzz"_s);
        EXPECT_EQ(current(*w), picked);
        // Return accepts the current row. The request's lower-case "codigo" still picks the CODIGO
        // column.
        QTest::keyClick(box, Qt::Key_Return);
    });
    request.CampoDevuelto = u"codigo"_s;
    request.ConsultaSearch(u"Vt_proveedores"_s);
    EXPECT_EQ(request.ValorDevuelto, firstSupplierCode(prefix));
}

TEST_F(ListWindow, OpensInSearchBoxZeroSoTypeAheadWorksAtOnce)
{
    // Letters typed the moment the window shows go to the focused control: search box 0, not the
    // default button (Space there would accept the first row).
    const QString name = scalar(u"SELECT RAZON_SOCIAL FROM VT_PROVEEDORES WHERE Dada_De_Baja = 0 ORDER BY "
                                u"RAZON_SOCIAL LIMIT 1 OFFSET 12"_s)
                             .toString();
    const QString prefix = name.left(5);
    Lib_ClsCons3& request = Lib_ClsCons3::instance();
    whenModal([&](QDialog* d) {
        auto* w = static_cast<Lib_FrmCons3*>(d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        EXPECT_TRUE(w->CmbSearch(0)->hasFocus());
        // type sends to whatever has focus, so a wrongly focused default button would receive the
        // letters instead of the search box.
        type(QApplication::focusWidget(), prefix);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    request.CampoDevuelto = u"codigo"_s;
    request.ConsultaSearch(u"Vt_proveedores"_s);
    // Apostrophes are doubled for the SQL literal. The value must also be non-empty, so two empty
    // results cannot pass as equal.
    EXPECT_EQ(request.ValorDevuelto, firstSupplierCode(QString(prefix).replace(u"'"_s, u"''"_s)));
    ASSERT_FALSE(request.ValorDevuelto.isEmpty());
}

TEST_F(ListWindow, TheFirstSearchTextOfTheCallerSearchesAtOnce)
{
    Lib_ClsCons3& request = Lib_ClsCons3::instance();
    whenModal([](QDialog* d) { static_cast<Lib_FrmCons3*>(d)->CmdAceptar_Click(); });
    request.CampoDevuelto = u"CODIGO"_s;
    request.ConsultaSearch(u"MA_CUENTAS"_s, nullptr, u"banco gal"_s);
    EXPECT_EQ(request.ValorDevuelto, u"1.1.02.02"_s);
}

TEST_F(ListWindow, F5NarrowsTwiceAndNuevaBusquedaGoesBack)
{
    auto w = open(Suppliers);
    const int all = w->ListView1()->topLevelItemCount();
    ASSERT_GT(all, 10);
    // m_sent collects the statements sent from here on, so exactly the F5 statement is checked.
    m_sent.clear();
    QTest::keyClicks(w->CmbSearch(0), u"la"_s);
    QTest::keyClick(w->CmbSearch(0), Qt::Key_F5);
    // F5 empties the search box after using its text.
    EXPECT_TRUE(w->CmbSearch(0)->currentText().isEmpty());
    ASSERT_EQ(m_sent.size(), 1);
    // The condition goes before ORDER BY as " and RAZON_SOCIAL like 'la%'". The extra spaces are
    // part of the exact text sent.
    EXPECT_EQ(m_sent[0],
              u"SELECT TOP 1000 RAZON_SOCIAL,CODIGO FROM VT_PROVEEDORES  with(nolock)  WHERE Dada_De_Baja "
              u"= 0  and RAZON_SOCIAL like 'la%' ORDER BY RAZON_SOCIAL  "_s);
    const int once = w->ListView1()->topLevelItemCount();
    EXPECT_EQ(
        once,
        scalar(u"SELECT COUNT(*) FROM VT_PROVEEDORES WHERE Dada_De_Baja = 0 AND RAZON_SOCIAL LIKE 'la%'"_s)
            .toInt());
    EXPECT_LT(once, all);

    // F5 on box 1, the code column, adds its condition to the one already applied, so the list
    // narrows twice.
    QTest::keyClicks(w->CmbSearch(1), u"2.1.01.0001"_s);
    QTest::keyClick(w->CmbSearch(1), Qt::Key_F5);
    ASSERT_EQ(m_sent.size(), 2);
    EXPECT_TRUE(m_sent[1].contains(u"RAZON_SOCIAL like 'la%'  and CODIGO like '2.1.01.0001%' ORDER BY"_s))
        << m_sent[1].toStdString();
    EXPECT_EQ(
        w->ListView1()->topLevelItemCount(),
        scalar(u"SELECT COUNT(*) FROM VT_PROVEEDORES WHERE Dada_De_Baja = 0 AND RAZON_SOCIAL LIKE 'la%' AND "
               u"CODIGO LIKE '2.1.01.0001%'"_s)
            .toInt());

    // Nueva Busqueda restores the full first list without showing any message.
    w->CmdNueva()->click();
    EXPECT_EQ(w->ListView1()->topLevelItemCount(), all);
    EXPECT_TRUE(op().shown().isEmpty());
    w->hide();
}

TEST_F(ListWindow, F5WithTheContainsPatternAndAnApostropheInTheText)
{
    exec(
        u"UPDATE MA_PROVEEDORES SET RAZON_SOCIAL = 'Juan O''Brien y Perez SRL' WHERE CODIGO = '2.1.01.00003'"_s);
    auto w = open(Suppliers);
    // With the LIKE option the text is split at blanks. "o'brien perez" becomes
    // '%o''brien%perez%': a leading %, a % for each blank and the apostrophe doubled.
    w->CfgUsaConsultaLIKE = true;
    m_sent.clear();
    QTest::keyClicks(w->CmbSearch(0), u"o'brien perez"_s);
    QTest::keyClick(w->CmbSearch(0), Qt::Key_F5);
    ASSERT_EQ(m_sent.size(), 1);
    EXPECT_TRUE(m_sent[0].contains(u"RAZON_SOCIAL like '%o''brien%perez%' ORDER BY"_s))
        << m_sent[0].toStdString();
    // Only the supplier renamed above matches, so exactly one row holds its code in column 1.
    ASSERT_EQ(w->ListView1()->topLevelItemCount(), 1);
    EXPECT_EQ(w->ListView1()->topLevelItem(0)->text(1), u"2.1.01.00003"_s);
    EXPECT_TRUE(op().shown().isEmpty());
    w->hide();
}

TEST_F(ListWindow, EnterPressesTheFocusedButtonNotAceptar)
{
    auto w = open(Suppliers);
    const int all = w->ListView1()->topLevelItemCount();
    const auto tabTo = [](QWidget* target) {
        // Tabs at most 12 times until the target has focus. The ASSERT inside the lambda ends only
        // the lambda, so failures are reported but the test goes on.
        for (int i = 0; i < 12 && QApplication::focusWidget() != target; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), target);
    };

    // "&Nueva Busqueda" goes back to the first statement; the window stays open.
    QTest::keyClicks(w->CmbSearch(0), u"o'brien"_s);
    QTest::keyClick(w->CmbSearch(0), Qt::Key_F5);
    ASSERT_LT(w->ListView1()->topLevelItemCount(), all);
    tabTo(w->findChild<QPushButton*>(u"CmdNueva"_s));
    // Return goes to the focused CmdNueva and not to the default Aceptar, so the window stays open
    // with the full list and returns nothing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->ListView1()->topLevelItemCount(), all);
    EXPECT_TRUE(w->ValorDevuelto.isEmpty());

    // "&Cancelar" returns nothing although a row is selected.
    w->ListView1()->setCurrentItem(w->ListView1()->topLevelItem(2));
    // A stale value is planted so that the empty result proves Cancelar cleared it.
    w->ValorDevuelto = u"anterior"_s;
    tabTo(w->findChild<QPushButton*>(u"CmdCancelar"_s));
    // Keypad Enter is used here, so both Return and Enter press the focused button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(w->ValorDevuelto.isEmpty());
}

TEST_F(ListWindow, CancelEscapeAndTheCloseBoxReturnNothing)
{
    Lib_ClsCons3& request = Lib_ClsCons3::instance();
    const std::function<void(QDialog*)> ways[] = {
        [](QDialog* d) { d->findChild<QPushButton*>(u"CmdCancelar"_s)->click(); },
        [](QDialog* d) { QTest::keyClick(static_cast<Lib_FrmCons3*>(d)->CmbSearch(0), Qt::Key_Escape); },
        [](QDialog* d) { d->close(); },
    };
    for (const auto& way : ways) {
        // Both outputs start non-empty, so each way of closing must clear them itself.
        request.ValorDevuelto = u"anterior"_s;
        request.Valores = QStringList{u"x"_s};
        whenModal(way);
        request.CampoDevuelto = u"CODIGO"_s;
        request.ConsultaSearch(u"VT_PROVEEDORES"_s);
        EXPECT_TRUE(request.ValorDevuelto.isEmpty());
        EXPECT_TRUE(request.Valores.isEmpty());
    }
}

TEST_F(ListWindow, DoubleClickAndReturnedColumnsFillValores)
{
    Lib_ClsCons3& request = Lib_ClsCons3::instance();
    // The lower-case "codigo" still matches the CODIGO column, while NO_HAY matches no column. The
    // list is emptied by the call, as checked at the end.
    QStringList columns{u"RAZON_SOCIAL"_s, u"NO_HAY"_s, u"codigo"_s};
    QString name;
    whenModal([&](QDialog* d) {
        auto* w = static_cast<Lib_FrmCons3*>(d);
        QTreeWidget* list = w->ListView1();
        QTreeWidgetItem* row = list->topLevelItem(2);
        name = row->text(0);
        list->setCurrentItem(row);
        const QRect rect = list->visualItemRect(row);
        const QPoint at(rect.left() + 10, rect.center().y());
        // QTest's double click needs a click before it to count as one on an item view.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    });
    request.CampoDevuelto = u"CODIGO"_s;
    request.ConsultaSearch(u"VT_PROVEEDORES"_s, &columns);
    // The returned code is checked against the database by the clicked row's name, with
    // apostrophes doubled.
    const QString code = scalar(u"SELECT CODIGO FROM VT_PROVEEDORES WHERE RAZON_SOCIAL = '"_s +
                                QString(name).replace(u"'"_s, u"''"_s) + u"'"_s)
                             .toString();
    // A name that matches no column repeats the value before it.
    EXPECT_EQ(request.Valores, (QStringList{name, name, code}));
    EXPECT_EQ(request.ValorDevuelto, code);
    EXPECT_TRUE(columns.isEmpty());
}

TEST_F(ListWindow, TickedRowsAreReturnedAndMarcarInvertsThem)
{
    Lib_ClsCons3& request = Lib_ClsCons3::instance();
    QStringList expected;
    whenModal([&](QDialog* d) {
        auto* w = static_cast<Lib_FrmCons3*>(d);
        QTreeWidget* list = w->ListView1();
        // The request unticks the rows ValoresDefault ticked.
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            EXPECT_EQ(list->topLevelItem(i)->checkState(0), Qt::Unchecked);
        // Row 1 is ticked by hand. Marcar then inverts every tick, so row 1 ends unticked and all
        // the others ticked.
        list->topLevelItem(1)->setCheckState(0, Qt::Checked);
        // "&Marcar" stands above the list, where the operator can click it.
        auto* marcar = d->findChild<QPushButton*>(u"CmdTodos"_s);
        ASSERT_TRUE(marcar->isVisible());
        EXPECT_EQ(marcar->text(), u"&Marcar"_s);
        // The bottom of Marcar is at or above the top of the list.
        EXPECT_LE(marcar->mapTo(d, QPoint(0, marcar->height())).y(), list->mapTo(d, QPoint(0, 0)).y());
        QTest::mouseClick(marcar, Qt::LeftButton);
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            // Column 1 holds the codes that are expected back in Valores.
            if (i != 1)
                expected << list->topLevelItem(i)->text(1);
        }
        w->CmdAceptar_Click();
    });
    request.Checks = true;
    request.CampoDevuelto = u"CODIGO"_s;
    // The last argument is the ValoresDefault text naming two accounts. The first check inside the
    // dialog shows that they arrive unticked.
    request.ConsultaSearch(u"MA_CUENTAS"_s, nullptr, {}, nullptr, nullptr, {}, false,
                           u"1.1.02.02 1.1.02.04"_s);
    EXPECT_EQ(request.Valores, expected);
    // Checks is reset after the request, so the next request starts without tick boxes.
    EXPECT_FALSE(request.Checks);

    // A list without tick boxes has nothing to invert: its rows get no boxes.
    auto w = open(Suppliers);
    QTest::mouseClick(w->findChild<QPushButton*>(u"CmdTodos"_s), Qt::LeftButton);
    // No CheckStateRole data at all, not merely Unchecked: clicking Marcar never gave these rows a
    // box.
    const QVariant box = w->ListView1()->topLevelItem(0)->data(0, Qt::CheckStateRole);
    EXPECT_FALSE(box.isValid());
    w->hide();
}

TEST_F(ListWindow, ValoresDefaultTicksTheRowsItNames)
{
    auto w = std::make_unique<Lib_FrmCons3>();
    w->sql = u"SELECT CODIGO, Descripcion FROM TA_CCOSTO ORDER BY CODIGO"_s;
    w->CampoDevuelto = u"CODIGO"_s;
    w->CheckBoxes = true;
    w->ValoresDefault = u"'21','321'"_s;
    // AseguraCarga loads the list without showing the window.
    w->AseguraCarga();
    QStringList ticked;
    for (int i = 0; i < w->ListView1()->topLevelItemCount(); ++i) {
        if (w->ListView1()->topLevelItem(i)->checkState(0) == Qt::Checked)
            ticked << w->ListView1()->topLevelItem(i)->text(0);
    }
    // A plain substring test: "1" and "2" occur in the list too.
    EXPECT_EQ(ticked, (QStringList{u"1"_s, u"2"_s, u"21"_s, u"3"_s, u"32"_s, u"321"_s}));
}

TEST_F(ListWindow, KeysTypedInTheListContinueTheLastSearchBox)
{
    auto w = open(Suppliers);
    QComboBox* code = w->CmbSearch(1);
    code->setFocus();
    // Focusing box 1 makes it the current search box and gives it the active colour. Moving into
    // the list with Down returns it to the normal colour.
    EXPECT_EQ(w->BuscadorActual(), 1);
    EXPECT_EQ(code->lineEdit()->palette().color(QPalette::Base), Lib_FrmCons3::ColorBuscadorActivo());
    QTest::keyClicks(code, u"2.1.01.0002"_s);
    QTest::keyClick(code, Qt::Key_Down);
    EXPECT_TRUE(w->ListView1()->hasFocus());
    EXPECT_EQ(code->lineEdit()->palette().color(QPalette::Base), Lib_FrmCons3::ColorBuscador());
    // A digit typed in the list is appended to box 1, giving "2.1.01.00023". The selection
    // follows, and focus goes back to the box.
    QTest::keyClick(w->ListView1(), Qt::Key_3);
    EXPECT_EQ(code->currentText(), u"2.1.01.00023"_s);
    EXPECT_EQ(current(*w, 1), u"2.1.01.00023"_s);
    EXPECT_TRUE(code->hasFocus());
    // Backspace in the list takes the last character back; keypad digits type digits.
    w->ListView1()->setFocus();
    QTest::keyClick(w->ListView1(), Qt::Key_Backspace);
    EXPECT_EQ(code->currentText(), u"2.1.01.0002"_s);
    w->ListView1()->setFocus();
    QTest::keyClick(w->ListView1(), Qt::Key_4, Qt::KeypadModifier);
    EXPECT_EQ(code->currentText(), u"2.1.01.00024"_s);
    // Function keys type nothing.
    w->ListView1()->setFocus();
    QTest::keyClick(w->ListView1(), Qt::Key_F3);
    EXPECT_EQ(code->currentText(), u"2.1.01.00024"_s);
    w->hide();
}

TEST_F(ListWindow, QuantityKeysChangeTheQuantityCellAndTheTick)
{
    auto w = std::make_unique<Lib_FrmCons3>();
    w->sql =
        u"SELECT IDARTICULO, DESCRIPCION, '0.00' AS [**Cantidad**] FROM VT_MA_ARTICULOS ORDER BY IDARTICULO"_s;
    w->CheckBoxes = true;
    w->UsaCantidades = true;
    w->show();
    QTreeWidget* list = w->ListView1();
    // IndiceColumna counts from 1: the quantity is column 3 there, but it is read with text(2).
    ASSERT_EQ(w->IndiceColumna(u"**Cantidad**"_s), 3);
    QTreeWidgetItem* row = list->topLevelItem(0);
    list->setCurrentItem(row);
    // Insert adds 1 and ticks the row. Two presses give "2.0". Two Deletes bring it back to "0.00"
    // and untick it.
    QTest::keyClick(list, Qt::Key_Insert);
    EXPECT_EQ(row->text(2), u"1.0"_s);
    EXPECT_EQ(row->checkState(0), Qt::Checked);
    QTest::keyClick(list, Qt::Key_Insert);
    EXPECT_EQ(row->text(2), u"2.0"_s);
    QTest::keyClick(list, Qt::Key_Delete);
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(row->text(2), u"0.00"_s);
    EXPECT_EQ(row->checkState(0), Qt::Unchecked);
    // The answer uses a decimal comma, "2,5", and is stored as "2.50".
    op().answerInput(u"2,5"_s, u"Ingrese la Cantidad del Articulo..."_s);
    QTest::keyClick(list, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(row->text(2), u"2.50"_s);
    EXPECT_EQ(row->checkState(0), Qt::Checked);
    ASSERT_EQ(op().shown().size(), 1);
    EXPECT_EQ(op().shown()[0].title, u"Carga de Datos"_s);
    // The box offers the current quantity, "0", as its detail.
    EXPECT_EQ(op().shown()[0].detail, u"0"_s);
    // A cancelled box leaves the row alone; 0 takes it out.
    op().answerInput(std::nullopt);
    QTest::keyClick(list, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(row->text(2), u"2.50"_s);
    op().answerInput(u"0"_s);
    QTest::keyClick(list, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(row->text(2), u"0.00"_s);
    EXPECT_EQ(row->checkState(0), Qt::Unchecked);
    w->hide();
}

TEST_F(ListWindow, AcceptingTheOfferedQuantityKeepsTheQuantity)
{
    auto w = std::make_unique<Lib_FrmCons3>();
    w->sql =
        u"SELECT IDARTICULO, DESCRIPCION, '0.00' AS [**Cantidad**] FROM VT_MA_ARTICULOS ORDER BY IDARTICULO"_s;
    w->CheckBoxes = true;
    w->UsaCantidades = true;
    w->show();
    QTreeWidget* list = w->ListView1();
    QTreeWidgetItem* row = list->topLevelItem(0);
    list->setCurrentItem(row);
    // The operator looks at what the box offers (first box cancelled) and takes it as it stands.
    const auto offerAndAccept = [&] {
        op().clear();
        op().answerInput(std::nullopt);
        QTest::keyClick(list, Qt::Key_Insert, Qt::ShiftModifier);
        const QString offered = op().shown().value(0).detail;
        op().answerInput(offered);
        QTest::keyClick(list, Qt::Key_Insert, Qt::ShiftModifier);
        return offered;
    };
    for (const RegionalSettings& settings :
         {RegionalSettings::argentina(), RegionalSettings::unitedStates()}) {
        // The offer follows the current regional settings, so both settings are tried.
        RegionalSettings::setCurrent(settings);
        row->setText(2, u"0.00"_s);
        QTest::keyClick(list, Qt::Key_Insert);
        QTest::keyClick(list, Qt::Key_Insert);
        ASSERT_EQ(row->text(2), u"2.0"_s);
        EXPECT_EQ(offerAndAccept(), u"2"_s);
        EXPECT_EQ(row->text(2), u"2.00"_s);
        row->setText(2, u"1234.50"_s);
        // 1234.50 is offered as "1234" plus the regional decimal separator plus "5". Accepting
        // that text must parse back to the same 1234.50.
        EXPECT_EQ(offerAndAccept(), u"1234"_s + settings.decimalSeparator + u"5"_s);
        EXPECT_EQ(row->text(2), u"1234.50"_s);
    }
    w->hide();
}

TEST_F(ListWindow, HeaderClicksSortAndFlipTheOrder)
{
    // No ORDER BY here, so the window sorts by its first column and "1" comes first.
    auto w = open(u"SELECT CODIGO, Descripcion FROM TA_CCOSTO"_s);
    QTreeWidget* list = w->ListView1();
    const auto column = [list](int c) {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            texts << list->topLevelItem(i)->text(c);
        return texts;
    };
    // Without ORDER BY the window sorts by its first column.
    EXPECT_EQ(column(0).first(), u"1"_s);
    QHeaderView* header = list->header();
    // A point 5 pixels inside column 1's header, halfway down.
    const QPoint second(header->sectionViewportPosition(1) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, second);
    QStringList descending = column(1);
    // The first click sorts this column descending. The second click gives the exact reverse
    // order.
    EXPECT_EQ(descending.first(), u"Ventas salón"_s);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(column(1).first(), u"Administración"_s);
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(column(1), descending);
    w->hide();
}

TEST_F(ListWindow, ColumnsAreAsWideAsTheirFieldsInLettersX)
{
    struct Case
    {
        QString sql;
        QString valoresDefault;
        int first;
        int second;
    };
    // The letter counts per column: codes 10 or 15, descriptions 60, and a numeric price 12.
    // ValoresDefault "@10" adds 10 letters to each column, so 10 becomes 20 and 60 becomes 70.
    const Case cases[] = {
        {u"SELECT CODIGO, Descripcion FROM TA_CCOSTO"_s, {}, 10, 60},
        {u"SELECT Codigo, Descripcion FROM MA_CUENTAS"_s, {}, 15, 60},
        {u"SELECT CODIGO, Descripcion FROM TA_CCOSTO"_s, u"@10"_s, 20, 70},
        {u"SELECT IdArticulo, Precio1 FROM MA_ARTICULOS"_s, {}, 20, 12},
    };
    for (const Case& c : cases) {
        Lib_FrmCons3 w;
        w.sql = c.sql;
        w.ValoresDefault = c.valoresDefault;
        w.AseguraCarga();
        // Widths are measured in the window's own font, as the list uses it.
        const QFontMetrics metrics = w.fontMetrics();
        // A header wider than its letters (with the sort arrow) widens its column: nothing is cut.
        const QHeaderView* header = w.ListView1()->header();
        EXPECT_EQ(w.ListView1()->columnWidth(0),
                  std::max(metrics.horizontalAdvance(QString(c.first, u'X')), header->sectionSizeHint(0)))
            << c.sql.toStdString();
        EXPECT_EQ(w.ListView1()->columnWidth(1),
                  std::max(metrics.horizontalAdvance(QString(c.second, u'X')), header->sectionSizeHint(1)))
            << c.sql.toStdString();
    }
}

TEST_F(ListWindow, FieldsWithoutADefinedSizeAreAsWideAsTheirLongestValue)
{
    // Expressions have no declared size.
    Lib_FrmCons3 w;
    // The RTRIM expressions strip the declared sizes, so each column is sized by its longest value
    // or by its header.
    w.sql = u"SELECT RTRIM(CODIGO) AS CODIGO, RTRIM(Descripcion) AS Descripcion FROM TA_CCOSTO"_s;
    w.AseguraCarga();
    const QFontMetrics metrics = w.fontMetrics();
    const QHeaderView* header = w.ListView1()->header();
    // "CODIGO" (6) is longer than every code; "Distribución y reparto" (22) is the longest text.
    EXPECT_EQ(w.ListView1()->columnWidth(0),
              std::max(metrics.horizontalAdvance(QString(6, u'X')), header->sectionSizeHint(0)));
    EXPECT_EQ(w.ListView1()->columnWidth(1),
              std::max(metrics.horizontalAdvance(QString(22, u'X')), header->sectionSizeHint(1)));
}

TEST_F(ListWindow, StoredWidthsWinAndAreWrittenBackThroughTheWorkFile)
{
    int computed = 0;
    {
        Lib_FrmCons3 reference;
        reference.sql = u"SELECT CODIGO, Descripcion FROM TA_CCOSTO"_s;
        reference.AseguraCarga();
        // The width column 1 gets with no stored widths, used below as the expected fallback.
        computed = reference.ListView1()->columnWidth(1);
    }
    const QString file = programFolder() + AnchosConsulta::NombreArchivo();
    QFile other(file);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    // Another table's line, an unreadable line and a TA_CCOSTO entry with only one width. The
    // stored numbers are 15 times the pixel width: 1500 gives 100.
    other.write("\"VT_CLIENTES\",\"900|900|\"\r\nuna linea rota\r\n\"TA_CCOSTO\",\"1500|\"\r\n");
    other.close();
    {
        Lib_FrmCons3 w;
        w.sql = u"SELECT CODIGO, Descripcion FROM TA_CCOSTO"_s;
        w.GrabarCfg = true;
        w.AseguraCarga();
        // Too few widths: the first column takes its own, the second keeps the computed one.
        EXPECT_EQ(w.ListView1()->columnWidth(0), 100);
        EXPECT_EQ(w.ListView1()->columnWidth(1), computed);
        // Each search box is 3 pixels narrower than its column.
        EXPECT_EQ(w.CmbSearch(0)->width(), 100 - 3);
        w.ListView1()->setColumnWidth(1, 210);
        // With GrabarCfg, unloading writes the widths back: 210 pixels is stored as 3150. The
        // other lines, the unreadable one included, stay byte for byte.
        w.Descargar();
    }
    // The work file used during the write is gone once the write is done.
    EXPECT_FALSE(QFile::exists(programFolder() + AnchosConsulta::NombreTrabajo()));
    EXPECT_EQ(
        readFile(file),
        QByteArray("\"VT_CLIENTES\",\"900|900|\"\r\nuna linea rota\r\n\"TA_CCOSTO\",\"1500|3150|\"\r\n"));
    Lib_FrmCons3 again;
    again.sql = u"SELECT CODIGO, Descripcion FROM TA_CCOSTO"_s;
    // A window without GrabarCfg still reads the stored widths, 100 and 210.
    again.AseguraCarga();
    EXPECT_EQ(again.ListView1()->columnWidth(0), 100);
    EXPECT_EQ(again.ListView1()->columnWidth(1), 210);
    // Without GrabarCfg nothing is written.
    again.ListView1()->setColumnWidth(1, 300);
    again.Descargar();
    EXPECT_TRUE(readFile(file).endsWith("\"TA_CCOSTO\",\"1500|3150|\"\r\n"));
}

TEST_F(ListWindow, AnInstalledProgramKeepsTheWidthsInTheOperatorsFolder)
{
    // With the program folder not writable, widths are read from and written to the operator's
    // folder.
    ProgramInfo::setProgramFolderWritable(false);
    const QString own = userFolder() + AnchosConsulta::NombreArchivo();
    QDir().mkpath(userFolder());
    QFile stored(own);
    ASSERT_TRUE(stored.open(QIODevice::WriteOnly));
    stored.write("\"TA_CCOSTO\",\"1500|1800|\"\r\n");
    stored.close();
    {
        Lib_FrmCons3 w;
        w.sql = u"SELECT CODIGO, Descripcion FROM TA_CCOSTO"_s;
        w.GrabarCfg = true;
        w.AseguraCarga();
        EXPECT_EQ(w.ListView1()->columnWidth(0), 100);
        // 1800 is stored, and 1800 / 15 gives 120 pixels.
        EXPECT_EQ(w.ListView1()->columnWidth(1), 120);
        w.ListView1()->setColumnWidth(1, 210);
        w.Descargar();
    }
    // The new width is written back in the operator's folder, and nothing is created in the
    // program folder.
    EXPECT_EQ(readFile(own), QByteArray("\"TA_CCOSTO\",\"1500|3150|\"\r\n"));
    EXPECT_FALSE(QFile::exists(userFolder() + AnchosConsulta::NombreTrabajo()));
    EXPECT_FALSE(QFile::exists(programFolder() + AnchosConsulta::NombreArchivo()));
}

TEST_F(ListWindow, F12ReportsAShortageWithTheDescriptionQuoted)
{
    // The apostrophe in the description has to survive both the question shown and the insert.
    exec(u"UPDATE MA_ARTICULOS SET Descripcion = 'Aceite O''Higgins 1 l' WHERE IdArticulo = (SELECT "
         u"MIN(IdArticulo) "
         u"FROM MA_ARTICULOS)"_s);
    const QString id = scalar(u"SELECT MIN(IdArticulo) FROM MA_ARTICULOS"_s).toString();
    auto w = open(u"SELECT IDARTICULO, DESCRIPCION FROM VT_MA_ARTICULOS ORDER BY IDARTICULO"_s);
    const int before = scalar(u"SELECT COUNT(*) FROM MV_FALTANTES"_s).toInt();
    // The expected question shows the description unquoted, after the article id, with a CRLF
    // before "como un faltante".
    op().answerMessage(MsgAnswer::Yes, u"Desea informar el articulo "_s + id +
                                           u" Aceite O'Higgins 1 l\r\ncomo un faltante"_s);
    // F12 works from the search box as well as from the list.
    QTest::keyClick(w->CmbSearch(0), Qt::Key_F12);
    EXPECT_EQ(scalar(u"SELECT Descripcion FROM MV_FALTANTES WHERE IdArticulo = '"_s + id + u"'"_s).toString(),
              u"Aceite O'Higgins 1 l"_s);
    EXPECT_EQ(scalar(u"SELECT Usuario FROM MV_FALTANTES WHERE IdArticulo = '"_s + id + u"'"_s).toString(),
              u"TESSARO"_s);
    // The moment is stored as a date and time (the fixture's clock), not as typed text.
    EXPECT_EQ(scalar(u"SELECT FechaHora FROM MV_FALTANTES WHERE IdArticulo = '"_s + id + u"'"_s).toString(),
              u"2026-12-10 09:05:07"_s);
    ASSERT_EQ(sentWith(u"V_MV_FALTANTES"_s).size(), 1);
    // The moment is sent as an ODBC timestamp literal, {ts '...'}, inside the values clause.
    EXPECT_TRUE(sentWith(u"V_MV_FALTANTES"_s)[0].contains(u"values({ts '2026-12-10 09:05:07'},"_s))
        << sentWith(u"V_MV_FALTANTES"_s)[0].toStdString();
    ASSERT_EQ(op().shown().size(), 1);
    EXPECT_EQ(op().shown()[0].title, u"Atención!"_s);
    // No: nothing written.
    op().answerMessage(MsgAnswer::No);
    // Answering No writes nothing, so the count is only the one row added by Yes.
    QTest::keyClick(w->ListView1(), Qt::Key_F12);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM MV_FALTANTES"_s).toInt(), before + 1);
    w->hide();

    // Not an article list: F12 does nothing.
    auto plain = open(Suppliers);
    QTest::keyClick(plain->CmbSearch(0), Qt::Key_F12);
    // On the supplier list no question is asked: the shown count stays at the two article
    // questions.
    EXPECT_EQ(op().shown().size(), 2);
    plain->hide();
}

TEST_F(ListWindow, NuevoStartsTheMaintenanceProgramOfTheTable)
{
    struct Launch
    {
        QString program;
        QString parameters;
    };
    QList<Launch> launches;
    // The process launcher is swapped for one that records the program and parameters and returns
    // a made-up process id. The previous launcher is put back at the end.
    ArrancaProceso previous = setArrancaProceso([&](const QString& program, const QString& parameters) {
        launches << Launch{program, parameters};
        return qint64(4242);
    });
    struct Case
    {
        QString sql;
        QString program;
        QString parameter;
    };
    // Suppliers and VT_CLIENTES both start V_MA_CLIENTES, with 0 and 1. V_TA_VENDEDORES starts its
    // own program with an empty parameter. The other tables start V_TA_TABLAS with the table name
    // as parameter.
    const Case cases[] = {
        {Suppliers, u"V_MA_CLIENTES"_s, u"0"_s},
        {u"select * from VT_CLIENTES"_s, u"V_MA_CLIENTES"_s, u"1"_s},
        {u"select * from V_TA_VENDEDORES"_s, u"V_TA_VENDEDORES"_s, QString()},
        {u"select * from V_TA_RUBROS"_s, u"V_TA_TABLAS"_s, u"V_TA_RUBROS"_s},
        {u"select * from TA_CCOSTO"_s, u"V_TA_TABLAS"_s, u"TA_CCOSTO"_s},
    };
    for (const Case& c : cases) {
        Lib_FrmCons3 w;
        w.sql = c.sql;
        w.AseguraCarga();
        w.findChild<QPushButton*>(u"CmdNuevo"_s)->click();
        ASSERT_FALSE(launches.isEmpty());
        // The program is launched from the program folder, and its parameter sits between ";
        // @ParametroAdicional=" and "; zimb@".
        EXPECT_EQ(launches.back().program, programFolder() + c.program);
        EXPECT_TRUE(
            launches.back().parameters.contains(u"; @ParametroAdicional="_s + c.parameter + u"; zimb@"_s))
            << launches.back().parameters.toStdString();
    }
    setArrancaProceso(previous);
}

TEST_F(ListWindow, ArticleRowsTakeTheColourOfTheirStock)
{
    // Reorder point, stock and the colour the operator sees; the levels are blue-green-red numbers.
    struct Case
    {
        int p;
        int s;
        QColor colour;
    };
    const QColor green(0, 128, 0), blue(0, 0, 255), orange(255, 128, 0), red(255, 0, 0);
    // Each case pairs a reorder point and a stock with the expected colour. Stock 5 with point 0
    // is green, stock above point 3 is blue, stock 1 under point 3 is orange, and stock equal to
    // the point, zero, negative or with a negative point is red.
    const Case cases[] = {{0, 5, green}, {3, 5, blue}, {3, 1, orange}, {0, 0, red},
                          {3, 3, red},   {-1, 5, red}, {0, -2, red}};
    exec(u"CREATE TABLE stock_articulos (IDARTICULO VARCHAR(10), DESCRIPCION VARCHAR(40), PUNTOPEDIDO "
         u"NUMERIC(18,2), Stock NUMERIC(18,2))"_s);
    for (size_t i = 0; i < std::size(cases); ++i)
        exec(u"INSERT INTO stock_articulos VALUES ('A"_s + QString::number(i) + u"', 'Caso', "_s +
             QString::number(cases[i].p) + u", "_s + QString::number(cases[i].s) + u")"_s);
    auto w = std::make_unique<Lib_FrmCons3>();
    w->sql = u"SELECT IDARTICULO, DESCRIPCION, PUNTOPEDIDO, Stock FROM stock_articulos ORDER BY IDARTICULO"_s;
    // Stock colouring is switched on with "SI", and the four level numbers below are the colours
    // set for it.
    w->MuestraStock = u"SI"_s;
    w->StkNivel1 = 32768;
    w->StkNivel2 = 16711680;
    w->StkNivel3 = 33023;
    w->StkNivel4 = 255;
    w->AseguraCarga();
    QTreeWidget* list = w->ListView1();
    ASSERT_EQ(list->topLevelItemCount(), int(std::size(cases)));
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = list->topLevelItem(i);
        // Each row is found by its code "A<i>", so mid(1) gives the case index whatever order the
        // rows are in.
        const Case& c = cases[row->text(0).mid(1).toInt()];
        EXPECT_EQ(row->foreground(1).color(), c.colour) << c.p << " " << c.s;
    }
    // Without "SI" no row is coloured.
    Lib_FrmCons3 plain;
    plain.sql = w->sql;
    plain.MuestraStock = u"NO"_s;
    plain.StkNivel1 = 32768;
    plain.AseguraCarga();
    // NoBrush means no foreground was set at all, even though a level is given.
    EXPECT_EQ(plain.ListView1()->topLevelItem(0)->foreground(1).style(), Qt::NoBrush);
}

TEST_F(ListWindow, SearchBoxesStayOverTheirColumnsWhenTheListScrolls)
{
    auto w = open(u"SELECT * FROM VT_PROVEEDORES"_s);
    QTreeWidget* list = w->ListView1();
    ASSERT_GT(w->HScroll1()->maximum(), 0);
    // The window's own scrollbar moves the list: both scroll values must match.
    w->HScroll1()->setValue(w->HScroll1()->maximum() / 2);
    EXPECT_EQ(list->horizontalScrollBar()->value(), w->HScroll1()->value());
    for (int i = 0; i < list->columnCount(); ++i) {
        const QPoint columnLeft =
            list->viewport()->mapTo(w.get(), QPoint(list->header()->sectionViewportPosition(i), 0));
        const QPoint boxLeft = w->CmbSearch(i)->mapTo(w.get(), QPoint(0, 0));
        // After scrolling, each search box's left edge still matches its column's left edge in
        // window coordinates.
        EXPECT_EQ(boxLeft.x(), columnLeft.x()) << i;
    }
    // The buttons: "&Aceptar" at the left, "&Cancelar" in the middle of the strip.
    auto* cancelar = w->findChild<QPushButton*>(u"CmdCancelar"_s);
    auto* strip = w->findChild<QWidget*>(u"Frame1"_s);
    // Cancelar is centred in the Frame1 strip, within 2 pixels.
    EXPECT_NEAR(cancelar->geometry().center().x(), strip->width() / 2, 2);
    w->hide();
}

TEST_F(ListWindow, OptionListsPickTickAndListFiles)
{
    Lib_ClsCons3& request = Lib_ClsCons3::instance();
    whenModal([](QDialog* d) {
        auto* w = static_cast<Lib_FrmCons3*>(d);
        EXPECT_EQ(w->windowTitle(), u"Moneda"_s);
        EXPECT_TRUE(w->CmdNueva()->isHidden());
        // Without "&Nueva Busqueda", "&Cancelar" takes its place at the right of the strip.
        auto* cancelar = w->findChild<QPushButton*>(u"CmdCancelar"_s);
        auto* aceptar = w->findChild<QPushButton*>(u"CmdAceptar"_s);
        // With Nueva Busqueda hidden, Cancelar takes its position and Aceptar stays wholly to its
        // left.
        EXPECT_EQ(cancelar->x(), w->CmdNueva()->x());
        EXPECT_LE(cancelar->geometry().right(), w->width());
        EXPECT_LT(aceptar->geometry().right(), cancelar->geometry().left());
        QTest::keyClicks(w->CmbSearch(0), u"dó"_s.left(1));
        // "ó" is sent as one raw key event with its text, so the box receives the accented
        // character typed after "d".
        QTest::sendKeyEvent(QTest::Click, w->CmbSearch(0), Qt::Key_unknown, u"ó"_s, Qt::NoModifier);
        QTest::keyClick(w->CmbSearch(0), Qt::Key_Return);
    });
    // Typing "dó" selects "Dólares" from the options, and Return returns its text.
    EXPECT_EQ(request.MenuOpciones(u"Moneda"_s, {u"Pesos"_s, u"Dólares"_s, u"Euros"_s}), u"Dólares"_s);

    whenModal([](QDialog* d) {
        EXPECT_EQ(static_cast<Lib_FrmCons3*>(d)->ListView1()->topLevelItemCount(), 0);
        d->reject();
    });
    // A rejected option list returns an empty string.
    EXPECT_TRUE(request.MenuOpciones(u"Una"_s, {u"Sola"_s}).isEmpty());

    whenModal([](QDialog* d) {
        QTreeWidget* list = static_cast<Lib_FrmCons3*>(d)->ListView1();
        EXPECT_EQ(list->topLevelItem(0)->checkState(0), Qt::Checked);
        EXPECT_EQ(list->topLevelItem(1)->checkState(0), Qt::Unchecked);
        list->topLevelItem(2)->setCheckState(0, Qt::Checked);
        static_cast<Lib_FrmCons3*>(d)->CmdAceptar_Click();
    });
    // The first character of each option is its starting tick, '1' ticked and '0' not, and the
    // rest is its text. The function returns empty and puts the ticked texts in Valores: A from
    // the start and C ticked in the dialog.
    EXPECT_TRUE(request.CheckOpciones(u"Series"_s, nullptr, {u"1A"_s, u"0B"_s, u"0C"_s}).isEmpty());
    EXPECT_EQ(request.Valores, (QStringList{u"A"_s, u"C"_s}));

    const QString missing = programFolder() + u"no_existe.txt"_s;
    // For a missing file an Ok message naming the full path is shown, and an empty string is
    // returned.
    op().answerMessage(MsgAnswer::Ok,
                       u"No existe el archivo "_s + missing + u" que desea consultar consulta "_s);
    EXPECT_TRUE(request.ConsultaDesdeArchivo(u"Archivo"_s, missing, u","_s).isEmpty());

    const QString binary = programFolder() + u"datos.bin"_s;
    QFile file(binary);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The first line holds control bytes and a NUL. The list still shows it as a row reading "uno
    // dos".
    QByteArray raw("uno\x01\x02", 5);
    raw += '\0';
    raw += "dos\r\nsegunda linea\r\n";
    file.write(raw);
    file.close();
    whenModal([](QDialog* d) {
        QTreeWidget* list = static_cast<Lib_FrmCons3*>(d)->ListView1();
        ASSERT_EQ(list->topLevelItemCount(), 2);
        EXPECT_EQ(list->topLevelItem(0)->text(0), u"uno  dos"_s);
        list->setCurrentItem(list->topLevelItem(1));
        static_cast<Lib_FrmCons3*>(d)->CmdAceptar_Click();
    });
    // A path wrapped in double quotes is still found. Accepting the second row returns that line's
    // text.
    EXPECT_EQ(request.ConsultaDesdeArchivo(u"Archivo"_s, u"\""_s + binary + u"\""_s), u"segunda linea"_s);
}

} // namespace
