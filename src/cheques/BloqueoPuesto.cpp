#include "cheques/BloqueoPuesto.h"

#include "data/AdoConnection.h"
#include "zimbrel2/RuntimeError.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Keys compare without regard to case in the suite.
QString digestOf(const QString& text)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(text.trimmed().toUpper().toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(24));
}

} // namespace

BloqueoPuesto::BloqueoPuesto(AdoConnection& conexion, const QString& puestoUsuario)
    : m_conexion(conexion), m_nombre(u"talonex-corrida|"_s + puestoUsuario.trimmed().toUpper()),
      m_puesto(puestoUsuario)
{
}

BloqueoPuesto::~BloqueoPuesto()
{
    if (m_enSesion)
        m_conexion.releaseSessionLock(m_nombre);
    // Closing the file drops the lock; the file itself stays for the next run.
    if (m_fd >= 0)
        ::close(m_fd);
}

BloqueoPuesto::Resultado BloqueoPuesto::toma()
{
    if (tomado())
        return Resultado::Tomado;
    std::optional<bool> enSesion;
    try {
        enSesion = m_conexion.trySessionLock(m_nombre);
    } catch (const RuntimeError& falla) {
        m_error = falla.description();
        return Resultado::SinArchivo;
    }
    if (enSesion) {
        m_enSesion = *enSesion;
        return m_enSesion ? Resultado::Tomado : Resultado::Ocupado;
    }
    const QString archivo =
        m_conexion.engine() ? m_conexion.engine()->localFile(m_conexion.database()) : QString();
    if (!archivo.isEmpty())
        return tomaArchivo(rutaArchivo(archivo, m_puesto));
    // A server without session locks of its own: the lock of this machine, keyed on the connection.
    return tomaArchivo(QDir(QDir::tempPath())
                           .filePath(u"talonex-corrida-"_s +
                                     digestOf(m_conexion.connectionString() + u'\n' + m_puesto) +
                                     u".lock"_s));
}

BloqueoPuesto::Resultado BloqueoPuesto::tomaArchivo(const QString& ruta)
{
    const QByteArray nombre = QFile::encodeName(ruta);
    const int fd = ::open(nombre.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        m_error = ruta + u": "_s + QString::fromLocal8Bit(std::strerror(errno));
        return Resultado::SinArchivo;
    }
    // A lock of the open file: a second open of the same file, in this process or another, does
    // not get it while this one is open.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int causa = errno;
        ::close(fd);
        if (causa == EWOULDBLOCK)
            return Resultado::Ocupado;
        m_error = ruta + u": "_s + QString::fromLocal8Bit(std::strerror(causa));
        return Resultado::SinArchivo;
    }
    m_fd = fd;
    return Resultado::Tomado;
}

QString BloqueoPuesto::rutaArchivo(const QString& archivoBase, const QString& puestoUsuario)
{
    // The real path: every spelling of the database's folder, and a symbolic link to it or to the
    // file, lead to one lock file.
    const QFileInfo base(archivoBase);
    const QString real = base.exists() ? base.canonicalFilePath() : base.absoluteFilePath();
    return real + u"-corrida-"_s + digestOf(puestoUsuario) + u".lock"_s;
}
