#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "cos/document.hpp"
#include "organize/error.hpp"
#include "organize/page_tree.hpp"

namespace folionix::organize::boxes {

// Which box; the value names the page-dictionary key written.
enum class BoxKind : std::uint8_t { MediaBox, CropBox, BleedBox, TrimBox, ArtBox };

// A rectangle in default user space, lower-left corner first.
struct Rect {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool operator==(const Rect&) const = default;
};

struct RemoveBox {};
// Two corners in any order.
struct SetBox {
    Rect corners;
};
// The media box shrunk by four margins.
struct BoxMargins {
    double left = 0, bottom = 0, right = 0, top = 0;
};
using BoxChange = std::variant<RemoveBox, SetBox, BoxMargins>;

// A box array of exactly four finite numbers (references followed, other elements skipped),
// normalised; nothing for anything else.
std::optional<Rect> read_rect(const cos::Object* value, const cos::Document& document);

// The page's media box as it applies (own, else inherited, else US Letter).
Rect effective_media_box(const cos::Document& document, const cos::Object* media_box);

// Sets or removes one box on every listed page. Every page is checked before any is written.
// `known`: the document's page ids when the caller holds them (see page_entries_at).
Result<void> set_page_boxes(cos::Document& document, const std::vector<std::uint64_t>& positions,
                            BoxKind kind, const BoxChange& change, KnownPageIds known = {});

}  // namespace folionix::organize::boxes
