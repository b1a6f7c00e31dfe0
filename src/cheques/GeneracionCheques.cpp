/*
 * Runs one cheque-generation pass over the ticked rows, one transaction per cheque. `genera`
 * clears the account's print rows for the workstation, opens the progress banner and calls
 * `generaCheque` per ticked row, advancing the number only when a cheque is done. `generaCheque`
 * sends the batch built by `sentenciasCheque`, requires one affected row per statement, and
 * commits or rolls back. `ejecutaLote` keeps the failing statement in `m_fallida` so that
 * `registraFalla` can log it after the rollback. `siguienteLibre` suggests where the next run
 * starts, and `m_bannerAbierto` lets error boxes close the banner before they show.
 */
#include "cheques/GeneracionCheques.h"

#include "app/ErrorReporting.h"
#include "app/ImporteLetras.h"
#include "cheques/NumeroCheque.h"
#include "cheques/SentenciasCheques.h"
#include "cheques/ValidacionFiltros.h"
#include "data/AdoRecordset.h"
#include "data/DB_Dll.h"
#include "zimbrel2/ClsUtiles.h"
#include "zimbrel2/Currency.h"
#include "zimbrel2/MessageBoxStyle.h"
#include "zimbrel2/OperatorDialogs.h"
#include "zimbrel2/TrappedRoutine.h"

using namespace Qt::StringLiterals;

namespace {

// The words spell at most twelve digits before the decimals.
constexpr qint64 ImporteMaximoEnLetras = 999'999'999'999LL;

// Names a cheque in operator messages: the voucher with inner blanks collapsed, then payee and
// amount in parentheses.
QString descripcionCheque(const ChequeFila& fila)
{
    using namespace ColumnaCheque;
    return fila[Comprobante].simplified() + u" ("_s + fila[ALaOrden].trimmed() + u", "_s +
           fila[Importe].trimmed() + u")"_s;
}

} // namespace

GeneracionCheques::GeneracionCheques(DB_Dll& db, ProgresoGeneracion& progreso)
    : m_db(db), m_progreso(progreso)
{
}

// Returns the count of affected rows, which stays -1 unless the data layer sets it. A failure is
// rethrown under this process's name.
long GeneracionCheques::ejecuta(QString sentencia)
{
    // The server's own words reach the operator: a truncation names its column.
    long n = -1;
    try {
        m_db.EjecutaConFalla(sentencia, n);
    } catch (const RuntimeError& error) {
        throw RuntimeError(error.number(), error.description(), u"ACTUALIZAR DATOS"_s);
    }
    return n;
}

// On failure `filas` holds one count per statement that ran, so its size is the index of the
// failing statement. If that index is past the end, `value` yields an empty string, and
// `registraFalla` then logs nothing.
void GeneracionCheques::ejecutaLote(const QStringList& sentencias, std::vector<long>& filas)
{
    // The data layer rewrites what it sends; AUX_ERR gets the statement as it was written.
    QStringList enviadas = sentencias;
    try {
        m_db.EjecutaLoteConFalla(enviadas, filas);
    } catch (const RuntimeError& error) {
        m_fallida = {sentencias.value(static_cast<qsizetype>(filas.size())), error.number(),
                     error.description()};
        throw RuntimeError(error.number(), error.description(), u"ACTUALIZAR DATOS"_s);
    }
}

// Called only after the rollback, so the log write is not undone with the cheque. Clearing
// `m_fallida` keeps a later retry from logging the same statement again.
void GeneracionCheques::registraFalla()
{
    if (m_fallida.sentencia.isEmpty())
        return;
    QString proceso = u"ACTUALIZAR DATOS"_s;
    GrabaErrorAux(m_fallida.sentencia, proceso, m_fallida.numero, m_fallida.descripcion);
    m_fallida = {};
}

// The order is fixed: numbering (new numbers only), print row, pending record. `generaCheque`
// reads the counts in this same order, so the two lists must change together. The print row gets a
// copy of the row showing the composed number, while the numbering statement gets the row
// unchanged.
QStringList GeneracionCheques::sentenciasCheque(const ChequeFila& fila, const PedidoGeneracion& pedido,
                                                qint64 numero)
{
    const Currency importe = ClsUtiles::TextoANumero(fila[ColumnaCheque::Importe]);
    ChequeFila numerada = fila;
    if (!pedido.reimpresion)
        numerada[ColumnaCheque::Numero] =
            NumeroCheque::columnaNumero(NumeroCheque::compone(pedido.serie, numero));
    QStringList sentencias;
    if (!pedido.reimpresion)
        sentencias << SentenciasCheques::numeraCheque(fila, pedido.serie, numero);
    sentencias << SentenciasCheques::insertaImpresion(
        pedido.puestoUsuario, pedido.idBanco, numerada, fila[ColumnaCheque::Importe],
        ImporteEnLetras(importe.toRegionalText(), 0, u""_s, u"Centavos"_s), pedido.serie);
    // The number stays on record as not yet printed, in the same transaction that gives it.
    if (!pedido.reimpresion)
        sentencias << SentenciasCheques::Pendientes::inserta(pedido.puestoUsuario, pedido.idBanco,
                                                             NumeroCheque::compone(pedido.serie, numero));
    return sentencias;
}

// Currency units are ten-thousandths, so units / 10000 is the integer part. For example, an amount
// of 1,000,000,000,000.00 gives 10^12, which is above the limit and is refused. Both signs are
// checked, only ticked rows count, and the first offender ends the check with a message.
bool GeneracionCheques::importesEscribibles(const std::vector<ChequeFila*>& filas)
{
    for (const ChequeFila* fila : filas) {
        if (!fila->marcado)
            continue;
        const Currency importe = ClsUtiles::TextoANumero((*fila)[ColumnaCheque::Importe]);
        if (importe.units() / 10000 > ImporteMaximoEnLetras ||
            -importe.units() / 10000 > ImporteMaximoEnLetras) {
            operatorDialogs().messageBox(
                u"El importe del cheque "_s + descripcionCheque(*fila) +
                    u" tiene mas de doce cifras enteras y no puede escribirse en letras.\r\n"
                    u"No se genero ningun cheque."_s,
                MsgStyle::Exclamation, u"Aviso al Operador!"_s);
            return false;
        }
    }
    return true;
}

// Returns Hecho, Saltado, Detener or BaseCambiada. Only Hecho writes the number into the row.
GeneracionCheques::Paso GeneracionCheques::generaCheque(ChequeFila& fila, const PedidoGeneracion& pedido,
                                                        const QString& numero, qint64 numeroParte)
{
    const QStringList sentencias = sentenciasCheque(fila, pedido, numeroParte);
    // Each statement must change exactly one row: a count of zero from the numbering means the guard
    // found the cheque numbered or the number given meanwhile; any other count, or a print row that
    // was not written, undoes the cheque like a failed write.
    const auto unaFila = [](long afectadas, const QString& que) {
        if (afectadas == 1)
            return;
        throw RuntimeError(AdoErrorNumber::Unspecified,
                           que + (afectadas < 0
                                      ? u": la base de datos no completo la sentencia."_s
                                      : u": la base de datos grabo "_s + QString::number(afectadas) +
                                            u" filas en lugar de una."_s),
                           u"ACTUALIZAR DATOS"_s);
    };
    // What each statement's count of one row stands for, in the order of `sentencias`.
    QStringList que;
    if (!pedido.reimpresion)
        que << u"El numero no se grabo en el asiento"_s;
    que << u"La fila de impresion no se grabo"_s;
    if (!pedido.reimpresion)
        que << u"El cheque no quedo registrado como pendiente de impresion"_s;
    // Each pass begins a fresh transaction with the same statements, so Retry resends the whole
    // cheque.
    for (;;) {
        QString fallo;
        bool ocupado = false;
        try {
            m_db.gCnn().beginTrans();
            std::vector<long> filas;
            try {
                ejecutaLote(sentencias, filas);
            } catch (const RuntimeError& error) {
                fallo = error.description();
            }
            // The guard found the cheque numbered or the number taken: the run stops there, whatever
            // the statements sent with the numbering did (the rollback undoes them).
            ocupado = !pedido.reimpresion && !filas.empty() && filas.front() == 0;
            if (ocupado) {
                fallo.clear();
                m_fallida = {};
            } else if (fallo.isEmpty()) {
                try {
                    // A short batch gives fewer counts than labels, and `value` yields an empty
                    // label past the end.
                    for (std::size_t i = 0; i < filas.size(); ++i)
                        unaFila(filas[i], que.value(static_cast<qsizetype>(i)));
                } catch (const RuntimeError& error) {
                    fallo = error.description();
                }
            }
            if (fallo.isEmpty() && !ocupado)
                m_db.gCnn().commitTrans();
            else
                m_db.gCnn().rollbackTrans();
        } catch (const RuntimeError& error) {
            // Catches failures of begin, commit or rollback themselves. The first failure's text
            // is kept.
            if (fallo.isEmpty())
                fallo = error.description();
        }
        // Outside the cheque's transaction, which the failure undid.
        if (!fallo.isEmpty())
            registraFalla();

        if (ocupado && fallo.isEmpty()) {
            m_ultimaFalla = u"el numero "_s + numero + u" o el cheque ya estaban tomados por otro puesto"_s;
            operatorDialogs().messageBox(u"El cheque "_s + descripcionCheque(fila) +
                                             u" no recibio el numero "_s + numero +
                                             u": otro puesto ya lo numero o ese numero ya esta usado en la "
                                             u"cuenta.\r\nSe imprimen los cheques ya generados."_s,
                                         MsgStyle::Exclamation, u"Aviso al Operador!"_s);
            return Paso::Detener;
        }
        // The new key lets `FrmTalonex::muestraNumeros` tell which rows the run numbered.
        if (fallo.isEmpty()) {
            fila.clave = numero;
            fila[ColumnaCheque::Cheque] = numero;
            fila[ColumnaCheque::Numero] = NumeroCheque::columnaNumero(numero);
            return Paso::Hecho;
        }
        // A file deleted or replaced under the program takes no more writes, and what this run wrote
        // before may be gone with it: retrying or skipping would only pretend.
        if (m_db.gCnn().databaseMoved()) {
            operatorDialogs().messageBox(
                u"El archivo de la base de datos fue borrado o reemplazado durante la corrida: el cheque "_s +
                    descripcionCheque(fila) + u" no recibio el numero "_s + numero +
                    u" y no se graba ningun cheque mas.\r\nLos cheques numerados antes en esta corrida "
                    u"pueden no estar en la base de datos: no se imprime ninguno. Revise la base de datos "
                    u"antes de volver a generar."_s,
                MsgStyle::Critical, u"ACTUALIZAR DATOS"_s);
            return Paso::BaseCambiada;
        }
        m_ultimaFalla = fallo;
        const int answer = operatorDialogs().messageBox(
            u"No se pudo generar el cheque "_s + descripcionCheque(fila) + u" con el numero "_s + numero +
                u".\r\n"_s + fallo,
            MsgStyle::AbortRetryIgnore + MsgStyle::Critical, u"ACTUALIZAR DATOS"_s);
        // Retry loops. Ignore skips this cheque, and Abort or any other answer stops the run.
        if (answer == MsgAnswer::Retry)
            continue;
        return answer == MsgAnswer::Ignore ? Paso::Saltado : Paso::Detener;
    }
}

// Returns the first number past the highest one used in the series that still fits a chequebook.
// The highest is read for the first chequebook's account only. For example, chequebooks 1–50 and
// 51–100 with 50 used: 50 is not below 50, then 50 < 100 gives max(51, 51) = 51. With 20 used,
// chequebook 1–50 gives max(21, 1) = 21. With 100 used, or with no chequebook, the result is
// empty.
std::optional<qint64> GeneracionCheques::siguienteLibre(DB_Dll& db, const QString& idBanco,
                                                        const QString& serie)
{
    struct Chequera
    {
        QString idBanco;
        qint64 desde = 0;
        qint64 hasta = 0;
    };
    std::vector<Chequera> chequeras;
    const auto abre = [&db](QString sql, AdoRecordset& rs) {
        db.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
        if (!rs.isOpen())
            throw RuntimeError(AdoErrorNumber::ObjectClosed, u"No se pudo leer: "_s + sql,
                               u"ACTUALIZAR DATOS"_s);
    };
    AdoRecordset rs;
    abre(SentenciasCheques::chequerasSerie(idBanco, serie), rs);
    for (; !rs.eof(); rs.moveNext())
        chequeras.push_back({ClsUtiles::ValorSeguro(rs.value(u"IDBANCO")),
                             ClsUtiles::TextoAEntero(ClsUtiles::ValorSeguro(rs.value(u"NUMERO_DESDE"))),
                             ClsUtiles::TextoAEntero(ClsUtiles::ValorSeguro(rs.value(u"NUMERO_HASTA")))});
    db.CierraRecordset(&rs);
    if (chequeras.empty())
        return std::nullopt;
    // Stays 0 when the query returns no row, which makes the answer the first chequebook's start.
    qint64 maximo = 0;
    abre(SentenciasCheques::maximoNumero(serie, chequeras.front().idBanco), rs);
    if (!rs.eof())
        maximo = ClsUtiles::TextoAEntero(ClsUtiles::ValorSeguro(rs.value(u"Maximo")));
    db.CierraRecordset(&rs);
    for (const Chequera& chequera : chequeras) {
        if (maximo < chequera.hasta)
            return std::max(maximo + 1, chequera.desde);
    }
    return std::nullopt;
}

// `filas` points into the caller's rows, so numbered rows come back updated.
ResultadoGeneracion GeneracionCheques::genera(std::vector<ChequeFila*>& filas, const PedidoGeneracion& pedido)
{
    ResultadoGeneracion resultado;
    const ErrorReporter mostrar = ClsUtiles::reporterFor(u"ACTUALIZAR DATOS"_s);
    TrappedRoutine routine([&](const RuntimeError& error) {
        // The banner would cover the box.
        if (m_bannerAbierto) {
            m_progreso.cerrar();
            m_bannerAbierto = false;
        }
        return mostrar(error);
    });
    // Any early end reports a failure and asks for no printing, whatever was generated before.
    const auto terminaConFallo = [&] {
        resultado.fallo = true;
        resultado.imprimir = false;
        return resultado;
    };

    for (const ChequeFila* fila : filas)
        resultado.marcados += fila->marcado ? 1 : 0;
    // Refused before anything changed: the operator unticks the cheque and tries again.
    if (resultado.marcados > 0 && !importesEscribibles(filas))
        return terminaConFallo();

    // Runs before the check for ticked rows, so even a run with nothing ticked clears the old
    // print rows.
    routine.step([&] { ejecuta(SentenciasCheques::borraImpresion(pedido.puestoUsuario, pedido.idBanco)); });
    if (routine.left())
        return terminaConFallo();
    if (resultado.marcados == 0)
        return resultado;

    routine.step([&] {
        m_progreso.inicio(u"Generando Cheques"_s, true);
        m_bannerAbierto = true;
    });
    if (routine.left())
        return terminaConFallo();

    // A start that is not an integer begins at 0.
    const qint64 desde = ValidacionFiltros::numeroEntero(pedido.numerarDesde).value_or(0);
    qint64 siguiente = desde;
    QString ultimo;
    int saltados = 0;
    bool detenidoPorFallo = false;
    for (ChequeFila* fila : filas) {
        if (!fila->marcado)
            continue;
        // A cheque that could not be generated does not use up its number: the chequebook's forms are
        // consecutive, so the next cheque takes it.
        const QString numero = pedido.reimpresion ? (*fila)[ColumnaCheque::Cheque]
                                                  : NumeroCheque::compone(pedido.serie, siguiente);
        Paso paso = Paso::Detener;
        routine.step([&] { paso = generaCheque(*fila, pedido, numero, siguiente); });
        if (routine.left())
            return terminaConFallo();
        if (paso == Paso::Hecho) {
            ++resultado.generados;
            resultado.numerados << numero;
            ++siguiente;
            ultimo = numero;
            if (resultado.primero.isEmpty())
                resultado.primero = numero;
            resultado.ultimo = numero;
        } else if (paso == Paso::Saltado) {
            ++saltados;
        } else if (paso == Paso::BaseCambiada) {
            // Closed before returning, because no box follows that would close it.
            if (m_bannerAbierto) {
                routine.step([&] { m_progreso.cerrar(); });
                m_bannerAbierto = false;
            }
            resultado.fallo = true;
            resultado.imprimir = false;
            return resultado;
        } else {
            detenidoPorFallo = true;
            break;
        }
        bool cancelado = false;
        // The banner's cancel is checked only after a cheque is done, so a cheque in progress
        // always finishes first.
        routine.step([&] { cancelado = m_progreso.mostrar(u"Imprimiendo..."_s, numero); });
        if (routine.left())
            return terminaConFallo();
        // On Yes the run keeps what was generated and goes on to print it. On No it continues with
        // the next row.
        if (cancelado) {
            if (operatorDialogs().messageBox(u"Desdea Cancelar el proceso?"_s, MsgStyle::YesNo,
                                             u"Atención!"_s) == MsgAnswer::Yes) {
                operatorDialogs().messageBox(u"Ultimo cheque generado: "_s + ultimo, MsgStyle::Information,
                                             u"Aviso al Operador!"_s);
                break;
            }
        }
    }
    if (m_bannerAbierto) {
        routine.step([&] { m_progreso.cerrar(); });
        m_bannerAbierto = false;
        if (routine.left())
            return terminaConFallo();
    }
    // `motivo` carries the last failure text so the window can say why fewer cheques were
    // generated.
    if (saltados > 0 || detenidoPorFallo) {
        resultado.motivo = m_ultimaFalla;
        operatorDialogs().messageBox(u"Se generaron "_s + QString::number(resultado.generados) + u" de "_s +
                                         QString::number(resultado.marcados) +
                                         u" cheques marcados; se imprimen los "_s +
                                         QString::number(resultado.generados) + u" generados."_s,
                                     MsgStyle::Information, u"Aviso al Operador!"_s);
    }
    if (!pedido.reimpresion) {
        // Only a hint for the next run: a failure to read it changes nothing of this one.
        try {
            // Composed with the same series as the numbers just given.
            if (const std::optional<qint64> libre = siguienteLibre(m_db, pedido.idBanco, pedido.serie))
                resultado.siguienteLibre = NumeroCheque::compone(pedido.serie, *libre);
        } catch (const RuntimeError&) {
        }
    }
    // Printing is asked for only when at least one cheque was generated.
    resultado.imprimir = resultado.generados > 0;
    return resultado;
}
