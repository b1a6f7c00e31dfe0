#pragma once

#include <QString>

class AdoConnection;

/// Keeps two cheque runs of one workstation-and-user key on one database apart. A run empties the
/// print rows of its key and prints what its key holds, so a second run under the same key (a second
/// instance of the program, the same user in two sessions of a terminal server) would mix its rows
/// with the first one's. The lock lives with the data, so every way of reaching the database meets
/// it: on a database server it is the server's lock of the program's session; on a database file it
/// is the kernel's lock on a file beside the database file, found through the file's real path (any
/// spelling of the folder, a symbolic link, another temporary folder reach the same one). Either
/// way it goes with the process or its session, however they end: a crashed run never leaves it held.
class BloqueoPuesto
{
public:
    enum class Resultado
    {
        Tomado,
        /// Another run of the key holds it.
        Ocupado,
        /// The lock could not be asked for (see error()).
        SinArchivo
    };

    /// The lock of `puestoUsuario`'s runs on the database `conexion` is open on.
    BloqueoPuesto(AdoConnection& conexion, const QString& puestoUsuario);
    ~BloqueoPuesto();
    BloqueoPuesto(const BloqueoPuesto&) = delete;
    BloqueoPuesto& operator=(const BloqueoPuesto&) = delete;

    /// Takes the lock without waiting.
    Resultado toma();
    bool tomado() const { return m_fd >= 0 || m_enSesion; }
    /// Why the lock could not be asked for.
    const QString& error() const { return m_error; }

    /// The lock file of a database file and key, beside the file's real path.
    static QString rutaArchivo(const QString& archivoBase, const QString& puestoUsuario);

private:
    Resultado tomaArchivo(const QString& ruta);

    AdoConnection& m_conexion;
    QString m_nombre;
    QString m_puesto;
    QString m_error;
    bool m_enSesion = false;
    int m_fd = -1;
};
