/*
 * Reads a quantity cell's leading number, with a point as decimal mark, and writes quantities with
 * a fixed count of decimals. TextoRegional converts the read number to a currency, falling back to
 * a default Currency when fromDouble gives none, and writes it regionally.
 */
#include "lookup/CantidadCelda.h"

#include "zimbrel2/Currency.h"

double CantidadCelda::Valor(const QString& celda)
{
    const QString text = celda.trimmed();
    qsizetype end = 0;
    if (end < text.size() && (text[end] == u'-' || text[end] == u'+'))
        ++end;
    bool point = false;
    while (end < text.size() && (text[end].isDigit() || (text[end] == u'.' && !point))) {
        if (text[end] == u'.')
            point = true;
        ++end;
    }
    bool ok = false;
    const double value = text.left(end).toDouble(&ok);
    return ok ? value : 0.0;
}

QString CantidadCelda::Formato(double valor, int decimales)
{
    return QString::number(valor, 'f', decimales);
}

QString CantidadCelda::TextoRegional(const QString& celda)
{
    return Currency::fromDouble(Valor(celda)).value_or(Currency()).toRegionalText();
}
