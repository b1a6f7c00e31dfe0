/*
 * Builds cheque numbers of the form series-dash-number, splits them back, and turns one into the
 * fifteen-digit number column.
 */
#include "cheques/NumeroCheque.h"

namespace NumeroCheque {

QString compone(const QString& serie, qint64 numero)
{
    return serie + QLatin1Char('-') + QString::number(numero);
}

std::pair<QString, qint64> partes(const QString& cheque)
{
    const qsizetype guion = cheque.indexOf(u'-');
    return {cheque.left(guion), cheque.mid(guion + 1).toLongLong()};
}

QString columnaNumero(const QString& nroComprobante)
{
    // mid(2) drops the series letter and dash, so "B-1234" gives "1234", while "*-" gives an empty
    // text that fails the conversion.
    const QString parte = nroComprobante.mid(2).trimmed();
    bool ok = false;
    const qint64 numero = parte.toLongLong(&ok);
    if (!ok || numero < 0)
        return QString();
    return QStringLiteral("%1").arg(numero, 15, 10, QLatin1Char('0'));
}

} // namespace NumeroCheque
