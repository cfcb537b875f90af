#pragma once

// Which state an XFA document is in, and the marker a laid-out form carries. All read-only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "cos/object.hpp"

namespace folionix::xfa {

struct XfaKind {
    bool needs_rendering = false;  // the catalog's, else the AcroForm's NeedsRendering is true
    bool has_fields = false;       // Fields is an array with at least one element
    bool laid_out = false;         // the AcroForm carries FXXfaLayout

    // A form this system laid out, or a static one with fields, has a static form to keep
    // once the XFA is gone.
    bool has_static_form() const { return laid_out || (!needs_rendering && has_fields); }
};

// What laying a form out produced, or what its marker recorded.
struct LayoutOutcome {
    std::vector<std::string> notes;
    std::uint64_t pages = 0;
    std::uint64_t fields = 0;
    std::uint64_t packet_bytes = 0;  // 0 when read from the marker
};

// A copy of the AcroForm's entries and, when the catalog refers to it, where it lives.
struct AcroFormRef {
    std::optional<cos::ObjectId> reference;
    cos::Dictionary entries;
};

// None when the document has no XFA entry in its AcroForm (any value counts, even null).
std::optional<XfaKind> classify(const cos::Document& document);

// The FXXfaLayout marker: at most 100 notes from Warnings, Pages clamped to 100,000 and Fields
// to 1,000,000; none without a marker dictionary.
std::optional<LayoutOutcome> read_layout_marker(const cos::Document& document);

std::optional<AcroFormRef> read_acroform(const cos::Document& document);

// The dictionary of a dictionary or a stream, empty ones included; null for anything else.
const cos::Dictionary* dict_or_stream_dict(const cos::Object& object);

}  // namespace folionix::xfa
