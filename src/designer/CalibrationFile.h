#pragma once

#include <QString>

/// Writes a printer's offsets into the calibration file "impresoras.cal" that the report engine
/// reads (PrinterCalibration), keeping the other printers' lines, comments and the printer's rotation.
class CalibrationFile
{
public:
    /// `text` with the line of `printer` set to `x` and `y` millimetres (added when it has none).
    static QString withPrinter(const QString& text, const QString& printer, double x, double y);
    /// The same on the file at `path` (created when missing), replaced through a work file; false
    /// with `why` when it cannot be read or written.
    static bool write(const QString& path, const QString& printer, double x, double y, QString* why);
};
