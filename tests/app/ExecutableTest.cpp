// The built program run as the suite starts it, headless, on a demo database: how it ends and what
// it leaves on disk.
#include "support/DemoDbFixture.h"
#include "support/ShippedFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlQuery>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class Executable : public DemoDbFixture
{
protected:
    struct Run
    {
        QProcess::ExitStatus status = QProcess::CrashExit;
        int code = -1;
        QString output;
    };

    // Runs the program with `parametros` and waits for it to end.
    Run run(const QString& parametros)
    {
        QProcessEnvironment env = environment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        QProcess process;
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QString::fromUtf8(TALONEX_EXECUTABLE), {parametros});
        Run result;
        if (!process.waitForStarted(30000)) {
            ADD_FAILURE() << "talonex did not start: " << process.errorString().toStdString();
            return result;
        }
        if (!process.waitForFinished(50000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "talonex did not end";
        }
        result.status = process.exitStatus();
        result.code = process.exitCode();
        result.output = QString::fromUtf8(process.readAll());
        return result;
    }

    QString parametros(const QString& server, const QString& database) const
    {
        return u"@Server="_s + server + u"; @DbName="_s + database +
               u"; @Usuario=TESSARO; @Password=demo; @UsuarioLogeado=TESSARO; @Caja=1;"_s;
    }

    // The environment of a run: the operator's folders inside the test's folder.
    QProcessEnvironment environment()
    {
        QDir(folder()).mkpath(u"home"_s);
        QDir(folder()).mkpath(u"temp"_s);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"HOME"_s, folder() + u"/home"_s);
        env.insert(u"XDG_DATA_HOME"_s, folder() + u"/home"_s);
        env.insert(u"TEMP"_s, folder() + u"/temp"_s);
        env.insert(u"TMP"_s, folder() + u"/temp"_s);
        env.insert(u"TALONEX_INI_DIR"_s, folder() + u"/home"_s);
        return env;
    }

    // The write-ahead logs and shared-memory files SQLite left in the test's folder.
    QStringList leftovers() const { return QDir(folder()).entryList({u"*-wal"_s, u"*-shm"_s}, QDir::Files); }
};

TEST_F(Executable, EndsCleanlyAndClosesItsDatabases)
{
    const Run r = run(parametros(u"file://"_s + folder(), u"TALONEX_DEMO"_s));
    EXPECT_EQ(r.status, QProcess::NormalExit) << r.output.toStdString();
    EXPECT_EQ(r.code, 0) << r.output.toStdString();
    EXPECT_TRUE(r.output.contains(u"en la base TALONEX_DEMO"_s)) << r.output.toStdString();
    EXPECT_EQ(leftovers(), QStringList()) << r.output.toStdString();
}

TEST_F(Executable, WithoutAConnectionEndsWithCodeOne)
{
    // The connection box names the database folder or file that is missing, not a SQL Server.
    const struct
    {
        const char* what;
        QString server;
        QString database;
        QString said;
    } cases[] = {
        {"a database file that does not exist", u"file://"_s + folder(), u"NO_EXISTE"_s,
         u"The database file '"_s + QDir::cleanPath(folder() + u"/NO_EXISTE.db"_s) + u"' does not exist."_s},
        {"a folder that does not exist", u"file://"_s + folder() + u"/falta"_s, u"TALONEX_DEMO"_s,
         u"The database folder '"_s + QDir::cleanPath(folder() + u"/falta"_s) +
             u"' does not exist or cannot be reached."_s},
    };
    for (const auto& c : cases) {
        const Run r = run(parametros(c.server, c.database));
        EXPECT_EQ(r.status, QProcess::NormalExit) << c.what << "\n" << r.output.toStdString();
        EXPECT_EQ(r.code, 1) << c.what << "\n" << r.output.toStdString();
        EXPECT_TRUE(r.output.contains(c.said)) << c.what << "\n" << r.output.toStdString();
        EXPECT_FALSE(r.output.contains(u"SQL Server does not exist"_s)) << c.what;
        EXPECT_EQ(leftovers(), QStringList()) << c.what;
    }
}

TEST_F(Executable, TheHelpNamesEveryFormOfTheServer)
{
    QProcess process;
    QProcessEnvironment env = environment();
    env.remove(u"DISPLAY"_s);
    env.remove(u"QT_QPA_PLATFORM"_s);
    process.setProcessEnvironment(env);
    process.start(QString::fromUtf8(TALONEX_EXECUTABLE), {u"--help"_s});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0);
    const QString help = QString::fromUtf8(process.readAllStandardOutput());
    for (const QString& form :
         {u"tcp/SRV01:1433"_s, u"#ORIGEN"_s, u"pg://SERVIDOR[:PUERTO]"_s, u"file://CARPETA"_s})
        EXPECT_TRUE(help.contains(form)) << form.toStdString() << "\n" << help.toStdString();
}

// An X server of the test's own and the keys of an operator on it.
class Display
{
public:
    Display()
    {
        m_xvfb = QStandardPaths::findExecutable(u"Xvfb"_s);
        m_xdotool = QStandardPaths::findExecutable(u"xdotool"_s);
    }
    ~Display()
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            if (!m_server.waitForFinished(5000)) {
                m_server.kill();
                m_server.waitForFinished();
            }
        }
    }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    bool available() const { return !m_xvfb.isEmpty() && !m_xdotool.isEmpty(); }

    /// Starts the server on a free display; its name (":N"), or "" when it did not start.
    QString start()
    {
        // -displayfd: the server picks a free display and writes its number there once it listens.
        m_server.start(m_xvfb, {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"1280x1024x24"_s,
                                u"-nolisten"_s, u"tcp"_s});
        QByteArray number;
        while (!number.contains('\n') && m_server.waitForReadyRead(15000))
            number += m_server.readAllStandardOutput();
        m_display = number.trimmed().isEmpty() ? QString() : u":"_s + QString::fromLatin1(number.trimmed());
        return m_display;
    }

    /// Runs xdotool with `arguments` on the display; its output, trimmed ("" when it failed or
    /// took longer than `seconds`).
    QString xdotool(const QStringList& arguments, int seconds = 30)
    {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"DISPLAY"_s, m_display);
        tool.setProcessEnvironment(env);
        tool.start(m_xdotool, arguments);
        if (!tool.waitForFinished(seconds * 1000)) {
            tool.kill();
            tool.waitForFinished();
            return QString();
        }
        return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    }

    /// The first visible window whose title matches `pattern`, waiting for it to appear.
    QString window(const QString& pattern)
    {
        return xdotool({u"search"_s, u"--sync"_s, u"--onlyvisible"_s, u"--name"_s, pattern})
            .section(u'\n', 0, 0);
    }

    /// Gives `window` the focus and presses `keys` there.
    void keys(const QString& window, const QStringList& keys)
    {
        xdotool({u"windowfocus"_s, u"--sync"_s, window});
        xdotool(QStringList{u"key"_s, u"--delay"_s, u"50"_s} + keys);
    }

private:
    QString m_xvfb;
    QString m_xdotool;
    QString m_display;
    QProcess m_server;
};

TEST_F(Executable, OnADisplayTheConfigurationTabWhoseReadFailsLeavesTheWindowWorking)
{
    Display display;
    if (!display.available())
        GTEST_SKIP() << "Xvfb and xdotool are needed to work the program on a display";
    const QString nombreDisplay = display.start();
    ASSERT_FALSE(nombreDisplay.isEmpty()) << "Xvfb did not start";

    // A copy of the program in a folder of its own, which takes its log.
    const QString programa = folder() + u"/programa/"_s;
    ASSERT_TRUE(QDir().mkpath(programa));
    ASSERT_TRUE(QFile::copy(QString::fromUtf8(TALONEX_EXECUTABLE), programa + u"talonex"_s));
    ASSERT_TRUE(ShippedFiles::install(u"IMPRESION_CHEQUES.rpt"_s, programa));
    ASSERT_TRUE(ShippedFiles::installSkins(programa));
    QProcessEnvironment env = environment();
    env.insert(u"DISPLAY"_s, nombreDisplay);
    env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(programa + u"talonex"_s, {parametros(u"file://"_s + folder(), u"TALONEX_DEMO"_s)});
    ASSERT_TRUE(process.waitForStarted(30000));
    const auto stop = [&process] {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    };

    const QString ventana = display.window(u"^Impresion de Cheques$"_s);
    if (ventana.isEmpty()) {
        const QString abiertas =
            display.xdotool({u"search"_s, u"--name"_s, u"."_s, u"getwindowname"_s, u"%@"_s}, 5);
        stop();
        FAIL() << "the window did not show; windows: " << abiertas.toStdString() << "\n"
               << process.readAll().toStdString();
    }
    // Another program renames the configuration table while the window is open.
    {
        QSqlDatabase db = openMainDatabase();
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(u"ALTER TABLE ta_configuracion RENAME TO ta_configuracion_vieja"_s));
    }
    // Ctrl+Tab shows the "Configuracion" tab; its read fails and the operator answers the data
    // layer's box with Enter: Abortar, its default.
    display.keys(ventana, {u"ctrl+Tab"_s});
    const QString aviso = display.window(u"Aviso al operador"_s);
    if (aviso.isEmpty()) {
        stop();
        FAIL() << "the failed read was not told\n" << process.readAll().toStdString();
    }
    display.keys(aviso, {u"Return"_s});

    // The program goes on: it is still there, and Ctrl+Q ("Cerrar") ends it normally.
    EXPECT_FALSE(process.waitForFinished(2000)) << "the program ended: " << process.exitCode() << "\n"
                                                << process.readAll().toStdString();
    if (process.state() != QProcess::NotRunning) {
        display.keys(ventana, {u"ctrl+q"_s});
        if (!process.waitForFinished(20000))
            ADD_FAILURE() << "Ctrl+Q did not close the program";
    }
    stop();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << process.readAll().toStdString();
    EXPECT_EQ(process.exitCode(), 0) << process.readAll().toStdString();
    QFile log(programa + u"TSERR.LOG"_s);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray lines = log.readAll();
    EXPECT_TRUE(lines.contains("Rutina: - AbrirRecordset")) << lines.toStdString();
    EXPECT_TRUE(lines.trimmed().endsWith("Abortar")) << lines.toStdString();
}

} // namespace
