#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/document/page_info.hpp"
#include "render/page_engine.hpp"
#include "render/page_text.hpp"

namespace folionix::engine {

struct OpenDocument;

// A word of a page: its text and its box as smallest x, smallest y, largest x, largest y, in
// the page's default user space (points, y up); shown_page_words gives the shown page's.
struct PageWord {
    std::string text;
    std::array<double, 4> bbox{};

    bool operator==(const PageWord&) const = default;
};

// A word of a document and the page (0-based) it stands on.
struct DocumentWord {
    std::uint64_t page = 0;
    PageWord word;

    bool operator==(const DocumentWord&) const = default;
};

// The words of a page's text as the page is shown (x right, y down from its top-left corner),
// in text order: pieces joined on one line until white space, a forced break, a line change or
// a change between underscores and other characters, so a run of underscores is a word of its
// own. A finder matching words against the rendered page reads them in this space.
std::vector<PageWord> shown_page_words(const render::PageText& text);

// The page's words in text order, each box turned from the shown page into the page's user
// space through its rotation.
std::vector<PageWord> page_words(const render::PageText& text, const PageInfo& page);

// The words of every page of the document in page order, read through `page_engine` from the
// document's current bytes with the password it was opened with; a page whose text cannot be
// had gives none, as does a document whose bytes cannot be written.
std::vector<DocumentWord> document_words(const OpenDocument& document,
                                         std::shared_ptr<render::PageEngine> page_engine);

// A point of the displayed page, as fractions across from the left and down from the top, in
// the page's user space.
std::array<double, 2> displayed_fraction_to_user(const PageInfo& page, double across, double down);

}  // namespace folionix::engine
