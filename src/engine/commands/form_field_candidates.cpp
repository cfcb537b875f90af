/*
 * Proposes form fields by finding drawn boxes and lines and naming them from the page's words. The
 * search opens one render context, then takes each page down one of two paths: shapes from its
 * content, worked in user space, or shapes from its rendered picture, worked in the displayed page
 * with y up and turned back to user space at the end. Labels, shapes and widget rectangles must
 * share one space before they reach shapes_to_fields. The list of names starts with the document's
 * existing fields and is shared by the pages searched.
 */
#include "engine/commands/form_field_candidates.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "edit/objects/image_placements.hpp"
#include "engine/commands/ocr_engine.hpp"
#include "engine/commands/recognize_text.hpp"
#include "engine/document/page_display.hpp"
#include "engine/session/engine.hpp"
#include "forms/detect/raster_shapes.hpp"
#include "forms/field_list.hpp"
#include "pages/page.hpp"

namespace folionix::engine {

namespace {

using Box4 = std::array<double, 4>;

// A page side this short would blow fractions up to infinity.
constexpr double kMinSide = 0.001;
// The rendered page for the pixel analysis: at most this many pixels along its longer side,
// and at most this many pixels a point.
constexpr double kRasterLongestSide = 3000;
constexpr double kRasterMaxScale = 2;
constexpr std::uint32_t kMinPictureSide = 2;

Box4 bounding(const std::array<std::array<double, 2>, 2>& corners) {
    return {std::min(corners[0][0], corners[1][0]), std::min(corners[0][1], corners[1][1]),
            std::max(corners[0][0], corners[1][0]), std::max(corners[0][1], corners[1][1])};
}

bool finite(const Box4& r) {
    return std::all_of(r.begin(), r.end(), [](double v) { return std::isfinite(v); });
}

// A clip path that is one axis-aligned rectangle (four corners, closed or not).
bool plain_rectangle(const edit::Path& path) {
    std::vector<geom::Point> corners;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const edit::PathElement& element = path[i];
        using Kind = edit::PathElement::Kind;
        if (element.kind == Kind::CurveTo)
            return false;
        if (element.kind == Kind::MoveTo && i != 0)
            return false;
        if (element.kind == Kind::MoveTo || element.kind == Kind::LineTo)
            corners.push_back(element.p1);
    }
    // An outline drawn back to its start has five points; dropping the repeat leaves the same four
    // as one ended by a close.
    if (corners.size() == 5 && corners.front() == corners.back())
        corners.pop_back();
    if (corners.size() != 4)
        return false;
    for (std::size_t i = 0; i < 4; ++i) {
        const geom::Point a = corners[i], b = corners[(i + 1) % 4];
        // Exactly one coordinate must change along a side: (10, 0) to (10, 5) passes, (10, 0) to
        // (11, 5) is slanted, and a repeated point has no length. The modulo brings in the last
        // side, back to the first corner.
        if ((a.x == b.x) == (a.y == b.y))
            return false;
    }
    return true;
}

// The area of the page box that pictures cover, counting pictures of at least 2 x 2 pixels
// that no shaped clip cuts, each by its rectangular clip or its own box.
double picture_coverage(const cos::Document& document, std::uint64_t page, const Box4& box) {
    const auto placements = edit::image_placements(document, page);
    // Placements that can't be had count as no coverage, which sends the page down the content
    // path.
    if (!placements)
        return 0;
    double covered = 0;
    for (const edit::ImagePlacement& placement : *placements) {
        if (placement.form || placement.pixel_width < kMinPictureSide ||
            placement.pixel_height < kMinPictureSide)
            continue;
        // A clip with no path counts as shaped too, since its outline can't be checked.
        const bool shaped = std::any_of(
            placement.clip_paths.begin(), placement.clip_paths.end(),
            [](const edit::ClipPath& clip) { return !clip.path || !plain_rectangle(*clip.path); });
        if (shaped)
            continue;
        const geom::Rect r = placement.clip_paths.empty() ? placement.bounds : placement.clip;
        const double w = std::min(r.x1, box[2]) - std::max(r.x0, box[0]);
        const double h = std::min(r.y1, box[3]) - std::max(r.y0, box[1]);
        // Both sides must be positive: a picture beyond a corner gives, say, w = -10 and h = -20,
        // whose product of 200 would count as covered.
        const double area = w > 0 && h > 0 ? w * h : 0;
        if (std::isfinite(area))
            covered += area;
    }
    return covered;
}

std::vector<Box4> widgets_on(const forms::FieldList& fields, std::uint64_t page) {
    std::vector<Box4> rects;
    for (const forms::Field& field : fields.fields)
        for (const forms::Widget& widget : field.widgets)
            if (widget.page == page)
                rects.push_back(widget.rect);
    return rects;
}

// Words as the form finder's labels.
std::vector<forms::PageWord> as_labels(std::vector<PageWord> words) {
    std::vector<forms::PageWord> labels;
    labels.reserve(words.size());
    for (PageWord& word : words) labels.push_back({std::move(word.text), word.bbox});
    return labels;
}

// Words in the displayed page with y up from its bottom edge, the space of the rendered image.
std::vector<forms::PageWord> displayed_words(std::vector<forms::PageWord> words, double height) {
    std::vector<forms::PageWord> out;
    for (forms::PageWord& word : words) {
        const Box4& b = word.box;
        // Height less y flips the box and swaps its edges: on a page 792 high, 100 to 112 down
        // from the top becomes 680 to 692 up from the bottom. The new array is built in full
        // before it replaces the one b refers to.
        word.box = {std::min(b[0], b[2]), height - std::max(b[1], b[3]), std::max(b[0], b[2]),
                    height - std::min(b[1], b[3])};
        if (finite(word.box))
            out.push_back(std::move(word));
    }
    return out;
}

}  // namespace

std::vector<forms::PageWord> recognised_labels(std::span<const RecognisedWord> words,
                                               const PageInfo& page) {
    std::vector<forms::PageWord> labels;
    for (const RecognisedWord& word : words) {
        // The geometry is an origin followed by two edge vectors: 100, 700, 50, 0, 0, 10 gives the
        // corners (100, 700), (150, 700), (100, 710) and (150, 710).
        const auto& g = word.geometry;
        const UserPoint origin{g[0], g[1]};
        const UserPoint along{g[0] + g[2], g[1] + g[3]};
        const UserPoint up{g[0] + g[4], g[1] + g[5]};
        const UserPoint across{g[0] + g[2] + g[4], g[1] + g[3] + g[5]};
        // Converting before the height test means the limit applies to the word as displayed,
        // after any page rotation.
        const auto shown = page_rect_to_display(page, {origin, along, up, across});
        // Specks and rules the recogniser reads as letters are shorter than any label text.
        if (shown && shown->y1 - shown->y0 >= kMinRecognisedWordHeight)
            labels.push_back({word.text, {shown->x0, shown->y0, shown->x1, shown->y1}});
    }
    return labels;
}

namespace {

// The words text recognition reads on the page, as labels; none when recognition is not
// available or fails, which leaves the fields their default names. The page is rendered again
// at the recognition's own resolution: the picture the shapes are found in is too coarse for
// small print.
std::vector<forms::PageWord> recognised_words(const Engine& engine, std::uint64_t document,
                                              std::uint64_t page,
                                              std::shared_ptr<render::PageEngine> page_engine) {
    if (!ocr::models_installed())
        return {};
    const auto recogniser = ocr::shared_engine();
    if (!recogniser)
        return {};
    const std::uint64_t only[] = {page};
    const std::optional<OcrPlan> plan =
        page_images_for_ocr(engine, document, only, OcrOptions{"en", 300, true});
    if (!plan)
        return {};
    render::PdfContext context = ocr_context(*plan, std::move(page_engine));
    const std::optional<OcrPageResult> result = recognize_page(**recogniser, context, *plan, page);
    // The plan's pages are indexed by page number, not by position in the one-page list, hence the
    // bounds test before the lookup below.
    if (!result || result->failed || page >= plan->pages.size())
        return {};
    return recognised_labels(result->words, plan->pages[page]);
}

// Carries what stays the same from page to page. It holds references to its caller's objects, so
// it must not outlive the call that builds it.
struct PageSearch {
    const Engine& engine;
    std::uint64_t document_id;
    std::shared_ptr<render::PageEngine> page_engine;
    const cos::Document& document;
    render::PdfContext& context;
    std::vector<std::string>& names;

    // Words, shapes and widgets are all in user space here, so the rectangles found need no
    // conversion. Without text the labels stay empty and the shapes are still turned into fields.
    std::vector<forms::DetectedField> vector_fields(const std::optional<render::PageText>& text,
                                                    const forms::PageShapes& shapes,
                                                    const std::vector<Box4>& widgets,
                                                    const PageInfo& info) {
        std::vector<forms::PageWord> labels;
        if (text)
            labels = as_labels(page_words(*text, info));
        return forms::shapes_to_fields(labels, shapes, widgets, names);
    }

    std::vector<forms::DetectedField> raster_fields(std::uint64_t page,
                                                    const std::optional<render::PageText>& text,
                                                    const std::vector<Box4>& widgets,
                                                    const PageInfo& info) {
        const double w = info.width, h = info.height;
        const double longest = std::isnan(h) ? w : std::max(w, h);
        // A longest side of 792 points would allow a scale of 3.79, so the cap of 2 wins and that
        // side is 1584 pixels; beyond 1500 points the pixel limit wins, as with 3000 points at
        // scale 1.
        const double scale = std::min(kRasterLongestSide / std::max(longest, 1.0), kRasterMaxScale);
        const render::RenderResult drawn =
            context.render_page(render::page_image_job(page, static_cast<float>(scale)));
        if (drawn.error || drawn.width == 0)
            return {};
        const std::span<const std::uint8_t> pixels(
            reinterpret_cast<const std::uint8_t*>(drawn.pixels.data()), drawn.pixels.size() * 4);
        // Pixels per point come from the width actually drawn, not the scale asked for: 1224
        // pixels over 612 points gives 2.
        const double k = drawn.width / std::max(w, kMinSide);
        const forms::PageShapes shapes =
            forms::find_raster_shapes(pixels, drawn.width, drawn.height, k);
        // Leaving here spares a page with no shapes the text recognition below.
        if (shapes.boxes.empty() && shapes.lines.empty())
            return {};
        // Labels from the page's own text, else from the words recognised in the picture, so a
        // scanned form's fields are named as a born-digital one's are.
        std::vector<forms::PageWord> labels;
        if (text)
            labels = displayed_words(as_labels(shown_page_words(*text)), h);
        if (labels.empty())
            labels = recognised_words(engine, document_id, page, page_engine);
        std::vector<Box4> shown_widgets;
        // Existing widgets are stored in user space, so they are moved to the displayed page to be
        // compared with the shapes; one that can't be placed there is left out.
        for (const Box4& r : widgets) {
            const auto shown = page_rect_to_display(
                info, {UserPoint{r[0], r[1]}, {r[2], r[1]}, {r[2], r[3]}, {r[0], r[3]}});
            if (shown)
                shown_widgets.push_back({shown->x0, shown->y0, shown->x1, shown->y1});
        }
        std::vector<forms::DetectedField> fields =
            forms::shapes_to_fields(labels, shapes, shown_widgets, names);
        const double across = std::max(w, kMinSide), down = std::max(h, kMinSide);
        // Back to user space through fractions measured from the left and top: on a 612 by 792
        // page the corner (61.2, 79.2) becomes 0.1 across and 0.9 down. Rotation can change which
        // corner is lower or further left, so bounding sorts them again.
        for (forms::DetectedField& field : fields) {
            const Box4& r = field.rect;
            field.rect =
                bounding({displayed_fraction_to_user(info, r[0] / across, (h - r[1]) / down),
                          displayed_fraction_to_user(info, r[2] / across, (h - r[3]) / down)});
        }
        return fields;
    }
};

}  // namespace

std::vector<FieldCandidate> find_form_field_candidates(
    const Engine& engine, std::uint64_t document_id, std::span<const std::uint64_t> pages,
    std::shared_ptr<render::PageEngine> page_engine) {
    const OpenDocument* doc = engine.find(document_id);
    if (doc == nullptr || !doc->loaded())
        return {};
    const cos::Document& document = *doc->document;
    const auto bytes = doc->current_bytes();
    if (!bytes)
        return {};
    render::RenderSettings settings;
    if (doc->renderer_password)
        settings.password = std::make_shared<const std::string>(doc->renderer_password->view());
    render::PdfContext context(page_engine, *bytes, settings);

    const forms::FieldList fields = forms::fields(document);
    std::vector<std::string> names;
    for (const forms::Field& field : fields.fields)
        names.push_back(field.name);
    std::vector<std::uint64_t> chosen(pages.begin(), pages.end());
    if (chosen.empty())
        for (std::uint64_t p = 0; p < doc->page_count(); ++p)
            chosen.push_back(p);
    const std::vector<pages::Page> listed = pages::catalog_pages(document);

    PageSearch search{engine, document_id, page_engine, document, context, names};
    std::vector<FieldCandidate> candidates;
    for (const std::uint64_t page : chosen) {
        // The number indexes both the document's pages and the catalog's list, which are obtained
        // separately, so it must fit both.
        if (page >= doc->page_count() || page >= listed.size())
            continue;
        const PageInfo& info = doc->pages[page];
        std::optional<render::PageText> text;
        // Failed extraction doesn't end the search: text stays empty, and the page goes on without
        // labels or, if scanned, with recognised ones.
        if (auto extracted = context.extract_text(page, {}))
            text = std::move(*extracted);
        const forms::PageShapes shapes = forms::find_content_shapes(document, listed[page]);
        const std::vector<Box4> widgets = widgets_on(fields, page);
        const Box4 box{info.x0, info.y0, info.x1, info.y1};
        const double area = (box[2] - box[0]) * (box[3] - box[1]);
        // Pictures are measured last, only when the content has no boxes or lines. A 612 by 792
        // page has an area of 484,704 and needs at least 242,352 of it covered.
        const bool scanned = shapes.boxes.empty() && shapes.lines.empty() && area > 0 &&
                             std::isfinite(area) &&
                             picture_coverage(document, page, box) >= area / 2;
        const std::vector<forms::DetectedField> found =
            scanned ? search.raster_fields(page, text, widgets, info)
                    : search.vector_fields(text, shapes, widgets, info);
        // Fields from the rendered picture were found on the page as turned for display, so they
        // carry its rotation; the remainder makes a full turn of 360 into 0.
        const std::int64_t rotation = scanned ? info.rotation % 360 : 0;
        for (const forms::DetectedField& field : found)
            candidates.push_back(
                {field.kind, field.extra, field.label, field.rect, page, rotation});
    }
    return candidates;
}

}  // namespace folionix::engine
