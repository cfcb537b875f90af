#include "edit/objects/image_edits.hpp"

#include <fmt/format.h>

#include <cmath>

#include "edit/page_object.hpp"
#include "edit/text/page_content.hpp"

namespace folionix::edit {
namespace {

constexpr double kCoordinateLimit = 1e12;
constexpr std::size_t kMaxSavedStates = 4096;

bool usable(double v) {
    return std::isfinite(v) && std::fabs(v) <= kCoordinateLimit;
}

bool usable(const geom::Matrix& m) {
    return usable(m.a) && usable(m.b) && usable(m.c) && usable(m.d) && usable(m.e) && usable(m.f);
}

std::optional<geom::Matrix> inverse(const geom::Matrix& m) {
    const double det = m.a * m.d - m.b * m.c;
    if (!std::isfinite(det) || std::fabs(det) < 1e-12)
        return std::nullopt;
    return geom::Matrix{m.d / det,
                        -m.b / det,
                        -m.c / det,
                        m.a / det,
                        (m.c * m.f - m.d * m.e) / det,
                        (m.b * m.e - m.a * m.f) / det};
}

std::optional<geom::Matrix> matrix_operands(const std::vector<cos::Object>& operands,
                                            std::size_t first) {
    if (operands.size() < first + 6)
        return std::nullopt;
    double v[6];
    for (std::size_t i = 0; i < 6; ++i) {
        const auto n = operands[first + i].as_number();
        if (!n)
            return std::nullopt;
        v[i] = *n;
    }
    return geom::Matrix{v[0], v[1], v[2], v[3], v[4], v[5]};
}

std::optional<geom::Matrix> array_matrix(const cos::Document& document, const cos::Object* value) {
    if (!value)
        return geom::Matrix{};
    const cos::SharedObject resolved = document.resolve(*value);
    const cos::Array* array = resolved->as_array();
    if (!array || array->size() != 6)
        return std::nullopt;
    return matrix_operands(*array, 0);
}

// The drawing box of an XObject in its own space: the unit square, or a form's /BBox.
std::optional<geom::Rect> own_box(const cos::Document& document, const cos::Dictionary& dict,
                                  bool& form) {
    const auto subtype = dict.get_name("Subtype");
    form = subtype == "Form";
    if (subtype == "Image")
        return geom::Rect{0, 0, 1, 1};
    if (!form)
        return std::nullopt;
    const cos::Object* bbox = dict.get("BBox");
    const cos::SharedObject resolved = bbox ? document.resolve(*bbox) : nullptr;
    const cos::Array* array = resolved ? resolved->as_array() : nullptr;
    if (!array || array->size() != 4)
        return std::nullopt;
    double v[4];
    for (std::size_t i = 0; i < 4; ++i) {
        const auto n = (*array)[i].as_number();
        if (!n)
            return std::nullopt;
        v[i] = *n;
    }
    return geom::Rect{std::min(v[0], v[2]), std::min(v[1], v[3]), std::max(v[0], v[2]),
                      std::max(v[1], v[3])};
}

// Added items are selected and moved as items; the pictures they draw are not listed again.
std::vector<bool> added_item_streams(const cos::Document& document, const PageText& page) {
    std::vector<bool> added;
    for (const PageContentItem& item : page.items) {
        const auto dict =
            item.element.as_reference() ? document.resolve_dict(item.element) : std::nullopt;
        const cos::Object* mark = dict ? dict->get("FXMark") : nullptr;
        added.push_back(mark && mark->is_name("Added"));
    }
    return added;
}

Result<std::vector<ImagePlacement>> placements_of(const cos::Document& document,
                                                  const PageText& page) {
    const std::vector<bool> added = added_item_streams(document, page);
    const cos::Dictionary resources =
        dictionary_or_empty(document, page.page.dict.get("Resources"));
    const cos::Dictionary xobjects = dictionary_or_empty(document, resources.get("XObject"));
    std::vector<ImagePlacement> out;
    geom::Matrix ctm{};
    // The box of the clipping paths in force (none: the whole page), saved with the CTM.
    std::optional<geom::Rect> clip;
    std::optional<geom::Rect> path;
    bool clip_pending = false;
    std::vector<std::pair<geom::Matrix, std::optional<geom::Rect>>> saved;
    const auto add_point = [&](double x, double y) {
        const double px = x * ctm.a + y * ctm.c + ctm.e;
        const double py = x * ctm.b + y * ctm.d + ctm.f;
        path = path ? geom::Rect{std::min(path->x0, px), std::min(path->y0, py),
                                 std::max(path->x1, px), std::max(path->y1, py)}
                    : geom::Rect{px, py, px, py};
    };
    for (std::size_t index = 0; index < page.operations.size(); ++index) {
        const content::Operation& op = page.operations[index];
        const auto number = [&op](std::size_t i) {
            return i < op.operands.size() ? op.operands[i].as_number().value_or(0) : 0.0;
        };
        if (op.op == "re") {
            add_point(number(0), number(1));
            add_point(number(0) + number(2), number(1) + number(3));
            add_point(number(0) + number(2), number(1));
            add_point(number(0), number(1) + number(3));
        } else if (op.op == "m" || op.op == "l") {
            add_point(number(0), number(1));
        } else if (op.op == "c" || op.op == "v" || op.op == "y") {
            for (std::size_t i = 0; i + 1 < op.operands.size(); i += 2)
                add_point(number(i), number(i + 1));
        } else if (op.op == "W" || op.op == "W*") {
            clip_pending = true;
        } else if (op.op == "n" || op.op == "f" || op.op == "F" || op.op == "f*" || op.op == "S" ||
                   op.op == "s" || op.op == "B" || op.op == "B*" || op.op == "b" || op.op == "b*") {
            if (clip_pending) {
                const geom::Rect area = path.value_or(geom::Rect{0, 0, 0, 0});
                clip = clip ? geom::Rect{std::max(clip->x0, area.x0), std::max(clip->y0, area.y0),
                                         std::min(clip->x1, area.x1), std::min(clip->y1, area.y1)}
                            : area;
            }
            clip_pending = false;
            path.reset();
        }
        if (op.op == "q") {
            if (saved.size() >= kMaxSavedStates)
                return std::unexpected(Error::message(
                    "the image clip or graphics state exceeds its complexity budget"));
            saved.emplace_back(ctm, clip);
        } else if (op.op == "Q") {
            if (!saved.empty()) {
                std::tie(ctm, clip) = saved.back();
                saved.pop_back();
            }
        } else if (op.op == "cm") {
            const auto m = matrix_operands(op.operands, 0);
            if (!m || !usable(*m))
                return std::unexpected(
                    Error::message("the image path contains invalid coordinates"));
            ctm = geom::Matrix::concat(*m, ctm);
        } else if (op.op == "Do" && !op.operands.empty()) {
            const std::size_t source = content::stream_index_of(page.joined, op.span.start);
            if (source < added.size() && added[source])
                continue;
            const auto name = op.operands[0].as_name();
            const cos::Object* entry = name ? xobjects.get(*name) : nullptr;
            const cos::SharedObject target = entry ? document.resolve(*entry) : nullptr;
            const cos::Stream* stream = target ? target->as_stream() : nullptr;
            if (!stream)
                continue;
            bool form = false;
            const auto box = own_box(document, stream->dict, form);
            const auto form_matrix =
                form ? array_matrix(document, stream->dict.get("Matrix")) : geom::Matrix{};
            if (!box || !form_matrix)
                continue;
            const geom::Matrix placement = geom::Matrix::concat(*form_matrix, ctm);
            const geom::Rect bounds = placement.transform_rect(*box);
            if (!usable(placement) || !(bounds.x1 > bounds.x0) || !(bounds.y1 > bounds.y0) ||
                !usable(bounds.x0) || !usable(bounds.x1) || !usable(bounds.y0) ||
                !usable(bounds.y1))
                continue;
            std::optional<geom::Rect> visible = bounds;
            if (clip) {
                const geom::Rect cut{std::max(bounds.x0, clip->x0), std::max(bounds.y0, clip->y0),
                                     std::min(bounds.x1, clip->x1), std::min(bounds.y1, clip->y1)};
                visible = cut.x1 > cut.x0 && cut.y1 > cut.y0 ? std::optional(cut) : std::nullopt;
            }
            out.push_back(ImagePlacement{std::string(*name), bounds, placement, ctm, index,
                                         entry->as_reference(), form, visible});
        }
    }
    return out;
}

content::Operation make_op(std::string_view name, std::vector<cos::Object> operands = {}) {
    return content::Operation::make(name, std::move(operands));
}

content::Operation cm_of(const geom::Matrix& m) {
    return make_op("cm", {m.a, m.b, m.c, m.d, m.e, m.f});
}

// The Do drawn from page space: its own transformation undone first, so that what follows is
// written in page coordinates whatever the content set up before.
Result<std::vector<content::Operation>> wrapped_do(const ImagePlacement& placement,
                                                   const content::Operation& draw,
                                                   const ImageOperation& operation) {
    const auto undo = inverse(placement.at_do);
    if (!undo)
        return std::unexpected(Error::message("the image's placement has no area"));
    std::vector<content::Operation> ops{make_op("q"), cm_of(*undo)};
    if (const auto* transform = std::get_if<ImageTransform>(&operation)) {
        const geom::Matrix moved = geom::Matrix::concat(placement.at_do, transform->matrix);
        if (!usable(moved) || !inverse(moved))
            return std::unexpected(Error::message("the image transformation is out of range"));
        ops.push_back(cm_of(moved));
    } else {
        const geom::Rect& r = std::get<ImageCrop>(operation).rect;
        const double x0 = std::min(r.x0, r.x1), y0 = std::min(r.y0, r.y1);
        const double w = std::fabs(r.x1 - r.x0), h = std::fabs(r.y1 - r.y0);
        if (!usable(x0) || !usable(y0) || !usable(w) || !usable(h) || w < 1e-6 || h < 1e-6)
            return std::unexpected(Error::message("the crop rectangle is out of range"));
        ops.push_back(make_op("re", {x0, y0, w, h}));
        ops.push_back(make_op("W"));
        ops.push_back(make_op("n"));
        ops.push_back(cm_of(placement.at_do));
    }
    content::Operation again = draw;
    again.span = {};
    again.inline_image.reset();
    ops.push_back(std::move(again));
    ops.push_back(make_op("Q"));
    return ops;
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
    auto page = read_page_text(document, page_index);
    if (!page)
        return std::unexpected(page.error());
    auto placements = placements_of(document, *page);
    if (!placements)
        return std::unexpected(placements.error());
    if (image_number >= placements->size())
        return std::unexpected(Error::message(
            fmt::format("page {} has no image {}", page_index + 1, image_number + 1)));
    const ImagePlacement& placement = (*placements)[image_number];
    const content::Operation& draw = page->operations[placement.operation];

    OperationReplacements replacements;
    std::optional<std::pair<std::string, cos::ObjectId>> new_resource;
    if (std::holds_alternative<ImageDelete>(operation)) {
        replacements[placement.operation] = {};
    } else if (const auto* replace = std::get_if<ImageReplace>(&operation)) {
        const cos::SharedObject image = document.get_object(replace->image.number);
        const cos::Stream* stream = image->as_stream();
        if (!stream || stream->dict.get_name("Subtype") != "Image")
            return std::unexpected(Error::message("not an image"));
        const std::string name = fmt::format("FXImg{}", replace->image.number);
        replacements[placement.operation] = {make_op("Do", {cos::Object::name(name)})};
        new_resource = {name, replace->image};
    } else {
        auto ops = wrapped_do(placement, draw, operation);
        if (!ops)
            return std::unexpected(ops.error());
        replacements[placement.operation] = std::move(*ops);
    }
    if (auto written = write_back_replacements(document, *page, std::move(replacements)); !written)
        return written;
    if (new_resource)
        return set_page_xobject(document, page->page.id, page->page.dict, new_resource->first,
                                new_resource->second);
    return {};
}

}  // namespace

Result<std::vector<ImagePlacement>> image_placements(const cos::Document& document,
                                                     std::uint64_t page_index) {
    auto page = read_page_text(document, page_index);
    if (!page)
        return std::unexpected(page.error());
    return placements_of(document, *page);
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
