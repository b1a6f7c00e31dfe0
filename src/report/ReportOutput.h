#pragma once

#include "report/PageModel.h"
#include "report/PrinterCalibration.h"

#include <QPageSize>
#include <QString>

class QPrinter;

/// The three destinations of a report run, all painting the same page model: a PDF file, a printer
/// and the screen preview (modal; its print button prints what it shows). Failures raise
/// RuntimeError ReportErrors::Destino; a destination returns only when its output is complete (the
/// file written whole and closed, the job accepted by the print server).
class ReportOutput
{
public:
    static void toPdf(const PageModel& model, const QString& path, const PrinterCalibration& calibration,
                      const QString& title);
    /// `printer` empty: the system's default printer. A valid `paper` (a paper form selected for the
    /// printer) is the page instead of the report's sheet.
    static void toPrinter(const PageModel& model, const QString& printer,
                          const PrinterCalibration& calibration, const QString& title,
                          const QPageSize& paper = QPageSize());
    /// True when the operator printed the pages from the preview; false when it was closed without.
    static bool toPreview(const PageModel& model, const QString& printer,
                          const PrinterCalibration& calibration, const QString& title,
                          const QPageSize& paper = QPageSize());

    /// Puts the paper form `paper` on `device` as the printer and preview destinations do: the whole
    /// sheet, in portrait, without margins. False when the printer kept another page (a driver
    /// without custom sizes refuses a layout inside its hardware margins, and its page stays what it
    /// was): what printed then would not be on that form.
    static bool applyPaper(QPrinter& device, const QPageSize& paper);

    /// The printer a destination uses: `printer` when it exists, the default printer when empty;
    /// raises when the named printer does not exist or there is no printer at all.
    static QString printerName(const QString& printer);
};
