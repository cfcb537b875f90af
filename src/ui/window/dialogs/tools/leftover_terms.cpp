#include "ui/window/dialogs/tools/leftover_terms.hpp"

#include <algorithm>
#include <memory>

#include "engine/session/open_document.hpp"
#include "redact/sanitize/hidden_texts.hpp"
#include "redact/sanitize/scan.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "render/page_text.hpp"
#include "render/pdf_context.hpp"

namespace folionix::ui::dialogs {

namespace {

std::uint64_t hits_on_page(render::PdfContext& context, std::uint64_t page,
                           std::span<const SearchedTerm> terms) {
    const auto text = context.extract_text(page, {});
    if (!text)
        return 0;
    std::uint64_t hits = 0;
    for (const SearchedTerm& term : terms)
        hits += text->find_all(term.text, term.case_sensitive, term.whole_words, 1000).size();
    return hits;
}

// Text of a hidden layer shows only with the layer on: a page whose matches grow when every
// hidden layer is turned on holds the text in one of them. Both readings are made afresh from
// the document as it is now, with the same layer choices but the hidden ones: a view's own
// context may still be reading the pages as they were before the change.
bool found_in_hidden_layers(const engine::OpenDocument& doc, std::span<const SearchedTerm> terms) {
    if (redact::sanitize::hidden_layers(*doc.document).empty())
        return false;
    const auto bytes = doc.render_bytes();
    if (!bytes)
        return false;
    // The layers are turned on by their numbers in the bytes read, which a full rewrite (after
    // a redaction that removed objects) numbers afresh.
    const auto written = doc.document->open_sibling(*bytes);
    if (!written)
        return false;
    const std::vector<cos::ObjectId> hidden = redact::sanitize::hidden_layers(*written);
    if (hidden.empty())
        return false;
    const auto reading = [&](bool on) {
        render::RenderSettings settings = doc.render_settings();
        auto layers = std::make_shared<std::vector<render::LayerOverride>>();
        if (settings.layers)
            *layers = *settings.layers;
        for (const cos::ObjectId& id : hidden) {
            std::erase_if(*layers, [&](const render::LayerOverride& o) {
                return o.number == id.number && o.generation == id.generation;
            });
            layers->push_back({id.number, id.generation, on});
        }
        settings.layers = std::move(layers);
        return render::PdfContext(render::mupdf::mupdf_engine(), *bytes, std::move(settings));
    };
    render::PdfContext all_off = reading(false);
    render::PdfContext all_on = reading(true);
    for (std::uint64_t page = 0; page < doc.page_count(); ++page) {
        if (hits_on_page(all_on, page, terms) > hits_on_page(all_off, page, terms))
            return true;
    }
    return false;
}

}  // namespace

std::vector<HiddenInfoKind> leftover_term_places(const engine::OpenDocument& doc,
                                                 std::span<const SearchedTerm> terms) {
    std::vector<HiddenInfoKind> places;
    if (!doc.document || terms.empty())
        return places;
    static_assert(hidden_info_kind_count == redact::sanitize::kHiddenCategories);
    for (const redact::sanitize::HiddenTextEntry& entry :
         redact::sanitize::texts_outside_pages(*doc.document)) {
        const auto kind = static_cast<HiddenInfoKind>(entry.category);
        if (std::ranges::find(places, kind) != places.end())
            continue;
        const bool found = std::ranges::any_of(terms, [&](const SearchedTerm& term) {
            return render::text_contains(entry.text, term.text, term.case_sensitive,
                                         term.whole_words);
        });
        if (found)
            places.push_back(kind);
    }
    if (found_in_hidden_layers(doc, terms))
        places.push_back(HiddenInfoKind::HiddenLayers);
    std::ranges::sort(places);
    return places;
}

}  // namespace folionix::ui::dialogs
