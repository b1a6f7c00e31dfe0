// The built designer on a display of its own (a private X server), worked with the keyboard: open a
// copy of the default report, move the amount, save with Ctrl+S, quit. Then talonex prints a cheque
// with that file, unattended, and the amount stands where the designer put it.
#include "../report/PdfWords.h"
#include "demo/DemoDatabase.h"
#include "support/DemoDbFixture.h"
#include "support/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString Cuenta = u"1.1.02.02"_s;

class DesignerExecutable : public DemoDbFixture
{
protected:
    void TearDown() override
    {
        for (QProcess* process : {&m_designer, &m_display}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
        DemoDbFixture::TearDown();
    }

    // A private X server; its display name, or empty when it did not start.
    QString startDisplay()
    {
        // Xvfb writes the number of the display it found free to the descriptor given.
        m_display.start(u"Xvfb"_s, {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"1280x1024x24"_s,
                                    u"-nolisten"_s, u"tcp"_s});
        if (!m_display.waitForStarted(10000))
            return {};
        for (int i = 0; i < 100 && !m_display.canReadLine(); ++i)
            m_display.waitForReadyRead(100);
        const QString number = QString::fromUtf8(m_display.readLine()).trimmed();
        return number.isEmpty() ? QString() : u":"_s + number;
    }

    // Runs xdotool on the display and returns what it printed; fails the test when it fails.
    QString xdotool(const QStringList& arguments)
    {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"DISPLAY"_s, m_displayName);
        tool.setProcessEnvironment(env);
        tool.start(u"xdotool"_s, arguments);
        const bool ended = tool.waitForFinished(40000);
        EXPECT_TRUE(ended && tool.exitCode() == 0) << "xdotool " << arguments.join(u' ').toStdString() << ": "
                                                   << tool.readAllStandardError().toStdString();
        return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    }

    QProcessEnvironment programEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"HOME"_s, folder() + u"/home"_s);
        env.insert(u"XDG_DATA_HOME"_s, folder() + u"/home"_s);
        env.insert(u"TEMP"_s, folder() + u"/temp"_s);
        env.insert(u"TMP"_s, folder() + u"/temp"_s);
        env.insert(u"TALONEX_INI_DIR"_s, folder() + u"/home"_s);
        return env;
    }

    QProcess m_display;
    QProcess m_designer;
    QString m_displayName;
};

TEST_F(DesignerExecutable, MovesTheAmountSavesWithCtrlSAndTalonexPrintsWithTheFile)
{
    if (QStandardPaths::findExecutable(u"Xvfb"_s).isEmpty() ||
        QStandardPaths::findExecutable(u"xdotool"_s).isEmpty())
        GTEST_SKIP() << "Xvfb and xdotool are needed to work the designer on a display";
    QDir(folder()).mkpath(u"home"_s);
    QDir(folder()).mkpath(u"temp"_s);
    const QString report = folder() + u"/BANCO.rpt"_s;
    ASSERT_TRUE(
        QFile::copy(QString::fromUtf8(TALONEX_SOURCE_DIR) + u"/resources/IMPRESION_CHEQUES.rpt"_s, report));
    QFile::setPermissions(report, QFile::ReadOwner | QFile::WriteOwner);

    m_displayName = startDisplay();
    ASSERT_FALSE(m_displayName.isEmpty())
        << "Xvfb did not start: " << m_display.readAllStandardError().toStdString();
    QProcessEnvironment env = programEnvironment();
    env.insert(u"DISPLAY"_s, m_displayName);
    env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    m_designer.setProcessEnvironment(env);
    m_designer.setProcessChannelMode(QProcess::MergedChannels);
    m_designer.start(QString::fromUtf8(TALONEX_DESIGNER), {report});
    ASSERT_TRUE(m_designer.waitForStarted(10000));

    const QString window =
        xdotool({u"search"_s, u"--sync"_s, u"--onlyvisible"_s, u"--name"_s, u"BANCO.rpt"_s})
            .section(u'\n', 0, 0);
    ASSERT_FALSE(window.isEmpty());
    xdotool({u"windowfocus"_s, u"--sync"_s, window});
    // The canvas has the focus: Tab walks to the ninth item, the amount; Shift+Left moves it 1 mm.
    QStringList keys{u"key"_s, u"--delay"_s, u"60"_s};
    for (int i = 0; i < 9; ++i)
        keys << u"Tab"_s;
    for (int i = 0; i < 10; ++i)
        keys << u"shift+Left"_s;
    keys << u"ctrl+s"_s;
    xdotool(keys);
    // Saved before it quits: the file says so.
    QString text;
    for (int i = 0; i < 100 && !text.contains(u"IMPORTE x=115"_s); ++i) {
        QThread::msleep(100);
        QFile file(report);
        if (file.open(QIODevice::ReadOnly))
            text = QString::fromUtf8(file.readAll());
    }
    EXPECT_TRUE(text.contains(u"campo       IMPORTE x=115 y=6 ancho=48"_s)) << text.toStdString();
    xdotool({u"key"_s, u"ctrl+q"_s});
    ASSERT_TRUE(m_designer.waitForFinished(20000)) << m_designer.readAll().toStdString();
    EXPECT_EQ(m_designer.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_designer.exitCode(), 0) << m_designer.readAll().toStdString();

    // The account prints with that file.
    {
        QSqlDatabase db = openMainDatabase();
        QSqlQuery q(db);
        QString error;
        ASSERT_TRUE(run(
            q,
            u"INSERT INTO ta_configuracion (Clave, Valor, ValorAux, Grupo, PoliticaNegocio) VALUES ('RPTFCH_"_s +
                Cuenta + u"', '"_s + Cuenta + u"', '"_s + report + u"', 'DATOS', 0)"_s,
            &error))
            << error.toStdString();
    }
    const QString pdf = folder() + u"/cheques.pdf"_s;
    QProcess talonex;
    QProcessEnvironment offscreen = programEnvironment();
    offscreen.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    talonex.setProcessEnvironment(offscreen);
    talonex.setProcessChannelMode(QProcess::MergedChannels);
    talonex.start(
        QString::fromUtf8(TALONEX_EXECUTABLE),
        {u"--pdf"_s, pdf, u"--corrida"_s, u"banco="_s + Cuenta + u"; serie=B; desde=siguiente; marcar=1"_s,
         u"@Server="_s + serverParameter() + u"; @DbName=TALONEX_DEMO; @Usuario="_s + DemoDb::AdminUser +
             u"; @Password=demo; @UsuarioLogeado="_s + DemoDb::AdminUser + u"; @Caja=1;"_s});
    ASSERT_TRUE(talonex.waitForFinished(60000));
    const QString output = QString::fromUtf8(talonex.readAll());
    ASSERT_EQ(talonex.exitCode(), 0) << output.toStdString();
    // The amount, with its asterisks, starts at the cheque's left (15 mm) plus its new x (115 mm).
    bool found = false;
    for (const PdfWord& word : readPdfWords(pdf)) {
        if (!word.text.startsWith(u"***"_s))
            continue;
        found = true;
        EXPECT_NEAR(word.box.left(), 130, 1.5) << word.text.toStdString();
    }
    EXPECT_TRUE(found) << output.toStdString();
}

} // namespace
