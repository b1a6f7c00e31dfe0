#pragma once

#include "report/PageBuilder.h"
#include "report/PageModel.h"
#include "report/ReportDatabase.h"
#include "report/ReportLayout.h"

#include <QString>

#include <vector>

/// One sheet of a layout as the engine lays it out, every position filled with the same row: what
/// the designer shows. Texts that do not fit are kept (on one line, at the smallest size) and listed
/// rather than stopping the sheet.
struct PreviewPage
{
    PageModel model;
    std::vector<TextOverflow> overflows;
    /// Why the sheet could not be laid out at all (a date the row does not hold), empty when it was.
    QString error;

    static PreviewPage build(const ReportLayout& layout, const ReportRow& row);
};
