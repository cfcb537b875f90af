/*
 * Reads Redact annotations into RedactionMark records and unlinks them from their pages.
 * collect_marks goes through the pages' Annots arrays and hands each referenced annotation to
 * mark_of, whose helpers each read one entry and fall back to a default or to nothing when it is
 * malformed. remove_marks runs the same collection to learn which ids are marks, then rewrites the
 * Annots array of the pages that hold them. Because both share the collection, an annotation that
 * gives no usable area is neither reported nor removed as a mark.
 */
#include "redact/marks.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

#include "base/utf8.hpp"
#include "cos/reference_list.hpp"
#include "cos/text_string.hpp"
#include "pages/page.hpp"

namespace folionix::redact {

namespace {

// The dictionary of a Dictionary, or of a Stream; none for other kinds.
const cos::Dictionary* dictionary_of(const cos::Object& object) {
    if (const cos::Dictionary* dict = object.as_dict())
        return dict;
    if (const cos::Stream* stream = object.as_stream())
        return &stream->dict;
    return nullptr;
}

cos::SharedObject followed(const cos::Document& document, const cos::Object& value) {
    return document.resolve(value);
}

// Elements that are not themselves numbers are dropped, references included, so the result can be
// shorter than the array. Callers go by the count of numbers that remain.
std::vector<double> numbers_of(const cos::Array& array) {
    std::vector<double> numbers;
    for (const cos::Object& element : array) {
        if (element.kind() == cos::Kind::Integer || element.kind() == cos::Kind::Real)
            numbers.push_back(*element.as_number());
    }
    return numbers;
}

std::vector<Area> quad_areas(const cos::Document& document, const cos::Dictionary& annot) {
    std::vector<Area> areas;
    const cos::Object* value = annot.get("QuadPoints");
    if (value == nullptr)
        return areas;
    const cos::SharedObject quads = followed(document, *value);
    const cos::Array* array = quads->as_array();
    if (array == nullptr)
        return areas;
    const std::vector<double> n = numbers_of(*array);
    // Eight numbers make four x, y corners, and the area is their bounding box, whatever the
    // corner order. 10 20 50 20 10 5 50 5 becomes x 10 to 50 and y 5 to 20. A trailing group of
    // fewer than eight is ignored.
    for (std::size_t i = 0; i + 8 <= n.size(); i += 8) {
        const Area area{std::min({n[i], n[i + 2], n[i + 4], n[i + 6]}),
                        std::min({n[i + 1], n[i + 3], n[i + 5], n[i + 7]}),
                        std::max({n[i], n[i + 2], n[i + 4], n[i + 6]}),
                        std::max({n[i + 1], n[i + 3], n[i + 5], n[i + 7]})};
        if (std::isfinite(area.x0) && std::isfinite(area.y0) && std::isfinite(area.x1) &&
            std::isfinite(area.y1))
            areas.push_back(area);
    }
    return areas;
}

// The number of components selects the colour space: one is grey, three RGB, four CMYK. Any other
// count, an empty array included, means no fill, and the overlay then paints nothing for the mark.
std::optional<Rgb> fill_of(const cos::Document& document, const cos::Dictionary& annot) {
    const cos::Object* value = annot.get("IC");
    if (value == nullptr)
        return std::nullopt;
    const cos::SharedObject colour = followed(document, *value);
    const cos::Array* array = colour->as_array();
    if (array == nullptr)
        return std::nullopt;
    const std::vector<double> n = numbers_of(*array);
    switch (n.size()) {
        case 1: return Rgb{n[0], n[0], n[0]};
        case 3: return Rgb{n[0], n[1], n[2]};
        // Each ink is combined with black, so 0 1 1 0 turns into the red 1 0 0, and a black
        // component of 1 gives 0 0 0 whatever the other inks are.
        case 4: return Rgb{(1 - n[0]) * (1 - n[3]), (1 - n[1]) * (1 - n[3]), (1 - n[2]) * (1 - n[3])};
        default: return std::nullopt;
    }
}

bool da_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

std::vector<std::string> da_tokens(std::string_view bytes) {
    std::vector<std::string> tokens;
    std::string token;
    for (std::size_t i = 0; i < bytes.size();) {
        const base::Utf8Step step = base::next_utf8(bytes, i);
        i += step.length;
        // Invalid UTF-8 becomes the replacement character, which is not a space. A lone byte A0
        // therefore stays inside its token, while the valid two-byte form of U+00A0 separates
        // tokens.
        const char32_t c = step.valid ? step.code_point : base::kReplacementCharacter;
        if (da_space(c)) {
            if (!token.empty())
                tokens.push_back(std::move(token));
            // A moved-from string has an unspecified value, so it has to be cleared before the
            // next token is built in it.
            token.clear();
        } else {
            base::append_utf8(token, c);
        }
    }
    if (!token.empty())
        tokens.push_back(std::move(token));
    return tokens;
}

std::optional<double> parse_number(std::string_view token) {
    // std::from_chars does not accept a leading plus sign, so it is taken off first.
    if (token.starts_with('+'))
        token.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    // The whole token has to be a number: 12.5 passes and 12pt does not. The words inf and nan do
    // parse, so callers cannot assume a finite value.
    if (error != std::errc() || end != token.data() + token.size())
        return std::nullopt;
    return value;
}

// The overlay look the DA string sets; each later operator overrides an earlier one.
void read_default_appearance(const cos::Document& document, const cos::Dictionary& annot,
                             RedactionMark& mark) {
    const cos::Object* value = annot.get("DA");
    if (value == nullptr)
        return;
    const cos::SharedObject da = followed(document, *value);
    const cos::String* text = da->as_string();
    if (text == nullptr)
        return;
    const std::vector<std::string> tokens = da_tokens(text->bytes);
    // Operands precede their operator, so each match looks back from its own position. "0 0 1 rg
    // /Cour 9 Tf" gives blue text in Courier at size 9. The index tests keep the look-back inside
    // the list when operands are missing.
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i] == "g" && i >= 1) {
            if (const auto v = parse_number(tokens[i - 1]))
                mark.text_color = {*v, *v, *v};
        } else if (tokens[i] == "rg" && i >= 3) {
            const auto r = parse_number(tokens[i - 3]), g = parse_number(tokens[i - 2]),
                       b = parse_number(tokens[i - 1]);
            // If one component fails to parse, the colour set so far stays as it was.
            if (r && g && b)
                mark.text_color = {*r, *g, *b};
        } else if (tokens[i] == "Tf" && i >= 2) {
            std::string_view name = tokens[i - 2];
            while (name.starts_with('/'))
                name.remove_prefix(1);
            if (name == "TiRo" || name == "TimesRoman" || name == "Times-Roman")
                mark.font = OverlayFont::Times;
            else if (name == "Cour" || name == "Courier")
                mark.font = OverlayFont::Courier;
            else
                mark.font = OverlayFont::Helvetica;
            // A missing, zero or negative size becomes 0, which tells the overlay to pick one. The
            // font chosen by the same operator still takes effect.
            const auto size = parse_number(tokens[i - 1]);
            mark.font_size = size && *size > 0 ? *size : 0;  // NaN fails the test too
        }
    }
}

// Gives 0, 1 or 2, with 1 for a missing or unusable value. Integers outside the range are clamped,
// so 7 becomes 2 and -3 becomes 0.
std::uint8_t alignment_of(const cos::Dictionary& annot) {
    const cos::Object* q = annot.get("Q");
    if (q == nullptr)
        return 1;
    if (const auto i = q->as_integer())
        return static_cast<std::uint8_t>(std::clamp<std::int64_t>(*i, 0, 2));
    if (q->kind() == cos::Kind::Real) {
        const double r = *q->as_real();
        // A real counts only when it is whole: 2.0 is read as 2, while 1.5 falls through to the
        // default.
        if (std::isfinite(r) && r == std::trunc(r))
            return static_cast<std::uint8_t>(std::clamp(r, 0.0, 2.0));
    }
    return 1;
}

std::optional<RedactionMark> mark_of(const cos::Document& document, const cos::Dictionary& annot,
                                     std::uint64_t page, cos::ObjectId id) {
    const cos::Object* subtype = annot.get("Subtype");
    if (subtype == nullptr || !subtype->is_name("Redact"))
        return std::nullopt;
    RedactionMark mark;
    mark.page = page;
    mark.annotation = id;
    mark.areas = quad_areas(document, annot);
    // Rect is used only when QuadPoints gives no area. With neither there is nothing to redact and
    // no mark is made, which keeps the rule that a mark's areas are not empty.
    if (mark.areas.empty()) {
        const auto rect = annotation_rect(document, annot.get("Rect"));
        if (!rect)
            return std::nullopt;
        mark.areas.push_back(*rect);
    }
    if (const cos::Object* overlay = annot.get("OverlayText")) {
        const cos::SharedObject text = followed(document, *overlay);
        // An OverlayText that is not a string leaves the text empty, so the mark is still made and
        // gets its fill without text.
        if (const cos::String* s = text->as_string())
            mark.overlay_text = cos::decode_text_string(s->bytes);
    }
    mark.fill = fill_of(document, annot);
    read_default_appearance(document, annot, mark);
    mark.alignment = alignment_of(annot);
    if (const cos::Object* repeat = annot.get("Repeat"); repeat != nullptr)
        mark.repeat = repeat->as_bool().value_or(false);
    return mark;
}

}  // namespace

std::vector<cos::Object> page_annots(const cos::Document& document, const cos::Dictionary& page) {
    const cos::Object* value = page.get("Annots");
    if (value == nullptr)
        return {};
    const cos::SharedObject annots = followed(document, *value);
    const cos::Array* array = annots->as_array();
    if (array == nullptr)
        return {};
    // The elements are copied out, so remove_marks can filter the list freely without touching the
    // document.
    return {array->begin(), array->end()};
}

std::optional<Area> annotation_rect(const cos::Document& document, const cos::Object* value) {
    if (value == nullptr)
        return std::nullopt;
    const cos::SharedObject rect = followed(document, *value);
    const cos::Array* array = rect->as_array();
    if (array == nullptr)
        return std::nullopt;
    std::vector<double> n;
    for (const cos::Object& element : *array) {
        // Each coordinate is resolved on its own, so a Rect may hold references to numbers, which
        // numbers_of would drop.
        const cos::SharedObject number = followed(document, element);
        if (number->kind() == cos::Kind::Integer || number->kind() == cos::Kind::Real)
            n.push_back(*number->as_number());
    }
    if (n.size() != 4 || !std::all_of(n.begin(), n.end(), [](double v) { return std::isfinite(v); }))
        return std::nullopt;
    // Opposite corners may come in either order: 50 20 10 5 gives x 10 to 50 and y 5 to 20.
    return Area{std::min(n[0], n[2]), std::min(n[1], n[3]), std::max(n[0], n[2]),
                std::max(n[1], n[3])};
}

std::vector<RedactionMark> collect_marks(const cos::Document& document) {
    std::vector<RedactionMark> marks;
    const std::vector<pages::Page> pages = pages::catalog_pages(document);
    for (std::size_t index = 0; index < pages.size(); ++index) {
        for (const cos::Object& element : page_annots(document, pages[index].dict)) {
            const auto id = element.as_reference();
            if (!id)
                continue;
            const auto loaded = document.load_object(id->number);
            // An annotation that cannot be loaded is passed over, so one broken object does not
            // cost the caller the other marks.
            if (!loaded)
                continue;
            const cos::Dictionary* annot = dictionary_of(**loaded);
            if (annot == nullptr)
                continue;
            if (auto mark = mark_of(document, *annot, index, *id))
                marks.push_back(std::move(*mark));
        }
    }
    return marks;
}

Result<std::uint64_t> remove_marks(cos::Document& document,
                                   std::optional<std::span<const std::uint64_t>> pages) {
    std::set<cos::ObjectId> noted;
    std::uint64_t count = 0;
    for (const RedactionMark& mark : collect_marks(document)) {
        // No list means all pages, but an empty list matches none and so ends in the no-marks
        // error below. Page numbers are the 0-based indexes that collect_marks assigns.
        if (pages && std::find(pages->begin(), pages->end(), mark.page) == pages->end())
            continue;
        noted.insert(mark.annotation);
        ++count;
    }
    // Returns before anything is changed, so a call that finds no marks leaves the document as it
    // was.
    if (count == 0)
        return std::unexpected(RedactError::no_marks_to_remove());
    // Matches an annotation that is a noted mark or whose Parent is one. Inline annotations have
    // no id and are kept.
    const auto is_noted = [&](const cos::Object& element) {
        const auto id = element.as_reference();
        if (!id)
            return false;
        if (noted.contains(*id))
            return true;
        // The pop-up note of a mark goes with it.
        const cos::SharedObject annot = document.get_object(id->number);
        const cos::Dictionary* dict = dictionary_of(*annot);
        const auto parent = dict != nullptr ? dict->get_reference("Parent") : std::nullopt;
        return parent && noted.contains(*parent);
    };
    // All pages are filtered, not just the listed ones, as the ids alone decide what goes: a
    // pop-up placed on another page than its mark is unlinked too.
    for (const pages::Page& page : pages::catalog_pages(document)) {
        std::vector<cos::Object> kept = page_annots(document, page.dict);
        const std::size_t before = kept.size();
        std::erase_if(kept, is_noted);
        // Pages that lost nothing are not rewritten.
        if (kept.size() == before)
            continue;
        // The loaded object is shared, so the change is made on a clone that then replaces it
        // under the same number and generation.
        cos::Object object = document.get_object(page.id.number)->clone();
        cos::Dictionary* dict = object.as_dict();
        if (dict == nullptr && object.as_stream() != nullptr)
            dict = &object.as_stream()->dict;
        if (dict == nullptr)
            return std::unexpected(RedactError(cos::Error::not_dictionary(page.id)));
        // The new array is written directly into the page, even where Annots was a reference; the
        // array object it pointed to is left unchanged.
        dict->set("Annots", cos::Array(std::move(kept)));
        document.replace_object(page.id.number, page.id.generation, std::move(object));
    }
    return count;
}

// The ids are gathered in a set, so an annotation listed on several pages appears once.
cos::ObjectIdSet placed_annotation_ids(const cos::Document& document) {
    cos::ObjectIdSet ids;
    for (const pages::Page& page : pages::catalog_pages(document)) {
        for (const cos::ObjectId& id : cos::collect_references(page_annots(document, page.dict)))
            ids.insert(id);
    }
    return ids;
}

}  // namespace folionix::redact
