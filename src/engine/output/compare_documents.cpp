#include "engine/output/compare_documents.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <utility>

#include <fmt/format.h>

#include "base/ligatures.hpp"
#include "compare/page_images.hpp"
#include "create/text_pdf.hpp"
#include "engine/document/page_display.hpp"
#include "engine/output/drawn_letters.hpp"
#include "engine/session/document_save_options.hpp"
#include "engine/session/engine.hpp"
#include "engine/session/other_pdf.hpp"
#include "engine/text/page_words.hpp"
#include "forms/detect/shapes_to_fields.hpp"
#include "render/page_text.hpp"
#include "render/pdf_context.hpp"

namespace folionix::engine {

namespace {

// The word as a reader spells it: a ligature's character ("ﬁ") written as its letters, so that
// a page set with ligatures and one set letter by letter have the same words, and a change
// never shows a character the report's face may lack.
std::string spelled(std::string_view word) {
    std::string out;
    out.reserve(word.size());
    for (std::size_t at = 0; at < word.size();) {
        const std::size_t length = std::max<std::size_t>(base::next_utf8(word, at).length, 1);
        const std::string_view piece = word.substr(at, length);
        const std::string_view letters = base::ligature_letters(piece);
        out += letters.empty() ? piece : letters;
        at += length;
    }
    return out;
}

bool ascii_lower(char c) { return c >= 'a' && c <= 'z'; }

// Whether `word`, the last of its line, ends in the hyphen of a word the line end broke and
// `next`, on the line below, holds the rest: a letter before the hyphen, a small letter after.
bool broken_at_line_end(const forms::PageWord& word, const forms::PageWord& next) {
    const std::string& t = word.text;
    if (t.size() < 3 || t.back() != '-' || !ascii_lower(t[t.size() - 2]) || next.text.empty() ||
        !ascii_lower(next.text.front()))
        return false;
    // The next word starts a line of its own below (boxes from the top, y down).
    const double height = word.box[3] - word.box[1];
    return next.box[1] > word.box[1] + 0.5 * height && next.box[0] < word.box[0];
}

// The page's words with each word that a line end broke made whole ("re-" "flowed" is
// "reflowed"): an edit that moves the break makes no change of the words around it. The whole
// word keeps the box of its first part, so a mark never spans the two lines.
std::vector<forms::PageWord> whole_words(std::vector<forms::PageWord> words) {
    std::vector<forms::PageWord> out;
    out.reserve(words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i + 1 < words.size() && broken_at_line_end(words[i], words[i + 1])) {
            words[i].text.pop_back();
            words[i].text += words[i + 1].text;
            out.push_back(std::move(words[i]));
            ++i;
            continue;
        }
        out.push_back(std::move(words[i]));
    }
    return out;
}

// A word's box of the page's user space on the shown page, from its top-left corner (y down),
// where the comparison reads lines and places its marks. Not a number when it has no place.
std::array<double, 4> shown_box(const PageInfo& page, const std::array<double, 4>& box) {
    const auto shown = page_rect_to_display(
        page, {UserPoint{box[0], box[1]}, {box[2], box[1]}, {box[2], box[3]}, {box[0], box[3]}});
    if (!shown) {
        const double none = std::numeric_limits<double>::quiet_NaN();
        return {none, none, none, none};
    }
    const double height = page.height;
    return {shown->x0, height - shown->y1, shown->x1, height - shown->y0};
}

// The words of one page in reading order, appended; a page whose text can't be read has none.
// Letters the page draws in pieces (an accent over a dotless i) count as the one letter.
void add_page_words(render::PdfContext& context, std::uint64_t page,
                    const std::vector<PageInfo>& pages, std::vector<compare::Word>& words) {
    if (page >= pages.size()) return;
    auto text = context.extract_text(page, {});
    if (!text) return;
    std::vector<forms::PageWord> shown;
    for (PageWord& word : page_words(drawn_letters(*text), pages[page]))
        shown.push_back({std::move(word.text), shown_box(pages[page], word.bbox)});
    for (forms::PageWord& word : whole_words(std::move(shown)))
        words.push_back({spelled(word.text), static_cast<std::uint32_t>(page), word.box});
}

// A pixel of the newer page's drawing in that page's user space: as a fraction of the shown
// page, turned back by the page's rotation onto its box (image rows count down from the top).
std::array<double, 2> drawn_to_user(const PageInfo& page, double per_point, double x, double y) {
    const double w = std::max(1e-3, static_cast<double>(page.width));
    const double h = std::max(1e-3, static_cast<double>(page.height));
    double u = x / per_point / w, v = y / per_point / h;
    switch (page.rotation) {
    case 90: u = std::exchange(v, 1 - u); break;
    case 180: u = 1 - u; v = 1 - v; break;
    case 270: v = std::exchange(u, 1 - v); break;
    default: break;
    }
    return {page.x0 + u * (page.x1 - page.x0), page.y1 - v * (page.y1 - page.y0)};
}

// The lower and upper of two values; a value that is not a number gives way to the other.
std::array<double, 2> span_of(double a, double b) {
    if (std::isnan(a)) a = b;
    if (std::isnan(b)) b = a;
    return {std::min(a, b), std::max(a, b)};
}

// Where one page of the two documents looks different, in the newer page's user space.
void add_visual_differences(render::PdfContext& older, render::PdfContext& newer,
                            std::uint64_t page, float scale, const PageInfo& new_page_info,
                            std::vector<VisualDifference>& found) {
    // The tolerance of one channel: anti-aliasing noise stays below it.
    constexpr std::uint8_t kTolerance = 24;
    render::PageJob job;
    job.page = page;
    job.scale = scale;
    const render::RenderResult old_page = older.render_page(job);
    const render::RenderResult new_page = newer.render_page(job);
    if (old_page.error || new_page.error || old_page.width == 0 || new_page.width == 0) return;
    const auto as_image = [](const render::RenderResult& r) {
        const auto b = std::as_bytes(std::span(r.pixels));
        return compare::RgbaImage{
            std::span(reinterpret_cast<const std::uint8_t*>(b.data()), b.size()), r.width,
            r.height};
    };
    const double per_point =
        new_page.width / std::max(1e-3, static_cast<double>(new_page_info.width));
    for (const compare::PixelBox& box :
         compare::diff_page_images(as_image(new_page), as_image(old_page), kTolerance)) {
        const auto a = drawn_to_user(new_page_info, per_point, box.x0, box.y0);
        const auto b = drawn_to_user(new_page_info, per_point, box.x1, box.y1);
        const auto xs = span_of(a[0], b[0]), ys = span_of(a[1], b[1]);
        found.push_back({page, {xs[0], ys[0], xs[1], ys[1]}});
    }
}

// Every word of the document in reading order.
std::vector<compare::Word> source_words(const CompareSource& source,
                                        std::shared_ptr<render::PageEngine> page_engine) {
    std::vector<compare::Word> words;
    render::PdfContext context(std::move(page_engine), source.bytes, source.settings);
    for (std::uint64_t page = 0; page < source.page_widths.size(); ++page)
        add_page_words(context, page, source.pages, words);
    return words;
}

struct MarkLook {
    std::string text;
    Colour colour;
};

MarkLook mark_look(const compare::Change& change) {
    const auto quoted = [](const std::string& text) { return "\"" + text + "\""; };
    switch (change.kind) {
    case compare::ChangeKind::Inserted:
        return {"Inserted: " + quoted(change.new_side.text), {0.2, 0.75, 0.3}};
    case compare::ChangeKind::Deleted:
        return {"Deleted: " + quoted(change.old_side.text), {0.9, 0.25, 0.25}};
    case compare::ChangeKind::Replaced: break;
    }
    return {"Replaced: " + quoted(change.old_side.text) + " with " + quoted(change.new_side.text),
            {0.2, 0.45, 0.95}};
}

// A page-space box as the quadrilateral of PDF user space that covers it.
Quad user_space_quad(const PageInfo& page, const compare::Box& box) {
    const render::PageGeometry geometry{
        {page.x0, page.y0, page.x1, page.y1}, page.width, page.height, page.rotation};
    const render::Box shown{static_cast<float>(box[0]), static_cast<float>(box[1]),
                            static_cast<float>(box[2]), static_cast<float>(box[3])};
    const auto corners = render::quad_points_for_rect(geometry, shown);
    return {corners[0].x, corners[0].y, corners[1].x, corners[1].y,
            corners[2].x, corners[2].y, corners[3].x, corners[3].y};
}

std::optional<EditOp> mark_for(const compare::Change& change, const OpenDocument& newer) {
    const compare::ChangeSide& side = change.new_side;
    if (side.page >= newer.page_count()) return std::nullopt;
    const PageInfo& page = newer.pages[side.page];
    NewComment comment;
    MarkLook look = mark_look(change);
    comment.contents = std::move(look.text);
    comment.style.colour = look.colour;
    comment.style.opacity = 1;
    comment.style.width = 1;
    comment.author = "Compare";
    comment.page = side.page;
    if (!side.boxes.empty()) {
        comment_tool::TextMarkup highlight;
        for (const compare::Box& box : side.boxes) highlight.quads.push_back(user_space_quad(page, box));
        comment.geometry = std::move(highlight);
    } else if (side.anchor) {
        // The note stands at the upper-left corner of the place the words were taken from.
        const Quad corner = user_space_quad(page, *side.anchor);
        comment.geometry = comment_tool::StickyNote{{corner[0], corner[1]}, 1};
    } else {
        return std::nullopt;
    }
    return EditOp{EditOp::AddComment{std::move(comment)}};
}

}  // namespace

Result<CompareSource> compare_source(const Engine& engine, std::uint64_t document) {
    const OpenDocument* doc = engine.find(document);
    if (doc == nullptr) return std::unexpected(Error::no_such_document());
    auto bytes = doc->current_bytes();
    if (!bytes) return std::unexpected(std::move(bytes).error());
    CompareSource source;
    source.bytes = std::move(*bytes);
    if (doc->renderer_password)
        source.settings.password =
            std::make_shared<const std::string>(doc->renderer_password->view());
    for (const PageInfo& page : doc->pages) source.page_widths.push_back(page.width);
    source.pages = doc->pages;
    return source;
}

Result<compare::TextComparison> compare_text(const Engine& engine, std::uint64_t older,
                                             std::uint64_t newer,
                                             std::shared_ptr<render::PageEngine> page_engine) {
    auto old_source = compare_source(engine, older);
    if (!old_source) return std::unexpected(std::move(old_source).error());
    auto new_source = compare_source(engine, newer);
    if (!new_source) return std::unexpected(std::move(new_source).error());
    const std::vector<compare::Word> old_words = source_words(*old_source, page_engine);
    const std::vector<compare::Word> new_words = source_words(*new_source, page_engine);
    return compare::compare_words(old_words, new_words);
}

Result<cos::SharedBuffer> compare_report(const Engine& engine,
                                         const compare::TextComparison& comparison,
                                         std::string_view old_name, std::string_view new_name) {
    const auto made = create::text_to_pdf("Compare Report",
                                          compare::report_text(comparison, old_name, new_name),
                                          create::kLetterWidth, create::kLetterHeight,
                                          create::kTextSize);
    if (!made) return std::unexpected(Error::message(made.error().display()));
    return open_other_pdf(*made, document_save_options(engine.clock, 0), engine.readable_check);
}

Result<std::uint64_t> mark_differences(Engine& engine, std::uint64_t newer,
                                       std::span<const compare::Change> changes) {
    const OpenDocument* found = engine.find(newer);
    if (found == nullptr) return std::unexpected(Error::no_such_document());
    const OpenDocument& new_doc = *found;
    std::vector<EditOp> marks;
    for (const compare::Change& change : changes)
        if (auto mark = mark_for(change, new_doc)) marks.push_back(std::move(*mark));
    if (marks.empty()) return 0;
    const std::uint64_t count = marks.size();
    auto applied =
        engine.apply_change(newer, EditOp{EditOp::Batch{"Mark differences", std::move(marks)}});
    if (!applied) return std::unexpected(std::move(applied).error());
    return count;
}

Result<DocumentComparison> compare_documents(const CompareSource& older,
                                             const CompareSource& newer, float dpi,
                                             std::shared_ptr<render::PageEngine> page_engine,
                                             const CompareProgress& progress) {
    render::PdfContext old_context(page_engine, older.bytes, older.settings);
    render::PdfContext new_context(page_engine, newer.bytes, newer.settings);
    const float scale = std::clamp(std::isfinite(dpi) ? dpi : 18.0f, 18.0f, 150.0f) / 72.0f;
    const std::uint64_t old_pages = older.page_widths.size();
    const std::uint64_t new_pages = newer.page_widths.size();
    const std::uint64_t pages = std::max(old_pages, new_pages);
    std::vector<compare::Word> old_words, new_words;
    DocumentComparison found;
    for (std::uint64_t page = 0; page < pages; ++page) {
        if (page < old_pages) add_page_words(old_context, page, older.pages, old_words);
        if (page < new_pages) add_page_words(new_context, page, newer.pages, new_words);
        if (page < old_pages && page < new_pages && page < newer.pages.size())
            add_visual_differences(old_context, new_context, page, scale, newer.pages[page],
                                   found.visual);
        if (progress && !progress(page + 1, pages)) return std::unexpected(Error::cancelled());
    }
    found.text = compare::compare_words(old_words, new_words);
    return found;
}

}  // namespace folionix::engine
