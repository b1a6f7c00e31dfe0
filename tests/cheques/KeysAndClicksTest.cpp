// The cheque window worked only through its real inputs: access keys, the toolbar's buttons and
// keys, the fields' Enter, clicks on the list's headers.
#include "ChequeWindowFixture.h"
#include "zimbrel2/MessageBoxStyle.h"
#include "zimbrel2/WholeCharacters.h"

#include <QAbstractButton>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QToolBar>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;

namespace {

class KeysAndClicks : public ChequeWindowFixture
{
protected:
    // The report file goes into the program folder after the base setup runs, because the
    // numbering tests here expect a PDF to be written; if the install fails, the test stops before
    // the window is used.
    void SetUp() override
    {
        ChequeWindowFixture::SetUp();
        ASSERT_TRUE(ShippedFiles::install(u"IMPRESION_CHEQUES.rpt"_s, programFolder()));
    }

    /// Clicks the toolbar's button for `key` ("GRABAR", "CANCELAR").
    void clickTool(const QString& key)
    {
        // The toolbar is found by its object name, and the action by the key used as its object
        // name. The click goes to the widget the bar made for that action, so a disabled or hidden
        // action is exercised as the operator would meet it.
        auto* bar = w().findChild<QToolBar*>(u"Morvane1"_s);
        ASSERT_NE(bar, nullptr);
        QWidget* button = bar->widgetForAction(w().findChild<QAction*>(key));
        // widgetForAction gives null when the action is not on this bar, and the key is printed so
        // the failing toolbar entry is named.
        ASSERT_NE(button, nullptr) << key.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    /// Clicks the tick box of row `row` where the style draws it.
    void clickTick(int row)
    {
        QTreeWidgetItem* item = list()->topLevelItem(row);
        // The row is scrolled into view first, because visualRect of a row outside the viewport
        // gives a point the click could not reach.
        list()->scrollToItem(item);
        QStyleOptionViewItem option;
        option.initFrom(list());
        option.rect = list()->visualRect(list()->model()->index(row, 0));
        // A style option for column 0 with a check indicator makes subElementRect return the box's
        // rectangle inside that cell. The click then lands on the pixels the current style draws,
        // and goes through the same hit test as a real click.
        option.features = QStyleOptionViewItem::HasCheckIndicator;
        const QRect box =
            list()->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list());
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, box.center());
    }

    void clickLoad() { QTest::mouseClick(w().findChild<QPushButton*>(u"CmdCargar"_s), Qt::LeftButton); }

    /// Clicks the header of column `c` of the cheque list.
    void clickHeader(int c)
    {
        QHeaderView* header = list()->header();
        // The click point is the middle of the section in header viewport coordinates; a section
        // starting at 200 and 100 wide gives x = 250, at half the header's height.
        const int x = header->sectionViewportPosition(c) + header->sectionSize(c) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }

    // Texts come back in display order and trimmed, because amounts are right-aligned with leading
    // spaces, such as "    125.430,50".
    QStringList column(int c)
    {
        QStringList out;
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            out << list()->topLevelItem(i)->text(c).trimmed();
        return out;
    }

    QString numberOfVoucher(const QString& numero)
    {
        return scalar(
                   u"SELECT NroComprobanteBancario FROM MV_ASIENTOS WHERE Cuenta = '1.1.02.02' AND Numero = '"_s +
                   numero + u"' AND Tipo_Reg = 'C'"_s)
            .toString();
    }

    /// The statements sent that change data.
    QStringList writes() const
    {
        QStringList out;
        for (const QString& s : m_sent) {
            // Leading blanks are trimmed and the first six characters uppercased, so "  update x"
            // counts as "UPDATE"; SELECT statements never count.
            const QString head = s.trimmed().left(6).toUpper();
            if (head == u"UPDATE"_s || head == u"INSERT"_s || head == u"DELETE"_s)
                out << s;
        }
        return out;
    }

    static QChar accessKey(const QString& caption)
    {
        // "&&" stands for a literal ampersand and is removed first, so "A && B" has no key.
        // "&Ninguno" gives 'N'. Keys are uppercased so "&n" and "&N" count as the same key.
        static const QRegularExpression amp(u"&([^&])"_s);
        const QRegularExpressionMatch m = amp.match(QString(caption).replace(u"&&"_s, QString()));
        return m.hasMatch() ? m.captured(1).at(0).toUpper() : QChar();
    }

    /// Every access key the operator can use on the window as it shows now, with the captions that
    /// claim it.
    std::map<QChar, QStringList> accessKeys()
    {
        std::map<QChar, QStringList> keys;
        const auto note = [&](const QString& caption) {
            if (const QChar k = accessKey(caption); !k.isNull())
                keys[k] << caption;
        };
        // Only widgets visible within the window count, so a control hidden in one mode doesn't
        // clash with one shown in the other.
        for (QWidget* child : w().findChildren<QWidget*>()) {
            if (!child->isVisibleTo(&w()))
                continue;
            // A label claims a key only when it has a buddy to send focus to; buttons always claim
            // theirs.
            if (auto* label = qobject_cast<QLabel*>(child); label && label->buddy())
                note(label->text());
            else if (auto* button = qobject_cast<QAbstractButton*>(child))
                note(button->text());
        }
        // Tab captions are read from the tab widget itself, since its tabs are not child widgets
        // with their own text.
        if (auto* tabs = w().findChild<QTabWidget*>()) {
            for (int i = 0; i < tabs->count(); ++i)
                note(tabs->tabText(i));
        }
        return keys;
    }
};

TEST_F(KeysAndClicks, EveryAccessKeyHasOneOwnerAndReachesIt)
{
    // Both the normal and the reprint layout are checked, and each window is destroyed before the
    // next start builds a fresh one.
    for (bool reimpresion : {false, true}) {
        start(reimpresion);
        for (const auto& [key, owners] : accessKeys())
            EXPECT_EQ(owners.size(), 1)
                << "Alt+" << QString(key).toStdString() << ": " << owners.join(u", "_s).toStdString();
        m_window.reset();
    }

    // Alt+U goes to the first number; Alt+N presses "&Ninguno", which unticks every row.
    start();
    fillTestAccount();
    QTest::mouseClick(w().findChild<QPushButton*>(u"CmdCargar"_s), Qt::LeftButton);
    ASSERT_GT(list()->topLevelItemCount(), 1);
    tick(0);
    tick(1);
    // Alt+U is sent to the window, and Alt+N to the field that then has focus, so the second key
    // also works from inside a field.
    QTest::keyClick(&w(), Qt::Key_U, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), field(u"NumerarDesde"_s));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
    // An access key presses its button as a click does, a moment later.
    const auto noneTicked = [this] {
        for (int i = 0; i < list()->topLevelItemCount(); ++i) {
            if (list()->topLevelItem(i)->checkState(0) != Qt::Unchecked)
                return false;
        }
        return true;
    };
    // qWaitFor polls the condition and processes events until it holds or its default timeout
    // ends.
    EXPECT_TRUE(QTest::qWaitFor(noneTicked));
}

TEST_F(KeysAndClicks, ACharacterThatDoesNotFitTheSeriesIsNotTyped)
{
    start();
    fillTestAccount();
    QLineEdit* serie = field(u"Serie"_s);
    serie->clear();
    QTest::mouseClick(serie, Qt::LeftButton);
    // One key that types two UTF-16 units, as an emoji from the keyboard's picker does.
    QTest::sendKeyEvent(QTest::Click, serie, Qt::Key_unknown, u"🐧"_s, Qt::NoModifier);
    EXPECT_EQ(serie->text(), QString());
    QTest::keyClicks(serie, DemoDb::TestSeries);
    EXPECT_EQ(serie->text(), DemoDb::TestSeries);
    QTest::mouseClick(w().findChild<QPushButton*>(u"CmdCargar"_s), Qt::LeftButton);
    EXPECT_EQ(list()->topLevelItemCount(), DemoDb::TestUnnumberedCheques);
    // Every statement the load sent, not only its filter, must pass WholeCharacters::isWhole.
    for (const QString& statement : m_sent)
        EXPECT_TRUE(WholeCharacters::isWhole(statement)) << statement.toStdString();
}

TEST_F(KeysAndClicks, F10BeforeALoadDoesNothing)
{
    start();
    fillTestAccount();
    const QString pdf = folder() + u"/cheques.pdf"_s;
    w().setArchivoPdf(pdf);
    // The log is cleared after the setup, so writes() sees only what F10 and the Grabar button
    // send.
    m_sent.clear();
    QTest::keyClick(&w(), Qt::Key_F10);
    clickTool(u"GRABAR"_s);
    EXPECT_TRUE(writes().isEmpty()) << writes().join(u"\n"_s).toStdString();
    EXPECT_TRUE(op().shown().isEmpty());
    EXPECT_FALSE(QFile::exists(pdf));
    // Voucher 00000341 keeps the unnumbered marker, which shows that no ledger row was numbered.
    EXPECT_EQ(numberOfVoucher(u"00000341"_s), u"*-"_s);
}

TEST_F(KeysAndClicks, TheGrabarButtonAndF10NumberAndPrintTheTickedCheques)
{
    const QString pdf = folder() + u"/cheques.pdf"_s;
    struct Way
    {
        const char* name;
        std::function<void()> press;
    };
    const Way ways[] = {{"button", [this] { clickTool(u"GRABAR"_s); }},
                        {"F10", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10); }}};
    QString first = u"100"_s;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        start();
        w().setArchivoPdf(pdf);
        // `first` starts at 100 and rises by one after each way, so each run numbers from a number
        // the previous run has not used.
        fillTestAccount(first);
        clickLoad();
        ASSERT_GT(list()->topLevelItemCount(), 0);
        // The voucher number is cut from the Comprobante text; "OP   000100000341X" gives right(9)
        // = "00000341X" and then left(8) = "00000341".
        const QString voucher = list()->topLevelItem(0)->text(ColumnaCheque::Comprobante).right(9).left(8);
        clickTick(0);
        ASSERT_EQ(list()->topLevelItem(0)->checkState(0), Qt::Checked);
        // The PDF is removed before the press, so its existence afterwards proves this run wrote
        // it.
        QFile::remove(pdf);
        way.press();
        EXPECT_FALSE(w().Fallo());
        EXPECT_EQ(numberOfVoucher(voucher), DemoDb::TestSeries + u"-"_s + first);
        EXPECT_TRUE(QFile::exists(pdf));
        first = QString::number(first.toInt() + 1);
        m_window.reset();
    }
}

TEST_F(KeysAndClicks, FieldChecksRunOnEnterAndOnLeavingWithTab)
{
    start();
    struct Case
    {
        const char16_t* field;
        const char16_t* text;
        Qt::Key key;
        // The cases run in order on one window, so the valid bank account in the last case follows
        // the invalid one in the same field.
        const char16_t* message; // empty: passes and the focus moves on
    };
    const Case cases[] = {
        {u"FechaD", u"31/02/2024", Qt::Key_Return, u"Fecha incorrecta..."},
        {u"ProveedorD", u"2.1.01.99999", Qt::Key_Tab, u"El Código Informado no Existe"},
        {u"idbanco", u"9.9.99", Qt::Key_Return, u"El Banco Informado no es correcto!!"},
        {u"idbanco", u"1.1.02.02", Qt::Key_Return, u""},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf16(c.field);
        SCOPED_TRACE(name.toStdString());
        QLineEdit* edit = field(name);
        QTest::mouseClick(edit, Qt::LeftButton);
        // Select-all and Delete empty the field through keys, so any handler on edits runs as it
        // would for the operator.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, QString::fromUtf16(c.text));
        const QString message = QString::fromUtf16(c.message);
        op().clear();
        // A failing case expects exactly that message and answers it with Ok; a passing case
        // expects no message at all.
        if (!message.isEmpty())
            op().answerMessage(MsgAnswer::Ok, message);
        QTest::keyClick(edit, c.key);
        EXPECT_EQ(op().shown().size(), message.isEmpty() ? 0 : 1);
        verifyOperator();
        if (message.isEmpty()) {
            // Only a passing check lets the focus leave the field.
            EXPECT_NE(QApplication::focusWidget(), edit);
        }
    }
}

TEST_F(KeysAndClicks, HeaderClicksSortTheList)
{
    start();
    fillTestAccount();
    clickLoad();
    ASSERT_GT(list()->topLevelItemCount(), 2);
    clickHeader(ColumnaCheque::Importe);
    // Amounts must sort by value, from the smallest to the largest amount.
    EXPECT_EQ(column(ColumnaCheque::Importe).first(), u"1.234,50"_s);
    EXPECT_EQ(column(ColumnaCheque::Importe).last(), u"310.000,00"_s);
    clickHeader(ColumnaCheque::Vencimiento);
    EXPECT_EQ(
        column(ColumnaCheque::Vencimiento),
        (QStringList{u"04/11/2024"_s, u"06/11/2024"_s, u"05/12/2024"_s, u"09/12/2024"_s, u"10/01/2025"_s}));
}

TEST_F(KeysAndClicks, CancelarByButtonAndEscapeClearsTheListAndKeepsTheFilters)
{
    const std::function<void()> ways[] = {
        [this] { clickTool(u"CANCELAR"_s); },
        [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); },
    };
    for (const auto& cancel : ways) {
        start();
        fillTestAccount();
        clickLoad();
        ASSERT_GT(list()->topLevelItemCount(), 0);
        ASSERT_TRUE(w().findChild<QAction*>(u"GRABAR"_s)->isEnabled());
        // The list takes focus so Escape starts from the list and not from a filter field.
        list()->setFocus();
        cancel();
        // Cancelling clears the list down to its columns, while a load with no rows keeps them.
        EXPECT_EQ(list()->columnCount(), 0);
        EXPECT_FALSE(w().findChild<QAction*>(u"GRABAR"_s)->isEnabled());
        EXPECT_EQ(field(u"idbanco"_s)->text(), DemoDb::TestAccount);
        // After cancelling, focus goes to the last supplier filter, ready for a new load.
        EXPECT_EQ(QApplication::focusWidget(), field(u"ProveedorH"_s));
        m_window.reset();
    }
}

} // namespace
