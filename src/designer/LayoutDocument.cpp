/*
 * Keeps a report as its text lines (m_lines) next to the layout parsed from them (m_layout); each
 * item refers back to its 1-based source line, so its row in m_lines is line - 1. Every edit
 * copies the lines, rewrites one option or positional value in place through the spans LayoutLine
 * reports, and passes the copy to apply, which reparses it and, only when the parser accepts it,
 * pushes a LayoutEdit holding the old and new lines and the parsed layout onto m_undo. open and
 * create reset the undo history and its clean point, and saveAs moves that clean point.
 * m_openedLines keeps the lines as last read so a parser complaint can be shown with its line.
 */
#include "designer/LayoutDocument.h"

#include "designer/LayoutEdit.h"
#include "report/LayoutLine.h"
#include "report/LayoutParser.h"
#include "zimbrel2/RuntimeError.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

LayoutDocument::LayoutDocument(QObject* parent) : QObject(parent) {}

// A line's box spans its two endpoints, normalized so a line drawn right to left or bottom to top
// still has positive size; a text's box is the union of the boxes of each of its wrapped lines.
QRectF LayoutDocument::extent(const LayoutItem& item)
{
    if (item.kind == LayoutItem::Kind::Line)
        return QRectF(QPointF(item.x, item.y), QPointF(item.x2, item.y2)).normalized();
    if (!item.isText())
        return {item.x, item.y, item.width, item.height};
    // Starts null, and uniting a null rect with another yields the other; a text with zero lines
    // returns this null rect.
    QRectF box;
    for (int i = 0; i < item.lines; ++i)
        box |= QRectF(item.lineX(i), item.lineY(i), item.lineWidth(i), item.height);
    return box;
}

QString LayoutDocument::folder() const
{
    // Empty while the document has no path, so parsing then resolves nothing from a folder.
    return m_path.isEmpty() ? QString() : QFileInfo(m_path).absolutePath();
}

bool LayoutDocument::open(const QString& path)
{
    m_error.clear();
    m_errorLine = 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = u"No se puede leer el reporte \""_s + path + u"\": "_s + file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    const QString text = QString::fromUtf8(bytes);
    // Stored before parsing, so lineText can show the offending line even when the parse below
    // fails.
    m_openedLines = text.split(u'\n');
    try {
        m_layout = LayoutParser::parse(text, QFileInfo(path).fileName(), QFileInfo(path).absolutePath());
    } catch (const RuntimeError& error) {
        m_error = error.description();
        // The line number is only recovered from the message text; a message without ", línea N: "
        // leaves m_errorLine at 0.
        static const QRegularExpression where(u", línea ([0-9]+): "_s);
        const QRegularExpressionMatch match = where.match(m_error);
        if (match.hasMatch())
            m_errorLine = match.captured(1).toInt();
        return false;
    }
    // Reached only on success; a failed open leaves the previous path, lines and layout in place.
    m_path = QFileInfo(path).absoluteFilePath();
    m_original = bytes;
    m_originalText = text;
    m_lines = m_openedLines;
    m_open = true;
    m_unsaved = false;
    m_undo.clear();
    m_undo.setClean();
    Q_EMIT changed();
    return true;
}

// The new report has a comment, equal hoja and cheque sizes and a default font; the trailing empty
// string makes the joined text end in a newline.
void LayoutDocument::create(const QString& path, const QSizeF& chequeMm)
{
    const QString size = u"ancho="_s + number(chequeMm.width()) + u" alto="_s + number(chequeMm.height());
    m_lines = QStringList{u"# "_s + QFileInfo(path).fileName() +
                              u": medidas en milímetros desde la esquina superior izquierda del cheque."_s,
                          u"hoja        "_s + size, u"cheque      "_s + size,
                          u"fuente      nombre=\"DejaVu Sans\" tamano=10"_s, QString()};
    m_path = QFileInfo(path).absoluteFilePath();
    // parse takes the file name from m_path, and folder() also reads it, so the path has to be set
    // on the line before.
    m_layout = parse(m_lines, folder());
    m_original.clear();
    m_originalText.clear();
    m_open = true;
    // Marked unsaved because nothing has been written yet; m_original is emptied so the first save
    // writes UTF-8.
    m_unsaved = true;
    m_error.clear();
    m_errorLine = 0;
    m_undo.clear();
    m_undo.setClean();
    Q_EMIT changed();
}

ReportLayout LayoutDocument::parse(const QStringList& lines, const QString& folder) const
{
    // The file name is passed so parser messages name the report.
    return LayoutParser::parse(lines.join(u'\n'), QFileInfo(m_path).fileName(), folder);
}

bool LayoutDocument::save(QString* why)
{
    return saveAs(m_path, why);
}

bool LayoutDocument::saveAs(const QString& path, QString* why)
{
    const QString target = QFileInfo(path).absoluteFilePath();
    const QString content = text();
    // What the program would read: parsed as it will stand, images found from its own folder.
    try {
        // Parsed against the target's own folder because image files are found relative to it; a
        // save to another folder can fail where the current one would not.
        LayoutParser::parse(content, QFileInfo(target).fileName(), QFileInfo(target).absolutePath());
    } catch (const RuntimeError& error) {
        *why = u"No se guarda: el programa no aceptaría el reporte. "_s + error.description();
        return false;
    }
    // Unchanged text keeps the bytes it was read from, whatever their encoding quirks.
    const QByteArray bytes =
        content == m_originalText && !m_original.isEmpty() ? m_original : content.toUtf8();
    QSaveFile file(target);
    // QSaveFile writes aside and replaces the target only on commit, so any failure leaves the old
    // file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *why = u"No se puede guardar el reporte \""_s + target + u"\": "_s + file.errorString();
        return false;
    }
    m_path = target;
    m_original = bytes;
    m_originalText = content;
    m_unsaved = false;
    // Marks the current undo position as matching the file on disk.
    m_undo.setClean();
    Q_EMIT changed();
    return true;
}

QString LayoutDocument::lineText(int number) const
{
    // Takes a 1-based number; anything outside the lines read returns an empty string.
    return number >= 1 && number <= m_openedLines.size() ? m_openedLines.at(number - 1) : QString();
}

// Re-splits the item's source line on every call; the first option with that key wins, and an
// absent key, an unreadable line or an empty value all give an empty string.
QString LayoutDocument::option(int item, const QString& key) const
{
    if (item < 0 || item >= static_cast<int>(m_layout.items.size()))
        return {};
    QString error;
    const std::optional<LayoutLine> line =
        LayoutLine::split(m_lines.value(m_layout.items[static_cast<std::size_t>(item)].line - 1), &error);
    if (!line)
        return {};
    for (const auto& [name, value] : line->options()) {
        if (name == key)
            return value;
    }
    return {};
}

QString LayoutDocument::number(double value)
{
    // Rounds to two decimals and drops trailing zeros and a bare dot: 12.5 gives "12.50" then
    // "12.5", 10 gives "10.00" then "10." then "10". The decimal point stops the chopping before
    // integer zeros; -0.004 rounds to "-0", which becomes "0".
    QString text = QString::number(std::round(value * 100.0) / 100.0, 'f', 2);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text == u"-0"_s ? u"0"_s : text;
}

QString LayoutDocument::quoted(const QString& value)
{
    // Only a nonempty value free of blanks, quotes, '=' and '#' is left bare; an empty value
    // therefore becomes "".
    static const QRegularExpression plain(u"^[^\\s\"=#]+$"_s);
    if (plain.match(value).hasMatch())
        return value;
    return inQuotes(value);
}

QString LayoutDocument::inQuotes(const QString& value)
{
    // Inner quotes are doubled: a"b is written "a""b".
    return u'"' + QString(value).replace(u"\""_s, u"\"\""_s) + u'"';
}

QString LayoutDocument::withOption(const QString& source, const QString& key, const QString& value)
{
    QString error;
    const std::optional<LayoutLine> line = LayoutLine::split(source, &error);
    if (!line)
        return source;
    // An empty value means the key is removed, not written empty.
    const QString written = value.isEmpty() ? QString() : quoted(value);
    for (int i = 0; i < line->options().size(); ++i) {
        if (line->options().at(i).first != key)
            continue;
        const LayoutLine::OptionSpan& span = line->optionSpans().at(i);
        QString result = source;
        if (!value.isEmpty())
            return result.replace(span.valueStart, span.valueEnd - span.valueStart, written);
        // Removed with the blanks before it, so the line keeps its spacing.
        qsizetype from = span.keyStart;
        while (from > 0 && source.at(from - 1).isSpace())
            --from;
        return result.remove(from, span.valueEnd - from);
    }
    if (value.isEmpty())
        return source;
    QString result = source;
    // A new key goes at the line's content end as LayoutLine reports it, after the existing
    // options.
    return result.insert(line->contentEnd(), u' ' + key + u'=' + written);
}

QString LayoutDocument::withPositional(const QString& source, const QString& value)
{
    QString error;
    const std::optional<LayoutLine> line = LayoutLine::split(source, &error);
    // A line with no positional value comes back unchanged, which apply then accepts with no undo
    // step.
    if (!line || line->positionalSpans().isEmpty())
        return source;
    const auto [from, to] = line->positionalSpans().first();
    // Literal texts and file names are written quoted, as the shipped reports write them.
    const QString written = line->keyword() == u"campo"_s ? value : inQuotes(value);
    QString result = source;
    return result.replace(from, to - from, written);
}

bool LayoutDocument::setPositional(int item, const QString& value, QString* why)
{
    if (item < 0 || item >= static_cast<int>(m_layout.items.size()))
        return false;
    QStringList lines = m_lines;
    const int at = m_layout.items[static_cast<std::size_t>(item)].line - 1;
    lines[at] = withPositional(lines.at(at), value);
    // Serial 0 is handed to the edit, as for every edit that is not a move or a single option
    // change.
    return apply(lines, u"Cambiar el texto"_s, 0, why);
}

bool LayoutDocument::setStatementOption(const QString& keyword, const QList<QPair<QString, QString>>& values,
                                        const QString& what, QString* why)
{
    QStringList lines = m_lines;
    qsizetype found = -1;
    qsizetype lastHeader = -1;
    // Stops at the first line with the keyword; until then it records the last header statement
    // seen.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString error;
        const std::optional<LayoutLine> line = LayoutLine::split(lines.at(i), &error);
        if (!line || line->isEmpty())
            continue;
        if (line->keyword() == keyword) {
            found = i;
            break;
        }
        static const QStringList header{u"hoja"_s, u"cheque"_s, u"posiciones"_s, u"fuente"_s};
        if (header.contains(line->keyword()))
            lastHeader = i;
    }
    if (found < 0) {
        // Missing statements go right after the last header line, or at the top when there is none
        // (lastHeader -1 gives 0).
        found = lastHeader + 1;
        const bool crlf = !lines.isEmpty() && lines.first().endsWith(u'\r');
        lines.insert(found, keyword + (crlf ? u"\r"_s : QString()));
    }
    for (const auto& [key, value] : values)
        lines[found] = withOption(lines.at(found), key, value);
    return apply(lines, what, 0, why);
}

QPointF LayoutDocument::clampMove(const QList<int>& items, QPointF deltaMm) const
{
    double dx = deltaMm.x();
    double dy = deltaMm.y();
    for (const int index : items) {
        if (index < 0 || index >= static_cast<int>(m_layout.items.size()))
            continue;
        const QRectF box = extent(m_layout.items[static_cast<std::size_t>(index)]);
        // Each item allows a range that always contains 0: from min(0, -left) to max(0, width -
        // right). With a cheque 200 wide and a box from 10 to 190, dx 25 becomes 10. Clamping item
        // after item keeps the delta inside every range, so the group moves as one, and an item
        // already outside can move back but not further out.
        dx = std::clamp(dx, std::min(0.0, -box.left()), std::max(0.0, m_layout.cheque.width() - box.right()));
        dy =
            std::clamp(dy, std::min(0.0, -box.top()), std::max(0.0, m_layout.cheque.height() - box.bottom()));
    }
    return {dx, dy};
}

bool LayoutDocument::moveItems(const QList<int>& items, QPointF deltaMm, int serial, QString* why)
{
    QList<QList<QPair<QString, QString>>> values;
    for (const int index : items) {
        const LayoutItem& item = m_layout.items.at(static_cast<std::size_t>(index));
        const double dx = deltaMm.x();
        const double dy = deltaMm.y();
        QList<QPair<QString, QString>> keys;
        if (item.kind == LayoutItem::Kind::Line) {
            // A line moves by shifting both endpoints; its x and y are the first endpoint.
            keys = {{u"x1"_s, number(item.x + dx)},
                    {u"y1"_s, number(item.y + dy)},
                    {u"x2"_s, number(item.x2 + dx)},
                    {u"y2"_s, number(item.y2 + dy)}};
        } else {
            keys = {{u"x"_s, number(item.x + dx)}, {u"y"_s, number(item.y + dy)}};
            // The later lines of a wrapped text follow only where the file places them itself.
            if (item.isText() && !option(index, u"x2"_s).isEmpty())
                keys.append({u"x2"_s, number(item.nextX + dx)});
            if (item.isText() && !option(index, u"y2"_s).isEmpty())
                keys.append({u"y2"_s, number(item.nextY + dy)});
        }
        values.append(keys);
    }
    // The serial is handed on to the edit along with the description.
    return setOptions(items, values, u"Mover"_s, why, serial);
}

bool LayoutDocument::setOption(int item, const QString& key, const QString& value, QString* why, int serial)
{
    return setOptions({item}, {{{key, value}}}, u"Cambiar "_s + key, why, serial);
}

bool LayoutDocument::setOptions(const QList<int>& items, const QList<QList<QPair<QString, QString>>>& values,
                                const QString& what, QString* why, int serial)
{
    QStringList lines = m_lines;
    // values runs parallel to items; an index outside the layout is skipped together with its
    // values.
    for (int i = 0; i < items.size(); ++i) {
        const int index = items.at(i);
        if (index < 0 || index >= static_cast<int>(m_layout.items.size()))
            continue;
        const int at = m_layout.items[static_cast<std::size_t>(index)].line - 1;
        for (const auto& [key, value] : values.at(i))
            lines[at] = withOption(lines.at(at), key, value);
    }
    return apply(lines, what, serial, why);
}

int LayoutDocument::addLine(const QString& line, bool underItems, QString* why)
{
    QStringList lines = m_lines;
    // Without underItems, or with no items, the line goes at the end.
    qsizetype at = lines.size();
    if (underItems && !m_layout.items.empty()) {
        at = m_layout.items.front().line - 1;
        // Above the comment that introduces the first item, which stays with it.
        while (at > 0 && lines.at(at - 1).trimmed().startsWith(u'#'))
            --at;
    } else {
        // After the last line that holds anything, so trailing blank lines stay trailing.
        while (at > 0 && lines.at(at - 1).trimmed().isEmpty())
            --at;
    }
    // A file written with CR LF gets its new line the same way.
    lines.insert(at, !lines.isEmpty() && lines.first().endsWith(u'\r') ? line + u'\r' : line);
    // A refused line returns -1 and leaves the document unchanged.
    if (!apply(lines, u"Agregar"_s, 0, why))
        return -1;
    for (std::size_t i = 0; i < m_layout.items.size(); ++i) {
        // Item lines are 1-based, so the inserted row at is line at + 1; a line that makes no
        // item, such as a comment, gives -1.
        if (m_layout.items[i].line == at + 1)
            return static_cast<int>(i);
    }
    return -1;
}

bool LayoutDocument::deleteItems(const QList<int>& items, QString* why)
{
    QList<int> rows;
    for (const int index : items) {
        if (index >= 0 && index < static_cast<int>(m_layout.items.size()))
            rows.append(m_layout.items[static_cast<std::size_t>(index)].line - 1);
    }
    // Removed from the bottom up so each removal leaves the rows still to remove where they were.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    QStringList lines = m_lines;
    for (const int row : rows)
        lines.removeAt(row);
    return apply(lines, u"Borrar"_s, 0, why);
}

bool LayoutDocument::apply(const QStringList& lines, const QString& what, int serial, QString* why)
{
    // Unchanged lines succeed with no undo entry.
    if (lines == m_lines)
        return true;
    ReportLayout parsed;
    try {
        parsed = parse(lines, folder());
    } catch (const RuntimeError& error) {
        *why = error.description();
        return false;
    }
    m_undo.push(new LayoutEdit(*this, m_lines, lines, std::move(parsed), what, serial));
    return true;
}

void LayoutDocument::setLines(const QStringList& lines)
{
    // Reparses against the current folder before storing.
    setLines(lines, parse(lines, folder()));
}

void LayoutDocument::setLines(const QStringList& lines, ReportLayout layout)
{
    m_lines = lines;
    m_layout = std::move(layout);
    // Lines and layout are replaced together, so listeners never see one without the other.
    Q_EMIT changed();
}
