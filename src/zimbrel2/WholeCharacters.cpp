/*
 * Keeps UTF-16 text free of lone surrogates: paired() judges one unit by its neighbour, isWhole()
 * and mended() apply it to every unit, and left() checks only the two units around its cut.
 */
#include "zimbrel2/WholeCharacters.h"

namespace {

// Whether unit `i` of `text` is half of a pair.
bool paired(QStringView text, qsizetype i)
{
    const QChar c = text[i];
    if (c.isHighSurrogate())
        return i + 1 < text.size() && text[i + 1].isLowSurrogate();
    if (c.isLowSurrogate())
        return i > 0 && text[i - 1].isHighSurrogate();
    return true;
}

} // namespace

QString WholeCharacters::left(const QString& text, qsizetype units)
{
    if (units <= 0)
        return QString();
    if (text.size() <= units)
        return text;
    qsizetype cut = units;
    // With units 3 on "ab" plus a pair, unit 2 is the high half and unit 3 the low one, so the cut
    // falls back to 2.
    if (text[cut - 1].isHighSurrogate() && text[cut].isLowSurrogate())
        --cut;
    return text.left(cut);
}

bool WholeCharacters::isWhole(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!paired(text, i))
            return false;
    }
    return true;
}

QString WholeCharacters::mended(QString text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!paired(text, i))
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}
