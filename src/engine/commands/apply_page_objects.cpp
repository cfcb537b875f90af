// Text boxes and pictures the editor adds to pages: each operation is one call of the added-item
// library on the working copy.
#include <algorithm>
#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "edit/error.hpp"
#include "edit/objects/added_items.hpp"
#include "edit/objects/image_edits.hpp"
#include "edit/objects/move_objects.hpp"
#include "engine/commands/apply_kinds.hpp"
#include "engine/commands/mark_picture.hpp"
#include "engine/commands/text_box_refusal.hpp"
#include "pages/page.hpp"
#include "pages/page_geometry.hpp"

namespace folionix::engine {
namespace {

template <typename T>
Result<void> item_result(const edit::Result<T>& result) {
    if (result)
        return {};
    switch (result.error().kind()) {
        case edit::Error::Kind::VerticalTextInGroup:
            return std::unexpected(Error::vertical_text_in_group());
        case edit::Error::Kind::ClipTextInGroup:
            return std::unexpected(Error::clip_text_in_group());
        default:
            return std::unexpected(Error::wrapped(Error::Kind::Editing, result.error().to_string()));
    }
}

// Degrees to counter-clockwise quarter turns, the nearest one.
std::uint8_t quarter_turns(double degrees) {
    if (!std::isfinite(degrees))
        return 0;
    const auto turns = static_cast<std::int64_t>(std::llround(std::fmod(degrees, 360.0) / 90.0));
    return static_cast<std::uint8_t>(((turns % 4) + 4) % 4);
}

// The picture's geometry applied to its current record; the crop rectangle holds the fractions
// cut away at the left, bottom, right and top.
edit::AddedPicture changed_picture(edit::AddedPicture picture, const PictureGeometry& geometry) {
    picture.x0 = geometry.rect.x0, picture.y0 = geometry.rect.y0;
    picture.x1 = geometry.rect.x1, picture.y1 = geometry.rect.y1;
    picture.turns = quarter_turns(geometry.rotation);
    picture.flip_h = geometry.flip_horizontal ? 1 : 0;
    picture.flip_v = geometry.flip_vertical ? 1 : 0;
    if (geometry.crop) {
        picture.crop_left = geometry.crop->x0, picture.crop_bottom = geometry.crop->y0;
        picture.crop_right = geometry.crop->x1, picture.crop_top = geometry.crop->y1;
    }
    return picture;
}

// A picture file stored as an image XObject; a PDF page (stored as a form) is refused, since an
// added picture draws an image.
Result<cos::ObjectId> stored_image(cos::Document& document, const std::string& file_name,
                                   const SharedBytes& bytes, edit::PlacedXObject* placed_out) {
    auto placed = store_mark_picture(document, PictureSource{file_name, bytes, 0});
    if (!placed)
        return std::unexpected(placed.error());
    if (placed->kind != edit::PlacedXObject::Image)
        return std::unexpected(Error::wrapped(Error::Kind::Editing, "not an image"));
    if (placed_out)
        *placed_out = *placed;
    return placed->object;
}

// Without a placement, the picture keeps its natural size, shrunk to fit 80% of the page, and
// is centred on the page as displayed.
Rect default_placement(const cos::Document& document, std::uint64_t page_index,
                       const edit::PlacedXObject& placed) {
    const auto pages = pages::catalog_pages(document);
    if (page_index >= pages.size())
        return Rect{0, 0, placed.width, placed.height};
    const pages::Page& page = pages[page_index];
    const double unit = pages::user_unit(page.dict, document);
    const pages::DisplaySize size = pages::page_display_size(page.dict, document);
    const double page_w = size.width / unit, page_h = size.height / unit;
    const double scale =
        std::min({1.0, 0.8 * page_w / std::max(placed.width, 0.01),
                  0.8 * page_h / std::max(placed.height, 0.01)});
    const double w = placed.width * scale, h = placed.height * scale;
    return Rect{(page_w - w) / 2, (page_h - h) / 2, (page_w + w) / 2, (page_h + h) / 2};
}

geom::Matrix about_centre(const geom::Rect& box, const geom::Matrix& change) {
    const double cx = (box.x0 + box.x1) / 2, cy = (box.y0 + box.y1) / 2;
    const geom::Matrix to_origin{1, 0, 0, 1, -cx, -cy};
    const geom::Matrix back{1, 0, 0, 1, cx, cy};
    return geom::Matrix::concat(geom::Matrix::concat(to_origin, change), back);
}

// What a turn or a flip pivots about: the part of the drawing its clip shows, so a cropped
// picture turns in place; the whole box when nothing clips it. The clip is taken within the box:
// a clip reaching past the drawing (one as large as the page, say) would swing the picture
// about the page's middle, off where it was and out of its own clip.
geom::Rect turning_box(const edit::ImagePlacement& placement) {
    if (placement.clip_paths.empty() || !placement.visible)
        return placement.bounds;
    return *placement.visible;
}

// The page-space change an image action asks for, given the drawing's current box (`box`) and
// the box it turns about (`pivot`).
Result<edit::ImageOperation> image_operation(cos::Document& document, const geom::Rect& box,
                                             const geom::Rect& pivot, const ImageAction& action) {
    if (const auto* move = std::get_if<ImageAction::Move>(&action.action)) {
        const double x0 = std::min(move->to.x0, move->to.x1), y0 = std::min(move->to.y0, move->to.y1);
        const double sx = std::fabs(move->to.x1 - move->to.x0) / (box.x1 - box.x0);
        const double sy = std::fabs(move->to.y1 - move->to.y0) / (box.y1 - box.y0);
        return edit::ImageTransform{geom::Matrix{sx, 0, 0, sy, x0 - box.x0 * sx, y0 - box.y0 * sy}};
    }
    if (const auto* rotate = std::get_if<ImageAction::Rotate>(&action.action)) {
        // Positive degrees turn clockwise as the page is seen, like a page's /Rotate. Quarter
        // turns are exact; any other angle turns about the box's centre as well.
        if (rotate->degrees % 90 == 0) {
            const int quarters = ((rotate->degrees / 90) % 4 + 4) % 4;
            return edit::ImageTransform{
                edit::quarter_turn_matrix(pivot, static_cast<unsigned>(quarters), false, false)};
        }
        const double radians = -rotate->degrees * std::numbers::pi / 180;
        const double c = std::cos(radians), s = std::sin(radians);
        return edit::ImageTransform{about_centre(pivot, geom::Matrix{c, s, -s, c, 0, 0})};
    }
    if (const auto* flip = std::get_if<ImageAction::Flip>(&action.action)) {
        // Axis 0 mirrors top to bottom, axis 1 left to right, about the pivot's centre.
        return edit::ImageTransform{
            edit::quarter_turn_matrix(pivot, 0, flip->axis != 0, flip->axis == 0)};
    }
    if (const auto* crop = std::get_if<ImageAction::Crop>(&action.action))
        return edit::ImageCrop{geom::Rect{crop->to.x0, crop->to.y0, crop->to.x1, crop->to.y1}};
    if (const auto* replace = std::get_if<ImageAction::Replace>(&action.action)) {
        auto image = stored_image(document, replace->file_name, replace->bytes, nullptr);
        if (!image)
            return std::unexpected(image.error());
        return edit::ImageReplace{*image};
    }
    return edit::ImageDelete{};
}

}  // namespace

Result<void> apply_kind(cos::Document& document, const EditOp::EditImage& op, ChangeContext&) {
    auto placements = edit::image_placements(document, op.page);
    if (!placements)
        return item_result(placements);
    if (op.image >= placements->size())
        return std::unexpected(Error::wrapped(
            Error::Kind::Editing, fmt::format("page {} has no image {}", op.page + 1, op.image + 1)));
    const edit::ImagePlacement& placement = (*placements)[op.image];
    if (placement.form && std::holds_alternative<ImageAction::Replace>(op.action.action))
        return std::unexpected(Error::wrapped(
            Error::Kind::Editing, "grouped Form artwork cannot be replaced with a bitmap"));
    auto operation = image_operation(document, placement.bounds, turning_box(placement), op.action);
    if (!operation)
        return std::unexpected(operation.error());
    return item_result(edit::apply_image_operation(document, op.page, op.image, *operation));
}

Result<void> apply_kind(cos::Document& document, const EditOp::MoveObjects& op, ChangeContext&) {
    std::vector<edit::ObjectRef> objects;
    for (const ObjectKey& key : op.objects) {
        if (key[1] > 2)
            return std::unexpected(Error::wrapped(
                Error::Kind::Editing, "a selected object no longer exists; select the objects again"));
        objects.push_back(edit::ObjectRef{key[0], static_cast<edit::ObjectKind>(key[1])});
    }
    return item_result(edit::move_objects(document, op.page, objects, op.dx, op.dy));
}

Result<void> apply_kind(cos::Document& document, const EditOp::AddTextBox& op, ChangeContext&) {
    return item_result(edit::add_item(document, op.page, added_text(op.item)));
}

Result<void> apply_kind(cos::Document& document, const EditOp::AddPicture& op, ChangeContext&) {
    edit::PlacedXObject placed;
    auto image = stored_image(document, op.file_name, op.bytes, &placed);
    if (!image)
        return std::unexpected(image.error());
    const Rect rect = op.placement.value_or(default_placement(document, op.page, placed));
    edit::AddedPicture picture;
    picture.image = *image;
    picture.x0 = rect.x0, picture.y0 = rect.y0, picture.x1 = rect.x1, picture.y1 = rect.y1;
    return item_result(edit::add_item(document, op.page, picture));
}

Result<void> apply_kind(cos::Document& document, const EditOp::EditAddedItem& op,
                        ChangeContext&) {
    auto found = edit::find_added_item(document, op.page, op.item);
    if (!found)
        return item_result(found);
    edit::AddedItem changed;
    if (const auto* box = std::get_if<AddedItemSpec>(&op.change)) {
        changed = added_text(*box);
    } else {
        const auto* current = std::get_if<edit::AddedPicture>(&found->item);
        if (!current)
            return std::unexpected(Error::wrapped(Error::Kind::Editing,
                                                  "an item can't change between text and image"));
        changed = changed_picture(*current, std::get<PictureGeometry>(op.change));
    }
    return item_result(edit::change_added_item(document, op.page, op.item, changed));
}

Result<void> apply_kind(cos::Document& document, const EditOp::DeleteAddedItem& op,
                        ChangeContext&) {
    return item_result(edit::remove_added_item(document, op.page, op.item));
}

Result<void> apply_kind(cos::Document& document, const EditOp::ReplaceImage& op, ChangeContext&) {
    auto found = edit::find_added_item(document, op.page, op.item);
    if (!found)
        return item_result(found);
    const auto* current = std::get_if<edit::AddedPicture>(&found->item);
    if (!current)
        return std::unexpected(Error::message("that item is not an image"));
    auto image = stored_image(document, op.file_name, op.bytes, nullptr);
    if (!image)
        return std::unexpected(image.error());
    edit::AddedPicture replaced = *current;
    replaced.image = *image;
    return item_result(edit::change_added_item(document, op.page, op.item, replaced));
}

}  // namespace folionix::engine
