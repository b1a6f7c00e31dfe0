/*
 * Tests the dialogs QtOperatorDialogs opens (message box, input box, file, folder and date
 * choosers), and also PrinterChoiceDialog and ClsUtilesGui::PreparaVentana. Each dialog call runs
 * its own modal loop and blocks, so a test first registers through onNextModal what to do with the
 * next modal window, then makes the call. The callback inspects the window, stores what it saw in
 * locals captured by reference, and answers with a click, keys or reject. The checks on those
 * locals run after the call returns. The message-box cases tie style numbers to Spanish captions,
 * icons and answers.
 */
#include "zimbrel2/QtOperatorDialogs.h"
#include "support/ModalHelper.h"
#include "support/QStringPrinter.h"
#include "zimbrel2/ClsUtiles.h"
#include "zimbrel2/ClsUtilesGui.h"
#include "zimbrel2/DatePickerDialog.h"
#include "zimbrel2/MessageBoxStyle.h"
#include "zimbrel2/PrinterChoiceDialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Runs `act` on the next modal window once it shows. A window still open two seconds later is a test
// fault: it is failed and rejected so the test ends instead of waiting on it.
void onNextModal(std::function<void(QWidget*)> act)
{
    // Asks for any QWidget, so each callback casts to, or checks for, the dialog class it expects.
    ModalHelper::whenNext<QWidget>(std::move(act));
}

// Matches the caption exactly; returns null when no button matches, and callers that click the
// result rely on the caption existing.
QPushButton* buttonWithText(QWidget* box, const QString& text)
{
    for (QPushButton* button : box->findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

} // namespace

TEST(QtOperatorDialogs, MessageBoxShowsSpanishButtonsAndReturnsTheAnswer)
{
    QtOperatorDialogs dialogs;
    QStringList captions;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;
    // Everything is recorded before the click, because the click closes the box and ends the modal
    // loop.
    onNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* button : box->buttons())
            captions << button->text();
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        format = box->textFormat();
        buttonWithText(box, u"Reintentar"_s)->click();
    });
    // Style 18 gives a critical icon with Anular, Reintentar and Omitir, as checked below; the <b>
    // markup must appear as literal text, since the box uses plain text.
    const int answer =
        dialogs.messageBox(u"Ha ocurrido el siguiente error (3021) <b>BOF</b>"_s, 18, u"Aviso al operador"_s);
    EXPECT_EQ(answer, MsgAnswer::Retry);
    // Sorting makes the check independent of the order buttons() returns.
    captions.sort();
    EXPECT_EQ(captions, (QStringList{u"Anular"_s, u"Omitir"_s, u"Reintentar"_s}));
    EXPECT_EQ(title, u"Aviso al operador"_s);
    EXPECT_EQ(text, u"Ha ocurrido el siguiente error (3021) <b>BOF</b>"_s);
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(format, Qt::PlainText);
}

TEST(QtOperatorDialogs, MessageBoxKeys)
{
    struct Case
    {
        int style;
        Qt::Key key;
        int answer;
        QStringList captions;
    };
    // Each style is checked for its captions and for what Return or Escape answers: 4|32 answers
    // Yes on Return, while 4|32|256 makes No the default, so Return answers No.
    const Case cases[] = {
        {0 | 64, Qt::Key_Return, MsgAnswer::Ok, {u"Aceptar"_s}},
        {1, Qt::Key_Escape, MsgAnswer::Cancel, {u"Aceptar"_s, u"Cancelar"_s}},
        {4 | 32, Qt::Key_Return, MsgAnswer::Yes, {u"No"_s, u"Sí"_s}},
        {4 | 32 | 256, Qt::Key_Return, MsgAnswer::No, {u"No"_s, u"Sí"_s}},
        {3, Qt::Key_Escape, MsgAnswer::Cancel, {u"Cancelar"_s, u"No"_s, u"Sí"_s}},
        {5 | 48, Qt::Key_Return, MsgAnswer::Retry, {u"Cancelar"_s, u"Reintentar"_s}},
    };
    QtOperatorDialogs dialogs;
    for (const Case& c : cases) {
        QStringList captions;
        // The captions list is fresh for each case and captured by reference, so the callback is
        // registered inside the loop, before each messageBox call.
        onNextModal([&](QWidget* modal) {
            for (QAbstractButton* button : static_cast<QMessageBox*>(modal)->buttons())
                captions << button->text();
            // Keys go to the box itself: Return triggers its default button and Escape its escape
            // button.
            QTest::keyClick(modal, c.key);
        });
        EXPECT_EQ(dialogs.messageBox(u"Desea continuar?"_s, c.style, u""_s), c.answer) << c.style;
        captions.sort();
        EXPECT_EQ(captions, c.captions) << c.style;
    }
}

TEST(QtOperatorDialogs, InputBox)
{
    QtOperatorDialogs dialogs;
    onNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<QInputDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->labelText(), u"ingrese el password:"_s);
        EXPECT_EQ(dialog->okButtonText(), u"Aceptar"_s);
        // The edit is cleared first because the dialog opens with the default text "x"; Return
        // then accepts "clave".
        QLineEdit* edit = dialog->findChild<QLineEdit*>();
        edit->clear();
        QTest::keyClicks(edit, u"clave"_s);
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_EQ(dialogs.inputBox(u"ingrese el password:"_s, u"Password Access"_s, u"x"_s), u"clave"_s);

    // Escape cancels, and a cancel comes back as std::nullopt rather than an empty string.
    onNextModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    EXPECT_EQ(dialogs.inputBox(u"ingrese el password:"_s, u"Password Access"_s, u""_s), std::nullopt);
}

TEST(QtOperatorDialogs, OpenFileDialogOffersTheSuiteFilter)
{
    QTemporaryDir dir;
    const QString report = dir.filePath(u"BANCO1.rpt"_s);
    // The file is created so that the typed path names an existing file.
    QFile(report).open(QIODevice::WriteOnly);
    QtOperatorDialogs dialogs;
    QStringList filters;
    QString title;
    onNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        filters = dialog->nameFilters();
        title = dialog->windowTitle();
        // Typed where the operator types it, then Enter.
        auto* name = dialog->findChild<QLineEdit*>(u"fileNameEdit"_s);
        ASSERT_NE(name, nullptr);
        name->setText(report);
        QTest::keyClick(name, Qt::Key_Return);
    });
    // The filter in the "description|pattern" form becomes a single Qt name filter, "Crystal
    // Report (*.rpt)".
    EXPECT_EQ(
        dialogs.openFileName(u"Seleccionar el Reporte"_s, u"Crystal Report (*.rpt)|*.rpt"_s, dir.path()),
        report);
    EXPECT_EQ(filters, QStringList{u"Crystal Report (*.rpt)"_s});
    EXPECT_EQ(title, u"Seleccionar el Reporte"_s);

    // Rejecting gives std::nullopt; an empty filter string is accepted too.
    onNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    EXPECT_EQ(dialogs.openFileName(u"Buscar"_s, u""_s, dir.path()), std::nullopt);
}

TEST(QtOperatorDialogs, FolderDialogOffersFoldersOnly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"bases"_s));
    const QString folder = dir.filePath(u"bases"_s);
    QtOperatorDialogs dialogs;
    // Starts as AnyFile, so the check shows that the dialog itself switched to Directory mode.
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    QString title;
    onNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        mode = dialog->fileMode();
        title = dialog->windowTitle();
        auto* name = dialog->findChild<QLineEdit*>(u"fileNameEdit"_s);
        ASSERT_NE(name, nullptr);
        name->setText(folder);
        QTest::keyClick(name, Qt::Key_Return);
    });
    EXPECT_EQ(dialogs.chooseFolder(u"Carpeta de las bases"_s, dir.path()), folder);
    EXPECT_EQ(mode, QFileDialog::Directory);
    EXPECT_EQ(title, u"Carpeta de las bases"_s);

    onNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    EXPECT_EQ(dialogs.chooseFolder(u"Carpeta"_s, dir.path()), std::nullopt);
}

TEST(QtOperatorDialogs, DatePickerAcceptsWithEnterAndCancelsWithEscape)
{
    QtOperatorDialogs dialogs;
    onNextModal([](QWidget* modal) {
        // The calendar is found by its object name "calendario", and its inner item view gets the
        // keys, since that view handles the arrows.
        auto* view = modal->findChild<QCalendarWidget*>(u"calendario"_s)->findChild<QAbstractItemView*>();
        ASSERT_NE(view, nullptr);
        QTest::keyClick(view, Qt::Key_Right);
        QTest::keyClick(view, Qt::Key_Return);
    });
    // Right moves from 28 February 2024 to the 29th, a leap day, and Return accepts it.
    EXPECT_EQ(dialogs.chooseDate(QDate(2024, 2, 28)), QDate(2024, 2, 29));

    onNextModal([](QWidget* modal) {
        auto* view = modal->findChild<QCalendarWidget*>(u"calendario"_s)->findChild<QAbstractItemView*>();
        // Escape cancels even after Down moved the selection, and the moved date is discarded.
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Escape);
    });
    EXPECT_EQ(dialogs.chooseDate(QDate(2024, 2, 28)), std::nullopt);
}

TEST(QtOperatorDialogs, PrinterListChoosesByName)
{
    // The initial choice "hp laserjet" selects "HP LaserJet" although the case differs.
    PrinterChoiceDialog dialog({u"Epson FX"_s, u"HP LaserJet"_s}, u"hp laserjet"_s);
    EXPECT_EQ(dialog.selectedPrinter(), u"HP LaserJet"_s);
    // A zero-delay timer delivers the keys once exec() has started its loop; Up moves from HP
    // LaserJet to Epson FX.
    QTimer::singleShot(0, &dialog, [&dialog] {
        auto* list = dialog.findChild<QListWidget*>(u"impresoras"_s);
        QTest::keyClick(list, Qt::Key_Up);
        QTest::keyClick(list, Qt::Key_Return);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.selectedPrinter(), u"Epson FX"_s);

    // With no printers the selection is empty and Aceptar is disabled.
    PrinterChoiceDialog none({}, u""_s);
    EXPECT_EQ(none.selectedPrinter(), u""_s);
    EXPECT_FALSE(buttonWithText(&none, u"Aceptar"_s)->isEnabled());
}

TEST(PreparaVentana, NamesAndCentresTheWindow)
{
    QDialog unnamed;
    unnamed.resize(200, 100);
    unnamed.move(5, 7);
    // With 0 the window keeps its position (5, 7); an empty object name becomes the class name and
    // an empty title the application name.
    ClsUtilesGui::PreparaVentana(&unnamed, 0);
    EXPECT_EQ(unnamed.objectName(), u"QDialog"_s);
    EXPECT_EQ(unnamed.windowTitle(), QCoreApplication::applicationName());
    EXPECT_EQ(unnamed.pos(), QPoint(5, 7));

    QDialog named;
    named.setObjectName(u"FrmTalonex"_s);
    named.setWindowTitle(u"Impresion de Cheques"_s);
    named.resize(200, 100);
    // With 1 the frame is centred on its screen's available area, and the existing name and title
    // are kept; the check allows 2 pixels for rounding.
    ClsUtilesGui::PreparaVentana(&named, 1);
    EXPECT_EQ(named.objectName(), u"FrmTalonex"_s);
    EXPECT_EQ(named.windowTitle(), u"Impresion de Cheques"_s);
    const QPoint centre = named.screen()->availableGeometry().center();
    EXPECT_LE((named.frameGeometry().center() - centre).manhattanLength(), 2);

    // A null window must be tolerated: the call only has to return.
    ClsUtilesGui::PreparaVentana(nullptr, 1);
}

TEST(QtOperatorDialogs, TextsJoinedWithACarriageReturnShowAsSeparateLines)
{
    struct Case
    {
        QString text;
        QString shown;
    };
    // A lone CR and a CR LF pair each become one line break, and two CRs become two:
    // "Una\nDos\r\rTres" shows as Una, Dos, a blank line, then Tres.
    const Case cases[] = {
        {u"Opcion no Implementada!\rComuniquese con su proveedor de sistemas"_s,
         u"Opcion no Implementada!\nComuniquese con su proveedor de sistemas"_s},
        {u"Desea informar el articulo A1 Aceite\r\ncomo un faltante de stock?"_s,
         u"Desea informar el articulo A1 Aceite\ncomo un faltante de stock?"_s},
        {u"Una\nDos\r\rTres"_s, u"Una\nDos\n\nTres"_s},
    };
    QtOperatorDialogs dialogs;
    for (const Case& c : cases) {
        QString label;
        int lines = 0;
        onNextModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            // qt_msgbox_label is the label QMessageBox uses for its main text; other labels, such
            // as the icon, are skipped.
            for (QLabel* l : box->findChildren<QLabel*>()) {
                if (l->objectName() != u"qt_msgbox_label"_s)
                    continue;
                label = l->text();
                // Height divided by line spacing gives the number of lines laid out; it must be at
                // least the breaks plus one, which shows the breaks were rendered rather than kept
                // as characters.
                lines = l->height() / l->fontMetrics().lineSpacing();
            }
            box->reject();
        });
        dialogs.messageBox(c.text, MsgStyle::Critical, u"Atención"_s);
        EXPECT_EQ(label, c.shown);
        EXPECT_GE(lines, static_cast<int>(c.shown.count(u'\n')) + 1) << c.shown.toStdString();
    }
}
