#include "edit/objects/image_edits.hpp"

#include <fmt/format.h>

#include <cmath>
#include <string_view>

#include "base/try.hpp"
#include "content/parse.hpp"
#include "edit/page_object.hpp"
#include "edit/resource_names.hpp"
#include "edit/text/operation_rewrites.hpp"
#include "edit/text/page_content.hpp"
#include "edit/text/page_object_services.hpp"
#include "edit/text/run_geometry.hpp"

namespace folionix::edit {
namespace {

constexpr double kImageEditLimit = 1e12;
constexpr std::size_t kMaxUnitStates = 256;

bool usable(double v) {
    return std::isfinite(v) && std::fabs(v) <= kImageEditLimit;
}

bool usable(const geom::Matrix& m) {
    return usable(m.a) && usable(m.b) && usable(m.c) && usable(m.d) && usable(m.e) && usable(m.f);
}

bool unit_op_in(std::string_view op, std::initializer_list<std::string_view> names) {
    for (std::string_view name : names)
        if (op == name)
            return true;
    return false;
}

content::Operation make_op(std::string_view name, std::vector<cos::Object> operands = {}) {
    return content::Operation::make(name, std::move(operands));
}

struct UnitBounds {
    std::size_t first;
    std::size_t last;
    geom::Matrix matrix;
};

// The page's streams as an image edit leaves them.
using UnitEdits = std::vector<cos::Bytes>;

Result<UnitBounds> unit_of(const std::vector<content::Operation>& operations,
                           const ImagePlacement& placement) {
    auto unit = image_drawing_context(operations, placement.operation);
    if (!unit)
        return std::unexpected(unit.error());
    if (!unit->found)
        return UnitBounds{placement.operation, placement.operation, placement.at_do};
    return UnitBounds{unit->first, unit->last, unit->matrix};
}

// The operations read again must still hold the placement's Do where it was listed.
Result<void> check_located(const std::vector<content::Operation>& operations,
                           const ImagePlacement& placement) {
    if (placement.operation >= operations.size() || operations[placement.operation].op != "Do")
        return std::unexpected(Error::message("the image operation could not be located"));
    return {};
}

Result<UnitEdits> crop_edits(const PageText& page, const ImagePlacement& placement,
                             const geom::Rect& rect) {
    const std::vector<content::Operation>& operations = page.operations;
    if (!usable(rect.x0) || !usable(rect.y0) || !usable(rect.x1) || !usable(rect.y1))
        return std::unexpected(
            Error::message("the crop box must be finite and no larger than 1e12"));
    const double left = std::min(rect.x0, rect.x1), right = std::max(rect.x0, rect.x1);
    const double bottom = std::min(rect.y0, rect.y1), top = std::max(rect.y0, rect.y1);
    if (right - left < 1e-6 || top - bottom < 1e-6)
        return std::unexpected(Error::message("the crop box has no area"));
    FOLIONIX_TRY_VOID(check_located(operations, placement));
    const UnitBounds unit = FOLIONIX_TRY(unit_of(operations, placement));
    const auto inverse = invert_matrix(unit.matrix);
    if (!inverse)
        return std::unexpected(error_image_has_no_area());

    std::vector<content::Operation> clip;
    const geom::Point corners[] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
    for (std::size_t i = 0; i < 4; ++i) {
        const geom::Point p = inverse->transform_point(corners[i]);
        if (!usable(p.x) || !usable(p.y))
            return std::unexpected(
                Error::message("the crop box is too large for the image's placement"));
        clip.push_back(make_op(i == 0 ? "m" : "l", {p.x, p.y}));
    }
    clip.push_back(make_op("h"));
    clip.push_back(make_op("W"));
    clip.push_back(make_op("n"));

    // Without an old clip the clip goes in front of the operation after the block's q, so the
    // block's own bytes all stay.
    const auto old =
        unit.first == unit.last ? std::nullopt : find_clip_path(operations, unit.first);
    return rewrite_crop(page.joined, operations, unit.first, unit.last, placement.operation, clip,
                        old);
}

Result<UnitEdits> transform_edits(const PageText& page, const ImagePlacement& placement,
                                  const geom::Matrix& change) {
    const std::vector<content::Operation>& operations = page.operations;
    if (!usable(change))
        return std::unexpected(
            Error::message("the image transform must be finite and no larger than 1e12"));
    // A singular change would leave an image nobody can see or select again under a "Move"
    // or "Resize" name: refused like a drawing without area.
    if (!invert_matrix(change))
        return std::unexpected(error_image_has_no_area());
    FOLIONIX_TRY_VOID(check_located(operations, placement));
    const UnitBounds unit = FOLIONIX_TRY(unit_of(operations, placement));
    const auto inverse = invert_matrix(unit.matrix);
    if (!inverse)
        return std::unexpected(error_image_has_no_area());
    // The page-space change expressed in the space in force at the unit's start.
    const geom::Matrix local =
        geom::Matrix::concat(geom::Matrix::concat(unit.matrix, change), *inverse);
    if (!usable(local))
        return std::unexpected(Error::message("the image transform is too large"));

    if (const auto wrapper = wrapping_cm(operations, unit.first, unit.last)) {
        const geom::Matrix merged = geom::Matrix::concat(local, wrapper->second);
        if (!usable(merged))
            return std::unexpected(Error::message("the image transform is too large"));
        return rewrite_set_matrix(page.joined, operations, wrapper->first, merged);
    }
    return rewrite_wrap_range(page.joined, operations, unit.first, unit.last, local);
}

// The page's content joined and parsed; writing it back needs only the page's id.
PageText parsed_page_text(cos::ObjectId page, const std::vector<PageContentItem>& contents) {
    PageText text{PageRef{page, {}}, contents, join_content(contents), {}};
    text.operations = content::parse(text.joined.bytes, text.joined.ends).operations;
    return text;
}

Result<void> set_page_xobject(cos::Document& document, cos::ObjectId page,
                              const cos::Dictionary& page_dict, const std::string& name,
                              cos::ObjectId image) {
    cos::Dictionary resources = dictionary_or_empty(document, page_dict.get("Resources"));
    cos::Dictionary xobjects = dictionary_or_empty(document, resources.get("XObject"));
    xobjects.set(name, cos::Object(image));
    resources.set("XObject", std::move(xobjects));
    auto object = editable_object(document, page);
    if (!object)
        return std::unexpected(object.error());
    dictionary_of(*object)->set("Resources", std::move(resources));
    document.replace_object(page.number, page.generation, std::move(*object));
    return {};
}

Result<void> apply_on(cos::Document& document, std::uint64_t page_index, std::uint64_t image_number,
                      const ImageOperation& operation) {
    const std::vector<ImagePlacement> placements =
        FOLIONIX_TRY(image_placements(document, page_index));
    if (image_number >= placements.size())
        return std::unexpected(Error::message(
            fmt::format("page {} has no image {}", page_index + 1, image_number + 1)));
    const ImagePlacement& placement = placements[image_number];
    const PageText page = FOLIONIX_TRY(read_page_text(document, page_index));
    if (placement.operation >= page.operations.size() ||
        page.operations[placement.operation].op != "Do")
        return std::unexpected(Error::message("the image operation is missing"));

    std::vector<content::Operation> drawn;
    std::optional<std::pair<std::string, cos::ObjectId>> new_resource;
    if (std::holds_alternative<ImageDelete>(operation)) {
        // Nothing drawn in its place: the Do is deleted.
    } else if (const auto* replace = std::get_if<ImageReplace>(&operation)) {
        if (placement.form)
            return std::unexpected(
                Error::message("grouped Form artwork can be moved, resized, rotated, flipped or "
                               "deleted; replacing it with a bitmap is not supported"));
        const cos::SharedObject image = document.get_object(replace->image.number);
        const cos::Stream* stream = image->as_stream();
        if (!stream || stream->dict.get_name("Subtype") != "Image")
            return std::unexpected(Error::message("not an image"));
        // The name may already draw another picture elsewhere on the page.
        const cos::Dictionary resources =
            dictionary_or_empty(document, page.page.dict.get("Resources"));
        const std::string name = choose_resource_name(
            dictionary_or_empty(document, resources.get("XObject")),
            fmt::format("FXImg{}", replace->image.number), cos::Object(replace->image));
        drawn = {make_op("Do", {cos::Object::name(name)})};
        new_resource = {name, replace->image};
    } else if (const auto* crop = std::get_if<ImageCrop>(&operation)) {
        return crop_image(document, page.page.id, page.items, placement, crop->rect);
    } else {
        return transform_image(document, page.page.id, page.items, placement,
                               std::get<ImageTransform>(operation).matrix);
    }
    const std::vector<cos::Bytes> streams =
        rewrite_replace_one(page.joined, page.operations, placement.operation, drawn);
    if (auto written = write_back_streams(document, page, streams); !written)
        return written;
    if (new_resource)
        return set_page_xobject(document, page.page.id, page.page.dict, new_resource->first,
                                new_resource->second);
    return {};
}

}  // namespace

Result<void> crop_image(cos::Document& document, cos::ObjectId page,
                        const std::vector<PageContentItem>& contents,
                        const ImagePlacement& placement, const geom::Rect& rect) {
    const PageText text = parsed_page_text(page, contents);
    const UnitEdits streams = FOLIONIX_TRY(crop_edits(text, placement, rect));
    return write_back_streams(document, text, streams);
}

Result<void> transform_image(cos::Document& document, cos::ObjectId page,
                             const std::vector<PageContentItem>& contents,
                             const ImagePlacement& placement, const geom::Matrix& change) {
    const PageText text = parsed_page_text(page, contents);
    const UnitEdits streams = FOLIONIX_TRY(transform_edits(text, placement, change));
    return write_back_streams(document, text, streams);
}

Result<DrawingUnit> image_drawing_context(const std::vector<content::Operation>& operations,
                                          std::size_t do_position) {
    struct Saved {
        geom::Matrix ctm;
        std::size_t q_position;
        bool clip, path, holds_target = false, painted = false;
    };
    geom::Matrix ctm;
    std::vector<Saved> saved;
    bool clip = false, pending_clip = false, path = false, in_text = false;
    bool reached = false, clip_at_target = false;
    geom::Matrix at_target;
    DrawingUnit unit;
    const auto paint_all = [&saved] {
        for (Saved& s : saved)
            s.painted = true;
    };
    for (std::size_t i = 0; i < operations.size(); ++i) {
        const std::string_view op = operations[i].op;
        if (i == do_position) {
            if (in_text)
                return std::unexpected(
                    Error::message("an image inside a text object cannot be transformed"));
            for (Saved& s : saved)
                s.holds_target = true;
            reached = true;
            clip_at_target = clip;
            at_target = ctm;
            continue;
        }
        if (op == "q") {
            if (saved.size() >= kMaxUnitStates)
                return std::unexpected(
                    Error::message("the image graphics state is too deeply nested to transform"));
            saved.push_back(Saved{ctm, i, clip, path});
        } else if (op == "Q") {
            if (saved.empty())
                continue;
            const Saved s = saved.back();
            saved.pop_back();
            ctm = s.ctm;
            clip = s.clip;
            if (s.holds_target && !s.painted && !s.clip && !s.path && !unit.found)
                unit = DrawingUnit{true, s.q_position, i, s.ctm};
        } else if (op == "cm") {
            const auto& operands = operations[i].operands;
            if (operands.size() >= 6) {
                double v[6];
                bool numbers = true;
                for (std::size_t k = 0; k < 6 && numbers; ++k) {
                    const auto n = operands[operands.size() - 6 + k].as_number();
                    numbers = n.has_value();
                    v[k] = n.value_or(0);
                }
                if (numbers)
                    ctm =
                        geom::Matrix::concat(geom::Matrix{v[0], v[1], v[2], v[3], v[4], v[5]}, ctm);
            }
        } else if (op == "W" || op == "W*") {
            pending_clip = true;
        } else if (unit_op_in(op, {"m", "l", "c", "v", "y", "re"})) {
            path = true;
        } else if (op == "BT") {
            in_text = true;
        } else if (op == "ET") {
            in_text = false;
        } else if (unit_op_in(op, {"B", "F", "S", "b", "f", "s", "B*", "b*", "f*"})) {
            paint_all();
            clip = clip || pending_clip;
            pending_clip = path = false;
        } else if (op == "n") {
            clip = clip || pending_clip;
            pending_clip = path = false;
        } else if (unit_op_in(op, {"'", "\"", "Tj", "TJ", "Do", "BI", "sh"})) {
            paint_all();
        }
    }
    if (!reached)
        return std::unexpected(Error::message("the image operation is missing"));
    if (!clip_at_target)
        return DrawingUnit{true, do_position, do_position, at_target};
    return unit;
}

std::optional<std::pair<std::size_t, geom::Matrix>> wrapping_cm(
    const std::vector<content::Operation>& operations, std::size_t first, std::size_t last) {
    if (first < 2 || last + 1 >= operations.size() || operations[first - 2].op != "q" ||
        operations[last + 1].op != "Q")
        return std::nullopt;
    const content::Operation& cm = operations[first - 1];
    if (cm.op != "cm" || cm.operands.size() != 6)
        return std::nullopt;
    double v[6];
    for (std::size_t k = 0; k < 6; ++k) {
        const auto n = cm.operands[k].as_number();
        if (!n || !std::isfinite(*n))
            return std::nullopt;
        v[k] = *n;
    }
    return std::pair{first - 1, geom::Matrix{v[0], v[1], v[2], v[3], v[4], v[5]}};
}

geom::Matrix quarter_turn_matrix(const geom::Rect& box, unsigned quarter_turns, bool mirror_x,
                                 bool mirror_y) {
    static constexpr double kCos[] = {1, 0, -1, 0};
    static constexpr double kSin[] = {0, 1, 0, -1};
    const unsigned k = quarter_turns % 4;
    const double h = mirror_x ? -1 : 1, v = mirror_y ? -1 : 1;
    const double cx = (box.x0 + box.x1) / 2, cy = (box.y0 + box.y1) / 2;
    // Adding 0 turns a negative zero (a mirror of a zero entry) into the plain 0 the content
    // writer should print.
    geom::Matrix m{h * kCos[k] + 0.0, -v * kSin[k] + 0.0, h * kSin[k] + 0.0, v * kCos[k] + 0.0,
                   0, 0};
    m.e = cx - m.a * cx - m.c * cy;
    m.f = cy - m.b * cx - m.d * cy;
    return m;
}

Result<void> apply_image_operation(cos::Document& document, std::uint64_t page_index,
                                   std::uint64_t image_number, const ImageOperation& operation) {
    cos::Document copy = document.clone();
    if (auto applied = apply_on(copy, page_index, image_number, operation); !applied)
        return applied;
    document = std::move(copy);
    return {};
}

}  // namespace folionix::edit
