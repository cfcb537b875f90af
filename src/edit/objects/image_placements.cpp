/*
 * Finds where a page's content draws images and Form XObjects, and tests whether a page point hits
 * such a drawing. A listing reads the page, starts an ImageScan at the crop box and feeds it the
 * operations in order, so that at a Do the scan holds the matrix and clip in force there. The flat
 * listing takes a form as one unit and skips streams marked as added items; the deep walk enters
 * forms with a new scan for each and also supplies the painted-path boxes. An operation the scan
 * refuses fails the whole listing, while a Do that cannot be placed is passed over.
 */
#include "edit/objects/image_placements.hpp"

#include <algorithm>
#include <cmath>

#include "content/operands_matrix.hpp"
#include "content/parse.hpp"
#include "edit/page_object.hpp"
#include "edit/text/named_resources.hpp"
#include "edit/text/page_content.hpp"
#include "edit/text/page_object_services.hpp"
#include "pages/page_geometry.hpp"

namespace folionix::edit {
namespace {

// The largest value a std::uint32_t holds, so the cast in pixel_count never wraps.
constexpr std::int64_t kMaxPixels = 4294967295;

std::uint32_t pixel_count(std::optional<std::int64_t> value) {
    // Absent, zero and negative sizes all become 0. A size that is too large is clamped:
    // 4294967296 gives 4294967295, where a bare cast would give 0.
    if (!value || *value < 1)
        return 0;
    return static_cast<std::uint32_t>(std::min(*value, kMaxPixels));
}

// Gives a rectangle only for an array of exactly four numbers, sorted so that x0 <= x1 and y0 <=
// y1: [10 20 0 5] becomes 0, 5, 10, 20. The box may still be flat, so callers check its area or
// intersect it.
std::optional<geom::Rect> number_rect(const cos::Document& document, const cos::Object* value) {
    if (!value)
        return std::nullopt;
    const cos::SharedObject resolved = document.resolve(*value);
    const cos::Array* array = resolved->as_array();
    if (!array || array->size() != 4)
        return std::nullopt;
    double v[4];
    for (std::size_t i = 0; i < 4; ++i) {
        const auto n = (*array)[i].as_number();
        if (!n)
            return std::nullopt;
        v[i] = *n;
    }
    // PDF rectangles may name any two opposite corners.
    return geom::Rect{std::min(v[0], v[2]), std::min(v[1], v[3]), std::max(v[0], v[2]),
                      std::max(v[1], v[3])};
}

// A form's /Matrix: identity when absent, none when present but not an array of exactly six
// numbers. A longer array is refused even when six of its elements are numbers: which six
// would be a guess, and a form placed by a guess would move or crop the wrong way.
std::optional<geom::Matrix> form_matrix(const cos::Document& document, const cos::Object* value) {
    if (!value)
        return geom::Matrix{};
    const cos::SharedObject resolved = document.resolve(*value);
    const cos::Array* array = resolved->as_array();
    return array ? content::operands_matrix(*array) : std::nullopt;
}

// The scan limits each cm operand, but a product of many matrices or a form's own /Matrix can
// still overflow to infinity, so the combined placement is tested.
bool finite(const geom::Matrix& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.e) && std::isfinite(m.f);
}

bool has_area(const geom::Rect& r) {
    return std::isfinite(r.x0) && std::isfinite(r.y0) && std::isfinite(r.x1) &&
           std::isfinite(r.y1) && r.x1 > r.x0 && r.y1 > r.y0;
}

// Which of the page's content streams are the streams of added items.
std::vector<bool> added_item_streams(const cos::Document& document, const PageText& page) {
    // The result has one entry per page item, in order, because image_placements indexes it with
    // the stream index of a Do. An item without a dictionary still gets its entry, false.
    std::vector<bool> added;
    for (const PageContentItem& item : page.items) {
        const auto dict =
            item.element.as_reference() ? document.resolve_dict(item.element) : std::nullopt;
        const cos::Object* mark = dict ? dict->get("FXMark") : nullptr;
        added.push_back(mark && mark->is_name("Added"));
    }
    return added;
}

// Shared by the flat and the deep listing, so both take the clip and at_do from the scan in the
// same way. Pixel sizes and `composed` keep their defaults until the caller sets them.
ImagePlacement placed(const ImageScan& scan, std::string name, const geom::Rect& bounds,
                      const geom::Matrix& placement, std::size_t operation,
                      std::size_t stream_index, std::optional<cos::ObjectId> object, bool form) {
    ImagePlacement p;
    p.name = std::move(name);
    p.bounds = bounds;
    p.placement = placement;
    p.at_do = scan.ctm;
    p.operation = operation;
    p.stream_index = stream_index;
    p.object = object;
    p.form = form;
    p.clip = scan.clip_rect;
    p.clip_paths = scan.clip_paths;
    // Only the clip box is applied here; the shapes of the clipping paths are left to contains().
    p.visible = intersect_rect(bounds, scan.clip_rect);
    return p;
}

// The flat listing's entry for one Do, or none when the Do draws nothing that can be placed.
std::optional<ImagePlacement> flat_placement(const cos::Document& document,
                                             const cos::Dictionary& xobjects, const ImageScan& scan,
                                             const content::Operation& op, std::size_t index,
                                             std::size_t stream_index) {
    const auto name = op.operands.empty() ? std::nullopt : op.operands[0].as_name();
    const cos::Object* entry = name ? xobjects.get(*name) : nullptr;
    const cos::SharedObject target = entry ? document.resolve(*entry) : nullptr;
    const cos::Stream* stream = target ? target->as_stream() : nullptr;
    if (!stream)
        return std::nullopt;
    const auto subtype = stream->dict.get_name("Subtype");
    const bool form = subtype == "Form";
    if (!form && subtype != "Image")
        return std::nullopt;
    // An image fills the unit square whatever its pixel size, so these defaults serve it as they
    // are. A form replaces both, and is not listed when its /BBox or /Matrix cannot be read.
    std::optional<geom::Rect> box = geom::Rect{0, 0, 1, 1};
    std::optional<geom::Matrix> own = geom::Matrix{};
    if (form) {
        box = number_rect(document, stream->dict.get("BBox"));
        own = form_matrix(document, stream->dict.get("Matrix"));
    }
    if (!box || !own)
        return std::nullopt;
    // The form's own matrix applies first, then the matrix at the Do. For an image the first is
    // the identity, so placement equals at_do.
    const geom::Matrix placement = geom::Matrix::concat(*own, scan.ctm);
    const geom::Rect bounds = placement.transform_rect(*box);
    // Both boxes need the test: a zero-width /BBox turned by 45 degrees has bounds with area, and
    // a sound /BBox under a matrix that scales x by 0 has bounds without.
    if (!finite(placement) || !has_area(*box) || !has_area(bounds))
        return std::nullopt;
    ImagePlacement p = placed(scan, std::string(*name), bounds, placement, index, stream_index,
                              entry->as_reference(), form);
    if (!form) {
        p.pixel_width = pixel_count(stream->dict.get_integer("Width"));
        p.pixel_height = pixel_count(stream->dict.get_integer("Height"));
    }
    return p;
}

// What a graphics state dictionary sets of the compositing: each entry it holds replaces the
// one in force, those it lacks are kept.
void apply_graphics_state(const cos::Document& document, const cos::Dictionary& state,
                          Compositing& compositing) {
    // Of an array of modes only the first counts: [/Multiply /Normal] is blended, [/Normal
    // /Multiply] is not. A value that yields no name clears the flag.
    if (const cos::Object* bm = state.get("BM")) {
        const cos::SharedObject mode = document.resolve(*bm);
        const cos::Array* modes = mode ? mode->as_array() : nullptr;
        const cos::Object* first = modes && !modes->empty() ? &modes->front() : mode.get();
        const auto name = first ? first->as_name() : std::nullopt;
        compositing.blended = name && *name != "Normal" && *name != "Compatible";
    }
    // The name None ends an earlier soft mask; any other value that is not null counts as one,
    // without a look inside it.
    if (const cos::Object* mask = state.get("SMask")) {
        const cos::SharedObject value = document.resolve(*mask);
        compositing.masked = value && !value->is_name("None") && !value->is_null();
    }
    // Only `ca` is read, the alpha for filling, which also governs images; the stroking alpha `CA`
    // has no effect on them. A value of 1 or more clears the flag again.
    if (const cos::Object* alpha = state.get("ca")) {
        const cos::SharedObject value = document.resolve(*alpha);
        const auto number = value ? value->as_number() : std::nullopt;
        compositing.translucent = number && *number < 1;
    }
}

// The deep walk over one content (the page's or a form's): images recorded, forms entered.
bool paints_path(std::string_view op) {
    // `n` is absent because it ends a path without painting it.
    return op == "S" || op == "s" || op == "f" || op == "F" || op == "f*" || op == "B" ||
           op == "B*" || op == "b" || op == "b*";
}

// State of one page's deep walk. walk() and enter() call each other, once per form level, and
// append to the same lists, so results come out in painting order across all levels.
struct DeepWalk {
    const cos::Document& document;
    std::vector<ImagePlacement>& out;
    // The ids of the indirect forms entered and not yet left, outermost first.
    std::vector<cos::ObjectId> chain;
    // One budget serves the whole page; it is handed to each form opening and not renewed per
    // form.
    FormBudget budget;
    std::vector<geom::Rect>* painted = nullptr;  // the boxes of painted paths, when asked for

    Result<void> walk(const std::vector<content::Operation>& operations,
                      const cos::Dictionary& resources, ImageScan& scan,
                      const content::JoinedContent* joined, std::size_t fixed_stream) {
        // Names are looked up in the resources of the content being walked, so the same name may
        // mean another object inside a form.
        const cos::Dictionary xobjects = dictionary_or_empty(document, resources.get("XObject"));
        const cos::Dictionary states = dictionary_or_empty(document, resources.get("ExtGState"));
        for (std::size_t index = 0; index < operations.size(); ++index) {
            const content::Operation& op = operations[index];
            // The scan ignores `gs`, since it has no access to the resources. The flags are stored
            // in the scan so that its q and Q save and restore them.
            if (op.op == "gs" && !op.operands.empty()) {
                if (const auto name = op.operands[0].as_name())
                    apply_graphics_state(document, dictionary_or_empty(document, states.get(*name)),
                                         scan.compositing);
            }
            // This must come before path_op, which empties the path at a painting operator. A
            // pending W also narrows the clip there, and that clip must not yet apply to the path
            // that sets it.
            if (painted != nullptr && paints_path(op.op))
                record_painted(scan);
            // A shading fills the clip in force: a shaded ball or a gradient of a figure.
            if (painted != nullptr && op.op == "sh" && painted->size() < kMaxPaintedPaths)
                painted->push_back(scan.clip_rect);
            if (auto fed = scan.path_op(op); !fed)
                return fed;
            if (op.op != "Do" || op.operands.empty())
                continue;
            const auto name = op.operands[0].as_name();
            if (!name)
                continue;
            // In page content the stream follows from the operation's byte position. Inside a form
            // there is no joined content, and the index of the page's Do is passed down instead.
            const std::size_t stream_index =
                joined ? content::stream_index_of(*joined, op.span.start) : fixed_stream;
            // A Do that does not open as a form falls through to the image check below, whose
            // Subtype test then drops anything that is not an image.
            if (auto form =
                    open_form_xobject(document, resources, *name, scan.ctm, chain, budget)) {
                if (auto entered = enter(*form, xobjects.get(*name), scan, stream_index); !entered)
                    return entered;
                continue;
            }
            const cos::Object* entry = xobjects.get(*name);
            // Only an entry that is a reference is listed here, so `object` is set for every deep
            // image.
            const auto ref = entry ? entry->as_reference() : std::nullopt;
            const cos::SharedObject target = ref ? document.resolve(*entry) : nullptr;
            const cos::Stream* stream = target ? target->as_stream() : nullptr;
            if (!stream || stream->dict.get_name("Subtype") != "Image")
                continue;
            // No area test is made here: an image squashed flat is still listed, but its `visible`
            // is none.
            const geom::Rect bounds = scan.ctm.transform_rect(geom::Rect{0, 0, 1, 1});
            ImagePlacement p =
                placed(scan, std::string(*name), bounds, scan.ctm, index, stream_index, ref, false);
            p.pixel_width = pixel_count(stream->dict.get_integer("Width"));
            p.pixel_height = pixel_count(stream->dict.get_integer("Height"));
            p.composed = scan.compositing.any();
            out.push_back(std::move(p));
        }
        return {};
    }

    // A rule or a grid line has no width or no height: its box is clipped by hand, as one
    // without area is no overlap.
    void record_painted(const ImageScan& scan) {
        const auto box = path_bounds(scan.path);
        if (!box || painted->size() >= kMaxPaintedPaths)
            return;
        const geom::Rect& c = scan.clip_rect;
        const geom::Rect r{std::max(box->x0, c.x0), std::max(box->y0, c.y0),
                           std::min(box->x1, c.x1), std::min(box->y1, c.y1)};
        // Equality is allowed so that lines survive: a rule from (10, 50) to (90, 50) in a clip of
        // 0 to 100 keeps y0 = y1 = 50. A path wholly outside the clip has its edges crossed over
        // and is dropped.
        if (r.x1 >= r.x0 && r.y1 >= r.y0)
            painted->push_back(r);
    }

    // Runs a form's content in a scan of its own. form.matrix is the start matrix and already
    // leads to page space, so placements inside need no further mapping.
    Result<void> enter(const FormXObject& form, const cos::Object* entry, const ImageScan& outer,
                       std::size_t stream_index) {
        geom::Rect clip = outer.clip_rect;
        const cos::SharedObject target = entry ? document.resolve(*entry) : nullptr;
        const cos::Stream* stream = target ? target->as_stream() : nullptr;
        if (const auto bbox =
                stream ? number_rect(document, stream->dict.get("BBox")) : std::nullopt) {
            // The page-space box around the /BBox is used, which for a turned form is larger than
            // the /BBox itself. Without overlap the clip becomes a zero rectangle, and images
            // inside then have no visible part. A form without a readable /BBox keeps the outer
            // clip.
            clip = intersect_rect(clip, form.matrix.transform_rect(*bbox))
                       .value_or(geom::Rect{0, 0, 0, 0});
        }
        // The new scan starts with an empty path and no saved states, so a stray Q in the form
        // cannot pop the outer state, and nothing the form changes reaches the content after its
        // Do.
        ImageScan inner(clip, form.matrix);
        inner.clip_paths = outer.clip_paths;
        inner.compositing = outer.compositing;
        const std::vector<content::Operation> operations = content::parse(form.content).operations;
        if (form.indirect)
            chain.push_back(form.id);
        // The result is held until the chain is popped, so push and pop stay paired when the walk
        // fails too.
        auto walked = walk(operations, form.resources, inner, nullptr, stream_index);
        if (form.indirect)
            chain.pop_back();
        return walked;
    }
};

}  // namespace

bool ImagePlacement::contains(geom::Point point) const {
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !visible)
        return false;
    if (point.x < visible->x0 || point.x > visible->x1 || point.y < visible->y0 ||
        point.y > visible->y1)
        return false;
    // A form is hit anywhere in its visible box, subject to the clip paths. An image is tested in
    // its own unit square, since the box of a turned image has corners the image does not cover.
    if (!form) {
        const geom::Matrix& m = placement;
        const double det = m.a * m.d - m.b * m.c;
        if (!std::isfinite(det) || std::fabs(det) < 1e-12)
            return false;
        // Maps the point back through the inverse matrix. With a = 200, d = 100, e = 50, f = 20
        // and b = c = 0, the point (150, 70) gives det = 20000 and u = v = 0.5, the middle of the
        // image.
        const double u = (m.d * (point.x - m.e) - m.c * (point.y - m.f)) / det;
        const double v = (m.a * (point.y - m.f) - m.b * (point.x - m.e)) / det;
        // Written as a negation so that a NaN in u or v counts as a miss.
        if (!(u >= 0 && u <= 1 && v >= 0 && v <= 1))
            return false;
    }
    return std::all_of(clip_paths.begin(), clip_paths.end(), [&](const ClipPath& clip) {
        return clip.path && path_contains(*clip.path, clip.rule, point);
    });
}

Result<std::vector<ImagePlacement>> image_placements(const cos::Document& document,
                                                     std::uint64_t page_index) {
    auto page = read_page_text(document, page_index);
    if (!page)
        return std::unexpected(page.error());
    const std::vector<bool> added = added_item_streams(document, *page);
    const cos::Dictionary resources =
        dictionary_or_empty(document, page->page.dict.get("Resources"));
    const cos::Dictionary xobjects = dictionary_or_empty(document, resources.get("XObject"));
    // The crop box is the first clip: a drawing outside it is still listed, but with `visible`
    // none.
    ImageScan scan(pages::crop_box(page->page.dict, document));
    std::vector<ImagePlacement> out;
    for (std::size_t index = 0; index < page->operations.size(); ++index) {
        const content::Operation& op = page->operations[index];
        // Operations of added items are fed as well, and only their Do is skipped below: the
        // streams form one content, so a state change in one carries on into the next.
        if (auto fed = scan.path_op(op); !fed)
            return std::unexpected(fed.error());
        if (op.op != "Do")
            continue;
        const std::size_t source = stream_index_of(page->joined.ends, op);
        if (source < added.size() && added[source])
            continue;
        if (auto p = flat_placement(document, xobjects, scan, op, index, source))
            out.push_back(std::move(*p));
    }
    return out;
}

namespace {

// Walks the page's content and the forms it paints, gathering its image placements and, when
// asked, the boxes of the paths it paints.
Result<void> walk_page_deep(const cos::Document& document, std::uint64_t page_index,
                            std::vector<ImagePlacement>& images,
                            std::vector<geom::Rect>* painted) {
    auto page = read_page_text(document, page_index);
    if (!page)
        return std::unexpected(page.error());
    const cos::Dictionary resources =
        dictionary_or_empty(document, page->page.dict.get("Resources"));
    DeepWalk walker{document, images, {}, {}, painted};
    ImageScan scan(pages::crop_box(page->page.dict, document));
    // As the joined content is given, the fixed stream index 0 goes unused at page level.
    if (auto walked = walker.walk(page->operations, resources, scan, &page->joined, 0); !walked)
        return std::unexpected(walked.error());
    return {};
}

}  // namespace

Result<std::vector<ImagePlacement>> page_images_deep(const cos::Document& document,
                                                     std::uint64_t page_index) {
    std::vector<ImagePlacement> out;
    if (auto walked = walk_page_deep(document, page_index, out, nullptr); !walked)
        return std::unexpected(walked.error());
    return out;
}

Result<std::vector<geom::Rect>> page_painted_paths(const cos::Document& document,
                                                   std::uint64_t page_index) {
    // The walk always records images, so they are gathered here and dropped.
    std::vector<ImagePlacement> images;
    std::vector<geom::Rect> painted;
    if (auto walked = walk_page_deep(document, page_index, images, &painted); !walked)
        return std::unexpected(walked.error());
    return painted;
}

}  // namespace folionix::edit
