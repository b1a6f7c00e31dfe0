/*
 * Rewrites the calibration text so that one printer's line carries new x and y offsets, then
 * stores the result. withPrinter changes the first "impresora" line whose single positional value
 * names the printer, ignoring case, or appends a new line. write reads the current file if there
 * is one, passes its text through withPrinter and saves it with QSaveFile, so the target is
 * replaced only when the commit succeeds.
 */
#include "designer/CalibrationFile.h"

#include "designer/LayoutDocument.h"
#include "report/LayoutLine.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <optional>

using namespace Qt::StringLiterals;

QString CalibrationFile::withPrinter(const QString& text, const QString& printer, double x, double y)
{
    // An empty text gives no lines rather than one empty line, so the new printer's line comes
    // first.
    QStringList lines = text.isEmpty() ? QStringList() : text.split(u'\n');
    for (QString& source : lines) {
        QString error;
        const std::optional<LayoutLine> line = LayoutLine::split(source.trimmed(), &error);
        if (!line || line->keyword() != u"impresora"_s || line->positional().size() != 1 ||
            line->positional().first().compare(printer, Qt::CaseInsensitive) != 0)
            continue;
        source = LayoutDocument::withOption(source, u"x"_s, LayoutDocument::number(x));
        source = LayoutDocument::withOption(source, u"y"_s, LayoutDocument::number(y));
        return lines.join(u'\n');
    }
    // A text ending in a newline splits with a trailing empty string; it is dropped here and put
    // back below, so the file ends with one newline.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    lines.append(u"impresora "_s + LayoutDocument::inQuotes(printer) + u" x="_s + LayoutDocument::number(x) +
                 u" y="_s + LayoutDocument::number(y));
    lines.append(QString());
    return lines.join(u'\n');
}

bool CalibrationFile::write(const QString& from, const QString& path, const QString& printer, double x,
                            double y, QString* why)
{
    QString text;
    QFile current(from);
    if (current.exists()) {
        if (!current.open(QIODevice::ReadOnly)) {
            *why = u"No se puede leer \""_s + from + u"\": "_s + current.errorString();
            return false;
        }
        // A missing file leaves the text empty, and withPrinter then produces just the printer's
        // line.
        text = QString::fromUtf8(current.readAll());
    }
    const QByteArray bytes = withPrinter(text, printer, x, y).toUtf8();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *why = u"No se puede guardar \""_s + path + u"\": "_s + file.errorString();
        return false;
    }
    return true;
}
