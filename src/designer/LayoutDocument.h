#pragma once

#include "report/ReportLayout.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QUndoStack>

/// A report file open for editing: its lines as they stand in the file, and the layout the engine's
/// parser reads from them. Every change rewrites only the lines of the items it touches (inside a
/// line, only the values it changes), is parsed before it is taken, and goes on the undo stack; a
/// change the parser would refuse is not made and says why. Saved unchanged, the file is the same
/// bytes.
class LayoutDocument : public QObject
{
    Q_OBJECT
public:
    explicit LayoutDocument(QObject* parent = nullptr);

    /// Reads `path`. False when it cannot be read or the parser refuses it: error() then holds the
    /// parser's message and errorLine() the offending line (0 when the message names none).
    bool open(const QString& path);
    /// A new report that will be saved at `path`: one cheque of `chequeMm` on a sheet of its size.
    void create(const QString& path, const QSizeF& chequeMm);

    /// Writes the lines to the document's file, through a work file that replaces it only when
    /// complete. False with `why` when the parser would refuse the text or the file cannot be written.
    bool save(QString* why);
    /// The same to another file, which becomes the document's file.
    bool saveAs(const QString& path, QString* why);

    const QString& path() const { return m_path; }
    QString folder() const;
    QString text() const { return m_lines.join(u'\n'); }
    const QStringList& lines() const { return m_lines; }
    const ReportLayout& layout() const { return m_layout; }
    bool isOpen() const { return m_open; }
    bool isModified() const { return m_unsaved || !m_undo.isClean(); }
    QUndoStack* undoStack() { return &m_undo; }

    const QString& error() const { return m_error; }
    int errorLine() const { return m_errorLine; }
    /// The text of line `number` (1 = first) of the file last opened, empty beyond its end.
    QString lineText(int number) const;

    /// The value of `key` on item `item`'s line as the file writes it; empty when the line has none.
    QString option(int item, const QString& key) const;

    /// Moves `items` by `deltaMm` (lines by both ends, wrapped texts with their later lines).
    /// Consecutive moves with the same non-zero `serial` merge into one undo step (one drag).
    bool moveItems(const QList<int>& items, QPointF deltaMm, int serial, QString* why);
    /// Sets `key` of item `item` to `value`; an empty value removes the key. `serial` as moveItems.
    bool setOption(int item, const QString& key, const QString& value, QString* why, int serial = 0);
    /// `deltaMm` shortened so that every one of `items` stays inside the cheque.
    QPointF clampMove(const QList<int>& items, QPointF deltaMm) const;
    /// Sets the text of item `item` (a literal text, a field's column, an image's file).
    bool setPositional(int item, const QString& value, QString* why);
    /// Sets `key` of the report's `keyword` line ("hoja", "cheque", "posiciones", "fuente") to `value`,
    /// adding the line after the others of its kind when the file has none.
    bool setStatementOption(const QString& keyword, const QList<QPair<QString, QString>>& values,
                            const QString& what, QString* why);
    /// Sets several keys of several items in one step: `values[i]` for `items[i]`.
    bool setOptions(const QList<int>& items, const QList<QList<QPair<QString, QString>>>& values,
                    const QString& what, QString* why, int serial = 0);
    /// Adds `line` after the last item (or, `underItems`, before the first one, so it is drawn
    /// beneath them). The new item's index in the layout, or -1 with `why`.
    int addLine(const QString& line, bool underItems, QString* why);
    bool deleteItems(const QList<int>& items, QString* why);

    /// Where an item stands, in millimetres from the cheque's corner, as the parser checks it.
    static QRectF extent(const LayoutItem& item);
    /// `line` with `key` set to `value` (empty: removed), the rest of the line as it stands.
    static QString withOption(const QString& line, const QString& key, const QString& value);
    /// `line` with its first value after the keyword set to `value`.
    static QString withPositional(const QString& line, const QString& value);
    /// A number as the format writes it: point for decimals, at most two of them, no trailing zeros.
    static QString number(double value);
    /// A value as the format writes it: quoted when it has blanks, quotes, '=' or '#' or is empty.
    static QString quoted(const QString& value);
    /// A value always quoted, its quotes doubled, as literal texts and file names are written.
    static QString inQuotes(const QString& value);

    /// Sets the lines (undo and redo) and reads them again; used by the undo commands.
    void setLines(const QStringList& lines);
    /// Sets the lines with the layout already read from them (the first redo of a change).
    void setLines(const QStringList& lines, ReportLayout layout);

Q_SIGNALS:
    /// The lines and the layout changed.
    void changed();

private:
    /// Takes `lines` when the parser reads them, as one undo step named `what`.
    bool apply(const QStringList& lines, const QString& what, int serial, QString* why);
    ReportLayout parse(const QStringList& lines, const QString& folder) const;

    QString m_path;
    QByteArray m_original;
    QString m_originalText;
    QStringList m_lines;
    QStringList m_openedLines;
    ReportLayout m_layout;
    bool m_open = false;
    /// A new document not yet written to its file.
    bool m_unsaved = false;
    QString m_error;
    int m_errorLine = 0;
    QUndoStack m_undo;
};
