/*
 * Lists the five boxes of every page as they take effect, filling gaps with defaults. The order
 * matters: the media box comes first, the crop box falls back to it, and the other three fall back
 * to the crop box.
 */
#include "organize/page_boxes_list.hpp"

#include <algorithm>

#include "base/try.hpp"
#include "organize/object_store.hpp"
#include "organize/page_tree.hpp"

namespace folionix::organize::boxes {

namespace {

constexpr Rect kLetter{0, 0, 612, 792};

// Clipped corner by corner and not reordered after: a box outside the media box can come out
// inside out, which tells the reader the box is unusable.
Rect clipped_to(const Rect& box, const Rect& media) {
    // On a 0 0 612 792 media box, 700 0 800 100 comes out as 700 0 612 100, with its right edge
    // left of its left edge.
    return Rect{std::max(box.x0, media.x0), std::max(box.y0, media.y0), std::min(box.x1, media.x1),
                std::min(box.y1, media.y1)};
}

}  // namespace

Result<std::vector<PageBoxes>> page_boxes(const cos::Document& document) {
    const auto pages = FOLIONIX_TRY(collect_page_ids(document));
    std::vector<PageBoxes> list;
    list.reserve(pages.size());
    for (const PageEntry& page : pages) {
        const cos::SharedObject object = document.get_object(page.id.number);
        const cos::Dictionary* own = object ? dictionary_of(*object) : nullptr;
        // The page's own value wins even when it is malformed; read_rect then gives nothing and
        // the default applies, not an ancestor's box.
        const auto entry = [&](std::string_view key, bool inherited) -> const cos::Object* {
            if (const cos::Object* value = own ? own->get(key) : nullptr)
                return value;
            return inherited ? page.find(key) : nullptr;
        };
        PageBoxes boxes;
        boxes.media = read_rect(entry("MediaBox", true), document).value_or(kLetter);
        const auto crop = read_rect(entry("CropBox", true), document);
        boxes.crop = crop ? clipped_to(*crop, boxes.media) : boxes.media;
        for (auto [key, field] :
             {std::pair{"BleedBox", &PageBoxes::bleed}, std::pair{"TrimBox", &PageBoxes::trim},
              std::pair{"ArtBox", &PageBoxes::art}}) {
            // These three are taken from the page alone. When present they are cut to the media
            // box, not to the crop box, so they may reach beyond the latter.
            const auto box = read_rect(entry(key, false), document);
            boxes.*field = box ? clipped_to(*box, boxes.media) : boxes.crop;
        }
        list.push_back(boxes);
    }
    return list;
}

}  // namespace folionix::organize::boxes
