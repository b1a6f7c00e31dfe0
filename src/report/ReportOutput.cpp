#include "report/ReportOutput.h"

#include "report/PagePainter.h"
#include "report/PrintQueue.h"
#include "report/ReportErrors.h"
#include "zimbrel2/QtOperatorDialogs.h"
#include "zimbrel2/RuntimeError.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageLayout>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void fail(const QString& message)
{
    throw RuntimeError(ReportErrors::Destino, message, u"ClsReporte"_s);
}

/// The page of a printer destination: the paper form selected for the printer, else the sheet of the
/// report.
void preparePaper(QPrinter& device, const PageModel& model, const QPageSize& paper)
{
    if (paper.isValid())
        ReportOutput::applyPaper(device, paper);
    else
        PagePainter::preparePage(device, model.sheet);
}

} // namespace

bool ReportOutput::applyPaper(QPrinter& device, const QPageSize& paper)
{
    device.setPageLayout(QPageLayout(paper, QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter));
    // What the device took, not what setPageLayout answered: the page it has now, within a tenth of
    // a millimetre of the form.
    const QSizeF asked = paper.size(QPageSize::Millimeter);
    const QSizeF taken = device.pageLayout().fullRect(QPageLayout::Millimeter).size();
    return std::abs(taken.width() - asked.width()) < 0.1 && std::abs(taken.height() - asked.height()) < 0.1;
}

void ReportOutput::toPdf(const PageModel& model, const QString& path, const PrinterCalibration& calibration,
                         const QString& title)
{
    // The document is made whole in memory first, then written through a work file renamed over the
    // target only when every byte is on the disk: a full disk leaves no half document that looks
    // printed. QSaveFile reports a short write on a full disk as a success, so the count is checked.
    QByteArray document;
    {
        QBuffer buffer(&document);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(u"Talonex"_s);
        writer.setResolution(1200);
        PagePainter::preparePage(writer, model.sheet);
        if (!PagePainter(calibration).paintAll(writer, model))
            fail(u"No se puede escribir el archivo \"%1\"."_s.arg(path));
    }
    const auto cannotWrite = [&path, &document](const QString& why) {
        const QStorageInfo disk(QFileInfo(path).absolutePath());
        if (disk.isValid() && disk.bytesAvailable() < document.size())
            fail(u"No se puede escribir el archivo \"%1\": no queda espacio en el disco (%2 bytes libres, el "
                 u"archivo ocupa %3)."_s.arg(path, QString::number(disk.bytesAvailable()),
                                             QString::number(document.size())));
        fail(u"No se puede escribir el archivo \"%1\": %2."_s.arg(path, why));
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        cannotWrite(file.errorString());
    if (file.write(document) != document.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        file.commit();
        cannotWrite(why);
    }
    if (!file.commit())
        cannotWrite(file.errorString());
    if (QFileInfo(path).size() != document.size()) {
        QFile::remove(path);
        cannotWrite(u"el archivo quedo incompleto"_s);
    }
}

QString ReportOutput::printerName(const QString& printer)
{
    if (!printer.isEmpty()) {
        if (QPrinterInfo::printerInfo(printer).isNull()) {
            const QString why = PrintQueue::problem(printer);
            fail(why.isEmpty() ? u"La impresora \"%1\" no está disponible."_s.arg(printer) : why);
        }
        return printer;
    }
    const QPrinterInfo standard = QPrinterInfo::defaultPrinter();
    if (standard.isNull())
        fail(PrintQueue::serverAnswers()
                 ? u"No hay ninguna impresora instalada para imprimir los cheques."_s
                 : u"No se pueden imprimir los cheques: el servidor de impresión no responde."_s);
    return standard.printerName();
}

void ReportOutput::toPrinter(const PageModel& model, const QString& printer,
                             const PrinterCalibration& calibration, const QString& title,
                             const QPageSize& paper)
{
    QPrinter device(QPrinter::HighResolution);
    device.setPrinterName(printerName(printer));
    device.setDocName(title);
    device.setFullPage(true);
    preparePaper(device, model, paper);
    if (!device.isValid())
        fail(u"La impresora \"%1\" no está disponible."_s.arg(device.printerName()));
    // Asked last before painting: the job is then the only print-server request before refusal().
    if (const QString why = PrintQueue::problem(device.printerName()); !why.isEmpty())
        fail(why);
    if (!PagePainter(calibration).paintAll(device, model) || device.printerState() == QPrinter::Error)
        fail(u"La impresora \"%1\" no aceptó el trabajo."_s.arg(device.printerName()));
    if (const QString why = PrintQueue::refusal(device.printerName()); !why.isEmpty())
        fail(why);
}

bool ReportOutput::toPreview(const PageModel& model, const QString& printer,
                             const PrinterCalibration& calibration, const QString& title,
                             const QPageSize& paper)
{
    QPrinter device(QPrinter::HighResolution);
    // Without any printer the preview still shows the cheques; its print button then writes a PDF.
    const QString name =
        printer.isEmpty() && QPrinterInfo::defaultPrinter().isNull() ? QString() : printerName(printer);
    if (name.isEmpty())
        device.setOutputFormat(QPrinter::PdfFormat);
    else
        device.setPrinterName(name);
    device.setDocName(title);
    device.setFullPage(true);
    preparePaper(device, model, paper);
    PagePainter painter(calibration);
    QString refusal;
    const bool printed = QtOperatorDialogs::showPrintPreview(device, title, [&](QPrinter* target) {
        // The preview draws into a picture engine; the print button draws into the printer itself,
        // which must not get the preview-only background.
        QPainter probe(target);
        const bool onScreen = probe.paintEngine() && probe.paintEngine()->type() == QPaintEngine::Picture;
        for (std::size_t i = 0; i < model.pages.size(); ++i) {
            if (i > 0)
                target->newPage();
            painter.paint(probe, model.pages[i], target->logicalDpiX(), target->logicalDpiY(), onScreen);
        }
        if (onScreen)
            return;
        // Asked right after the job's own request, as the printer destination asks.
        if (!probe.end() || target->printerState() == QPrinter::Error)
            refusal = u"La impresora \"%1\" no aceptó el trabajo."_s.arg(target->printerName());
        else if (target->outputFormat() == QPrinter::NativeFormat)
            refusal = PrintQueue::refusal(target->printerName());
    });
    if (printed && !refusal.isEmpty())
        fail(refusal);
    return printed;
}
