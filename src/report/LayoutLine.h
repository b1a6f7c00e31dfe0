#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

/// One line of a report or calibration file split into its words: a keyword, positional values and
/// "key=value" options. Values may be quoted with '"' (a doubled '"' inside stands for one); '#'
/// outside quotes starts a comment. Keys are kept lower-cased.
class LayoutLine
{
public:
    /// Splits `text`; nullopt with `error` set when a quote is not closed or an option has no key.
    static std::optional<LayoutLine> split(const QString& text, QString* error);

    bool isEmpty() const { return m_keyword.isEmpty(); }
    const QString& keyword() const { return m_keyword; }
    const QStringList& positional() const { return m_positional; }
    const QList<QPair<QString, QString>>& options() const { return m_options; }

    /// Where option `i` stands in the text split: its key's first character and its value's span
    /// (quotes included), so that an editor can change one value and keep the rest of the line.
    struct OptionSpan
    {
        qsizetype keyStart = 0;
        qsizetype valueStart = 0;
        qsizetype valueEnd = 0;
    };
    const QList<OptionSpan>& optionSpans() const { return m_spans; }
    /// Where each positional value stands: its first character and the one after it (quotes
    /// included).
    const QList<QPair<qsizetype, qsizetype>>& positionalSpans() const { return m_positionalSpans; }
    /// The position just after the last word (before trailing blanks and a comment).
    qsizetype contentEnd() const { return m_contentEnd; }

private:
    QString m_keyword;
    QStringList m_positional;
    QList<QPair<QString, QString>> m_options;
    QList<OptionSpan> m_spans;
    QList<QPair<qsizetype, qsizetype>> m_positionalSpans;
    qsizetype m_contentEnd = 0;
};
