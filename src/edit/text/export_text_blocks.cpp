// Until the run collector that descends into Form XObjects is part of this build, the export
// reads the runs of the page's own content; text inside forms is not exported yet.
#include "edit/text/export_text_blocks.hpp"

#include <algorithm>

#include "base/try.hpp"
#include "base/white_space.hpp"
#include "edit/text/collect_text_runs.hpp"
#include "edit/text/group_text_runs.hpp"

namespace folionix::edit {

Result<ExportedPage> export_text_blocks(const cos::Document& document, std::size_t page_index) {
    std::vector<TextRun> runs = FOLIONIX_TRY(collect_text_runs(document, page_index));
    std::erase_if(runs,
                  [](const TextRun& run) { return base::trim_white_space(run.text).empty(); });
    ExportedPage page;
    page.blocks = group_text_runs(runs, false);
    return page;
}

}  // namespace folionix::edit
