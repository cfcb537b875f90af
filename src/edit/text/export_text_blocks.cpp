/*
 * Gathers a page's text runs, those inside forms included, drops the blank ones and groups the
 * rest into paragraphs.
 */
#include "edit/text/export_text_blocks.hpp"

#include <algorithm>

#include "base/try.hpp"
#include "base/white_space.hpp"
#include "edit/text/collect_text_runs.hpp"
#include "edit/text/group_text_runs.hpp"

namespace folionix::edit {

Result<ExportedPage> export_text_blocks(const cos::Document& document, std::size_t page_index) {
    ExportedPage page;
    std::vector<TextRun> runs =
        FOLIONIX_TRY(collect_runs_through_forms(document, page_index, page.forms_skipped));
    std::erase_if(runs,
                  [](const TextRun& run) { return base::trim_white_space(run.text).empty(); });
    // The blocks' run indices count positions in this filtered list, not in the page's full list
    // of runs.
    page.blocks = group_text_runs(runs, false);
    return page;
}

}  // namespace folionix::edit
