/*
 * Implements the operator dialogs with Qt widgets: message boxes, input boxes, file and folder
 * choosers, a printer and a date picker, and the print preview. Every dialog is parented to
 * parentWindow() and run modally with exec(). A cancel or any empty choice is reported as nullopt
 * or as the escape answer, never as an empty value. messageBox builds its buttons from the decoded
 * style and maps the button the operator clicks back to that answer number. The message and input
 * boxes reserve room for their full title through MedidaTextos.
 */
#include "zimbrel2/QtOperatorDialogs.h"

#include "zimbrel2/DatePickerDialog.h"
#include "zimbrel2/MedidaTextos.h"
#include "zimbrel2/MessageBoxStyle.h"
#include "zimbrel2/PrinterChoiceDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QHash>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinterInfo>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

QMessageBox::ButtonRole roleOf(int answer)
{
    // Cancel and Abort reject, so they act as the box's close action. Answers not named here, such
    // as Ok, Retry or Ignore, accept.
    switch (answer) {
    case MsgAnswer::Cancel:
    case MsgAnswer::Abort:
        return QMessageBox::RejectRole;
    case MsgAnswer::Yes:
        return QMessageBox::YesRole;
    case MsgAnswer::No:
        return QMessageBox::NoRole;
    default:
        return QMessageBox::AcceptRole;
    }
}

QMessageBox::Icon iconOf(MessageBoxStyle::Icon icon)
{
    switch (icon) {
    case MessageBoxStyle::Icon::Critical:
        return QMessageBox::Critical;
    case MessageBoxStyle::Icon::Question:
        return QMessageBox::Question;
    case MessageBoxStyle::Icon::Exclamation:
        return QMessageBox::Warning;
    case MessageBoxStyle::Icon::Information:
        return QMessageBox::Information;
    case MessageBoxStyle::Icon::None:
        break;
    }
    // Icon::None and any value outside the enumeration give no icon.
    return QMessageBox::NoIcon;
}

} // namespace

QWidget* QtOperatorDialogs::parentWindow()
{
    // An open modal dialog comes first, so a box raised from inside a dialog stays above that
    // dialog rather than the main window. The result may be null when no window of the program is
    // active.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

int QtOperatorDialogs::messageBox(const QString& text, int style, const QString& title)
{
    const MessageBoxStyle decoded = MessageBoxStyle::decode(style);
    QMessageBox box(parentWindow());
    box.setObjectName(u"MessageBox"_s);
    // A box without a title of its own carries the program's name, as the platform's boxes do.
    box.setWindowTitle(title.isEmpty() ? QCoreApplication::applicationName() : title);
    // Error descriptions may hold "<"; they are shown as written.
    box.setTextFormat(Qt::PlainText);
    // Texts joined with a carriage return show as separate lines.
    box.setText(MedidaTextos::enLineas(text));
    box.setIcon(iconOf(decoded.icon));
    QHash<QAbstractButton*, int> answers;
    // Buttons are added in the order the style lists them. Each one is remembered so the click can
    // be turned back into its answer number.
    for (int answer : decoded.buttons) {
        QPushButton* button = box.addButton(MessageBoxStyle::buttonCaption(answer), roleOf(answer));
        answers.insert(button, answer);
        if (answer == decoded.defaultAnswer())
            box.setDefaultButton(button);
        if (answer == decoded.escapeAnswer())
            box.setEscapeButton(button);
    }
    // The title in full: a short text would leave the box narrower than its title.
    MedidaTextos::reservaTitulo(&box);
    box.exec();
    // When exec() ends with no listed button clicked, the escape answer is returned, the same as
    // pressing the escape button.
    return answers.value(box.clickedButton(), decoded.escapeAnswer());
}

std::optional<QString> QtOperatorDialogs::inputBox(const QString& prompt, const QString& title,
                                                   const QString& defaultText)
{
    QInputDialog dialog(parentWindow());
    dialog.setObjectName(u"InputBox"_s);
    dialog.setWindowTitle(title.isEmpty() ? QCoreApplication::applicationName() : title);
    dialog.setLabelText(MedidaTextos::enLineas(prompt));
    dialog.setTextValue(defaultText);
    dialog.setOkButtonText(MessageBoxStyle::buttonCaption(MsgAnswer::Ok));
    dialog.setCancelButtonText(MessageBoxStyle::buttonCaption(MsgAnswer::Cancel));
    MedidaTextos::reservaTitulo(&dialog);
    // A cancelled box gives nullopt, while an accepted empty text gives "". Callers can tell the
    // two apart.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

std::optional<QString> QtOperatorDialogs::openFileName(const QString& title, const QString& filter,
                                                       const QString& initialFolder)
{
    QFileDialog dialog(parentWindow(), title, initialFolder);
    dialog.setObjectName(u"OpenFileDialog"_s);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QStringList filters = nameFilters(filter);
    // An empty filter list leaves the dialog's own default, showing all files.
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    dialog.setLabelText(QFileDialog::Accept, u"Abrir"_s);
    dialog.setLabelText(QFileDialog::Reject, MessageBoxStyle::buttonCaption(MsgAnswer::Cancel));
    // ExistingFile mode allows only a file that exists. An accepted dialog without a selection is
    // treated like a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

std::optional<QString> QtOperatorDialogs::chooseFolder(const QString& title, const QString& initialFolder)
{
    QFileDialog dialog(parentWindow(), title, initialFolder);
    dialog.setObjectName(u"FolderDialog"_s);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    // Only folders are listed. The Accept caption is replaced so the button reads as a choice, not
    // as opening a file.
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setLabelText(QFileDialog::Accept, u"Elegir"_s);
    dialog.setLabelText(QFileDialog::Reject, MessageBoxStyle::buttonCaption(MsgAnswer::Cancel));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

std::optional<QString> QtOperatorDialogs::choosePrinter(const QString& currentPrinterName)
{
    // With no current printer given, the system default is preselected.
    const QString current =
        currentPrinterName.isEmpty() ? QPrinterInfo::defaultPrinterName() : currentPrinterName;
    PrinterChoiceDialog dialog(QPrinterInfo::availablePrinterNames(), current, parentWindow());
    // An empty printer name counts as no choice, even when the dialog was accepted.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedPrinter().isEmpty())
        return std::nullopt;
    return dialog.selectedPrinter();
}

std::optional<QDate> QtOperatorDialogs::chooseDate(const QDate& initial)
{
    DatePickerDialog dialog(initial, parentWindow());
    // The date returned is not checked here. ClsUtiles::ElegirFecha rejects an invalid one itself.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedDate();
}

bool QtOperatorDialogs::showPrintPreview(QPrinter& printer, const QString& title,
                                         const std::function<void(QPrinter*)>& paint)
{
    QPrintPreviewDialog dialog(&printer, parentWindow());
    dialog.setObjectName(u"VistaPreviaReporte"_s);
    dialog.setWindowTitle(u"Vista previa: "_s + title);
    // The dialog is the connection's context, so the connection ends with the dialog. The preview
    // emits paintRequested whenever it regenerates its pages, so paint may be called more than
    // once.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, paint);
    // The dialog is accepted only by its print button, once the printer dialog it opens is accepted
    // and the pages are sent.
    return dialog.exec() == QDialog::Accepted;
}
