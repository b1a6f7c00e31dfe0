/*
 * Runs the program's start-up and prepares the shared state in appState() and the connections of
 * DataGlobals. IniciarAplicacion runs its work as TrappedRoutine steps, and startupAnswer decides
 * how a failure of each step is handled. It takes the connection parameters from the caller, the
 * command line or the INI file, reads them with LeeParametro, and opens the main connection. It
 * then calls AbreEstadisticas, which opens the statistics connection on the same server and reads
 * the time-out. Next it prepares the query masks (CreaMascarasConsultas), the configuration and
 * the access record, in that order. The result is Parcial when a step ends the routine,
 * SinConexion when the main connection stays closed, and Completo otherwise.
 */
#include "app/Inicio.h"

#include "data/OdbcEngine.h"
#include "data/PostgresEngine.h"

#include "app/Acceso.h"
#include "app/AppState.h"
#include "app/Configuracion.h"
#include "data/DB_Dll.h"
#include "data/DataGlobals.h"
#include "zimbrel2/ClsIni.h"
#include "zimbrel2/ClsSistema.h"
#include "zimbrel2/ClsUtiles.h"
#include "zimbrel2/Currency.h"
#include "zimbrel2/ProgramInfo.h"
#include "zimbrel2/RegionalSettings.h"
#include "zimbrel2/RuntimeError.h"
#include "zimbrel2/TrappedRoutine.h"
#include "zimbrel2/WholeCharacters.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringEncoder>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// This is one record of the mask file: 100 + 100 + 500 + 500 bytes of fields plus the two bytes of
// "\r\n".
constexpr qsizetype MaskRecordLength = 1202;

struct MaskRecord
{
    const char16_t* titulo;
    const char16_t* tabla;
    const char16_t* campos;
};

// Each entry becomes one mask record, in this order: its title, the table or view it queries, and
// its field names between bars.
constexpr MaskRecord MaskRecords[] = {
    {u"ARTICULOS", u"V_MA_ARTICULOS", u"|DESCRIPCION|IDARTICULO|"},
    {u"CLIENTES", u"VT_CLIENTES", u"|RAZON_SOCIAL|CODIGO|CONTACTO|"},
    {u"PROVEEDORES", u"VT_PROVEEDORES", u"|RAZON_SOCIAL|CODIGO|"},
    {u"CONTACTOS", u"MA_CONTACTOS", u"|Nombre_y_Apellido|Domicilio|Localidad|Telefono|"},
    {u"VENDEDORES", u"V_TA_VENDEDORES", u"|NOMBRE|IDVENDEDOR|"},
    {u"TECNICOS", u"V_TA_TECNICOS", u"|NOMBRE|IDTECNICO|"},
    {u"MANTENIMIENTOS", u"V_MA_MANTENIMIENTOS", u"|DESCRIPCION|CODIGO|"},
    {u"CUENTAS", u"MA_CUENTAS", u"|DESCRIPCION|CODIGO|"},
    {u"TAREAS", u"V_TA_Tareas", u"|Descripcion|IdTarea|"},
    {u"UnidadNegocio", u"V_TA_UnidadNegocio", u"|Descripcion|Codigo|"},
    {u"DEPOSITO", u"V_TA_DEPOSITO", u"|Descripcion|IdDeposito|"},
};

// A fixed-length field of the mask record: blank-padded on the right, cut to its length.
QByteArray fixedField(const QString& text, qsizetype length)
{
    QStringEncoder encoder(QStringEncoder::Latin1);
    QByteArray bytes = encoder.encode(text);
    // The field is cut in bytes after Latin-1 encoding and then padded. For example, "CLIENTES"
    // gives 8 bytes followed by 92 blanks in a 100-byte field.
    bytes.truncate(length);
    return bytes.leftJustified(length, ' ');
}

// The step protocol of the start-up: an invalid-argument failure skips the step, any other
// failure ends the routine there without a message.
int startupAnswer(const RuntimeError& error)
{
    return error.number() == RuntimeError::InvalidArgument ? 5 : 3;
}

QString commandLine()
{
    const QStringList arguments =
        QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList();
    // The first argument, the program itself, is dropped and the rest are joined by single spaces.
    // Without an application object the text is empty.
    return arguments.mid(1).join(u' ');
}

} // namespace

QString NormalizaServidor(const QString& servidor)
{
    // A PostgreSQL server and an ODBC data source keep their form whole: their engines read the
    // host and the port, or the data source's name, from it.
    if (PostgresEngine::isServerForm(servidor) || OdbcEngine::isServerForm(servidor))
        return servidor.trimmed();
    // Other forms keep only the text after the first '/' and before the next ':'. For example,
    // "tcp/srv01:1433" becomes "srv01:1433" and then "srv01". This path does not trim.
    QString name = servidor;
    const qsizetype slash = name.indexOf(u'/');
    if (slash >= 0)
        name = name.mid(slash + 1);
    const qsizetype colon = name.indexOf(u':');
    if (colon >= 0)
        name = name.left(colon);
    return name;
}

QString LeeParametro(const QString& texto, const QString& key, bool* found)
{
    // The key is searched for case-insensitively and its first occurrence anywhere in the text is
    // taken.
    const qsizetype at = texto.indexOf(key, 0, Qt::CaseInsensitive);
    if (found)
        *found = at >= 0;
    if (at < 0)
        return QString();
    const qsizetype start = at + key.size();
    // The value runs from the end of the key to the first ';' after the key's start.
    const qsizetype end = texto.indexOf(u';', at);
    QString value;
    if (end >= 0) {
        value = texto.mid(start, end - start);
    } else if (key.compare(u"@ParametroAdicional", Qt::CaseInsensitive) == 0) {
        // The last item without ";": as many characters as the key itself has.
        value = texto.mid(start, key.size());
    } else {
        // Any other key with no ';' after it reads as empty, even though `found` is already true.
        return QString();
    }
    // Every '=' is removed, not only the first. For example, "@DbName= Ventas ;" yields " Ventas "
    // and then "Ventas".
    value.remove(u'=');
    return value.trimmed();
}

bool CreaMascarasConsultas()
{
    QFile file(appState().gRutaMascaraConsultas);
    // Opening read-write does not truncate, so records already in the file are kept.
    if (!file.open(QIODevice::ReadWrite))
        return false;
    // A new record goes at number (length / 1202) + 1.
    if (!file.seek((file.size() / MaskRecordLength) * MaskRecordLength))
        return false;
    QByteArray records;
    // All records are built in memory and written with one call, which returns false if fewer
    // bytes than expected were written.
    for (const MaskRecord& r : MaskRecords) {
        records += fixedField(QString::fromUtf16(r.titulo), 100);
        records += fixedField(QString::fromUtf16(r.tabla), 100);
        records += fixedField(QString::fromUtf16(r.campos), 500);
        records += fixedField(QString(), 500);
        records += "\r\n";
    }
    const bool written = file.write(records) == records.size();
    file.close();
    return written;
}

void AbreEstadisticas()
{
    AppState& state = appState();
    DB_Dll& main = DataGlobals::gDB();
    DB_Dll& stats = DataGlobals::gDBEstadisticas();
    TrappedRoutine routine; // every step skipped silently when it fails
    // 360 is set first, so it remains the time-out when any later step fails.
    routine.step([&] { state.gTimeOut = 360; });
    routine.step([&] {
        // The connection is closed before its settings are replaced, so the open below uses the
        // new ones.
        if (stats.gCnn().isOpen())
            stats.gCnn().close();
    });
    routine.step([&] {
        // Only the server comes from the main connection, which must therefore be configured
        // before this routine runs.
        stats.gProveedor = DB_Dll::pSQLOLEDB();
        stats.gServidor = main.gServidor;
        stats.gDBName = u"TS_ESTADISTICAS"_s;
        stats.gUsuario = u"TS_ESTADISTICAS"_s;
        stats.gUserPassWord = u"QZ_VIOLETARUBIO"_s;
    });
    routine.step([&] { stats.OpenServerADODB(false, 3, QString(), true, false); });
    routine.step([&] {
        // If the open failed, the step ends here and the time-out stays 360.
        if (!stats.gCnn().isOpen())
            return;
        stats.gCnn().setDefaultDatabase(u"TS_ESTADISTICAS"_s);
        const QString texto = CfgTS(u"TimeOut"_s);
        // Only a missing key (it reads as one blank) counts as 0 and is written. A text that is no
        // number fails the step as the conversion of the suite's other programs does: the time-out
        // stays 360 and the key, which they share, is left as it is.
        if (!texto.trimmed().isEmpty() && !Currency::parse(texto, RegionalSettings::current()))
            throw RuntimeError(13, u"Type mismatch"_s);
        const qint64 timeOut = ClsUtiles::TextoAEntero(texto);
        // The time-out is a 16-bit count of seconds: a value it cannot hold, or a negative one,
        // fails the step, so the time-out stays 360 and the key, which the suite's other programs
        // share, is left as it is.
        if (timeOut < 0 || timeOut > std::numeric_limits<qint16>::max())
            throw RuntimeError(6, u"Overflow"_s);
        state.gTimeOut = static_cast<qint16>(timeOut);
        // A time-out of 0 is written back to the shared key under the group "BaseDeDatos". The
        // next step then replaces it with 360 for this session.
        if (state.gTimeOut == 0)
            GrabaCfgTS(u"TimeOut"_s, 0, QString(), false, u"BaseDeDatos"_s, true);
    });
    routine.step([&] {
        if (state.gTimeOut == 0)
            state.gTimeOut = 360;
    });
}

ResultadoInicio IniciarAplicacion(bool usarIni, const QString& parametros, QString& cadenaConexion,
                                  int ubicacionCursor)
{
    AppState& state = appState();
    DB_Dll& db = DataGlobals::gDB();
    // Every step of this routine reports its failure through startupAnswer.
    TrappedRoutine routine(startupAnswer);
    QString text;
    QString server;
    QString database;
    QString user;
    QString password;

    // The steps are joined with &&, so a step runs only when the previous step returned true.
    routine.step([&] {
        state.gCarpetaPrograma = ClsUtiles::CarpetaConBarra(ProgramInfo::programFolder());
        state.gArchivoAyuda = state.gCarpetaPrograma + u"htmlhelp/devazodazor.chm"_s;
    }) &&
        routine.step([&] { text = parametros.isEmpty() ? commandLine() : parametros; }) && routine.step([&] {
            // The INI file is used only when there is no parameter text and the caller allows it.
            if (!text.trimmed().isEmpty() || !usarIni)
                return;
            // The section name joins the PC and the Windows user, both in upper case. For example,
            // PC "caja1" and user "ana" give "CAJA1|ANABaseDeDatos".
            const QString section = ClsSistema::NombrePC().toUpper() + u"|"_s +
                                    ClsSistema::UsuarioWindows().toUpper() + u"BaseDeDatos"_s;
            const QString ini = QString::fromUtf16(ArchivoIni);
            const QString iniServer = ClsIni::LeeIni(ini, section, u"Servidor"_s, QString());
            const QString iniDatabase = ClsIni::LeeIni(ini, section, u"DbName"_s, QString());
            // The user and the password are stored encoded in the INI file, so their defaults are
            // encoded before being decoded with the stored values.
            const QString iniUser = ClsUtiles::Decodifica(
                ClsIni::LeeIni(ini, section, u"Usuario"_s, ClsUtiles::Codifica(u"Tessaro"_s)));
            const QString iniPassword = ClsUtiles::Decodifica(
                ClsIni::LeeIni(ini, section, u"UserPassWord"_s, ClsUtiles::Codifica(u"pampero"_s)));
            const auto clean = [](const QString& value) { return ClsUtiles::QuitaCaracteres(value, u"|"_s); };
            // This rebuilds the key=value; text that LeeParametro reads, with an empty additional
            // parameter and till 1.
            text = u"@server="_s + clean(iniServer) + u"; @dbname= "_s + clean(iniDatabase) +
                   u"; @usuario= "_s + clean(iniUser) + u"; @Password= "_s + clean(iniPassword) +
                   u"; @ParametroAdicional=; @Caja=1;zimb@"_s;
        }) &&
        routine.step([&] {
            state.gPuestoUsuario =
                ClsSistema::NombrePC().toUpper() + u"|"_s + ClsSistema::UsuarioWindows().toUpper();
            // The length is judged after trimming, and an over-long value is cut to 50 by
            // WholeCharacters::left.
            if (state.gPuestoUsuario.trimmed().size() > 50)
                state.gPuestoUsuario = WholeCharacters::left(state.gPuestoUsuario, 50);
        }) &&
        routine.step([&] {
            // This reads the INI section named after the workstation and user, with "1" when the
            // key is absent.
            state.gFlatToolbars = static_cast<int>(ClsUtiles::TextoAEntero(ClsIni::LeeIni(
                QString::fromUtf16(ArchivoIni), state.gPuestoUsuario, u"FlatToolbars"_s, u"1"_s)));
        });
    if (routine.left())
        return ResultadoInicio::Parcial;

    // With the main connection already open, no parameters are parsed and the routine goes
    // straight to the database set-up below.
    if (!db.gCnn().isOpen()) {
        routine.step([&] {
            bool found = false;
            state.gParametroAdicional = LeeParametro(text, u"@ParametroAdicional"_s);
            state.gMenu = LeeParametro(text, u"@Menu"_s);
            server = LeeParametro(text, u"@Server"_s);
            database = LeeParametro(text, u"@DbName"_s);
            user = LeeParametro(text, u"@Usuario"_s);
            password = LeeParametro(text, u"@Password"_s);
            state.gUsuarioLogeado = LeeParametro(text, u"@UsuarioLogeado"_s);
            const QString caja = LeeParametro(text, u"@Caja"_s, &found);
            // The till defaults to "1" only when @Caja is absent; a present but empty value stays
            // empty.
            state.gCaja = found ? caja : u"1"_s;
        }) &&
            routine.step([&] {
                // A server written with a leading '#' loses the mark. When the caller gave no
                // connection string, one is built with the database value as the data source.
                if (!server.trimmed().startsWith(u'#'))
                    return;
                server = server.trimmed().mid(1);
                if (cadenaConexion.isEmpty())
                    cadenaConexion = u"Provider=OraOLEDB.Oracle.1;Data Source="_s + database +
                                     u";User Id="_s + user + u";Password="_s + password + u";"_s;
            });
        if (routine.left())
            return ResultadoInicio::Parcial;

        db.gUsuario = user;
        db.gDBName = database;
        db.gUserPassWord = password;
        db.gServidor = NormalizaServidor(server);
        db.OpenServerADODB(server.trimmed().isEmpty() || user.trimmed().isEmpty(), ubicacionCursor,
                           cadenaConexion, true, true);
        // If the connection did not open, the routine stops here, before the statistics connection
        // and the later steps.
        if (!db.gOpenFlag)
            return ResultadoInicio::SinConexion;

        // AbreEstadisticas must follow the open, since it copies the main server. The command
        // time-out is applied after it, once AbreEstadisticas has set gTimeOut.
        routine.step([&] { AbreEstadisticas(); }) &&
            routine.step([&] { state.gUsuarioLogeado = db.gUsuario; }) &&
            routine.step([&] { db.gCnn().setCommandTimeout(state.gTimeOut); }) &&
            routine.step([&] { db.gCnn().setIsolationLevel(256); });
        if (routine.left())
            return ResultadoInicio::Parcial;
    }

    // A connection with no database name skips the DSN, the masks and the configuration, and goes
    // straight to the access record.
    if (!db.gDBName.isEmpty()) {
        routine.step([&] {
            state.gCadenaDSN =
                u"DSN="_s + db.gDBName + u"; UID="_s + db.gUsuario + u"; PWD="_s + db.gUserPassWord;
        }) &&
            routine.step([&] { db.gCnn().setDefaultDatabase(db.gDBName); }) && routine.step([&] {
                state.gConnStringConsultas = db.gConnString;
                state.gUsarMascarasConsultas = true;
                state.gRutaMascaraConsultas = ProgramInfo::readablePath(u"consultas.tso"_s);
            }) &&
            routine.step([&] {
                // Masks that cannot be written leave the program without them, but the configuration
                // and the access record still follow.
                if (!QFile::exists(state.gRutaMascaraConsultas)) {
                    // When the readable mask file does not exist, the path switches to a writable
                    // location and the default masks are created there.
                    state.gRutaMascaraConsultas = ProgramInfo::writablePath(u"consultas.tso"_s);
                    CreaMascarasConsultas();
                }
            }) &&
            routine.step([&] { db.gCnn().setDefaultDatabase(db.gDBName); }) &&
            routine.step([&] { CargaConfiguracion(state.gCarpetaPrograma); });
        if (routine.left())
            return ResultadoInicio::Parcial;
    }

    QString program;
    // The access record is the last step, after both connections and the configuration are ready.
    routine.step([&] { RegistraAcceso(program); });
    return routine.left() ? ResultadoInicio::Parcial : ResultadoInicio::Completo;
}
