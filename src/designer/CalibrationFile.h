#pragma once

#include <QString>

/// Writes a printer's offsets into the calibration file "impresoras.cal" that the report engine
/// reads (PrinterCalibration), keeping the other printers' lines, comments and the printer's rotation.
class CalibrationFile
{
public:
    /// `text` with the line of `printer` set to `x` and `y` millimetres (added when it has none).
    static QString withPrinter(const QString& text, const QString& printer, double x, double y);
    /// The same on the text of the file `from` (none when missing), written to `path` through a work
    /// file: the file the program reads, kept where it can be written. False with `why` when it cannot
    /// be read or written.
    static bool write(const QString& from, const QString& path, const QString& printer, double x, double y,
                      QString* why);
};
