/*
 * Answers questions about the XFA form of a parsed document without changing it. classify,
 * read_layout_marker and read_acroform all begin with find_acroform, which goes from the trailer's
 * Root to the catalog and its AcroForm, and they return nothing when that path breaks.
 * Dictionaries are reached through dict_or_stream_dict, so a stream's dictionary serves as well as
 * a plain one.
 */
#include "xfa/xfa_kind.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cos/text_string.hpp"

namespace folionix::xfa {
namespace {

// Holds the shared objects themselves, since the dictionary pointers the callers take point into
// them. `reference` is empty when the AcroForm is written directly in the catalog.
struct FoundForm {
    cos::SharedObject catalog;
    cos::SharedObject acroform;
    std::optional<cos::ObjectId> reference;
};

// The catalog (through an indirect Root only) and its AcroForm, one level resolved.
std::optional<FoundForm> find_acroform(const cos::Document& document) {
    const auto root = document.trailer.get_reference("Root");
    if (!root)
        return std::nullopt;
    FoundForm found;
    found.catalog = document.get_object(root->number);
    const cos::Dictionary* catalog = dict_or_stream_dict(*found.catalog);
    if (catalog == nullptr)
        return std::nullopt;
    const cos::Object* entry = catalog->get("AcroForm");
    if (entry == nullptr)
        return std::nullopt;
    // Taken from the entry before it is resolved; the resolved object no longer tells where it
    // lives.
    found.reference = entry->as_reference();
    found.acroform = document.resolve(*entry);
    if (dict_or_stream_dict(*found.acroform) == nullptr)
        return std::nullopt;
    return found;
}

// Only the boolean true counts, directly or through a reference; a missing key or a number such as
// 1 is false.
bool is_true(const cos::Document& document, const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* value = dict.get(key);
    return value != nullptr && document.resolve(*value)->as_bool() == std::optional(true);
}

// An integer, or a whole finite real saturated into 64 bits; clamped to 0..limit.
std::uint64_t marker_count(const cos::Object* value, std::int64_t limit) {
    if (value == nullptr)
        return 0;
    std::int64_t n = 0;
    if (const auto integer = value->as_integer()) {
        n = *integer;
    } else if (const auto real = value->as_real()) {
        // 12.0 counts as 12, while 12.5, infinities and NaN count as 0.
        if (!std::isfinite(*real) || std::trunc(*real) != *real)
            return 0;
        // Converting a double outside the 64-bit range is undefined, so such values are pinned
        // first: 1e30 becomes the largest integer and then `limit`, and -1e30 ends as 0.
        constexpr double kMax = 9.2233720368547748e18;
        n = *real >= kMax    ? std::numeric_limits<std::int64_t>::max()
            : *real <= -kMax ? std::numeric_limits<std::int64_t>::min()
                             : static_cast<std::int64_t>(*real);
    }
    return static_cast<std::uint64_t>(std::clamp<std::int64_t>(n, 0, limit));
}

}  // namespace

// The pointer leads into `object` and is valid only as long as that lives.
const cos::Dictionary* dict_or_stream_dict(const cos::Object& object) {
    if (const cos::Stream* stream = object.as_stream())
        return &stream->dict;
    return object.as_dict();
}

std::optional<XfaKind> classify(const cos::Document& document) {
    const auto found = find_acroform(document);
    if (!found)
        return std::nullopt;
    const cos::Dictionary& form = *dict_or_stream_dict(*found->acroform);
    if (!form.contains_key("XFA"))
        return std::nullopt;
    XfaKind kind;
    kind.needs_rendering =
        is_true(document, *dict_or_stream_dict(*found->catalog), "NeedsRendering") ||
        is_true(document, form, "NeedsRendering");
    if (const cos::Object* fields = form.get("Fields")) {
        const cos::SharedObject resolved = document.resolve(*fields);
        kind.has_fields = resolved->as_array() != nullptr && !resolved->as_array()->empty();
    }
    // The key alone is enough here, whereas read_layout_marker also needs a dictionary behind it;
    // a form can thus be laid out and still give no outcome.
    kind.laid_out = form.contains_key("FXXfaLayout");
    return kind;
}

// Does not ask for an XFA entry, so the marker can still be read after the XFA is gone.
std::optional<LayoutOutcome> read_layout_marker(const cos::Document& document) {
    const auto found = find_acroform(document);
    if (!found)
        return std::nullopt;
    const cos::Object* entry = dict_or_stream_dict(*found->acroform)->get("FXXfaLayout");
    if (entry == nullptr)
        return std::nullopt;
    const cos::SharedObject resolved = document.resolve(*entry);
    const cos::Dictionary* marker = dict_or_stream_dict(*resolved);
    if (marker == nullptr)
        return std::nullopt;
    LayoutOutcome outcome;
    if (const cos::Object* warnings = marker->get("Warnings")) {
        const cos::SharedObject list = document.resolve(*warnings);
        if (const cos::Array* array = list->as_array()) {
            for (const cos::Object& element : *array) {
                // Counts the notes kept, not the elements seen: elements that are not strings take
                // up none of the 100 places.
                if (outcome.notes.size() == 100)
                    break;
                if (const cos::String* text = element.as_string())
                    outcome.notes.push_back(cos::decode_text_string(text->bytes));
            }
        }
    }
    outcome.pages = marker_count(marker->get("Pages"), 100'000);
    outcome.fields = marker_count(marker->get("Fields"), 1'000'000);
    return outcome;
}

std::optional<AcroFormRef> read_acroform(const cos::Document& document) {
    const auto found = find_acroform(document);
    if (!found)
        return std::nullopt;
    return AcroFormRef{found->reference, *dict_or_stream_dict(*found->acroform)};
}

}  // namespace folionix::xfa
