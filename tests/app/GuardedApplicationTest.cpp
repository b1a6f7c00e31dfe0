// The programs' application object: a failure a handler lets out reaches the operator as the
// runtime's error box and TSERR.LOG, and the window goes on; and the cheque window's configuration
// tab, whose failed read used to let one out. This binary runs in that application object, as the
// programs do.
#include "../cheques/ChequeWindowFixture.h"

#include "app/GuardedApplication.h"
#include "support/TestMain.h"
#include "zimbrel2/MessageBoxStyle.h"
#include "zimbrel2/RuntimeError.h"

#include <QFile>
#include <QPushButton>
#include <QStringDecoder>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// A window whose button "Falla" raises what the test gives it; "Sigue" counts its clicks.
class VentanaQueFalla : public QWidget
{
public:
    // The callable given here runs from the Falla button's clicked slot, so whatever it throws
    // leaves a Qt slot in the middle of event delivery; that is the path these tests expect the
    // application object to intercept.
    explicit VentanaQueFalla(std::function<void()> falla) : m_falla(std::move(falla))
    {
        setObjectName(u"VentanaQueFalla"_s);
        auto* layout = new QVBoxLayout(this);
        m_boton = new QPushButton(u"Falla"_s, this);
        m_boton->setObjectName(u"Falla"_s);
        m_sigue = new QPushButton(u"Sigue"_s, this);
        m_sigue->setObjectName(u"Sigue"_s);
        m_texto = new QLineEdit(this);
        layout->addWidget(m_boton);
        layout->addWidget(m_sigue);
        layout->addWidget(m_texto);
        // The lambda captures this and is connected with this as context, so the connection ends
        // with the window and m_falla is never called on a destroyed object.
        connect(m_boton, &QPushButton::clicked, this, [this] { m_falla(); });
        // The count proves that, after a failure has passed through the event loop, later clicks
        // are still delivered to their slots.
        connect(m_sigue, &QPushButton::clicked, this, [this] { ++m_clics; });
    }

    QPushButton* boton() const { return m_boton; }
    QPushButton* sigue() const { return m_sigue; }
    QLineEdit* texto() const { return m_texto; }
    int clics() const { return m_clics; }

private:
    std::function<void()> m_falla;
    QPushButton* m_boton = nullptr;
    QPushButton* m_sigue = nullptr;
    QLineEdit* m_texto = nullptr;
    int m_clics = 0;
};

class GuardedApplicationTest : public ChequeWindowFixture
{
protected:
    // The lines of the shared routines' log, read as it is written (ANSI).
    QStringList logLines(const QString& path) const
    {
        // A missing file yields an empty list, so "no log written" compares equal to an empty
        // QStringList.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // The bytes are decoded as Latin-1 because the log is written in a single-byte code page;
        // the accented "Respondió" in the expected lines only matches when decoded that way.
        QStringDecoder decoder(QStringDecoder::Latin1);
        const QString text = decoder.decode(file.readAll());
        // Lines end in CR LF; SkipEmptyParts drops the empty piece after the final terminator, so
        // one logged failure gives exactly one entry.
        return text.split(u"\r\n"_s, Qt::SkipEmptyParts);
    }
};

TEST_F(GuardedApplicationTest, AFailureOutOfAHandlerIsShownLoggedAndTheWindowGoesOn)
{
    // Each case pairs a throw with the exact box text and log line: a numbered runtime error, one
    // whose message holds a password that must appear masked with asterisks in both box and log,
    // and a standard-library exception that carries no number yet is expected under error 51.
    const struct
    {
        const char* what;
        std::function<void()> falla;
        QString box;
        QString logged;
    } cases[] = {
        {"a runtime error",
         [] {
             throw RuntimeError(3704, u"Operation is not allowed when the object is closed."_s, u"ADODB"_s);
         },
         u"Se ha producido el error '3704' en tiempo de ejecución:\r\n\r\nOperation is not allowed when the "
         u"object is closed."_s,
         u"12-10-2026 09:05:07 Rutina: - Falla Mensaje Ha ocurrido el Siguiente Error (3704) Operation is "
         u"not "
         u"allowed when the object is closed. Respondió : "_s},
        {"a runtime error that carries a password",
         [] { throw RuntimeError(-2147467259, u"Login failed: UID=sa;PWD=secreta;"_s); },
         u"Se ha producido el error '-2147467259' en tiempo de ejecución:\r\n\r\nLogin failed: UID=sa;PWD=****;"_s,
         u"12-10-2026 09:05:07 Rutina: - Falla Mensaje Ha ocurrido el Siguiente Error (-2147467259) Login "
         u"failed: UID=sa;PWD=****; Respondió : "_s},
        {"an exception of the standard library", [] { throw std::out_of_range("vector::_M_range_check"); },
         u"Se ha producido el error '51' en tiempo de ejecución:\r\n\r\nvector::_M_range_check"_s,
         u"12-10-2026 09:05:07 Rutina: - Falla Mensaje Ha ocurrido el Siguiente Error (51) "
         u"vector::_M_range_check Respondió : "_s},
    };
    const QString log = tempFolder() + u"TSERR.LOG"_s;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The log is deleted before each case, so the single expected line can only come from this
        // case's failure.
        QFile::remove(log);
        VentanaQueFalla ventana(c.falla);
        ventana.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));

        // The answer is scripted before the click because the box is shown while the click is
        // being handled.
        op().answerMessage(MsgAnswer::Ok, u"en tiempo de ejecución"_s);
        QTest::mouseClick(ventana.boton(), Qt::LeftButton);
        ASSERT_EQ(op().shown().size(), 1);
        const ScriptedOperator::Shown box = op().shown().front();
        verifyOperator();
        EXPECT_EQ(box.text, c.box);
        EXPECT_EQ(box.title, u"talonex"_s);
        EXPECT_EQ(box.icon, MessageBoxStyle::Icon::Critical);
        EXPECT_EQ(box.buttons, QList<int>{MsgAnswer::Ok});
        // The expected line ends right after the "Respondió : " label, with no answer text
        // recorded for this box.
        EXPECT_EQ(logLines(log), QStringList{c.logged});

        // The window still answers: its buttons, its fields, and the failing button again.
        QTest::mouseClick(ventana.sigue(), Qt::LeftButton);
        // One click counted here means the slot ran after the exception, so the window's event
        // handling survived it.
        EXPECT_EQ(ventana.clics(), 1);
        ventana.texto()->setFocus();
        QTest::keyClicks(ventana.texto(), u"sigue"_s);
        EXPECT_EQ(ventana.texto()->text(), u"sigue"_s);
        op().answerMessage(MsgAnswer::Ok, u"en tiempo de ejecución"_s);
        // Failing a second time appends to the log rather than replacing it, which the count of
        // two entries checks.
        QTest::mouseClick(ventana.boton(), Qt::LeftButton);
        verifyOperator();
        EXPECT_EQ(logLines(log).size(), 2);
    }
}

TEST_F(GuardedApplicationTest, TheConfigurationTabAfterAFailedReadKeepsItsBoxesAndTheWindow)
{
    // The seeded row's ValorAux is the path the configuration tab shows in TxtUbicacion_0, so the
    // field's text tells whether the read happened.
    exec(u"INSERT INTO ta_configuracion (Clave, Valor, ValorAux, Grupo) VALUES "
         u"('RPTFCH_1.1.02.02', '1.1.02.02', '/informes/galicia.rpt', 'DATOS')"_s);
    start();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w()));
    auto* tab = w().findChild<QTabWidget*>(u"SSTab1"_s);
    QTabBar* pestanas = tab->tabBar();
    // The tab is changed by clicking the centre of its rectangle on the tab bar, the same path an
    // operator takes, so the tab's read runs as it does in use.
    QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(1).center());
    ASSERT_EQ(tab->currentIndex(), 1);
    EXPECT_EQ(w().findChild<QLineEdit*>(u"TxtUbicacion_0"_s)->text(), u"/informes/galicia.rpt"_s);
    // Going back to the first tab is needed so that the next click on the second tab triggers the
    // read again.
    QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(0).center());

    // Another program renamed the table meanwhile: the read fails, the operator answers Abortar.
    exec(u"ALTER TABLE ta_configuracion RENAME TO ta_configuracion_vieja"_s);
    // The scripted answer matches any box mentioning the table name, which the failed read's
    // message is expected to contain.
    op().answerMessage(MsgAnswer::Abort, u"ta_configuracion"_s);
    QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(1).center());
    verifyOperator();
    // After Abortar the tab still switches, and the field keeps the value of the earlier
    // successful read instead of being cleared.
    EXPECT_EQ(tab->currentIndex(), 1);
    EXPECT_EQ(w().findChild<QLineEdit*>(u"TxtUbicacion_0"_s)->text(), u"/informes/galicia.rpt"_s);
    // This log is read from the program folder, where the data layer writes it in this fixture.
    const QStringList lineas = logLines(programFolder() + u"TSERR.LOG"_s);
    ASSERT_EQ(lineas.size(), 1);
    EXPECT_TRUE(lineas[0].contains(u"Rutina: - AbrirRecordset Mensaje"_s)) << lineas[0].toStdString();
    EXPECT_TRUE(lineas[0].endsWith(u"Respondió : Abortar"_s)) << lineas[0].toStdString();

    // The window goes on: back to the cheques, a field takes keys, and the tab reads again once the
    // table is back.
    QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(0).center());
    EXPECT_EQ(tab->currentIndex(), 0);
    field(u"Serie"_s)->setFocus();
    QTest::keyClicks(field(u"Serie"_s), u"B"_s);
    EXPECT_EQ(field(u"Serie"_s)->text(), u"B"_s);
    // Restoring the table and changing the stored path shows that the next switch reads again and
    // displays fresh data, so the failure left no stuck state.
    exec(u"ALTER TABLE ta_configuracion_vieja RENAME TO ta_configuracion"_s);
    exec(u"UPDATE ta_configuracion SET ValorAux = '/informes/otro.rpt' WHERE Clave = 'RPTFCH_1.1.02.02'"_s);
    QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(1).center());
    EXPECT_EQ(w().findChild<QLineEdit*>(u"TxtUbicacion_0"_s)->text(), u"/informes/otro.rpt"_s);
}

} // namespace

// The tests run inside a GuardedApplication, so exceptions escaping slots reach the same handler
// the programs use.
int main(int argc, char** argv)
{
    return runTalonexTests<GuardedApplication>(argc, argv);
}
