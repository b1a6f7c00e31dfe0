// The cheque window's generation and printing.
#include "cheques/FrmTalonex.h"

#include "app/AppState.h"
#include "app/Configuracion.h"
#include "cheques/ChequeItem.h"
#include "cheques/CorridaCheques.h"
#include "cheques/ImpresionConReporte.h"
#include "cheques/ProgresoEnCartel.h"
#include "data/DB_Dll.h"
#include "data/DataGlobals.h"
#include "report/ClsReporte.h"
#include "zimbrel2/ClsDialogo.h"
#include "zimbrel2/ClsUtiles.h"
#include "zimbrel2/MessageBoxStyle.h"
#include "zimbrel2/OperatorDialogs.h"
#include "zimbrel2/TrappedRoutine.h"

#include <QAction>
#include <QCheckBox>
#include <QHash>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// The report file the account's cheques print with: its own when configured, else the default.
QString reporteDeCuenta(const QString& idBanco)
{
    QString archivo;
    const QString valor = Cfg(u"RptFCh_"_s + idBanco.trimmed(), archivo);
    return !valor.isEmpty() && !archivo.isEmpty() ? archivo : u"IMPRESION_CHEQUES"_s;
}

} // namespace

void FrmTalonex::ActualizarDatos()
{
    m_ultimaCorrida = ResultadoGeneracion();
    TrappedRoutine routine(ClsUtiles::reporterFor(u"ACTUALIZAR DATOS"_s));
    const auto falla = [&] {
        m_estado.Fallo = true;
        m_ultimaCorrida.fallo = true;
        Q_EMIT corridaTerminada(m_ultimaCorrida);
    };
    bool sigue = true;

    // Taken once: a field changed while the run works does not reach it. The account and series
    // as the statements compare them, without the blanks around them.
    PedidoCorrida pedido;
    pedido.generacion.idBanco = texto(u"IDBANCO"_s).trimmed();
    pedido.generacion.serie = texto(u"serie"_s).trimmed();
    pedido.generacion.numerarDesde = texto(u"numerardesde"_s).trimmed();
    pedido.generacion.reimpresion = m_estado.EnReimpresion;
    pedido.generacion.puestoUsuario = appState().gPuestoUsuario;
    pedido.pendientes = m_pendientes;
    const QString reporte = reporteDeCuenta(pedido.generacion.idBanco);

    // A report that cannot print must be known before numbers are spent on it.
    try {
        ClsReporte::instance().verificaReporte(reporte);
    } catch (const RuntimeError& error) {
        operatorDialogs().messageBox(error.description() + u"\r\nNo se numero ningun cheque."_s,
                                     MsgStyle::Exclamation, u"Aviso al Operador!"_s);
        m_ultimaCorrida.motivo = error.description();
        return falla();
    }

    routine.step([&] { ClsReporte::instance().Prepara(0); }) && routine.step([&] {
        if (!m_chkImpresora->isChecked())
            return;
        ClsDialogo dialogo;
        dialogo.setNombreImpresora(ClsReporte::instance().impresora());
        dialogo.MuestraImpresora();
        if (dialogo.ImpresoraElegida() == 0)
            sigue = false;
        else
            ClsReporte::instance().setImpresora(dialogo.NombreImpresora());
    }) &&
        routine.step([&] { preparaDestino(); });
    if (routine.left())
        return falla();
    if (!sigue) {
        m_impresoraCancelada = true;
        m_ultimaCorrida.motivo = u"se cancelo la eleccion de impresora"_s;
        Q_EMIT corridaTerminada(m_ultimaCorrida);
        return;
    }

    // Stable: with the number column empty, as in normal mode, the rows keep the order the operator
    // sees, and that is the order they are numbered in.
    routine.step([&] {
        m_columnaOrden = ColumnaCheque::Numero;
        m_lvw->sortItems(m_columnaOrden, Qt::AscendingOrder);
        m_lvw->setSortingEnabled(true);
    });
    if (routine.left())
        return falla();

    pedido.filas = filasDeLista();
    QStringList claves;
    for (const ChequeFila& fila : pedido.filas)
        claves << fila.clave;
    ProgresoEnCartel progreso;
    ImpresionConReporte impresion(reporte, appState().gCadenaDSN);
    {
        EntradaCerrada cerrada(*this);
        m_ultimaCorrida = CorridaCheques(DataGlobals::gDB(), progreso, impresion).ejecuta(pedido);
    }
    muestraNumeros(claves, pedido.filas);
    if (m_ultimaCorrida.fallo)
        return falla();
    Q_EMIT corridaTerminada(m_ultimaCorrida);
}

void FrmTalonex::muestraNumeros(const QStringList& claves, const std::vector<ChequeFila>& filas)
{
    // The rows as the run left them, found by the key they had when it started.
    QHash<QString, QTreeWidgetItem*> items;
    for (int i = 0; i < m_lvw->topLevelItemCount(); ++i)
        items.insert(m_lvw->topLevelItem(i)->data(0, ChequeItem::ClaveRole).toString(),
                     m_lvw->topLevelItem(i));
    // The rows keep their item order: sorting is off while their texts change.
    m_lvw->setSortingEnabled(false);
    for (size_t i = 0; i < filas.size() && i < static_cast<size_t>(claves.size()); ++i) {
        const QString& antes = claves[static_cast<qsizetype>(i)];
        if (QTreeWidgetItem* item = items.value(antes); item && antes != filas[i].clave)
            actualizaFila(item, filas[i]);
    }
    m_lvw->setSortingEnabled(true);
}

void FrmTalonex::setArchivoPdf(const QString& ruta)
{
    m_archivoPdf = ruta;
}

void FrmTalonex::preparaDestino()
{
    ClsReporte& reporteador = ClsReporte::instance();
    int destino = 0;
    if (m_chkPantalla->isChecked())
        destino = reporteador.DestinoPantalla();
    else if (!m_archivoPdf.isEmpty())
        destino = reporteador.DestinoArchivo(m_archivoPdf);
    else
        destino = reporteador.DestinoImpresora();
    reporteador.Destino(destino);
}

FrmTalonex::EntradaCerrada::EntradaCerrada(FrmTalonex& ventana) : m_ventana(ventana)
{
    m_ventana.cierraEntrada(true);
}

FrmTalonex::EntradaCerrada::~EntradaCerrada()
{
    m_ventana.cierraEntrada(false);
}

void FrmTalonex::cierraEntrada(bool cerrada)
{
    // While a run works, every input that feeds it (fields, list, ticks, buttons, keys, tabs, the
    // toolbar and its shortcuts) is closed; the banner, a window of its own, keeps its cancel.
    m_corridaEnCurso = cerrada;
    if (cerrada)
        m_focoAntesDeCorrida = focusWidget();
    m_tab->setEnabled(!cerrada);
    m_morvane->setEnabled(!cerrada);
    for (QAction* action : m_morvane->actions())
        action->setEnabled(!cerrada && (action != m_grabar || m_barra.valor(EstadoBarra::Grabar)));
    if (!cerrada && m_focoAntesDeCorrida && m_focoAntesDeCorrida->isEnabled())
        m_focoAntesDeCorrida->setFocus();
}
