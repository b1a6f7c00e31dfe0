/*
 * Prints a run's cheques through the shared report object, with the account's report file and
 * connection, and turns what the report object says it printed into the run's result.
 */
#include "cheques/ImpresionConReporte.h"

#include "report/ClsReporte.h"

#include <utility>

using namespace Qt::StringLiterals;

ImpresionConReporte::ImpresionConReporte(QString reporte, QString cadenaConexion)
    : m_reporte(std::move(reporte)), m_cadena(std::move(cadenaConexion))
{
}

ImpresionHecha ImpresionConReporte::imprime(const QString& formulaSeleccion)
{
    ClsReporte& reporteador = ClsReporte::instance();
    reporteador.ImprimeReporte(m_reporte, QStringList{QString()}, formulaSeleccion, m_cadena, QString(), {},
                               {}, {}, {}, QString(), QString(), QString());
    reporteador.Finaliza(20);
    ImpresionHecha hecha{reporteador.numerosImpresos(), QString()};
    // No numbers came back although the report held cheques and went to screen: the preview was
    // closed first. No cheques at all: the report found none of its rows.
    if (hecha.cheques.isEmpty() && reporteador.chequesImpresos() > 0 &&
        reporteador.destino() == ClsReporte::Pantalla)
        hecha.motivo = u"la vista previa se cerro sin imprimirlos"_s;
    else if (reporteador.chequesImpresos() == 0)
        hecha.motivo = u"el reporte no encontro sus filas en la tabla de impresion"_s;
    return hecha;
}
