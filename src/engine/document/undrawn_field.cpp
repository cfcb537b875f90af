/*
 * Reports characters that an appearance shows as "?" because its font could not draw them. For
 * fields, the answers come from the list that forms::undrawn_fields builds on each call; for
 * comments, from the marker in the annotation's own dictionary.
 */
#include "engine/document/undrawn_field.hpp"

#include <fmt/format.h>

#include "annot/annot_store.hpp"
#include "annot/comment_address.hpp"
#include "annot/dict_values.hpp"
#include "cos/utf8.hpp"
#include "fonts/undrawn.hpp"
#include "forms/appearance_refresh.hpp"

namespace folionix::engine {

std::optional<char32_t> undrawn_field_character(const cos::Document& document,
                                                std::string_view field_name) {
    for (const auto& [name, c] : forms::undrawn_fields(document)) {
        // The first entry wins if the name occurs more than once.
        if (name == field_name) return c;
    }
    return std::nullopt;
}

std::vector<std::string> undrawn_field_notes(const cos::Document& document) {
    std::vector<std::string> notes;
    for (const auto& [name, c] : forms::undrawn_fields(document)) {
        std::string shown;
        cos::utf8::append(shown, c);
        // The code is padded to at least four digits: 0xE9 reads U+00E9, while 0x1F600 keeps its
        // five as U+1F600.
        notes.push_back(fmt::format(
            "{}: this field's font can't draw “{}” (U+{:04X}), so Quib Pro shows ? in its place. "
            "The value is saved, and other PDF viewers redraw the field from it.",
            name, shown, static_cast<std::uint32_t>(c)));
    }
    return notes;
}

namespace {

// A direct dictionary is returned from inside `element`; anything else is resolved into `held`,
// which the caller must keep alive as long as it uses the pointer.
const cos::Dictionary* annotation_of(const cos::Document& document, const cos::Object& element,
                                     cos::SharedObject& held) {
    if (const auto* dict = element.as_dict()) return dict;
    held = document.resolve(element);
    return held ? annot::dictionary_of(*held) : nullptr;
}

bool is_popup(const cos::Dictionary& annotation) {
    const auto subtype = annotation.get_name("Subtype");
    return subtype && *subtype == "Popup";
}

}  // namespace

std::optional<char32_t> undrawn_comment_character(const cos::Document& document,
                                                  std::uint64_t page,
                                                  std::optional<std::uint64_t> position) {
    const auto pages = annot::page_refs(document);
    if (!pages || page >= pages->size()) return std::nullopt;
    const cos::Array annots = annot::page_annots(document, (*pages)[page].number);
    if (position) {
        if (*position >= annots.size()) return std::nullopt;
        cos::SharedObject held;
        const cos::Dictionary* dict = annotation_of(document, annots[*position], held);
        return dict ? fonts::undrawn_marker(*dict) : std::nullopt;
    }
    // The test comes before the decrement, so the unsigned index runs from size - 1 down to 0 and
    // an empty array skips the loop.
    for (std::size_t i = annots.size(); i-- > 0;) {
        cos::SharedObject held;
        const cos::Dictionary* dict = annotation_of(document, annots[i], held);
        if (dict == nullptr || is_popup(*dict)) continue;
        // The last comment decides alone: in [A, B, popup] the popup is passed over and B answers,
        // even when only A has a marker.
        return fonts::undrawn_marker(*dict);
    }
    return std::nullopt;
}

}  // namespace folionix::engine
