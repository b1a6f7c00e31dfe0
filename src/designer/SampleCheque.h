#pragma once

#include "report/ReportDatabase.h"

#include <QString>

/// Data to lay a report out with before any cheque exists, chosen to stress it: the amount under a
/// million whose words are the longest, a payee of 60 characters, the longest month name and a
/// deferred payment date.
class SampleCheque
{
public:
    /// The whole pesos of the sample amount.
    static constexpr int Pesos = 454454;
    static constexpr int Centavos = 77;

    /// A row of the print table, as generation writes it.
    static ReportRow row();
    static QString payee();
};
