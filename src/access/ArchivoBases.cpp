/*
 * Reads and appends the file of registered connections. Lineas splits the file's bytes into lines,
 * LeeLinea turns one line into its five fields with the password decoded, and Linea with Agrega
 * build one line and append it. RutaLectura and RutaEscritura choose where the file is read and
 * written. RutaEscritura seeds a missing per-user file from the program folder's one before
 * returning its path, so the first append keeps the earlier entries. NombreConexion and
 * PosicionPuerto derive the name a connection is listed under from its server text.
 */
#include "access/ArchivoBases.h"

#include "zimbrel2/ClsUtiles.h"
#include "zimbrel2/ProgramInfo.h"
#include "zimbrel2/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

using namespace Qt::StringLiterals;

namespace {

// Error numbers thrown when the file cannot be opened (75) or cannot be read or written whole
// (57).
constexpr long PathFileAccessError = 75;
constexpr long DeviceIoError = 57;

// The ANSI code page of the suite's workstations is Windows-1252; Latin-1 covers the letters of
// server and database names (ñ, á, ...), as in the program's other text files.
QString Decode(const QByteArray& bytes)
{
    // Each byte becomes one character, so any byte sequence decodes without failing.
    QStringDecoder decoder(QStringDecoder::Latin1);
    return decoder.decode(bytes);
}

QByteArray Encode(const QString& text)
{
    // Only characters within Latin-1 come back unchanged through Decode.
    QStringEncoder encoder(QStringEncoder::Latin1);
    return encoder.encode(text);
}

// The fields of a line as a comma-separated read takes them: a field that starts with a double
// quote runs to the next quote; any other runs to the next comma; blanks around either are dropped.
std::optional<QStringList> Fields(QStringView line)
{
    // Example: the line `  "a,b" , c` gives ["a,b", "c"]. An empty line gives one empty field, and
    // "a," gives ["a", ""], because a trailing comma opens one more field.
    QStringList fields;
    qsizetype at = 0;
    for (;;) {
        while (at < line.size() && (line[at] == u' ' || line[at] == u'\t'))
            ++at;
        if (at < line.size() && line[at] == u'"') {
            const qsizetype close = line.indexOf(u'"', at + 1);
            // A quote that is never closed makes the whole line unreadable, not just that field.
            if (close < 0)
                return std::nullopt;
            fields << line.mid(at + 1, close - at - 1).toString();
            at = close + 1;
            // After the closing quote only blanks may come before the comma, so `"a"x,b` is
            // rejected.
            while (at < line.size() && line[at] != u',') {
                if (line[at] != u' ' && line[at] != u'\t')
                    return std::nullopt;
                ++at;
            }
        } else {
            // An unquoted field with no comma after it runs to the end of the line.
            qsizetype comma = line.indexOf(u',', at);
            if (comma < 0)
                comma = line.size();
            fields << line.mid(at, comma - at).trimmed().toString();
            at = comma;
        }
        if (at >= line.size())
            return fields;
        ++at; // the comma
    }
}

QString Field(const QString& text)
{
    // Quotes are added only when the text holds a comma and no quote. A quoted field ends at its
    // next quote when read back, so adding quotes to text that holds one would cut it short.
    return text.contains(u',') && !text.contains(u'"') ? u'"' + text + u'"' : text;
}

} // namespace

QString ArchivoBases::NombreArchivo()
{
    return u"BASES.TXT"_s;
}

QString ArchivoBases::RutaLectura()
{
    return ProgramInfo::readablePath(NombreArchivo());
}

QString ArchivoBases::RutaEscritura()
{
    const QString path = ProgramInfo::writablePath(NombreArchivo());
    // The file as installed beside the program. The copy is made only when the per-user path is a
    // different file, does not exist yet, and the installed one does.
    const QString shipped = ProgramInfo::programFolder() + NombreArchivo();
    // The per-user file continues the program folder's: no registered connection is lost.
    if (path != shipped && !QFileInfo::exists(path) && QFileInfo::exists(shipped))
        QFile::copy(shipped, path);
    return path;
}

QList<QByteArray> ArchivoBases::Lineas(const QString& ruta)
{
    QFile file(ruta);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw RuntimeError(PathFileAccessError, u"Path/File access error: "_s + ruta);
    const QByteArray text = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw RuntimeError(DeviceIoError, u"Device I/O error: "_s + ruta);
    // Splitting on LF and then dropping a CR reads both CR LF and bare LF files. Example:
    // "a\r\nb\r\n" splits to ["a\r", "b\r", ""], which becomes ["a", "b"].
    QList<QByteArray> lines = text.split('\n');
    for (QByteArray& line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    // Only the single empty entry left by the final line end is dropped. Blank lines inside the
    // file stay, and LeeLinea rejects them.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

std::optional<ConexionRegistrada> ArchivoBases::LeeLinea(const QByteArray& linea)
{
    const std::optional<QStringList> fields = Fields(Decode(linea));
    // Fields after the fifth are ignored.
    if (!fields || fields->size() < 5 || fields->front().trimmed().isEmpty())
        return std::nullopt;
    return ConexionRegistrada{fields->at(0), fields->at(1), fields->at(2),
                              ClsUtiles::Decodifica(fields->at(3)), fields->at(4)};
}

QByteArray ArchivoBases::Linea(const ConexionRegistrada& conexion)
{
    // The encoded password is not passed through Field; it is trimmed and written bare.
    return Encode(Field(conexion.nombre) + u',' + Field(conexion.dbName) + u',' + Field(conexion.usuario) +
                  u',' + ClsUtiles::Codifica(conexion.password).trimmed() + u',' + Field(conexion.servidor) +
                  u"\r\n"_s);
}

QString ArchivoBases::NombreConexion(const QString& servidor, const QString& dbName)
{
    // Example: "srv01\sql2008:1433" with "empresa1" gives "SRV01\SQL2008 / EMPRESA1".
    QString server = servidor.toUpper().trimmed();
    const qsizetype colon = PosicionPuerto(server);
    if (colon >= 0)
        server.truncate(colon);
    return server + u" / "_s + dbName.toUpper().trimmed();
}

qsizetype ArchivoBases::PosicionPuerto(QStringView servidor)
{
    qsizetype from = 0;
    if (const qsizetype scheme = servidor.indexOf(u"://"); scheme >= 0)
        from = scheme + 3;
    if (from < servidor.size() && servidor[from] == u'[') {
        const qsizetype close = servidor.indexOf(u']', from);
        if (close < 0)
            return -1;
        from = close + 1;
    }
    return servidor.indexOf(u':', from);
}

void ArchivoBases::Agrega(const ConexionRegistrada& conexion)
{
    const QString path = RutaEscritura();
    QFile file(path);
    // ReadWrite is needed so the last byte can be read back. In Append mode the write still lands
    // at the end after the seek.
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append))
        throw RuntimeError(PathFileAccessError, u"Path/File access error: "_s + path);
    QByteArray line = Linea(conexion);
    // A last line written by hand without its line end must not swallow the new one.
    if (file.size() > 0 && file.seek(file.size() - 1) && file.read(1) != "\n")
        line.prepend("\r\n");
    if (file.write(line) != line.size() || !file.flush())
        throw RuntimeError(DeviceIoError, u"Device I/O error: "_s + path);
}
