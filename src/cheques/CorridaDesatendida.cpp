/*
 * Drives the cheque window without an operator from a script of semicolon-separated name=value
 * items, such as "banco=01;serie=B;desde=siguiente;marcar=5;corridas=3". It checks the whole
 * script first, then for each run fills the window's filter fields, clicks the load button, ticks
 * rows and triggers the save action. It writes one line per run to salida. A run counts as
 * finished only if the window's corridaTerminada signal fired by the time the trigger and one
 * processEvents call return. It returns 2 for a script it rejects or missing controls, 1 when any
 * run fell short, and 0 otherwise.
 */
#include "cheques/CorridaDesatendida.h"

#include "cheques/FrmTalonex.h"
#include "cheques/GeneracionCheques.h"
#include "cheques/NumeroCheque.h"
#include "cheques/PendientesImpresion.h"
#include "data/DataGlobals.h"
#include "zimbrel2/RuntimeError.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace CorridaDesatendida {

namespace {

// The only item names accepted. Any other name, or an item without '=', rejects the whole script.
const QStringList Campos = {u"banco"_s,  u"serie"_s,    u"desde"_s,      u"hasta"_s,
                            u"fechad"_s, u"fechah"_s,   u"proveedord"_s, u"proveedorh"_s,
                            u"marcar"_s, u"corridas"_s, u"pantalla"_s,   u"pendientes"_s};

// The window's filter field of each script item.
const QHash<QString, QString>& camposVentana()
{
    static const QHash<QString, QString> campos = {
        {u"banco"_s, u"idbanco"_s},         {u"serie"_s, u"Serie"_s},
        {u"desde"_s, u"NumerarDesde"_s},    {u"hasta"_s, u"NumerarHasta"_s},
        {u"fechad"_s, u"FechaD"_s},         {u"fechah"_s, u"FechaH"_s},
        {u"proveedord"_s, u"ProveedorD"_s}, {u"proveedorh"_s, u"ProveedorH"_s}};
    return campos;
}

// Names are lowercased and values trimmed, so "banco=01; ;Marcar= 3" gives banco "01" and marcar
// "3". Blank items are skipped, and a name given twice keeps its last value.
std::optional<QHash<QString, QString>> lee(const QString& guion, QString& error)
{
    QHash<QString, QString> items;
    for (const QString& item : guion.split(u';', Qt::SkipEmptyParts)) {
        if (item.trimmed().isEmpty())
            continue;
        const qsizetype igual = item.indexOf(u'=');
        const QString nombre = item.left(igual).trimmed().toLower();
        if (igual < 0 || !Campos.contains(nombre)) {
            error = u"elemento desconocido \""_s + item.trimmed() + u"\""_s;
            return std::nullopt;
        }
        items.insert(nombre, item.mid(igual + 1).trimmed());
    }
    return items;
}

// Empty text gives the default. Text that is not a number, or is zero or negative, is refused: "0"
// fails, "" gives porDefecto.
std::optional<int> entero(const QString& texto, int porDefecto)
{
    if (texto.isEmpty())
        return porDefecto;
    bool ok = false;
    const int n = texto.toInt(&ok);
    return ok && n > 0 ? std::optional<int>(n) : std::nullopt;
}

} // namespace

int ejecuta(FrmTalonex& ventana, const QString& guion, QTextStream& salida)
{
    QString error;
    const std::optional<QHash<QString, QString>> items = lee(guion, error);
    const QString marcar = items ? items->value(u"marcar"_s, u"todos"_s) : QString();
    const bool todos = marcar.compare(u"todos"_s, Qt::CaseInsensitive) == 0;
    const std::optional<int> cuantos = todos ? std::optional<int>(0) : entero(marcar, 0);
    const std::optional<int> corridas = items ? entero(items->value(u"corridas"_s), 1) : std::nullopt;
    // This message is set only when the script parsed; a parse error keeps its own message.
    if (items && (!cuantos || !corridas))
        error = u"marcar y corridas son numeros mayores que cero (marcar tambien puede ser \"todos\")"_s;
    const QString pendientes = items ? items->value(u"pendientes"_s).toLower() : QString();
    if (error.isEmpty() && !pendientes.isEmpty() && pendientes != u"imprimir" && pendientes != u"anular")
        error = u"pendientes es \"imprimir\" o \"anular\""_s;
    if (!error.isEmpty()) {
        salida << u"talonex: guion de corrida no valido: "_s << error << Qt::endl;
        return 2;
    }
    const int nMarcar = cuantos.value_or(0);
    const int nCorridas = corridas.value_or(1);

    auto* cargar = ventana.findChild<QPushButton*>(u"CmdCargar"_s);
    auto* grabar = ventana.findChild<QAction*>(u"GRABAR"_s);
    auto* pantalla = ventana.findChild<QCheckBox*>(u"ChkPantalla"_s);
    // Missing controls end with 2 without writing anything to salida.
    if (!cargar || !grabar || !pantalla)
        return 2;
    pantalla->setChecked(items->value(u"pantalla"_s).compare(u"SI"_s, Qt::CaseInsensitive) == 0);
    // Without the item, cheques an earlier run left unprinted stop the run: nobody is there to say.
    ventana.setPendientes(pendientes == u"imprimir" ? PedidoCorrida::Pendientes::Imprimir
                          : pendientes == u"anular" ? PedidoCorrida::Pendientes::Anular
                                                    : PedidoCorrida::Pendientes::Preguntar);
    // 0 only when every run numbered and printed every cheque it was asked to.
    int salidaFinal = 0;

    bool termino = false;
    const QMetaObject::Connection aviso =
        QObject::connect(&ventana, &FrmTalonex::corridaTerminada, [&termino] { termino = true; });
    const bool siguiente = items->value(u"desde"_s).compare(u"siguiente"_s, Qt::CaseInsensitive) == 0;
    const QString banco = items->value(u"banco"_s);
    const QString serie = items->value(u"serie"_s);
    // With desde=siguiente a run that did nothing is tried again only when other workstations moved
    // the next free number meanwhile.
    QString sinAvance;
    // Returns true the first time a given desde ends a run with nothing generated, and false when
    // the same number comes back. For example, if run 2 at 120 generates nothing, run 3 is tried.
    // If run 3 still gets 120 the loop stops; if it gets 125, that run is tried.
    const auto sigueSinAvance = [&](const QString& desde) {
        if (!siguiente || desde == sinAvance)
            return false;
        sinAvance = desde;
        return true;
    };
    for (int corrida = 1; corrida <= nCorridas; ++corrida) {
        const QString prefijo = u"talonex: corrida "_s + QString::number(corrida) + u": "_s;
        QString desde = items->value(u"desde"_s);
        // Each run asks for the next free number again, so it starts where the previous run or
        // another workstation left off.
        if (siguiente && !ventana.EnReimpresion()) {
            std::optional<qint64> libre;
            try {
                libre = GeneracionCheques::siguienteLibre(DataGlobals::gDB(), banco, serie);
            } catch (const RuntimeError& falla) {
                salida << prefijo << u"no se pudo leer el siguiente numero: "_s << falla.description()
                       << Qt::endl;
                salidaFinal = 1;
                break;
            }
            if (!libre) {
                salida << prefijo << u"no quedan numeros libres en la serie "_s << serie << Qt::endl;
                salidaFinal = 1;
                break;
            }
            desde = QString::number(*libre);
        }
        // Only the items the script gives are written; desde takes the number worked out above.
        for (auto it = camposVentana().begin(); it != camposVentana().end(); ++it) {
            if (QLineEdit* campo = ventana.campo(it.value()); campo && items->contains(it.key()))
                campo->setText(it.key() == u"desde" ? desde : items->value(it.key()));
        }

        cargar->click();
        QTreeWidget* lista = ventana.Lvw();
        const int filas = lista->topLevelItemCount();
        // No columns or no rows ends this run and every later one.
        if (lista->columnCount() == 0 || filas == 0) {
            salida << prefijo << u"no hay cheques para los filtros indicados"_s << Qt::endl;
            salidaFinal = 1;
            break;
        }
        if (todos) {
            ventana.findChild<QPushButton*>(u"CmdTodos"_s)->click();
        } else {
            // Ticks the first nMarcar rows. Fewer rows than asked sets exit code 1, but the run
            // still saves what it could tick.
            for (int i = 0; i < filas && i < nMarcar; ++i)
                lista->topLevelItem(i)->setCheckState(0, Qt::Checked);
            if (filas < nMarcar) {
                salida << prefijo << u"se pidieron "_s << nMarcar << u" cheques y hay "_s << filas
                       << Qt::endl;
                salidaFinal = 1;
            }
        }

        // Reset before each trigger so that a run cannot count the signal of an earlier one as its
        // own.
        termino = false;
        grabar->trigger();
        QCoreApplication::processEvents();
        if (!termino) {
            salida << prefijo << u"no se genero: los datos no pasaron la validacion"_s << Qt::endl;
            salidaFinal = 1;
            if (!sigueSinAvance(desde))
                break;
            continue;
        }
        const ResultadoGeneracion& r = ventana.ultimaCorrida();
        salida << prefijo << r.marcados << u" marcados, "_s << r.generados << u" generados, "_s << r.impresos
               << u" impresos"_s;
        if (!r.primero.isEmpty())
            salida << u", "_s << r.primero << u" a "_s << r.ultimo;
        if (!r.siguienteLibre.isEmpty())
            salida << u", siguiente libre "_s << r.siguienteLibre;
        if (!r.noImpresos.isEmpty())
            salida << u", no impresos "_s << PendientesImpresion::describe(r.noImpresos);
        if (!r.completa()) {
            salida << u", termino con un error"_s;
            if (!r.motivo.isEmpty())
                salida << u": "_s << r.motivo;
            salidaFinal = 1;
        }
        salida << Qt::endl;
        // A run that generated cheques clears the no-progress mark, so a later empty run gets one
        // retry again.
        if (r.generados > 0)
            sinAvance.clear();
        else if (!sigueSinAvance(desde))
            break;
    }
    // The connection's lambda holds a reference to the local termino, so it is removed before the
    // function returns.
    QObject::disconnect(aviso);
    return salidaFinal;
}

} // namespace CorridaDesatendida
