/*
 * Recognises text on a document's pages and adds it as placed words. The work runs in three
 * stages: a plan copies what is needed from the open document, each page is rendered and
 * recognised from that plan alone, and the words are committed together. Word boxes change units
 * on the way, from rendered pixels to points of the displayed page to user space. The state serial
 * taken with the plan is compared at the commit, so words don't land on pages that changed
 * meanwhile.
 */
#include "engine/commands/recognize_text.hpp"

#include <algorithm>
#include <cmath>

#include "base/try.hpp"
#include "base/white_space.hpp"
#include "edit/objects/image_placements.hpp"
#include "engine/commands/ocr_engine.hpp"
#include "engine/session/engine.hpp"

namespace folionix::engine {
namespace {

constexpr float kMinPageSide = 0.001f;
constexpr float kLongSide = 842;  // points: pages longer than A4 are scaled down toward this

// Gives the highest pixels per point among the page's pictures, or none when the placements can't
// be read or no picture qualifies. A picture 1240 pixels wide placed 595 points wide gives about
// 2.08.
std::optional<float> image_resolution(const cos::Document& document, std::uint64_t page) {
    auto placements = edit::image_placements(document, page);
    if (!placements) return std::nullopt;
    std::optional<float> best;
    for (const edit::ImagePlacement& p : *placements) {
        if (p.form || p.pixel_width < 2 || p.pixel_height < 2) continue;
        // The lengths of the placement's two axis vectors are the drawn width and height, which
        // also holds for rotated pictures. The floor keeps a collapsed placement from dividing by
        // zero.
        const double wlen = std::max(std::hypot(p.placement.a, p.placement.b), 1e-6);
        const double hlen = std::max(std::hypot(p.placement.c, p.placement.d), 1e-6);
        const double across = p.pixel_width / wlen, down = p.pixel_height / hlen;
        // A NaN in one direction leaves the other to decide; the picture is skipped only when both
        // are NaN.
        const double r = std::isnan(across) ? down : std::isnan(down) ? across : std::max(across, down);
        if (std::isnan(r)) continue;
        if (!best || r > *best) best = static_cast<float>(r);
    }
    return best;
}

// The boxes of the page's own text (displayed page, y down), white space left out.
std::vector<render::Box> text_boxes(render::PdfContext& context, std::uint64_t page) {
    // A failed extraction returns the same empty list as a page without text, so recognition still
    // goes ahead for that page.
    std::vector<render::Box> boxes;
    auto text = context.extract_text(page, {});
    if (!text) return boxes;
    for (const render::PageChar& c : text->chars)
        if (!base::trim_white_space(c.text).empty()) boxes.push_back(c.rect);
    return boxes;
}

// How much of a word (points, displayed page) the page's text covers, as a fraction capped at 1.
bool covered_by(const std::array<float, 4>& word, const std::vector<render::Box>& boxes) {
    const float w = std::max(word[2] - word[0], 0.0f), h = std::max(word[3] - word[1], 0.0f);
    const float area = w * h;
    // An empty or non-finite word box counts as not covered, so the word is kept.
    if (!(area > 0) || !std::isfinite(area)) return false;
    // A NaN edge of a text box is replaced by the word's own edge, so the box reaches as far as
    // the word on that side.
    const auto side = [](float value, float own) { return std::isnan(value) ? own : value; };
    float sum = 0;
    for (const render::Box& b : boxes) {
        const float ox = std::max(std::min(word[2], side(b.x1, word[2])) -
                                      std::max(word[0], side(b.x0, word[0])), 0.0f);
        const float oy = std::max(std::min(word[3], side(b.y1, word[3])) -
                                      std::max(word[1], side(b.y0, word[1])), 0.0f);
        // Overlaps are added up per character box. For a word of 10 by 10 points, two boxes
        // overlapping it by 30 each give 0.6, which reaches the half needed to count as covered.
        const float overlap = ox * oy;
        if (std::isfinite(overlap)) sum += overlap;
    }
    return std::min(sum / area, 1.0f) >= 0.5f;
}

// A point of the displayed page, as fractions across and down, in the page's user space.
std::array<float, 2> to_user(const PageInfo& page, float a, float b) {
    const float bw = page.x1 - page.x0, bh = page.y1 - page.y0;
    // The displayed top left (0, 0) maps to the user-space lower left at 90, the lower right at
    // 180, the upper right at 270 and the upper left otherwise. A rotation outside these three
    // values is treated as unrotated.
    switch (page.rotation) {
    case 90: return {page.x0 + bw * b, page.y0 + bh * a};
    case 180: return {page.x1 - bw * a, page.y0 + bh * b};
    case 270: return {page.x1 - bw * b, page.y1 - bh * a};
    default: return {page.x0 + bw * a, page.y1 - bh * b};
    }
}

// A word's box (points of the displayed page: left, top, right, bottom; y down) placed in the
// page's user space: it starts at the lower left, runs to the lower right and stands up to the
// upper left.
RecognisedWord place(const PageInfo& page, std::string text, const std::array<float, 4>& points) {
    // The page size here is that of the displayed page, matching the points; to_user scales the
    // fractions by the user-space box. The minimum side prevents division by zero.
    const float w = std::max(page.width, kMinPageSide), h = std::max(page.height, kMinPageSide);
    const float l = points[0] / w, r = points[2] / w, t = points[1] / h, b = points[3] / h;
    const auto origin = to_user(page, l, b), end = to_user(page, r, b), top = to_user(page, l, t);
    RecognisedWord word;
    word.text = std::move(text);
    // An origin followed by two vectors relative to it. On a page rotated by 90 the first vector
    // runs along the user-space y axis, so the word still reads left to right as displayed.
    word.geometry = {origin[0], origin[1], end[0] - origin[0], end[1] - origin[1],
                     top[0] - origin[0], top[1] - origin[1]};
    return word;
}

OcrPageResult failed_page(std::uint64_t page, std::string note) {
    OcrPageResult result;
    result.page = page;
    result.note = std::move(note);
    result.failed = true;
    return result;
}

}  // namespace

std::optional<OcrPlan> page_images_for_ocr(const Engine& engine, std::uint64_t document,
                                           std::span<const std::uint64_t> pages,
                                           OcrOptions options) {
    const OpenDocument* doc = engine.find(document);
    if (doc == nullptr) return std::nullopt;
    OcrPlan plan;
    plan.document = document;
    plan.revision = doc->state;
    plan.pages = doc->pages;
    const std::uint64_t count = doc->page_count();
    if (pages.empty()) {
        for (std::uint64_t p = 0; p < count; ++p) plan.selected.push_back(p);
    } else {
        // Order and repeated indices are kept; the range check is what makes indexing
        // image_resolution by these values valid below.
        for (std::uint64_t p : pages)
            if (p < count) plan.selected.push_back(p);
    }
    // Sized for the whole document so that it can be indexed by page number; entries stay empty
    // for pages not chosen and when the document isn't loaded.
    plan.image_resolution.assign(count, std::nullopt);
    if (doc->loaded())
        for (std::uint64_t p : plan.selected)
            plan.image_resolution[p] = image_resolution(*doc->document, p);
    plan.options = std::move(options);
    if (doc->renderer_password)
        plan.password = std::make_shared<const std::string>(doc->renderer_password->view());
    // Falls back to the file's bytes when the current ones can't be had.
    auto bytes = doc->current_bytes();
    plan.bytes = bytes ? *bytes : doc->file_bytes;
    return plan;
}

float ocr_render_scale(const PageInfo& page, std::optional<float> image_resolution, float dpi) {
    if (std::isnan(dpi)) dpi = 300;
    // 300 dpi gives 300 / 72, about 4.17 pixels per point. Without a picture this is the scale,
    // whatever the page's size.
    const float base = std::clamp(dpi, 72.0f, 600.0f) / 72.0f;
    if (!image_resolution) return base;
    const float longest =
        std::max(std::isnan(page.height) ? page.width : std::max(page.width, page.height), kMinPageSide);
    // An A4 page 842 points long at 300 dpi allows 1 to 4.17, so a picture resolution of 2.08 is
    // used as it is. At 1684 points the range halves to 0.5 to 2.08, and a resolution of 4 becomes
    // 2.08. The base is at least 1, so the lower bound can't exceed the upper.
    const float lower = std::min(kLongSide / longest, 1.0f);
    const float upper = base * lower;
    return std::min(std::max(*image_resolution, lower), upper);
}

render::PdfContext ocr_context(const OcrPlan& plan, std::shared_ptr<render::PageEngine> engine) {
    render::RenderSettings settings;
    settings.password = plan.password;
    return render::PdfContext(std::move(engine), plan.bytes, std::move(settings));
}

std::optional<OcrPageResult> recognize_page(const ::folionix::ocr::OcrEngine& recogniser,
                                            render::PdfContext& context, const OcrPlan& plan,
                                            std::uint64_t page) {
    if (page >= plan.pages.size()) return std::nullopt;
    const PageInfo& info = plan.pages[page];
    // Read before rendering because the boxes serve twice: any box lets a page be skipped without
    // drawing it, and otherwise they filter out words the page already has.
    const std::vector<render::Box> boxes = text_boxes(context, page);
    OcrPageResult result;
    result.page = page;
    if (plan.options.skip_pages_with_text && !boxes.empty()) {
        result.note = kPageHasText;
        return result;
    }
    const float scale = ocr_render_scale(
        info, page < plan.image_resolution.size() ? plan.image_resolution[page] : std::nullopt,
        plan.options.dpi);
    const render::RenderResult drawn = context.render_page(render::page_image_job(page, scale));
    if (drawn.error) return failed_page(page, *drawn.error);
    // A view into the rendered pixels, four bytes each, so `drawn` has to outlive the recognition
    // call.
    const std::span<const std::uint8_t> pixels(
        reinterpret_cast<const std::uint8_t*>(drawn.pixels.data()), drawn.pixels.size() * 4);
    // Taken from the width actually drawn rather than the requested scale, so boxes convert back
    // correctly if the renderer rounds. A 595-point page drawn 1190 pixels wide gives 2, which is
    // passed on as 144 dpi.
    const float k = static_cast<float>(drawn.width) / std::max(info.width, kMinPageSide);
    auto lines = ::folionix::ocr::recognize_image(recogniser, pixels, drawn.width, drawn.height,
                                                  static_cast<std::uint32_t>(std::lround(k * 72)));
    if (!lines) return failed_page(page, lines.error().to_string());
    for (const auto& line : *lines) {
        for (const ::folionix::ocr::OcrWord& word : line) {
            const std::array<float, 4> points = {word.bbox[0] / k, word.bbox[1] / k,
                                                 word.bbox[2] / k, word.bbox[3] / k};
            if (covered_by(points, boxes)) {
                ++result.covered;
                continue;
            }
            result.words.push_back(place(info, word.text, points));
        }
    }
    return result;
}

Result<std::uint64_t> add_recognized_text(Engine& engine, std::uint64_t document,
                                          std::span<const OcrPageResult> results,
                                          std::optional<std::uint64_t> revision) {
    std::uint64_t words = 0;
    std::vector<EditOp> operations;
    for (const OcrPageResult& result : results) {
        words += result.words.size();
        if (!result.words.empty())
            operations.push_back(EditOp{EditOp::RecognizeText{result.words, result.page}});
    }
    // With no words this returns 0 before the document is looked up, so neither an unknown id nor
    // a changed state is an error then.
    if (operations.empty()) return words;
    const OpenDocument* doc = engine.find(document);
    if (doc == nullptr) return std::unexpected(Error::no_such_document());
    // Words placed on pages that have since changed could land anywhere. The change counter is
    // no measure of that: a save raises it and leaves every page as it was.
    if (revision && doc->state != *revision)
        return std::unexpected(Error::message(
            "The document changed during text recognition. Run Recognize Text again."));
    // One batch makes all pages a single change.
    FOLIONIX_TRY_VOID(engine.apply_change(
        document, EditOp{EditOp::Batch{"Recognize text", std::move(operations)}}));
    return words;
}

std::expected<std::vector<OcrPageResult>, std::string> recognize_text(
    Engine& engine, std::uint64_t document, std::span<const std::uint64_t> pages,
    OcrOptions options, std::shared_ptr<render::PageEngine> page_engine) {
    std::optional<OcrPlan> plan = page_images_for_ocr(engine, document, pages, std::move(options));
    if (!plan) return std::unexpected(std::string("no such document"));
    // Needs no null check: a plan exists only if this same lookup succeeded. A document that isn't
    // loaded still gets a plan, hence the separate test.
    const OpenDocument* doc = engine.find(document);
    if (!doc->loaded()) return std::unexpected(doc->not_editable_reason.value_or(""));
    auto recogniser = ocr::shared_engine();
    if (!recogniser) return std::unexpected(recogniser.error());
    render::PdfContext context = ocr_context(*plan, std::move(page_engine));
    std::vector<OcrPageResult> results;
    // A page that fails stays in the results with its note, and the words of the other pages are
    // still committed.
    for (std::uint64_t page : plan->selected)
        if (auto result = recognize_page(**recogniser, context, *plan, page))
            results.push_back(std::move(*result));
    auto committed = add_recognized_text(engine, document, results, plan->revision);
    if (!committed) return std::unexpected(committed.error().to_string());
    return results;
}

}  // namespace folionix::engine
