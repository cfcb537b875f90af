#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "cos/document.hpp"

// What the PDF/A check and fixes read of a document: the catalog, its XMP packet, every object,
// and the colour facts PDF/A's colour rules turn on.
namespace folionix::preflight {

// A Dictionary, or a Stream's dictionary; none for anything else.
const cos::Dictionary* dictionary_like(const cos::Object& object);
// An entry's value with a reference followed once (Null for a missing entry or object).
cos::SharedObject resolved(const cos::Document& document, const cos::Object* value);

// A copy of the catalog; empty when the trailer's Root is no reference to a dictionary.
cos::Dictionary catalog_dict(const cos::Document& document);

// The catalog's Metadata stream decoded (at most 8 MiB) as text, invalid UTF-8 as U+FFFD.
std::optional<std::string> metadata_text(const cos::Document& document);

// Every object number in use, ascending, with its generation and object (Null when unreadable).
std::vector<std::pair<cos::ObjectId, cos::SharedObject>> all_objects(const cos::Document& document);

// Which device colour spaces the document names directly (colour operators, cs/CS and inline
// images in content, an object's own ColorSpace or the base of its indexed space), and whether DefaultRGB or DefaultCMYK
// colour-space resources exist.
struct ColourUsage {
    bool gray = false;
    bool rgb = false;
    bool cmyk = false;
    bool default_rgb = false;
    bool default_cmyk = false;
    bool operator==(const ColourUsage&) const = default;
};

ColourUsage colour_usage(const cos::Document& document,
                         const std::vector<std::pair<cos::ObjectId, cos::SharedObject>>& objects);

// Sets the flag a device colour-space name stands for; the short inline-image names (G, RGB,
// CMYK) count only with `abbreviations`.
void device_colour_space(std::string_view name, bool abbreviations, ColourUsage& usage);

// The catalog's PDF/A output intent (S GTS_PDFA1 with a DestOutputProfile): none, one whose
// profile's component count can't be told, or the count.
struct NoOutputIntent {
    bool operator==(const NoOutputIntent&) const = default;
};
struct UndeterminedProfile {
    bool operator==(const UndeterminedProfile&) const = default;
};
using PdfaOutputIntent = std::variant<NoOutputIntent, UndeterminedProfile, std::int64_t>;

PdfaOutputIntent pdfa_output_intent(const cos::Document& document);

}  // namespace folionix::preflight
