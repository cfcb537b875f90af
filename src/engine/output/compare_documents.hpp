#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "compare/text_comparison.hpp"
#include "engine/error.hpp"
#include "render/page_engine.hpp"

namespace folionix::engine {

class Engine;

// Two open documents compared: an older one and a newer one. Boxes are in page space (points
// from the shown page's top-left corner, y down), as the page view and the text extraction
// measure them.

// The words of both documents, page by page, compared.
Result<compare::TextComparison> compare_text(const Engine& engine, std::uint64_t older,
                                             std::uint64_t newer,
                                             std::shared_ptr<render::PageEngine> page_engine);

// The comparison as a new PDF, "Compare Report": the bytes of a complete file.
Result<std::vector<std::uint8_t>> compare_report(const Engine& engine, std::uint64_t older,
                                                 std::uint64_t newer,
                                                 std::shared_ptr<render::PageEngine> page_engine);

// One comment in the newer document per difference, as one undoable change "Mark differences":
// a highlight over the difference's words, or a note where deleted words stood; a difference
// with neither gets none. Returns the number of comments; identical texts change nothing.
Result<std::uint64_t> mark_differences(Engine& engine, std::uint64_t older, std::uint64_t newer,
                                       std::shared_ptr<render::PageEngine> page_engine);

struct VisualDifference {
    std::uint64_t page = 0;           // the same index in both documents
    std::array<double, 4> rect{};     // x0, y0, x1, y1 on the newer document's page
};

// Where the pages look different, drawn at `dpi` (held to 18..150), page by page up to the
// shorter document's last page. A page that fails to draw contributes nothing.
Result<std::vector<VisualDifference>> compare_pages_visually(
    const Engine& engine, std::uint64_t older, std::uint64_t newer, float dpi,
    std::shared_ptr<render::PageEngine> page_engine);

}  // namespace folionix::engine
