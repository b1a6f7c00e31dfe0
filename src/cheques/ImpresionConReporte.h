#pragma once

#include "cheques/CorridaCheques.h"

#include <QString>

/// A run's printing through the report object: the account's report file, chosen when the run
/// starts, to the destination the report object was given.
class ImpresionConReporte : public ImpresionCorrida
{
public:
    ImpresionConReporte(QString reporte, QString cadenaConexion);
    ImpresionHecha imprime(const QString& formulaSeleccion) override;

private:
    QString m_reporte;
    QString m_cadena;
};
