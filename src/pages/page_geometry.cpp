/*
 * Works out a page's box, rotation, unit, displayed size and display matrix from its dictionary,
 * with a fallback for each entry that is missing or unusable. Size and matrix both build on
 * crop_box, page_rotation and user_unit, so they agree with each other. Ancestors are not searched
 * here: inherited entries must already be in the dictionary, as catalog_pages puts them.
 */
#include "pages/page_geometry.hpp"

#include <algorithm>
#include <cmath>

#include "base/numeric.hpp"
#include "pages/rect_value.hpp"

namespace folionix::pages {

geom::Rect crop_box(const cos::Dictionary& page, const cos::Document& document) {
    const geom::Rect media = rect_value(document, page.get("MediaBox")).value_or(kDefaultMediaBox);
    const auto crop = rect_value(document, page.get("CropBox"));
    if (!crop) {
        return media;
    }
    // A media box 0 0 612 792 and a crop box -10 50 700 600 give 0 50 612 600.
    const geom::Rect cut{std::max(media.x0, crop->x0), std::max(media.y0, crop->y0),
                         std::min(media.x1, crop->x1), std::min(media.y1, crop->y1)};
    // Boxes that touch only along an edge or at a corner leave no page.
    return cut.x1 > cut.x0 && cut.y0 < cut.y1 ? cut : media;
}

std::uint32_t page_rotation(const cos::Dictionary& page, const cos::Document& document) {
    const cos::Object* value = page.get("Rotate");
    if (!value) {
        return 0;
    }
    const cos::SharedObject rotate = document.resolve(*value);
    std::int64_t degrees = 0;
    if (const auto integer = rotate->as_integer()) {
        degrees = *integer;
    } else if (const auto real = rotate->as_real(); real && base::is_whole(*real)) {
        degrees = base::saturating_i64(*real);
    }
    // Euclidean remainder: -90 is 270.
    const auto turned = static_cast<std::uint32_t>((degrees % 360 + 360) % 360);
    return turned % 90 == 0 ? turned : 0;
}

double user_unit(const cos::Dictionary& page, const cos::Document& document) {
    const cos::Object* value = page.get("UserUnit");
    if (!value) {
        return kMinUserUnit;
    }
    const auto unit = document.resolve(*value)->as_number();
    // NaN needs its own test, because comparing it with the minimum is false.
    if (!unit || std::isnan(*unit) || *unit < kMinUserUnit) {
        return kMinUserUnit;
    }
    return std::min(*unit, kMaxUserUnit);
}

DisplaySize page_display_size(const cos::Dictionary& page, const cos::Document& document) {
    return page_display_size(crop_box(page, document), page_rotation(page, document), page,
                             document);
}

DisplaySize page_display_size(const geom::Rect& box, std::uint32_t rotation,
                              const cos::Dictionary& page, const cos::Document& document) {
    const double unit = user_unit(page, document);
    // A 612 by 792 box with unit 2 is 1224 by 1584 upright, and 1584 by 1224 when turned by 90.
    const DisplaySize upright{(box.x1 - box.x0) * unit, (box.y1 - box.y0) * unit};
    return rotation == 90 || rotation == 270 ? DisplaySize{upright.height, upright.width} : upright;
}

geom::Matrix page_display_matrix(const cos::Dictionary& page, const cos::Document& document) {
    const geom::Rect box = crop_box(page, document);
    geom::Matrix m;
    switch (page_rotation(page, document)) {
        case 90:
            // The displayed origin lands on the box's lower-right corner and the displayed x axis
            // runs up the page.
            m = {0, 1, -1, 0, box.x1, box.y0};
            break;
        case 180:
            m = {-1, 0, 0, -1, box.x1, box.y1};
            break;
        case 270:
            m = {0, -1, 1, 0, box.x0, box.y1};
            break;
        default:
            m = {1, 0, 0, 1, box.x0, box.y0};
            break;
    }
    if (const double unit = user_unit(page, document); unit != 1) {
        // Only the linear part is scaled; the offset is a box corner, already in user space.
        m.a /= unit;
        m.b /= unit;
        m.c /= unit;
        m.d /= unit;
    }
    return m;
}

}  // namespace folionix::pages
