#pragma once

#include <functional>
#include <memory>

#include "a11y/tags/auto_tag.hpp"
#include "engine/session/open_document.hpp"
#include "render/page_engine.hpp"

namespace folionix::engine {

// The reading order auto-tagging follows: each text object it would tag ranked by where the
// text extraction reads the glyph it starts with, so a two-column page's paragraphs are tagged
// column by column as its text is read, not in the order they were drawn. Pages the
// extraction can't read, or auto-tagging would refuse, get no ranks. Before each page
// `keep_going` hears the share of pages read (0 to 1); when it answers false the reading stops
// and the ranks so far are returned.
a11y::tags::ReadingRanks tag_reading_order(
    const OpenDocument& document, std::shared_ptr<render::PageEngine> page_engine,
    const std::function<bool(float)>& keep_going = {});

}  // namespace folionix::engine
