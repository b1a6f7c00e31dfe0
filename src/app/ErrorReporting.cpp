/*
 * Reports failures in two ways. TrataError and ReportaErrorNoAtrapado show a message box to the
 * operator and append a line with the answer to TSERR.LOG, in the folder that CarpetaLogErrores
 * picks. GrabaErrorAux stores a failed statement as a new row of AUX_ERR through the main
 * connection of DataGlobals::gDB. ReportaErrorNoAtrapado and GrabaErrorAux pass descriptions
 * through ErrorLog::withoutPasswords before they are shown or stored.
 */
#include "app/ErrorReporting.h"

#include "data/DB_Dll.h"
#include "data/DataGlobals.h"
#include "data/ErrorLog.h"
#include "zimbrel2/Clock.h"
#include "zimbrel2/ClsSistema.h"
#include "zimbrel2/ClsUtiles.h"
#include "zimbrel2/MessageBoxStyle.h"
#include "zimbrel2/OperatorDialogs.h"
#include "zimbrel2/ProgramInfo.h"
#include "zimbrel2/RegionalSettings.h"

using namespace Qt::StringLiterals;

QString FormatoFechaHora()
{
    return u"dd/mm/yy hh:mm"_s;
}

QString CarpetaLogErrores()
{
    // TMP is only taken when TEMP is set, as the suite's other programs do.
    QString folder = qEnvironmentVariableIsEmpty("TEMP") ? QString() : qEnvironmentVariable("TMP");
    // Blanks around the variable's value are dropped, so a TMP holding only spaces counts as
    // empty.
    folder = folder.trimmed();
    // This fallback is also taken whenever TEMP is unset, even if TMP has a value.
    if (folder.isEmpty())
        folder = ClsSistema::CarpetaAuxiliar();
    folder = ClsUtiles::CarpetaConBarra(folder);
    // This appends the '/' if CarpetaConBarra returned a folder without one, so callers can append
    // "TSERR.LOG" directly.
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

int TrataError(const RuntimeError& error, std::optional<int> botones, const QString& rutina)
{
    const QString path = CarpetaLogErrores() + u"TSERR.LOG"_s;
    const QString message = ErrorLog::message(error.number(), error.description());
    const QString routineText = rutina.isEmpty() ? QString() : u" - "_s + rutina;
    const QString title = error.source() + routineText + u" Aviso al operador!!! - 2 "_s;
    // With no `botones`, the box offers abort, retry and ignore with the critical icon.
    const int style = botones.value_or(MsgStyle::AbortRetryIgnore + MsgStyle::Critical);
    // An error numbered 0 only creates or touches the log file: no box is shown and no line is
    // written.
    if (error.number() == 0) {
        ErrorLog::touch(path);
        return 0;
    }
    // The operator's answer is both written into the log line and returned to the caller, which
    // acts on it.
    const int answer = operatorDialogs().messageBox(message, style, title);
    ErrorLog::append(path, ErrorLog::line(routineText, message, answer));
    return answer;
}

void ReportaErrorNoAtrapado(const RuntimeError& error, const QString& lugar)
{
    // Passwords are removed before the text is shown, and the same cleaned text goes into the log
    // line.
    const QString descripcion = ErrorLog::withoutPasswords(error.description()).trimmed();
    const QString texto = u"Se ha producido el error '"_s + QString::number(error.number()) +
                          u"' en tiempo de ejecución:\r\n\r\n"_s + descripcion;
    const int answer = operatorDialogs().messageBox(texto, MsgStyle::OkOnly + MsgStyle::Critical,
                                                    ProgramInfo::executableName());
    const QString routineText = lugar.isEmpty() ? QString() : u" - "_s + lugar;
    ErrorLog::append(CarpetaLogErrores() + u"TSERR.LOG"_s,
                     ErrorLog::line(routineText, ErrorLog::message(error.number(), descripcion), answer));
}

QString SentenciaAuxErr(const DB_Dll& db)
{
    return db.ORACLE_Dicc(u"select  top 1 * from AUX_ERR  with(nolock) "_s);
}

void GrabaErrorAux(const QString& sentencia, QString& proceso, long error, const QString& descripcion)
{
    if (proceso.isEmpty())
        proceso = ProgramInfo::executableName();
    DB_Dll& db = DataGlobals::gDB();
    // The record is opened on the connection directly: a missing table or a closed connection
    // records nothing and shows nothing.
    AdoRecordset recordset;
    try {
        recordset.open(SentenciaAuxErr(db), &db.gCnn(), 2, 3, -1);
    } catch (const RuntimeError&) {
        return;
    }
    try {
        // The time is read before addNew, so the date recorded is when the row was started.
        const QDateTime now = Clock::now();
        recordset.addNew();
        recordset.setValue(u"Proceso", ProgramInfo::executableName());
        recordset.setValue(u"Fecha", RegionalSettings::current().shortDateTime(now));
        recordset.setValue(u"Error", static_cast<qlonglong>(error));
        // The description loses its passwords and is then cut by TextoVisible to 250.
        recordset.setValue(u"Descripcion",
                           ClsUtiles::TextoVisible(ErrorLog::withoutPasswords(descripcion), 250));
        recordset.setValue(u"sql", ErrorLog::withoutPasswords(sentencia));
        recordset.setValue(u"PC", ClsSistema::NombrePC());
        recordset.setValue(u"Usuario", db.gUsuario);
        recordset.update();
    } catch (const RuntimeError&) {
        // Any failing field or the update itself discards the pending new row, so the recordset is
        // not left in add mode when it is closed below.
        recordset.cancelUpdate();
    }
    db.CierraRecordset(&recordset);
}
