/*
 * Reads and writes keyed rows of the configuration table, against either the main connection or
 * the statistics one, and loads a fixed set of keys into the application state. Reads go through
 * readKey, which gives "" when the main connection is closed or a step fails, and " " for a key
 * that has no row. Writes run the steps of writeSteps in order. writeKey passes over failures,
 * while GrabaCfgEstricta cancels, closes and rethrows the first one. The table name lives in
 * appState().gTablaCfg: readKey gives it a default when blank and CargaConfiguracion sets it, so a
 * write before either uses whatever it holds.
 */
#include "app/Configuracion.h"

#include "app/AppState.h"
#include "app/ErrorReporting.h"
#include "data/AdoError.h"
#include "data/DB_Dll.h"
#include "data/DataGlobals.h"
#include "zimbrel2/ClsUtiles.h"
#include "zimbrel2/TrappedRoutine.h"

#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

QString readKey(DB_Dll& db, const QString& clave, QString& valorAux, const QString& rutina, bool checkMain)
{
    // Only reads from the main connection check that it is open; CfgTS passes false.
    if (checkMain && !DataGlobals::gDB().gCnn().isOpen())
        return QString();
    AppState& state = appState();
    if (state.gTablaCfg.trimmed().isEmpty())
        state.gTablaCfg = u"TA_CONFIGURACION"_s;

    const QString key = clave.trimmed();
    QString statement = u"SELECT VALOR, valoraux FROM "_s + state.gTablaCfg +
                        u" with(nolock)  WHERE CLAVE = "_s + db.SQLValue(key, u"'");
    // For the two date keys the whole statement is upper-cased, including the table name and the
    // quoted key.
    if (key.compare(u"[FECHA HASTA]", Qt::CaseInsensitive) == 0 ||
        key.compare(u"[FECHA DESDE]", Qt::CaseInsensitive) == 0)
        statement = statement.toUpper();

    AdoRecordset recordset;
    QString result;
    // Only "ignore" goes on after a failure; any other answer closes and gives "".
    const ErrorReporter reporter = [&](const RuntimeError& error) {
        return TrataError(error, std::nullopt, rutina) == 5 ? 5 : 3;
    };
    TrappedRoutine routine(reporter);
    routine.step([&] { db.AbrirRecordset(statement, recordset, nullptr, 0, 1, -1, true); }) &&
        routine.step([&] {
            if (recordset.eof()) {
                // A single blank tells a key with no row apart from the "" of a failed read.
                result = u" "_s;
                valorAux.clear();
            } else {
                result = ClsUtiles::ValorSeguro(recordset.value(u"VALOR"));
                valorAux = ClsUtiles::ValorSeguro(recordset.value(u"valoraux"));
            }
        }) &&
        routine.step([&] { db.CierraRecordset(&recordset); });
    // A read that stopped early still closes the recordset before giving "".
    if (routine.left()) {
        db.CierraRecordset(&recordset);
        return QString();
    }
    // The comparison uses the untrimmed key, so " THEME" gets no default. The " " of a missing row
    // is blank and becomes "1".
    if (clave.compare(u"THEME", Qt::CaseInsensitive) == 0 && result.trimmed().isEmpty())
        result = u"1"_s;
    return result;
}

// The steps of a key's write, in order: open the key's row, add it or take it, set its columns,
// save it.
std::vector<std::function<void()>> writeSteps(DB_Dll& db, AdoRecordset& recordset, QString& statement,
                                              const QString& clave, const QVariant& valor,
                                              const QString& valorAux, bool politicaNegocio,
                                              const QString& grupo, bool recortaValor)
{
    // Every step holds the caller's objects by reference, so the steps may run only while those
    // arguments and the recordset still exist.
    return {
        [&] { db.AbrirRecordset(statement, recordset, &db.gCnn(), 2, 3, -1, true); },
        [&] {
            // A missing key gets a new row. For a key with several rows only the first is changed.
            if (recordset.eof())
                recordset.addNew();
            else
                recordset.moveFirst();
        },
        [&] { recordset.setValue(u"Grupo", ClsUtiles::ValorSeguro(grupo)); },
        [&] { recordset.setValue(u"Clave", clave.trimmed().toUpper()); },
        // The flags are this function's own copies: the steps run after it has returned.
        [&, recortaValor] {
            const QString text = ClsUtiles::ValorSeguro(valor);
            recordset.setValue(u"Valor", recortaValor ? text.trimmed() : text);
        },
        [&, politicaNegocio] { recordset.setValue(u"PoliticaNegocio", politicaNegocio); },
        [&] {
            // An empty valorAux leaves the column as it stands.
            if (!valorAux.isEmpty())
                recordset.setValue(u"ValorAux", valorAux.trimmed());
        },
        [&] { recordset.update(); },
    };
}

QString writeStatement(const DB_Dll& db, const QString& clave)
{
    // Unlike readKey, the key is not trimmed here and the table name gets no default.
    return u"SELECT * FROM "_s + appState().gTablaCfg + u" with(nolock)  WHERE CLAVE = "_s +
           db.SQLValue(clave, u"'");
}

void writeKey(DB_Dll& db, const QString& clave, const QVariant& valor, const QString& valorAux,
              bool politicaNegocio, const QString& grupo, bool recortaValor)
{
    QString statement = writeStatement(db, clave);
    AdoRecordset recordset;
    TrappedRoutine routine; // every step skipped silently when it fails
    for (const std::function<void()>& step :
         writeSteps(db, recordset, statement, clave, valor, valorAux, politicaNegocio, grupo, recortaValor))
        routine.step(step);
    // A step that failed mid-edit leaves a pending change, which is dropped before the close.
    if (recordset.editMode() != AdoRecordset::EditNone)
        recordset.cancelUpdate();
    routine.step([&] { db.CierraRecordset(&recordset); });
}

} // namespace

void GrabaCfgEstricta(const QString& clave, const QVariant& valor, const QString& valorAux,
                      bool politicaNegocio, const QString& grupo, bool recortaValor)
{
    DB_Dll& db = DataGlobals::gDB();
    QString statement = writeStatement(db, clave);
    AdoRecordset recordset;
    const std::vector<std::function<void()>> steps =
        writeSteps(db, recordset, statement, clave, valor, valorAux, politicaNegocio, grupo, recortaValor);
    try {
        // The open runs alone first, so a closed recordset can be turned into a raised error
        // before any column is touched.
        steps.front()();
        // The data layer has shown a failed open and left the recordset closed: the failure to
        // raise is the database's, which the connection still holds.
        if (!recordset.isOpen()) {
            const QList<AdoError>& errors = db.gCnn().errors();
            // With no error left on the connection, the closed-object error stands in its place.
            throw errors.isEmpty() ? RuntimeError(AdoErrorNumber::ObjectClosed,
                                                  u"Operation is not allowed when the object is closed."_s)
                                   : errors.front().toRuntimeError();
        }
        for (size_t i = 1; i < steps.size(); ++i)
            steps[i]();
    } catch (const RuntimeError&) {
        // Any failure drops the pending row change and closes the recordset before the same error
        // goes to the caller.
        if (recordset.editMode() != AdoRecordset::EditNone)
            recordset.cancelUpdate();
        db.CierraRecordset(&recordset);
        throw;
    }
    db.CierraRecordset(&recordset);
}

QString Cfg(const QString& clave, QString& valorAux)
{
    return readKey(DataGlobals::gDB(), clave, valorAux, u"Cfg"_s, true);
}

QString Cfg(const QString& clave)
{
    QString ignored;
    return Cfg(clave, ignored);
}

QString CfgTS(const QString& clave, QString& valorAux)
{
    // The statistics connection is read without the open check.
    return readKey(DataGlobals::gDBEstadisticas(), clave, valorAux, u"CfgTS"_s, false);
}

QString CfgTS(const QString& clave)
{
    QString ignored;
    return CfgTS(clave, ignored);
}

void GrabaCfg(const QString& clave, const QVariant& valor, const QString& valorAux, bool politicaNegocio,
              const QString& grupo, bool recortaValor)
{
    writeKey(DataGlobals::gDB(), clave, valor, valorAux, politicaNegocio, grupo, recortaValor);
}

void GrabaCfgTS(const QString& clave, const QVariant& valor, const QString& valorAux, bool politicaNegocio,
                const QString& grupo, bool recortaValor)
{
    writeKey(DataGlobals::gDBEstadisticas(), clave, valor, valorAux, politicaNegocio, grupo, recortaValor);
}

void CargaConfiguracion(const QString& /*carpetaPrograma*/)
{
    AppState& state = appState();
    // Sets the table name in lower case for every read that follows.
    state.gTablaCfg = u"ta_configuracion"_s;
    // Each key is read in its own routine, so one failing key leaves the others to load. Values
    // are stored under the upper-cased key.
    const auto keep = [&](const QString& key) {
        TrappedRoutine routine;
        routine.step([&] { state.gConfiguracion.insert(key.toUpper(), Cfg(key)); });
    };
    for (const QString& key :
         {u"MostrarStockenConsultas"_s, u"TituloClientes"_s, u"TituloProveedores"_s,
          u"EXIGECLAVECONSULTALIKEARTICULOS"_s, u"UsaConsultaLike"_s, u"CantidadDecimales"_s})
        keep(key);
    {
        TrappedRoutine routine;
        routine.step([&] {
            const QString value = Cfg(u"SS_CONFIDENCIALIDAD"_s);
            state.gConfiguracion.insert(u"SS_CONFIDENCIALIDAD"_s, value);
            // The flag is on only when the value, trimmed, equals "SI" in any case. The map keeps
            // the value untrimmed.
            DataGlobals::setConfidencialidad(value.trimmed().compare(u"SI", Qt::CaseInsensitive) == 0);
        });
    }
    for (const QString& key :
         {u"UsaMultilesMonedas"_s, u"UsaFacturaProforma"_s, u"USACCOSTO"_s, u"USA_STK_STOCK_UDKG"_s})
        keep(key);
    {
        DB_Dll& db = DataGlobals::gDB();
        AdoRecordset recordset;
        // Looks up the row of the logged-in user. UNEGOCIO and VERPROFORMA are set only when that
        // row exists.
        QString statement = u"Select * from ta_usuarios  with(nolock)  where Nombre = "_s +
                            db.SQLValue(state.gUsuarioLogeado, u"'");
        TrappedRoutine routine;
        // The three steps are not chained with &&, so the close is still tried after a failed
        // open.
        routine.step([&] { db.AbrirRecordset(statement, recordset, nullptr, 0, 1, -1, true); });
        routine.step([&] {
            if (!recordset.eof()) {
                state.gConfiguracion.insert(u"UNEGOCIO"_s,
                                            ClsUtiles::ValorSeguro(recordset.value(u"UNegocio")));
                state.gConfiguracion.insert(u"VERPROFORMA"_s,
                                            ClsUtiles::ValorSeguro(recordset.value(u"verproforma")));
            }
        });
        routine.step([&] { db.CierraRecordset(&recordset); });
    }
    for (const QString& key : {u"UNIDADDEMEDIDA_M3"_s,
                               u"UNIDADDEMEDIDA_BL"_s,
                               u"UNIDADDEMEDIDA_KG"_s,
                               u"PERIODO"_s,
                               u"RazonSocialPorUneg"_s,
                               u"VALIDACODIGOBARRA"_s,
                               u"CFondo"_s,
                               u"CLetra"_s,
                               u"ModuloOrdenDeTrabajo"_s,
                               u"V_ModificaCPrecio"_s,
                               u"C_ModificaCPrecio"_s,
                               u"MADERERA"_s,
                               u"MAD_TIRAS"_s,
                               u"MAD_P2"_s,
                               u"MAD_ML"_s,
                               u"MAD_M2"_s,
                               u"MAD_HOJAS"_s,
                               u"MAD_ML_P2"_s,
                               u"MAD_M2_P2"_s,
                               u"MAD_ML_M2"_s,
                               u"CuentaCtroDist"_s,
                               u"MaxDto"_s,
                               u"MaxDtoProforma"_s,
                               u"PideClave_StockNeg"_s,
                               u"PideClave_MarkUpBase"_s,
                               u"PideClave_LimiteCredito"_s,
                               u"SS_BloqueoActivo"_s,
                               u"UTILIZARFECHADIA"_s,
                               u"AsignacionAutomaticaDeLoteING"_s,
                               u"AsignacionAutomaticaDeLoteINGOP"_s,
                               u"CONDIVAEMPRESA"_s,
                               u"CONDIVA"_s,
                               u"Top_Default"_s})
        keep(key);
}
