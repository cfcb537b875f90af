#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "compare/text_comparison.hpp"
#include "cos/byte_buffer.hpp"
#include "engine/document/page_info.hpp"
#include "engine/error.hpp"
#include "render/page_engine.hpp"
#include "render/render_settings.hpp"

namespace folionix::engine {

class Engine;

// Two open documents compared: an older one and a newer one. Boxes are in page space (points
// from the shown page's top-left corner, y down), as the page view and the text extraction
// measure them.

// What comparing reads of one open document, taken on the session's thread: a worker compares
// these while the document itself is edited or closed.
struct CompareSource {
    cos::SharedBuffer bytes;  // the current state
    render::RenderSettings settings;
    std::vector<double> page_widths;  // shown width of each page, in points
    std::vector<PageInfo> pages;      // each page's box and turn, for the regions' user space
};

// The source of an open document; fails for an unknown id or a state that can't be written out.
Result<CompareSource> compare_source(const Engine& engine, std::uint64_t document);

// The words of both documents, page by page, compared: the text half of compare_documents, which
// the benchmark times beside pdftotext and diff (the compare tool runs both halves in one pass).
// A library function the program does not call; its tests keep it in working order.
Result<compare::TextComparison> compare_text(const Engine& engine, std::uint64_t older,
                                             std::uint64_t newer,
                                             std::shared_ptr<render::PageEngine> page_engine);

// A comparison already made, as a new PDF, "Compare Report": a complete file with the
// session's date, read back as the session opens files before it is handed out.
Result<cos::SharedBuffer> compare_report(const Engine& engine,
                                         const compare::TextComparison& comparison,
                                         std::string_view old_name, std::string_view new_name);

// One comment in the newer document per difference found, as one undoable change "Mark
// differences": a highlight over the difference's words, or a note where deleted words stood;
// a difference with neither gets none. Returns the number of comments; no differences change
// nothing.
Result<std::uint64_t> mark_differences(Engine& engine, std::uint64_t newer,
                                       std::span<const compare::Change> changes);

struct VisualDifference {
    std::uint64_t page = 0;           // the same index in both documents
    std::array<double, 4> rect{};     // x0, y0, x1, y1 in the user space of the newer page
};

struct DocumentComparison {
    compare::TextComparison text;
    std::vector<VisualDifference> visual;
};

// Told the pages done of the pages to go through after each one; false stops the comparison,
// which then fails as cancelled.
using CompareProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// The words of both documents compared, and where their pages look different drawn at `dpi`
// (held to 18..150), up to the shorter document's last page; a page that fails to draw or to
// give its text contributes nothing. Goes through the pages once, both documents side by side.
Result<DocumentComparison> compare_documents(const CompareSource& older,
                                             const CompareSource& newer, float dpi,
                                             std::shared_ptr<render::PageEngine> page_engine,
                                             const CompareProgress& progress = {});

}  // namespace folionix::engine
