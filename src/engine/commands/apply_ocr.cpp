// The invisible text layer of recognised words, added on top of a page.
#include "edit/error.hpp"
#include "edit/page_mark.hpp"
#include "engine/commands/apply_kinds.hpp"
#include "ocr/text_layer.hpp"

namespace folionix::engine {

Result<void> apply_kind(cos::Document& document, const EditOp::RecognizeText& op, ChangeContext&) {
    std::vector<::folionix::ocr::PlacedWord> words;
    words.reserve(op.words.size());
    for (const RecognisedWord& word : op.words) {
        const auto& g = word.geometry;  // origin, along, up
        words.push_back({word.text, {g[0], g[1]}, {g[2], g[3]}, {g[4], g[5]}});
    }
    auto added = edit::add_page_mark_content(document, op.page, "OCR",
                                             ::folionix::ocr::text_layer_content(words));
    if (!added) return std::unexpected(Error::wrapped(Error::Kind::Editing, added.error().to_string()));
    return {};
}

}  // namespace folionix::engine
