#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/document/page_info.hpp"
#include "engine/text/page_words.hpp"
#include "forms/detect/shapes_to_fields.hpp"
#include "engine/commands/edit_records.hpp"
#include "render/page_engine.hpp"
#include "render/page_text.hpp"

namespace folionix::engine {

class Engine;

// One field that detection proposes: its kind (forms::DetectedKind), the cells of a comb, a
// name unique in the document, the widget rectangle in the page's user space, the page, and the
// turn the widget needs (the page's rotation for fields found in its rendered image).
struct FieldCandidate {
    std::uint64_t kind = forms::kDetectedText;
    std::uint64_t comb_cells = 0;
    std::string name;
    std::array<double, 4> rect{};
    std::uint64_t page = 0;
    std::int64_t rotation = 0;
};

// The fields to propose for the chosen pages (all when empty; indices past the last page are
// skipped), in page order and reading order within a page. A page with drawn boxes or rules is
// read from its content; a page at least half covered by pictures and with nothing drawn is
// rendered and read from its pixels. Labels come from the page's text, else (a scanned page) from
// the words text recognition reads, when its models are installed. Never fails: an
// unknown or unloaded document gives none.
std::vector<FieldCandidate> find_form_field_candidates(
    const Engine& engine, std::uint64_t document_id, std::span<const std::uint64_t> pages,
    std::shared_ptr<render::PageEngine> page_engine);

// Words shorter than this (points) are not taken as labels from recognised text.
inline constexpr double kMinRecognisedWordHeight = 4.0;

// Recognised words (placed in the page's user space) as labels in the displayed page with y up
// from its bottom edge, each the bounding box of its four corners: each word on its own, one
// whose box isn't finite or is less than kMinRecognisedWordHeight tall left out.
std::vector<forms::PageWord> recognised_labels(std::span<const RecognisedWord> words,
                                               const PageInfo& page);

}  // namespace folionix::engine
