/*
 * Splits one layout line into a keyword, positional words and "key=value" options, and records
 * where each word and value stands so that an editor can change the line in place. readWord reads
 * one plain or quoted word. split loops over the words and checks the character after a plain word
 * to decide whether that word is an option key.
 */
#include "report/LayoutLine.h"

using namespace Qt::StringLiterals;

namespace {

// Reads one word from `at`: plain characters up to a blank, or a quoted text. `quoted` tells which.
bool readWord(const QString& text, qsizetype& at, QString& word, bool& quoted, QString* error)
{
    word.clear();
    quoted = false;
    // Inside quotes a doubled quote stands for one: the text "a""b" reads as the word a"b.
    if (text.at(at) == u'"') {
        quoted = true;
        ++at;
        while (true) {
            if (at >= text.size()) {
                *error = u"comillas sin cerrar"_s;
                return false;
            }
            if (text.at(at) == u'"') {
                if (at + 1 < text.size() && text.at(at + 1) == u'"') {
                    word += u'"';
                    at += 2;
                    continue;
                }
                ++at;
                return true;
            }
            word += text.at(at++);
        }
    }
    // A plain word stops at a blank, '=' or a quote, so in ancho=30 the key ends before the '='; a
    // '#' inside a plain word stays part of it.
    while (at < text.size() && !text.at(at).isSpace() && text.at(at) != u'=' && text.at(at) != u'"')
        word += text.at(at++);
    return true;
}

} // namespace

std::optional<LayoutLine> LayoutLine::split(const QString& text, QString* error)
{
    LayoutLine line;
    qsizetype at = 0;
    while (true) {
        while (at < text.size() && text.at(at).isSpace())
            ++at;
        // '#' starts a comment only where a word would start; inside a quoted word readWord takes
        // it as text.
        if (at >= text.size() || text.at(at) == u'#')
            break;
        if (text.at(at) == u'=') {
            *error = u"falta el nombre antes de \"=\""_s;
            return std::nullopt;
        }
        QString word;
        bool quoted = false;
        const qsizetype wordStart = at;
        if (!readWord(text, at, word, quoted, error))
            return std::nullopt;
        // A quoted word is never a key: "x"=1 leaves the '=' for the next round, which refuses it.
        if (!quoted && at < text.size() && text.at(at) == u'=') {
            ++at;
            QString value;
            bool valueQuoted = false;
            const qsizetype valueStart = at;
            // A blank right after '=' gives an empty value, so "ancho= 30" sets ancho to empty and
            // leaves 30 to be read as a separate word.
            if (at < text.size() && !text.at(at).isSpace() && !readWord(text, at, value, valueQuoted, error))
                return std::nullopt;
            line.m_options.append({word.toLower(), value});
            line.m_spans.append({wordStart, valueStart, at});
            line.m_contentEnd = at;
            continue;
        }
        line.m_contentEnd = at;
        // The first unquoted word that is not a key becomes the keyword, even when options come
        // before it.
        if (line.m_keyword.isEmpty() && !quoted)
            line.m_keyword = word.toLower();
        else if (line.m_keyword.isEmpty()) {
            *error = u"la línea empieza con un texto entre comillas"_s;
            return std::nullopt;
        } else {
            line.m_positional.append(word);
            line.m_positionalSpans.append({wordStart, at});
        }
    }
    // A blank or comment-only line returns an empty line; options or words without any keyword are
    // refused.
    if (line.m_keyword.isEmpty() && (!line.m_positional.isEmpty() || !line.m_options.isEmpty())) {
        *error = u"falta la palabra clave al principio de la línea"_s;
        return std::nullopt;
    }
    return line;
}
