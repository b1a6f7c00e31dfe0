// The cheque window worked only through its real inputs: access keys, the toolbar's buttons and
// keys, the fields' Enter, clicks on the list's headers.
#include "ChequeWindowFixture.h"
#include "zimbrel2/WholeCharacters.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;

namespace {

class KeysAndClicks : public ChequeWindowFixture
{
protected:
    static QChar accessKey(const QString& caption)
    {
        static const QRegularExpression amp(u"&([^&])"_s);
        const QRegularExpressionMatch m = amp.match(QString(caption).replace(u"&&"_s, QString()));
        return m.hasMatch() ? m.captured(1).at(0).toUpper() : QChar();
    }

    /// Every access key the operator can use on the window as it shows now, with the captions that
    /// claim it.
    std::map<QChar, QStringList> accessKeys()
    {
        std::map<QChar, QStringList> keys;
        const auto note = [&](const QString& caption) {
            if (const QChar k = accessKey(caption); !k.isNull())
                keys[k] << caption;
        };
        for (QWidget* child : w().findChildren<QWidget*>()) {
            if (!child->isVisibleTo(&w()))
                continue;
            if (auto* label = qobject_cast<QLabel*>(child); label && label->buddy())
                note(label->text());
            else if (auto* button = qobject_cast<QAbstractButton*>(child))
                note(button->text());
        }
        if (auto* tabs = w().findChild<QTabWidget*>()) {
            for (int i = 0; i < tabs->count(); ++i)
                note(tabs->tabText(i));
        }
        return keys;
    }
};

TEST_F(KeysAndClicks, EveryAccessKeyHasOneOwnerAndReachesIt)
{
    for (bool reimpresion : {false, true}) {
        start(reimpresion);
        for (const auto& [key, owners] : accessKeys())
            EXPECT_EQ(owners.size(), 1)
                << "Alt+" << QString(key).toStdString() << ": " << owners.join(u", "_s).toStdString();
        m_window.reset();
    }

    // Alt+U goes to the first number; Alt+N presses "&Ninguno", which unticks every row.
    start();
    fillTestAccount();
    QTest::mouseClick(w().findChild<QPushButton*>(u"CmdCargar"_s), Qt::LeftButton);
    ASSERT_GT(list()->topLevelItemCount(), 1);
    tick(0);
    tick(1);
    QTest::keyClick(&w(), Qt::Key_U, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), field(u"NumerarDesde"_s));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
    // An access key presses its button as a click does, a moment later.
    const auto noneTicked = [this] {
        for (int i = 0; i < list()->topLevelItemCount(); ++i) {
            if (list()->topLevelItem(i)->checkState(0) != Qt::Unchecked)
                return false;
        }
        return true;
    };
    EXPECT_TRUE(QTest::qWaitFor(noneTicked));
}

TEST_F(KeysAndClicks, ACharacterThatDoesNotFitTheSeriesIsNotTyped)
{
    start();
    fillTestAccount();
    QLineEdit* serie = field(u"Serie"_s);
    serie->clear();
    QTest::mouseClick(serie, Qt::LeftButton);
    // One key that types two UTF-16 units, as an emoji from the keyboard's picker does.
    QTest::sendKeyEvent(QTest::Click, serie, Qt::Key_unknown, u"🐧"_s, Qt::NoModifier);
    EXPECT_EQ(serie->text(), QString());
    QTest::keyClicks(serie, DemoDb::TestSeries);
    EXPECT_EQ(serie->text(), DemoDb::TestSeries);
    QTest::mouseClick(w().findChild<QPushButton*>(u"CmdCargar"_s), Qt::LeftButton);
    EXPECT_EQ(list()->topLevelItemCount(), DemoDb::TestUnnumberedCheques);
    for (const QString& statement : m_sent)
        EXPECT_TRUE(WholeCharacters::isWhole(statement)) << statement.toStdString();
}

} // namespace
