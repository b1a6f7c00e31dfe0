#pragma once

#include "report/ReportDatabase.h"

#include <QString>

#include <vector>

/// The rows of the print table AUX_IMPRESION of a database named by the suite's start-up parameter
/// string ("@Server=...; @DbName=...; @Usuario=...; @Password=..."), read as the report engine reads
/// them, for laying a report out with cheques a run really wrote.
class PrintTableRows
{
public:
    /// The rows in cheque order; empty with `why` when the database cannot be opened or read (an
    /// empty table gives no rows and no reason).
    static std::vector<ReportRow> read(const QString& parametros, QString* why);
};
