#include "engine/office/page_pictures.hpp"

#include <cmath>
#include <numbers>

#include "edit/objects/image_placements.hpp"
#include "create/image_export.hpp"
#include "engine/office/export_office.hpp"

namespace folionix::engine::office {
namespace {

const PictureFiles::File* file_of(const cos::Document& document, cos::ObjectId id,
                                  PictureFiles& files) {
    if (auto known = files.by_object.find(id); known != files.by_object.end())
        return known->second ? &*known->second : nullptr;
    std::optional<PictureFiles::File> made;
    if (auto file = create::export_image_object(document, id.number, id.generation)) {
        made = PictureFiles::File{
            std::make_shared<const std::vector<std::uint8_t>>(std::move(file->bytes)),
            std::move(file->extension)};
    }
    auto& slot = files.by_object[id];
    slot = std::move(made);
    return slot ? &*slot : nullptr;
}

// Degrees in (-180, 180].
double half_turn(double degrees) {
    double a = std::fmod(degrees, 360.0);
    if (a > 180) a -= 360;
    if (a <= -180) a += 360;
    return a;
}

// A placement that mirrors the picture is a turn of a picture flipped in its own frame, either
// left to right or top to bottom; of the two equal readings the one turned least is kept, so a
// plain mirror reads as a flip and not as a flip and a half turn.
void set_mirror(PageImage& image, const geom::Matrix& m, double page_rotation) {
    const double flipped_across =
        half_turn(std::atan2(-m.b, -m.a) * 180 / std::numbers::pi - page_rotation);
    const double flipped_down = half_turn(image.angle);
    if (std::abs(flipped_across) <= std::abs(flipped_down)) {
        image.flip_h = true;
        image.angle = flipped_across;
    } else {
        image.flip_v = true;
        image.angle = flipped_down;
    }
}

}  // namespace

std::vector<PageImage> page_pictures(const cos::Document& document, std::size_t page_index,
                                     const PageInfo& page, PictureFiles& files) {
    std::vector<PageImage> out;
    auto placements = edit::page_images_deep(document, page_index);
    if (!placements) return out;
    for (const edit::ImagePlacement& placement : *placements) {
        // Clipped away entirely, it isn't on the page as shown.
        if (placement.form || !placement.object || !placement.visible) continue;
        const PictureFiles::File* file = file_of(document, *placement.object, files);
        if (file == nullptr) continue;
        const geom::Matrix& m = placement.placement;
        const geom::Rect& b = placement.bounds;
        const auto box = displayed_box(page, {b.x0, b.y0, b.x1, b.y1});
        PageImage image;
        image.data = file->data;
        image.format = file->format;
        image.x0 = box[0];
        image.y0 = box[1];
        image.x1 = box[2];
        image.y1 = box[3];
        image.width = std::hypot(m.a, m.b) * page_scale(page);
        image.height = std::hypot(m.c, m.d) * page_scale(page);
        image.angle = std::atan2(m.b, m.a) * 180 / std::numbers::pi - page.rotation;
        image.composed = placement.composed;
        if (m.a * m.d - m.b * m.c < 0) set_mirror(image, m, page.rotation);
        out.push_back(std::move(image));
    }
    return out;
}

}  // namespace folionix::engine::office
