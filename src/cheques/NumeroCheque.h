#pragma once

#include <QString>

#include <utility>

/// The bank number of a cheque as the accounting lines hold it: "*-" while it has none, else the
/// series letter, "-" and the number without leading zeros ("B-1234").
namespace NumeroCheque {

inline const QString SinNumero = QStringLiteral("*-");

/// Series + "-" + number as decimal text.
QString compone(const QString& serie, qint64 numero);
/// What compone() joined: the series and the number ("B-1234" gives "B" and 1234).
std::pair<QString, qint64> partes(const QString& cheque);
/// The text from the third character on, as fifteen digits with leading zeros ("000000000001234");
/// empty for a cheque without number or a number part that is not a whole number.
QString columnaNumero(const QString& nroComprobante);

} // namespace NumeroCheque
