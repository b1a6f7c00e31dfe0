/*
 * Lays out one sheet with perSheet copies of the same row, listing overflowing texts. A
 * RuntimeError becomes the page's error on a blank model of the layout's sheet, and an empty model
 * gets one blank page to draw.
 */
#include "designer/PreviewPage.h"

#include "zimbrel2/RegionalSettings.h"
#include "zimbrel2/RuntimeError.h"

PreviewPage PreviewPage::build(const ReportLayout& layout, const ReportRow& row)
{
    PreviewPage page;
    PageBuilder builder(layout, RegionalSettings::current());
    builder.collectOverflows(&page.overflows);
    try {
        page.model = builder.build(std::vector<ReportRow>(static_cast<std::size_t>(layout.perSheet), row), 1);
    } catch (const RuntimeError& error) {
        page.error = error.description();
        page.model.sheet = layout.sheet;
    }
    if (page.model.pages.empty())
        page.model.pages.emplace_back();
    return page;
}
