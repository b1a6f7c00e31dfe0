/*
 * Checks that WholeCharacters::left cuts text to a count of UTF-16 units without splitting a
 * surrogate pair. It also checks that isWhole and mended find unpaired halves and replace each
 * with the replacement character, and that two fixed-width helpers of ClsUtiles cut the same way.
 */
#include "zimbrel2/WholeCharacters.h"
#include "support/QStringPrinter.h"
#include "zimbrel2/ClsUtiles.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString Penguin = u"🐧"_s; // two UTF-16 units
// The high and low halves of the pair, used alone to build broken text.
const QChar High = Penguin[0];
const QChar Low = Penguin[1];

TEST(WholeCharacters, ACutNeverKeepsHalfAPair)
{
    struct Case
    {
        QString text;
        qsizetype units;
        QString cut;
    };
    // Example: "a🐧b" cut at 2 units would end between the halves, so only "a" is kept; at 3 the
    // whole pair fits.
    const Case cases[] = {
        {u"abc"_s, 2, u"ab"_s},
        {u"abc"_s, 3, u"abc"_s},
        {u"abc"_s, 9, u"abc"_s},
        {u"abc"_s, 0, QString()},
        {Penguin, 1, QString()},
        {Penguin, 2, Penguin},
        {u"a"_s + Penguin + u"b"_s, 2, u"a"_s},
        {u"a"_s + Penguin + u"b"_s, 3, u"a"_s + Penguin},
        {u"ñandú"_s, 3, u"ñan"_s},
        // A lone half at the cut is cut as any unit: it is not the first half of a pair.
        {u"a"_s + High + u"b"_s, 2, u"a"_s + High},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WholeCharacters::left(c.text, c.units), c.cut) << c.text.toStdString() << " " << c.units;
}

TEST(WholeCharacters, LoneHalvesAreFoundAndReplaced)
{
    const QChar R = QChar::ReplacementCharacter;
    struct Case
    {
        QString text;
        bool whole;
        QString mended;
    };
    // In "x" + Low + High, a low half cannot open a pair and the final high half has no partner,
    // so both become R.
    const Case cases[] = {
        {u"Serie A"_s, true, u"Serie A"_s},
        {Penguin + Penguin, true, Penguin + Penguin},
        {QString(High), false, QString(R)},
        {QString(Low), false, QString(R)},
        {QString(High) + u"'"_s, false, QString(R) + u"'"_s},
        {u"x"_s + Low + High, false, u"x"_s + R + R},
        {QString(High) + Penguin, false, QString(R) + Penguin},
        {Penguin + Low, false, Penguin + R},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WholeCharacters::isWhole(c.text), c.whole) << c.mended.toStdString();
        EXPECT_EQ(WholeCharacters::mended(c.text), c.mended) << c.mended.toStdString();
    }
}

TEST(WholeCharacters, FixedWidthTextsCutWholeCharacters)
{
    // Width 3 would split the pair, so it is dropped and the space pads the text back to 3.
    EXPECT_EQ(ClsUtiles::AjustaIzquierda(u"ab"_s + Penguin, 3), u"ab "_s);
    EXPECT_EQ(ClsUtiles::TextoVisible(u"ab"_s + Penguin + u"c"_s, 3), u"ab"_s);
}

} // namespace
