#include "engine/output/compare_documents.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

#include <fmt/format.h>

#include "compare/page_images.hpp"
#include "engine/commands/form_field_candidates.hpp"
#include "engine/output/text_pdf.hpp"
#include "engine/session/engine.hpp"
#include "render/page_text.hpp"
#include "render/pdf_context.hpp"

namespace folionix::engine {

namespace {

std::optional<render::PdfContext> context_for(const OpenDocument& doc,
                                              std::shared_ptr<render::PageEngine> page_engine) {
    auto bytes = doc.current_bytes();
    if (!bytes) return std::nullopt;
    render::RenderSettings settings;
    if (doc.renderer_password)
        settings.password = std::make_shared<const std::string>(doc.renderer_password->view());
    return render::PdfContext(std::move(page_engine), *bytes, std::move(settings));
}

// Every word of the document in reading order; a page whose text can't be read has none.
std::vector<compare::Word> document_words(const OpenDocument& doc,
                                          std::shared_ptr<render::PageEngine> page_engine) {
    std::vector<compare::Word> words;
    std::optional<render::PdfContext> context = context_for(doc, std::move(page_engine));
    if (!context) return words;
    for (std::uint64_t page = 0; page < doc.page_count(); ++page) {
        auto text = context->extract_text(page, {});
        if (!text) continue;
        for (forms::PageWord& word : page_text_words(*text))
            words.push_back({std::move(word.text), static_cast<std::uint32_t>(page), word.box});
    }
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
    const render::Box shown{box[0], box[1], box[2], box[3]};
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

Result<compare::TextComparison> compare_text(const Engine& engine, std::uint64_t older,
                                             std::uint64_t newer,
                                             std::shared_ptr<render::PageEngine> page_engine) {
    const OpenDocument* old_doc = engine.find(older);
    const OpenDocument* new_doc = engine.find(newer);
    if (old_doc == nullptr || new_doc == nullptr) return std::unexpected(Error::no_such_document());
    const std::vector<compare::Word> old_words = document_words(*old_doc, page_engine);
    const std::vector<compare::Word> new_words = document_words(*new_doc, page_engine);
    return compare::compare_words(old_words, new_words);
}

Result<std::vector<std::uint8_t>> compare_report(const Engine& engine, std::uint64_t older,
                                                 std::uint64_t newer,
                                                 std::shared_ptr<render::PageEngine> page_engine) {
    auto comparison = compare_text(engine, older, newer, std::move(page_engine));
    if (!comparison) return std::unexpected(std::move(comparison).error());
    const std::string text =
        compare::report_text(*comparison, engine.find(older)->name, engine.find(newer)->name);
    return text_pages_pdf(text, "Compare Report");
}

Result<std::uint64_t> mark_differences(Engine& engine, std::uint64_t older, std::uint64_t newer,
                                       std::shared_ptr<render::PageEngine> page_engine) {
    auto comparison = compare_text(engine, older, newer, std::move(page_engine));
    if (!comparison) return std::unexpected(std::move(comparison).error());
    const OpenDocument& new_doc = *engine.find(newer);
    std::vector<EditOp> marks;
    for (const compare::Change& change : comparison->changes)
        if (auto mark = mark_for(change, new_doc)) marks.push_back(std::move(*mark));
    if (marks.empty()) return 0;
    const std::uint64_t count = marks.size();
    auto applied =
        engine.apply_change(newer, EditOp{EditOp::Batch{"Mark differences", std::move(marks)}});
    if (!applied) return std::unexpected(std::move(applied).error());
    return count;
}

Result<std::vector<VisualDifference>> compare_pages_visually(
    const Engine& engine, std::uint64_t older, std::uint64_t newer, float dpi,
    std::shared_ptr<render::PageEngine> page_engine) {
    const OpenDocument* old_doc = engine.find(older);
    const OpenDocument* new_doc = engine.find(newer);
    if (old_doc == nullptr || new_doc == nullptr) return std::unexpected(Error::no_such_document());
    std::vector<VisualDifference> found;
    std::optional<render::PdfContext> old_context = context_for(*old_doc, page_engine);
    std::optional<render::PdfContext> new_context = context_for(*new_doc, page_engine);
    if (!old_context || !new_context) return found;
    const float scale = std::clamp(std::isfinite(dpi) ? dpi : 18.0f, 18.0f, 150.0f) / 72.0f;
    // The tolerance of one channel: anti-aliasing noise stays below it.
    constexpr std::uint8_t kTolerance = 24;
    const std::uint64_t pages = std::min(old_doc->page_count(), new_doc->page_count());
    for (std::uint64_t page = 0; page < pages; ++page) {
        render::PageJob job;
        job.page = page;
        job.scale = scale;
        const render::RenderResult old_page = old_context->render_page(job);
        const render::RenderResult new_page = new_context->render_page(job);
        if (old_page.error || new_page.error || old_page.width == 0 || new_page.width == 0) continue;
        const auto bytes = [](const render::RenderResult& r) {
            return std::as_bytes(std::span(r.pixels));
        };
        const auto as_image = [&](const render::RenderResult& r) {
            const auto b = bytes(r);
            return compare::RgbaImage{
                std::span(reinterpret_cast<const std::uint8_t*>(b.data()), b.size()), r.width,
                r.height};
        };
        // Pixels of the newer page's drawing, back to its page space.
        const double per_point = new_page.width / std::max(1e-3, static_cast<double>(
                                                                     new_doc->pages[page].width));
        for (const compare::PixelBox& box :
             compare::diff_page_images(as_image(new_page), as_image(old_page), kTolerance)) {
            found.push_back({page,
                             {box.x0 / per_point, box.y0 / per_point, box.x1 / per_point,
                              box.y1 / per_point}});
        }
    }
    return found;
}

}  // namespace folionix::engine
