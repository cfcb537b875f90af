#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cos/document.hpp"
#include "cos/object.hpp"

namespace folionix::edit {

// The page marks the user can remove by kind; the other kinds (flattened, added, text layer,
// redaction overlays) become part of the page for good.
enum class PageMarkKind : std::uint8_t {
    HeaderFooter,
    Watermark,
    Background,
};

// The FXMark name a kind is tagged with: "HeaderFooter", "Watermark" or "Background".
std::string_view mark_kind_name(PageMarkKind kind);

// The kind of a number as commands carry it (0, 1, 2); none for other numbers.
std::optional<PageMarkKind> mark_kind_from_number(std::uint8_t number);

// The FXMark value of a content element (a reference is followed), as text with any bytes that
// are not UTF-8 replaced; none when missing or not a name.
std::optional<std::string> read_mark_kind(const cos::Document& document,
                                          const cos::Object& element);

// Whether the element is one of the two streams that isolate a page's own content.
bool is_wrap_mark(const cos::Document& document, const cos::Object& element);

}  // namespace folionix::edit
