#include "designer/SampleCheque.h"

#include "app/ImporteLetras.h"
#include "zimbrel2/Currency.h"

using namespace Qt::StringLiterals;

QString SampleCheque::payee()
{
    return u"COOPERATIVA AGROPECUARIA DE PROVISION Y SERVICIOS SAN MARTIN"_s;
}

ReportRow SampleCheque::row()
{
    const Currency amount = Currency::fromUnits((static_cast<std::int64_t>(Pesos) * 100 + Centavos) * 100);
    // Generation stores the amount as the database keeps it and the words as ImporteEnLetras gives them.
    const QString amountText =
        QString::number(Pesos) + u'.' + QString::number(Centavos).rightJustified(2, u'0');
    return {u"PC01|OPERADOR"_s,
            u"1.1.02.02"_s,
            u"30/09/2026"_s,
            u"30/12/2026"_s,
            payee(),
            amountText,
            ImporteEnLetras(amount.toRegionalText(), 0, u""_s, u"Centavos"_s),
            u"B"_s,
            u"12345678"_s};
}
