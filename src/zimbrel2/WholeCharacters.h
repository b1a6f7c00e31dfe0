#pragma once

#include <QString>
#include <QStringView>

/// Cuts and checks of text that never leave half a character. A character outside the basic plane
/// (an emoji, many CJK ideographs) is two UTF-16 units, a surrogate pair; a lone half is no text at
/// all, and one that reaches a statement can run into the literal's closing quote. Limits stay in
/// UTF-16 units, the unit of the fields and columns they guard.
class WholeCharacters
{
public:
    /// At most `units` UTF-16 units from the start of `text`; a pair the limit would split is left
    /// out whole.
    static QString left(const QString& text, qsizetype units);
    /// True when every surrogate of `text` is half of a pair.
    static bool isWhole(QStringView text);
    /// `text` with every lone surrogate replaced by U+FFFD, the replacement character.
    static QString mended(QString text);
};
