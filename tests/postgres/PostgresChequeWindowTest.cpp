// The cheque window on the PostgreSQL demo, worked through its inputs as the operator works it:
// the list of the test account loads with the texts it has on SQLite, and ticking a cheque runs
// the series check against the server.
#include "PostgresDemoFixture.h"
#include "app/AppState.h"
#include "banner/Dll_Display.h"
#include "banner/Lbf_CtrlDisplay.h"
#include "cheques/FrmTalonex.h"
#include "data/DataGlobals.h"
#include "support/ScriptedOperatorGuard.h"
#include "support/ShippedFiles.h"
#include "zimbrel2/Clock.h"
#include "zimbrel2/ProgramInfo.h"
#include "zimbrel2/RegionalSettings.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

// Fixture that runs the cheque window in-process against the shared demo server, inside a
// throwaway folder that stands in for the program, temp and ini folders.
class PostgresChequeWindow : public PostgresDemoTest
{
protected:
    void SetUp() override
    {
        PostgresDemoTest::SetUp();
        // The base SetUp skips when no server binaries exist and fails when the server could not
        // be started, so the program's globals are left untouched then.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(m_folder.isValid());
        for (const char* sub : {"programa", "temp", "ini"})
            QDir(m_folder.path()).mkpath(QString::fromLatin1(sub));
        // Globals are reset before the program folder is set, so nothing from an earlier test
        // reaches this window.
        DataGlobals::reset();
        resetAppState();
        ProgramInfo::setProgramFolder(m_folder.path() + u"/programa/"_s);
        ProgramInfo::setExecutableName(u"talonex"_s);
        ASSERT_TRUE(ShippedFiles::installSkins(m_folder.path() + u"/programa/"_s));
        RegionalSettings::setCurrent(RegionalSettings::argentina());
        Clock::setFixed(QDateTime(QDate(2026, 12, 10), QTime(9, 5, 7)));
        // TEMP, TMP and the ini folder point into m_folder, so the program's files go with the
        // temporary directory.
        qputenv("TEMP", (m_folder.path() + u"/temp/"_s).toUtf8());
        qputenv("TMP", (m_folder.path() + u"/temp/"_s).toUtf8());
        qputenv("TALONEX_INI_DIR", (m_folder.path() + u"/ini/"_s).toUtf8());
        m_operator = std::make_unique<ScriptedOperatorGuard>();
    }

    void TearDown() override
    {
        // The window is destroyed first, while the banner, operator guard and globals it was built
        // with still exist.
        m_window.reset();
        gDisplay().CartelCerrar();
        m_operator.reset();
        DataGlobals::reset();
        resetAppState();
        ProgramInfo::reset();
        RegionalSettings::reset();
        Clock::reset();
    }

    FrmTalonex& start()
    {
        m_window = std::make_unique<FrmTalonex>();
        // EXPECT rather than ASSERT, so the window is still returned when loading fails and the
        // test reports it through Fallo().
        EXPECT_TRUE(m_window->Form_Load(parameters()));
        m_window->show();
        m_window->activateWindow();
        // Waits for activation so the key clicks that follow reach the focused field.
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        return *m_window;
    }

    // Types `text` into the field as the operator does: select what is there, type over it.
    void type(const QString& field, const QString& text)
    {
        QLineEdit* edit = m_window->campo(field);
        edit->setFocus();
        edit->selectAll();
        // Backspace deletes the selection, so the typed text replaces the old value instead of
        // being appended to it.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }

    QTemporaryDir m_folder;
    std::unique_ptr<ScriptedOperatorGuard> m_operator;
    std::unique_ptr<FrmTalonex> m_window;
};

TEST_F(PostgresChequeWindow, TheListLoadsAndATickIsCheckedOnTheServer)
{
    FrmTalonex& w = start();
    ASSERT_FALSE(w.Fallo());
    type(u"idbanco"_s, DemoDb::TestAccount);
    type(u"Serie"_s, DemoDb::TestSeries);
    type(u"NumerarDesde"_s, QString::number(DemoDb::TestFirstFreeNumber));
    QLineEdit* hasta = w.campo(u"FechaH"_s);
    hasta->setFocus();
    hasta->selectAll();
    // Nothing is typed after the Delete, so the to-date stays empty.
    QTest::keyClick(hasta, Qt::Key_Delete);
    QPushButton* cargar = w.findChild<QPushButton*>(u"CmdCargar"_s);
    ASSERT_TRUE(cargar);
    QTest::mouseClick(cargar, Qt::LeftButton);

    QTreeWidget* list = w.Lvw();
    // ASSERT, so topLevelItem(0) below exists.
    ASSERT_EQ(list->topLevelItemCount(), DemoDb::TestUnnumberedCheques);
    const QTreeWidgetItem* first = list->topLevelItem(0);
    // An unnumbered cheque shows "*-" in its cheque column, the same text the engine tests count
    // against.
    EXPECT_EQ(first->text(ColumnaCheque::Cheque), u"*-"_s);
    EXPECT_EQ(first->text(ColumnaCheque::Fecha), u"04/11/2024"_s);
    // Argentine settings give a dot between thousands and a comma before the decimals,
    // right-aligned with leading blanks.
    EXPECT_EQ(first->text(ColumnaCheque::Importe), u"    125.430,50"_s);
    EXPECT_EQ(first->text(ColumnaCheque::ALaOrden), u"Distribuidora del Litoral Sociedad Anónima"_s);

    // The tick box of the first row, clicked where the style draws it.
    list->scrollToItem(first);
    const QModelIndex cell = list->model()->index(0, 0);
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.rect = list->visualRect(cell);
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    // The style computes where it draws the check indicator inside the cell's rectangle, so the
    // click lands on the box rather than on the text.
    const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
    EXPECT_EQ(first->checkState(0), Qt::Checked);
    // Fallo() stays false, so the series check run on the server for the tick did not fail.
    EXPECT_FALSE(w.Fallo());
    m_operator->verify();
}

} // namespace
