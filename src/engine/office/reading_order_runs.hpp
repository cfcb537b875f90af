#pragma once

#include <vector>

#include "edit/text/text_run.hpp"
#include "engine/document/page_info.hpp"
#include "engine/office/office_model.hpp"
#include "render/page_text.hpp"

// A page's text for the office writers as the text extraction reads it: its reading order
// (columns and side boxes apart) and its word spaces, with each piece's style taken from the
// page's styled text blocks.
namespace folionix::engine::office {

// One run per piece of a line in one style, in reading order: each run's `line` numbers the
// extraction's lines from 1, and a run that follows a word space on its line starts with a
// space. Characters of invisible text (a recognised scan's layer) are left out. `shown_height`
// is the height of the page as shown, which the extraction measures from the top.
std::vector<TextRun> reading_order_runs(const render::PageText& text,
                                        const std::vector<edit::TextBlock>& styles,
                                        const PageInfo& page, double shown_height);

}  // namespace folionix::engine::office
