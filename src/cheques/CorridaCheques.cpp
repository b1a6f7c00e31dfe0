/*
 * Carries out one cheque run from its checks to the verified print. ejecuta counts the ticked
 * rows, refuses ticked rows of another account, takes the workstation lock and settles the cheques
 * an earlier run left unprinted. Then it hands the rows to GeneracionCheques and prints and
 * reconciles what was numbered. Each step that stops the run fills the ResultadoGeneracion through
 * termina, tells the operator through avisa, and returns at once. The lock is taken before the
 * pending record is read or any print row is touched, and it is held in a local for the rest of
 * ejecuta.
 */
#include "cheques/CorridaCheques.h"

#include "app/ErrorReporting.h"
#include "cheques/BloqueoPuesto.h"
#include "cheques/NumeroCheque.h"
#include "cheques/PendientesImpresion.h"
#include "cheques/SentenciasCheques.h"
#include "data/DB_Dll.h"
#include "data/SqlValue.h"
#include "zimbrel2/MessageBoxStyle.h"
#include "zimbrel2/OperatorDialogs.h"
#include "zimbrel2/RuntimeError.h"

using namespace Qt::StringLiterals;

namespace {

const QString Titulo = u"Aviso al Operador!"_s;
const QString NingunoNumerado = u"\r\nNo se numero ningun cheque."_s;

// The run ends without numbering or printing what was asked, for `motivo`.
void termina(ResultadoGeneracion& resultado, const QString& motivo)
{
    resultado.fallo = true;
    resultado.motivo = motivo;
}

// Returns the operator's answer, which callers compare with MsgAnswer values; the style defaults
// to an exclamation box.
int avisa(const QString& texto, int estilo = MsgStyle::Exclamation)
{
    return operatorDialogs().messageBox(texto, estilo, Titulo);
}

} // namespace

CorridaCheques::CorridaCheques(DB_Dll& db, ProgresoGeneracion& progreso, ImpresionCorrida& impresion)
    : m_db(db), m_progreso(progreso), m_impresion(impresion)
{
}

// For key "P1", account "01", and one cheque whose parts are series B and number 100, the result
// is the key and account test followed by " AND (({AUX_IMPRESION.SERIE}='B' AND
// {AUX_IMPRESION.NUMERO}=100))". Several cheques are joined with OR.
QString CorridaCheques::formula(const QString& puestoUsuario, const QString& cuenta,
                                const QStringList& cheques)
{
    // The selection quotes texts as the statements do: an apostrophe in the user's name must not end
    // the text.
    QString f = u"{AUX_IMPRESION.USUARIO}='"_s + SqlTextBody(puestoUsuario) +
                u"' AND {AUX_IMPRESION.CUENTA}= '"_s + SqlTextBody(cuenta) + u"'"_s;
    // No cheques selects every print row of the key and account.
    if (cheques.isEmpty())
        return f;
    QStringList uno;
    for (const QString& cheque : cheques) {
        const auto [serie, numero] = NumeroCheque::partes(cheque);
        uno << u"({AUX_IMPRESION.SERIE}='"_s + SqlTextBody(serie) + u"' AND {AUX_IMPRESION.NUMERO}="_s +
                   QString::number(numero) + u")"_s;
    }
    return f + u" AND ("_s + uno.join(u" OR "_s) + u")"_s;
}

// Only ticked rows are checked; the account is compared trimmed and ignoring case. The first row
// of another account ends the run with one box, and later rows are not looked at.
bool CorridaCheques::cuentasDeLaCorrida(const PedidoCorrida& pedido, ResultadoGeneracion& resultado)
{
    const QString& cuenta = pedido.generacion.idBanco;
    for (const ChequeFila& fila : pedido.filas) {
        const QString suya = fila[ColumnaCheque::Cuenta].trimmed();
        if (!fila.marcado || suya.compare(cuenta, Qt::CaseInsensitive) == 0)
            continue;
        avisa(u"El cheque "_s + fila[ColumnaCheque::Comprobante].simplified() + u" ("_s +
              fila[ColumnaCheque::ALaOrden].trimmed() + u") es de la cuenta "_s + suya +
              u" y se estan numerando cheques de la cuenta "_s + cuenta +
              u".\r\nCargue los cheques de la cuenta "_s + cuenta + u" antes de grabar."_s + NingunoNumerado);
        termina(resultado, u"hay cheques marcados de la cuenta "_s + suya + u", no de "_s + cuenta);
        return false;
    }
    return true;
}

// A failure either to make sure the record exists or to read it stops the run before anything is
// numbered.
bool CorridaCheques::resuelvePendientes(const PedidoCorrida& corrida, ResultadoGeneracion& resultado)
{
    const PedidoGeneracion& pedido = corrida.generacion;
    PendientesImpresion registro(m_db, pedido.puestoUsuario, pedido.idBanco);
    QStringList pendientes;
    try {
        registro.asegura();
        pendientes = registro.lee();
    } catch (const RuntimeError& falla) {
        avisa(u"No se puede leer el registro de cheques pendientes de impresion ("_s +
              SentenciasCheques::Pendientes::Tabla + u"): "_s + falla.description() + NingunoNumerado);
        termina(resultado, u"no se pudo leer el registro de cheques pendientes: "_s + falla.description());
        return false;
    }
    // A reprint of some of them is how they get printed: only the others are asked about.
    if (pedido.reimpresion) {
        for (const ChequeFila& fila : corrida.filas) {
            if (fila.marcado)
                pendientes.removeAll(fila[ColumnaCheque::Cheque].trimmed());
        }
    }
    if (pendientes.isEmpty())
        return true;
    const QString lista = PendientesImpresion::describe(pendientes);
    // The unattended modes answer for the operator: Imprimir acts as Yes and Anular as No, and no
    // box is shown.
    const bool preguntar = corrida.pendientes == PedidoCorrida::Pendientes::Preguntar;
    const int respuesta =
        !preguntar
            ? (corrida.pendientes == PedidoCorrida::Pendientes::Imprimir ? MsgAnswer::Yes : MsgAnswer::No)
            : avisa(
                  u"Una corrida anterior de este puesto numero los cheques "_s + lista + u" de la cuenta "_s +
                      pedido.idBanco +
                      u" y no consta que se hayan impreso.\r\n\r\nSi: imprimirlos ahora, antes de seguir.\r\n"
                      u"No: darlos por anulados (no se imprimen).\r\nCancelar: no hacer nada ahora."_s,
                  MsgStyle::YesNoCancel + MsgStyle::Exclamation);
    // false prints only the pending cheques' rows. The run goes on only if all of them printed.
    if (respuesta == MsgAnswer::Yes) {
        const QStringList faltan = imprime(pedido, pendientes, false);
        if (faltan.isEmpty())
            return true;
        resultado.noImpresos = faltan;
        termina(resultado, u"quedan pendientes de impresion "_s + PendientesImpresion::describe(faltan));
        return false;
    }
    // A No is confirmed once more only when the operator was asked. A refused confirmation, a
    // Cancel or any other answer falls through to the end and stops the run, leaving the cheques
    // pending.
    if (respuesta == MsgAnswer::No &&
        (!preguntar || operatorDialogs().messageBox(
                           u"Confirma que los cheques "_s + lista + u" quedan anulados y no se imprimen?"_s,
                           MsgStyle::YesNo + MsgStyle::Question + MsgStyle::DefaultButton2,
                           u"Atención!"_s) == MsgAnswer::Yes)) {
        try {
            registro.borra(pendientes);
        } catch (const RuntimeError& falla) {
            avisa(u"No se pudo registrar la anulacion: "_s + falla.description() + NingunoNumerado);
            termina(resultado, u"no se pudo registrar la anulacion: "_s + falla.description());
            return false;
        }
        QString proceso = u"ACTUALIZAR DATOS"_s;
        // Logs the voiding so that there is a record of which numbers were given up.
        GrabaErrorAux(QString(), proceso, 0,
                      u"Cheques numerados sin imprimir anulados por el operador en la cuenta "_s +
                          pedido.idBanco + u": "_s + lista);
        return true;
    }
    resultado.noImpresos = pendientes;
    termina(resultado, u"quedan pendientes de impresion "_s + lista);
    return false;
}

// Loops until every cheque in faltan is printed or the operator declines a retry. The first pass
// with todas selects all the key's rows of the account, and retries select only what is still
// missing. Cheques the print reports are split into this run's and others'. This run's are cleared
// from the pending record and from faltan. For example, with faltan {B-100, B-101} and only B-100
// printed, B-100 is cleared and the box offers B-101, which alone the next pass selects.
QStringList CorridaCheques::imprime(const PedidoGeneracion& pedido, const QStringList& cheques, bool todas)
{
    QStringList faltan = cheques;
    bool todasLasFilas = todas;
    for (;;) {
        ImpresionHecha hecha;
        QString causa;
        try {
            hecha = m_impresion.imprime(
                formula(pedido.puestoUsuario, pedido.idBanco, todasLasFilas ? QStringList() : faltan));
            causa = hecha.motivo;
        } catch (const RuntimeError& falla) {
            // A print that throws still goes through the reconciliation below, with no cheques
            // reported and the error as the cause.
            causa = falla.description();
        }
        QStringList nuestros;
        QStringList ajenos;
        for (const QString& cheque : hecha.cheques)
            (faltan.contains(cheque) ? nuestros : ajenos) << cheque;
        if (!nuestros.isEmpty()) {
            try {
                PendientesImpresion(m_db, pedido.puestoUsuario, pedido.idBanco).borra(nuestros);
            } catch (const RuntimeError& falla) {
                // They printed: the worst left is a question about them on the next run.
                avisa(u"Los cheques "_s + PendientesImpresion::describe(nuestros) +
                      u" se imprimieron, pero no se pudo registrarlo: "_s + falla.description() +
                      u"\r\nLa proxima corrida preguntara por ellos."_s);
            }
        }
        if (!ajenos.isEmpty())
            avisa(u"Se imprimieron tambien cheques que no son de esta corrida: "_s +
                      PendientesImpresion::describe(ajenos) + u".\r\nAnule esos cheques impresos."_s,
                  MsgStyle::Critical);
        for (const QString& cheque : nuestros)
            faltan.removeAll(cheque);
        if (faltan.isEmpty())
            return {};
        const QString texto =
            u"No se imprimieron los cheques "_s + PendientesImpresion::describe(faltan) +
            (causa.isEmpty() ? u"."_s : u": "_s + causa) +
            (pedido.reimpresion
                 ? u"\r\n\r\nDesea imprimirlos de nuevo ahora?"_s
                 : u"\r\nEstan numerados y quedan pendientes de impresion.\r\n\r\nDesea imprimirlos "
                   u"de nuevo ahora?"_s);
        if (avisa(texto, MsgStyle::YesNo + MsgStyle::Exclamation) != MsgAnswer::Yes)
            return faltan;
        todasLasFilas = false;
    }
}

ResultadoGeneracion CorridaCheques::ejecuta(PedidoCorrida& pedido)
{
    ResultadoGeneracion resultado;
    const PedidoGeneracion& g = pedido.generacion;
    // The ticked rows are counted before any check, so a refused run still reports them.
    for (const ChequeFila& fila : pedido.filas)
        resultado.marcados += fila.marcado ? 1 : 0;
    if (!cuentasDeLaCorrida(pedido, resultado))
        return resultado;

    // One run at a time per workstation key: the run owns the key's print rows from the moment it
    // empties them until they are printed.
    BloqueoPuesto bloqueo(m_db.gCnn(), g.puestoUsuario);
    switch (bloqueo.toma()) {
    case BloqueoPuesto::Resultado::Tomado:
        break;
    case BloqueoPuesto::Resultado::Ocupado:
        avisa(u"Ya se estan generando cheques en este puesto con la clave "_s + g.puestoUsuario +
              u".\r\nEspere a que esa corrida termine; no se numero ningun cheque."_s);
        termina(resultado, u"otra corrida de la clave "_s + g.puestoUsuario + u" esta en curso"_s);
        return resultado;
    case BloqueoPuesto::Resultado::SinArchivo:
        avisa(u"No se pudo reservar la corrida del puesto "_s + g.puestoUsuario + u" ("_s + bloqueo.error() +
              u")."_s + NingunoNumerado);
        termina(resultado, u"no se pudo reservar la corrida: "_s + bloqueo.error());
        return resultado;
    }

    if (!resuelvePendientes(pedido, resultado))
        return resultado;

    // Rows are passed by pointer into pedido.filas, so that vector must not change size while
    // genera runs.
    std::vector<ChequeFila*> orden;
    orden.reserve(pedido.filas.size());
    for (ChequeFila& fila : pedido.filas)
        orden.push_back(&fila);
    resultado = GeneracionCheques(m_db, m_progreso).genera(orden, g);
    if (!resultado.imprimir) {
        // Numbered and not printed: they stay on record for the next run to ask about.
        resultado.noImpresos = resultado.numerados;
        if (resultado.fallo && resultado.motivo.isEmpty())
            resultado.motivo = u"la generacion termino con un error"_s;
        return resultado;
    }
    // true selects every print row of the key and account; the lock keeps them this run's own.
    resultado.noImpresos = imprime(g, resultado.numerados, true);
    // Printed is what was numbered minus what is still missing, e.g. 10 numbered with 2 missing
    // gives 8.
    resultado.impresos = static_cast<int>(resultado.numerados.size() - resultado.noImpresos.size());
    if (!resultado.noImpresos.isEmpty())
        termina(resultado, u"no se imprimieron "_s + PendientesImpresion::describe(resultado.noImpresos));
    return resultado;
}
