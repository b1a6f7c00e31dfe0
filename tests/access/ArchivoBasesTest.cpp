// The registered connections file and the desktop launcher, on files in a folder of the test's own.
#include "access/ArchivoBases.h"
#include "access/AccesoDirecto.h"
#include "support/QStringPrinter.h"
#include "zimbrel2/ClsUtiles.h"
#include "zimbrel2/ProgramInfo.h"
#include "zimbrel2/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// A file that cannot be opened reads as empty bytes, so a missing file compares equal to an empty
// one.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole file. A failed open ends only this helper through ASSERT_TRUE; the calling
// test goes on.
void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Each test gets a fresh temporary folder whose programa subfolder is the program folder, with the
// per-user data folder inside it too, so no test touches the real ones.
class BasesFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QDir(m_dir.path()).mkpath(u"programa"_s);
        ProgramInfo::setProgramFolder(program());
        // The earlier value is kept so TearDown can put it back, or unset the variable when the
        // kept value is null.
        m_savedData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", (m_dir.path() + u"/datos"_s).toUtf8());
    }
    void TearDown() override
    {
        ProgramInfo::reset();
        if (m_savedData.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", m_savedData);
    }
    // Ends in a slash, as the file names appended to it need.
    QString program() const { return m_dir.path() + u"/programa/"_s; }

    QTemporaryDir m_dir;
    QByteArray m_savedData;
};

TEST(BasesLine, TheRegisteredLineIsWrittenAsTheSuiteWritesItAndReadsBack)
{
    const ConexionRegistrada conexion{ArchivoBases::NombreConexion(u"srv01:1433"_s, u"Empresa1"_s),
                                      u"Empresa1"_s, u"Empresa1"_s, u"Empresa1"_s, u"srv01:1433"_s};
    EXPECT_EQ(conexion.nombre, u"SRV01 / EMPRESA1"_s);
    // The fields in order: name, database, login, the password through Codifica, server, then CR
    // LF.
    const QByteArray expected = "SRV01 / EMPRESA1,Empresa1,Empresa1," +
                                ClsUtiles::Codifica(u"Empresa1"_s).toLatin1() + ",srv01:1433\r\n";
    EXPECT_EQ(ArchivoBases::Linea(conexion), expected);

    // LeeLinea takes a line without its end, so chopped(2) removes the CR LF.
    const std::optional<ConexionRegistrada> back = ArchivoBases::LeeLinea(expected.chopped(2));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->nombre, u"SRV01 / EMPRESA1"_s);
    EXPECT_EQ(back->dbName, u"Empresa1"_s);
    EXPECT_EQ(back->usuario, u"Empresa1"_s);
    EXPECT_EQ(back->password, u"Empresa1"_s);
    EXPECT_EQ(back->servidor, u"srv01:1433"_s);

    // Names in the workstation's code page, byte for byte; a field with a comma reads back whole.
    const ConexionRegistrada folder{u"/SRV/BASES, AÑO 2026 / CAÑADA"_s, u"Cañada"_s, u"Cañada"_s, u"Cañada"_s,
                                    u"/srv/bases, año 2026"_s};
    const QByteArray line = ArchivoBases::Linea(folder);
    // A name with a comma comes out quoted, one byte per character. The literal is split after
    // each escape because a hex escape takes every hex digit that follows, and the next letter (A,
    // then a) is one.
    EXPECT_TRUE(line.startsWith("\"/SRV/BASES, A\xD1O 2026 / CA\xD1"
                                "ADA\",Ca\xF1"
                                "ada,"));
    const std::optional<ConexionRegistrada> folderBack = ArchivoBases::LeeLinea(line.chopped(2));
    ASSERT_TRUE(folderBack);
    EXPECT_EQ(folderBack->nombre, folder.nombre);
    EXPECT_EQ(folderBack->servidor, folder.servidor);
    EXPECT_EQ(folderBack->password, u"Cañada"_s);
}

// The reading rule these cases trace: blanks around fields are trimmed, and a field may be quoted
// whole and then hold a comma. Fields after the fifth are ignored. Fewer than five fields, an
// empty name, or a quote left open or followed by more text gives no connection.
TEST(BasesLine, LinesThatAreNoConnectionAreSkipped)
{
    struct Case
    {
        QByteArray line;
        std::optional<QString> name;
        QString server;
    };
    const Case cases[] = {
        {"A / B,B,B,X,a", u"A / B"_s, u"a"_s},
        {"  A / B , B , B , X , a  ", u"A / B"_s, u"a"_s},
        {"\"A / B\",\"B\",B,X,\"srv:1433\"", u"A / B"_s, u"srv:1433"_s},
        {"\"A, B\" ,B,B,X,a", u"A, B"_s, u"a"_s},
        {"A / B,B,B,X,a,extra", u"A / B"_s, u"a"_s},
        {"A / B,B,B,X", std::nullopt, {}},
        {"A / B", std::nullopt, {}},
        {"", std::nullopt, {}},
        {" ,B,B,X,a", std::nullopt, {}},
        {"\"\",B,B,X,a", std::nullopt, {}},
        {"\"A / B,B,B,X,a", std::nullopt, {}},
        {"\"A\" / B,B,B,X,a", std::nullopt, {}},
        {"A / B,B,B,X,\"a", std::nullopt, {}},
        {",,,,", std::nullopt, {}},
    };
    // ASSERT_EQ stops at the first line read with the wrong outcome and prints it; name and server
    // are checked only on lines that read.
    for (const Case& c : cases) {
        const std::optional<ConexionRegistrada> read = ArchivoBases::LeeLinea(c.line);
        ASSERT_EQ(read.has_value(), c.name.has_value()) << c.line.constData();
        if (read) {
            EXPECT_EQ(read->nombre, *c.name) << c.line.constData();
            EXPECT_EQ(read->servidor, c.server) << c.line.constData();
        }
    }
}

TEST(BasesLine, TheConnectionNameDropsThePortAndIgnoresLetterCase)
{
    // Server and database are trimmed and upper-cased. A plain server loses everything from its
    // first colon, so "Srv01:1433:x" gives SRV01. A server with "://" keeps its scheme and loses
    // only the trailing port, so the colons inside "[::1]" stay.
    const std::pair<std::pair<QString, QString>, QString> cases[] = {
        {{u"srv01:1433"_s, u"Empresa1"_s}, u"SRV01 / EMPRESA1"_s},
        {{u" SRV01\\SQL2008 "_s, u" empresa1 "_s}, u"SRV01\\SQL2008 / EMPRESA1"_s},
        {{u"Srv01:1433:x"_s, u"EMPRESA1"_s}, u"SRV01 / EMPRESA1"_s},
        {{u"/var/lib/talonex"_s, u"TALONEX_DEMO"_s}, u"/VAR/LIB/TALONEX / TALONEX_DEMO"_s},
        // A server form keeps its "://"; two servers of one database are two connections.
        {{u"pg://db.empresa.local:5432"_s, u"Empresa1"_s}, u"PG://DB.EMPRESA.LOCAL / EMPRESA1"_s},
        {{u"pg://otro.empresa.local"_s, u"Empresa1"_s}, u"PG://OTRO.EMPRESA.LOCAL / EMPRESA1"_s},
        {{u"pg://[::1]:5433"_s, u"Empresa1"_s}, u"PG://[::1] / EMPRESA1"_s},
    };
    for (const auto& [given, name] : cases)
        EXPECT_EQ(ArchivoBases::NombreConexion(given.first, given.second), name) << name.toStdString();
}

TEST_F(BasesFile, AppendingOnlyGrowsTheFileAndCompletesAHandWrittenLastLine)
{
    const QString path = program() + u"BASES.TXT"_s;
    // With a program folder that can be written, the file is read from there; a file not yet made
    // reads as no lines.
    EXPECT_EQ(ArchivoBases::RutaLectura(), path);
    EXPECT_TRUE(ArchivoBases::Lineas(path).isEmpty());

    const ConexionRegistrada a{u"A / X"_s, u"x"_s, u"x"_s, u"x"_s, u"a"_s};
    ArchivoBases::Agrega(a);
    EXPECT_EQ(ReadAll(path), ArchivoBases::Linea(a));

    // The hand-written last line has no CR LF, so Agrega must add one before its own line or the
    // two would run together.
    Write(path, ReadAll(path) + "B / Y,y,y,y,b"); // a line typed by hand, without its line end
    const ConexionRegistrada c{u"C / Z"_s, u"z"_s, u"z"_s, u"z"_s, u"c"_s};
    ArchivoBases::Agrega(c);
    EXPECT_EQ(ReadAll(path), ArchivoBases::Linea(a) + "B / Y,y,y,y,b\r\n" + ArchivoBases::Linea(c));

    const QList<QByteArray> lines = ArchivoBases::Lineas(path);
    ASSERT_EQ(lines.size(), 3);
    // Lineas gives each line without its end.
    EXPECT_EQ(lines[1], "B / Y,y,y,y,b");
}

TEST_F(BasesFile, AProgramFolderThatCannotBeWrittenKeepsAPerUserCopy)
{
    // A program folder that is not there stands for one without write access.
    ProgramInfo::setProgramFolder(m_dir.path() + u"/instalado/"_s);
    // The XDG_DATA_HOME set in SetUp puts this per-user location inside the test's folder, which
    // the assert checks before anything is written.
    const QString user = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u"/BASES.TXT"_s;
    ASSERT_TRUE(user.startsWith(m_dir.path())) << user.toStdString();
    // Nothing registered yet: the file is looked for where it will be written.
    EXPECT_EQ(ArchivoBases::RutaLectura(), user);
    EXPECT_TRUE(ArchivoBases::Lineas(ArchivoBases::RutaLectura()).isEmpty());

    const ConexionRegistrada a{u"A / X"_s, u"x"_s, u"x"_s, u"x"_s, u"a"_s};
    ArchivoBases::Agrega(a);
    EXPECT_EQ(ArchivoBases::RutaLectura(), user);
    EXPECT_EQ(ReadAll(user), ArchivoBases::Linea(a));
}

TEST_F(BasesFile, AFileThatCannotBeReadIsAFailure)
{
    const QString path = program() + u"BASES.TXT"_s;
    // A folder at the file's path makes both the read and the append fail with error 75.
    ASSERT_TRUE(QDir().mkpath(path)); // a folder where the file should be
    try {
        ArchivoBases::Lineas(path);
        // Reached only when no exception was thrown.
        ADD_FAILURE() << "read a folder as the file";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.number(), 75);
    }
    try {
        ArchivoBases::Agrega(ConexionRegistrada{u"A / X"_s, u"x"_s, u"x"_s, u"x"_s, u"a"_s});
        ADD_FAILURE() << "appended to a folder";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.number(), 75);
    }
}

TEST(Launcher, TheEntryPassesTheFormatCheckForAnyProgramPath)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case
    {
        QString program;
        QString exec;
    };
    // Exec quoting as these cases trace it: a path with no special character stays bare. Otherwise
    // it is double-quoted and a percent sign is doubled. A dollar sign or double quote gets a
    // backslash, which is then doubled again, so one backslash in the path ends up as four.
    const Case cases[] = {
        {u"/usr/bin/talonex"_s, u"/usr/bin/talonex"_s},
        {u"/opt/mis programas/talonex"_s, u"\"/opt/mis programas/talonex\""_s},
        {u"/opt/$HOME/100%/talonex"_s, u"\"/opt/\\\\$HOME/100%%/talonex\""_s},
        {u"/opt/a\\b/talonex"_s, u"\"/opt/a\\\\\\\\b/talonex\""_s},
        {u"/opt/\"cheques\"/talonex"_s, u"\"/opt/\\\\\"cheques\\\\\"/talonex\""_s},
    };
    int n = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(AccesoDirecto::ArgumentoExec(c.program), c.exec) << c.program.toStdString();
        const QString text = AccesoDirecto::Contenido(c.program, u"/opt/mis iconos/talonex.png"_s);
        EXPECT_TRUE(text.contains(u"\nName=Zidur Iduvid\n"_s));
        EXPECT_TRUE(text.contains(u"\nExec="_s + c.exec + u'\n')) << text.toStdString();
        EXPECT_TRUE(text.contains(u"\nIcon=/opt/mis iconos/talonex.png\n"_s));
        // Each case goes to its own numbered file so the validator checks exactly that entry.
        const QString path = dir.filePath(QString::number(++n) + u".desktop"_s);
        Write(path, text.toUtf8());
        QProcess validate;
        validate.start(u"desktop-file-validate"_s, {path});
        // waitForFinished fails when the validator cannot be started, as when desktop-file-utils
        // is not installed.
        ASSERT_TRUE(validate.waitForFinished(30000)) << "desktop-file-validate (desktop-file-utils) missing";
        EXPECT_EQ(validate.exitCode(), 0)
            << c.program.toStdString() << ": " << validate.readAllStandardOutput().toStdString();
        // An empty output means no warnings either, beyond a zero exit code.
        EXPECT_TRUE(validate.readAllStandardOutput().trimmed().isEmpty()) << c.program.toStdString();
    }
}

} // namespace
