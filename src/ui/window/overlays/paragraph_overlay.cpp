#include "ui/window/overlays/paragraph_overlay.hpp"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "edit/text/caret_place.hpp"
#include "edit/text/detected_alignment.hpp"
#include "edit/text/invisible_cover.hpp"
#include "engine/session/edit_previews.hpp"
#include "engine/session/page_objects.hpp"
#include "engine/session/paragraph_source.hpp"
#include "fonts/font_name.hpp"
#include "jobs/background_result.hpp"
#include "ui/canvas/editor_background.hpp"
#include "ui/canvas/overlays/discard_question.hpp"
#include "ui/canvas/overlays/paragraph_editing.hpp"
#include "ui/canvas/overlays/queued_edit.hpp"
#include "ui/canvas/overlays/typed_boxes.hpp"
#include "ui/canvas/overlays/typed_text_rule.hpp"
#include "ui/canvas/overlays/wide_characters.hpp"
#include "ui/window/overlays/editor_fonts.hpp"
#include "ui/window/overlays/page_overlays.hpp"
#include "ui/window/overlays/paragraph_format_bar.hpp"
#include "ui/text/preview_placement.hpp"
#include "ui/text/text_edit_start.hpp"
#include "i18n/lookup.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/canvas/tab_view.hpp"

namespace folionix::ui::canvas {

namespace {

constexpr ImU32 paragraph_outline_blue = IM_COL32(0x14, 0x73, 0xe6, 255);
constexpr ImU32 paragraph_selection = IM_COL32(0x14, 0x73, 0xe6, 80);
constexpr float paragraph_outline_width = 1.5f;
// How soon the window looks again for the commit's lines while they are being made.
constexpr double commit_poll_seconds = 0.03;

ImU32 opaque(const std::array<std::uint8_t, 3>& rgb) {
    return IM_COL32(rgb[0], rgb[1], rgb[2], 255);
}

edit_text::LineAnchor anchor_of(const edit::TextBlock& block, std::size_t line,
                                const std::vector<edit::TextRun>& runs) {
    edit_text::LineAnchor anchor;
    bool first = true;
    // The line stands on its base text's baseline: the run of the largest size, then of most
    // characters, not a raised footnote mark on it.
    const edit::TextRun* base = nullptr;
    for (const std::size_t r : block.lines[line]) {
        if (r >= runs.size()) continue;
        const edit::TextRun& run = runs[r];
        if (base == nullptr || run.font_size > base->font_size ||
            (run.font_size == base->font_size && run.text.size() > base->text.size()))
            base = &run;
    }
    if (base != nullptr) anchor.baseline = base->origin[1];
    for (const std::size_t r : block.lines[line]) {
        if (r >= runs.size()) continue;
        const edit::TextRun& run = runs[r];
        if (first) {
            anchor.box = run.bounds;
            first = false;
            continue;
        }
        anchor.box[0] = std::min(anchor.box[0], run.bounds[0]);
        anchor.box[1] = std::min(anchor.box[1], run.bounds[1]);
        anchor.box[2] = std::max(anchor.box[2], run.bounds[2]);
        anchor.box[3] = std::max(anchor.box[3], run.bounds[3]);
    }
    return anchor;
}

// The paragraph with the page's runs it is drawn from, each run keyed to the preview face of its
// page font when that face could be registered.
std::shared_ptr<const edit_text::PreviewSource> preview_source(
    engine::ParagraphSource read, std::span<const engine::RunWeight> weights) {
    auto source = std::make_shared<edit_text::PreviewSource>();
    const auto& registered = editor_fonts().registered();
    for (std::size_t r = 0; r < read.runs.size(); ++r) {
        const edit::TextRun& run = read.runs[r];
        edit_text::PreviewRun out;
        out.text = run.text;
        out.x0 = run.bounds[0];
        out.x1 = run.bounds[2];
        out.font_name = run.font_name;
        const std::string by_resource = "res:" + run.font_resource;
        out.font_key = registered.contains(by_resource) ? by_resource : folionix::fonts::font_name_key(run.font_name);
        out.font_flags = run.font_flags;
        out.font_size = run.font_size;
        out.colour = run.fill_colour;
        // Letters typed into the run take the weight the commit sets them in.
        out.bold = r < weights.size() ? weights[r].bold : run.bold;
        out.italic = r < weights.size() ? weights[r].italic : run.italic;
        source->runs.push_back(std::move(out));
    }
    for (std::size_t line = 0; line < read.block.lines.size(); ++line) {
        const bool has_run = std::ranges::any_of(read.block.lines[line],
                                                 [&](std::size_t r) { return r < read.runs.size(); });
        if (has_run) source->anchors.push_back(anchor_of(read.block, line, read.runs));
    }
    source->alignment = edit_text::page_alignment(read.block, read.runs);
    // A recognised layer sets its characters squeezed to the scanned words; its text is laid
    // out in its own face instead, as an edit writes it.
    if (!read.block.invisible) source->lines = edit::laid_lines(read.block, read.runs);
    source->block = std::move(read.block);
    source->page_runs = std::move(read.runs);
    source->diff = edit::diff_origin(source->block);
    return source;
}

// The paragraph's em in device pixels as the page is drawn now, which its preview faces are
// baked for.
float preview_em_pixels(double font_size, float scale) {
    return paragraph_font_pixels(font_size, scale, std::nullopt) *
           std::max(ImGui::GetIO().DisplayFramebufferScale.y, 1.0f);
}

// The paragraph's box on screen as the page is drawn this frame.
ScreenRect paragraph_on_screen(const PagePlacement& placement, const engine::OpenDocument& doc,
                               std::uint64_t page, const std::array<double, 4>& rect) {
    const DocumentPages document{doc.pages};
    return page_rect_to_screen(placement, document, page,
                               {static_cast<float>(rect[0]), static_cast<float>(rect[1]),
                                static_cast<float>(rect[2]), static_cast<float>(rect[3])});
}

// A scan's recognised text shown as an edit draws it: in Helvetica at the size that spans the
// scanned words, in the band about its baseline that size takes. The layer's own font is never
// meant to be seen, and its row-high boxes reach into the line above.
void show_as_edited(engine::ParagraphSource& read) {
    edit::TextBlock& block = read.block;
    const std::optional<double> size = edit::visible_text_size(block, read.runs);
    if (!size) return;
    block.bounds = edit::shown_paragraph_bounds(block, read.runs);
    for (const std::size_t index : block.runs) {
        if (index >= read.runs.size()) continue;
        edit::TextRun& run = read.runs[index];
        const edit::Box band = edit::visible_text_band(run, *size);
        run.bounds[1] = band[1];
        run.bounds[3] = band[3];
        run.font_name = "Helvetica";
        run.font_resource.clear();
        run.font_size = *size;
    }
    block.font_name = "Helvetica";
    block.font_size = *size;
}

// The paragraph as the editing library numbers it, opened where the page shows it; none when the
// page has no such paragraph any more.
std::optional<ParagraphEditing> read_paragraph(const engine::OpenDocument& doc,
                                               const PagePlacement& placement, float view_right,
                                               std::uint64_t page, std::uint64_t block,
                                               std::optional<std::string>* refusal = nullptr) {
    if (page >= doc.pages.size()) return std::nullopt;
    auto read = engine::paragraph_source(doc, page, block);
    if (!read) {
        // A paragraph that can't be edited without losing its letters says why it stays shut.
        if (refusal && read.error() == engine::unreadable_font_refusal()) {
            *refusal = engine::unreadable_font_refusal(
                [](std::string_view english) { return i18n::tr(english); });
        }
        return std::nullopt;
    }
    if (read->block.invisible) show_as_edited(*read);
    const edit::TextBlock& b = read->block;
    const ScreenRect shown = paragraph_on_screen(placement, doc, page, b.bounds);
    editor_fonts().load(doc, page,
                        preview_em_pixels(b.font_size > 0 ? b.font_size : 12,
                                          paragraph_scale(shown.width(), static_cast<float>(b.bounds[2] - b.bounds[0]))));
    const std::array<float, 4> screen{shown.min.x, shown.min.y, shown.max.x, shown.max.y};
    const auto start = edit_text::begin_text_edit(placement.screen.max.x, view_right, page,
                                                  std::span(&b, 1), std::span(&screen, 1), 0);
    if (!start) return std::nullopt;
    ParagraphEditing out;
    out.page = page;
    out.block = block;
    // The lines as the page breaks them, so the unchanged paragraph shows exactly as it stands.
    out.initial = out.text = start->text;
    out.font_size = b.font_size > 0 ? b.font_size : 12;
    out.colour = {colour_byte(b.fill_colour[0]), colour_byte(b.fill_colour[1]),
                  colour_byte(b.fill_colour[2])};
    out.bold = b.bold;
    out.rect = start->page_rect;
    const float scale = paragraph_scale(shown.width(), static_cast<float>(b.bounds[2] - b.bounds[0]));
    out.box_width = std::max(start->box_width / scale, static_cast<float>(b.bounds[2] - b.bounds[0]));
    out.style = out.initial_style = out.paragraph_style = start->style;
    const std::vector<engine::RunWeight> weights = engine::paragraph_run_weights(doc, page, *read);
    out.source = preview_source(std::move(*read), weights);
    if (out.source->alignment == 1 && page < doc.pages.size())
        out.box_width = std::max(out.box_width, edit_text::centred_wrap_width(out.source->block.bounds,
                                                                             doc.pages[page].x0,
                                                                             doc.pages[page].x1));
    return out;
}

void commit(TabView& view, const engine::OpenDocument& doc) {
    std::optional<ParagraphEditing> done = std::exchange(view.paragraph_edit, std::nullopt);
    view.tab.tools.paragraphs.open.reset();
    if (!done) return;
    if (auto op = paragraph_commit(*done)) {
        replace_queued_edit(view.tab, std::move(*op));
        view.landing_paragraph = LandingParagraph{*done, doc.revision()};
        view.committed_paragraph = std::move(done);
    }
}

// Character index (as the toolkit's text field counts) <-> byte offset of the UTF-8 text.
std::size_t byte_of_character(std::string_view text, int character) {
    std::size_t at = 0;
    for (int i = 0; i < character && at < text.size(); ++i) at += base::next_utf8(text, at).length;
    return at;
}

int character_of_byte(std::string_view text, std::size_t byte) {
    int n = 0;
    for (std::size_t at = 0; at < byte && at < text.size(); at += base::next_utf8(text, at).length) ++n;
    return n;
}

}  // namespace

// What a layout of the preview depends on, beside the faces' widths.
struct LaidFrom {
    std::string text;
    std::string initial;
    edit_text::ParagraphStyle style;
    edit_text::ParagraphStyle initial_style;
    std::string font_key;
    std::string initial_font_key;
    text_format::ParagraphOptions options;
    text_format::ParagraphOptions initial_options;
    std::optional<std::uint8_t> alignment;
    std::optional<std::uint8_t> initial_alignment;
    double font_size = 0;
    std::array<double, 4> rect{};
    std::shared_ptr<const edit_text::PreviewSource> source;
    // The work on copies the rows follow: for which text, and whether it gave lines.
    std::string planned_for;
    std::optional<std::size_t> plan_lines;
    std::string committed_for;
    std::optional<std::size_t> committed_lines;
    std::uint64_t faces = 0;
    float scale = 0;
    float box_width = 0;
    bool operator==(const LaidFrom&) const = default;
};

// The widths of characters in each format as the faces shown give them: a long paragraph asks
// for the same few characters in the same few formats many thousand times a layout, and each
// ask of the faces looks the face and its glyph up anew.
class KnownWidths {
public:
    explicit KnownWidths(std::uint64_t faces) : faces_(faces) {}
    std::uint64_t faces() const { return faces_; }

    float advance(const EditorFonts& fonts, char32_t c, const edit_text::PreviewFormat& format) {
        if (!kept(format)) return fonts.advance(c, format);
        std::unordered_map<char32_t, float>& widths = widths_in(format);
        const auto [at, fresh] = widths.try_emplace(c, 0.0f);
        if (fresh) at->second = fonts.advance(c, format);
        return at->second;
    }
    float measure(const EditorFonts& fonts, std::string_view text,
                  const edit_text::PreviewFormat& format) {
        if (!kept(format)) return fonts.measure(text, format);
        std::unordered_map<char32_t, float>& widths = widths_in(format);
        float width = 0;
        for (std::size_t i = 0; i < text.size();) {
            const base::Utf8Step step = base::next_utf8(text, i);
            const auto [at, fresh] = widths.try_emplace(step.code_point, 0.0f);
            if (fresh) at->second = fonts.advance(step.code_point, format);
            width += at->second;
            i += step.length;
        }
        return width;
    }

private:
    // Formats a typed text keeps making (spacings of the runs it changes) are let go now and
    // then; one that equals no other (a number not a number) is never kept.
    static constexpr std::size_t kept_formats = 4096;
    static bool kept(const edit_text::PreviewFormat& f) {
        return std::isfinite(f.size) && std::isfinite(f.letter_spacing) && std::isfinite(f.word_spacing);
    }

    struct FormatHash {
        std::size_t operator()(const edit_text::PreviewFormat& f) const {
            std::size_t h = std::hash<std::string>{}(f.registered);
            const auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
            mix(static_cast<std::size_t>(f.family));
            mix(std::hash<float>{}(f.size));
            mix(std::hash<float>{}(f.letter_spacing));
            mix(std::hash<float>{}(f.word_spacing));
            mix((f.substitute ? 1u : 0u) | (f.italic ? 2u : 0u) | (f.fallback_italic ? 4u : 0u) |
                static_cast<std::size_t>(f.fallback) << 3);
            return h;
        }
    };
    std::unordered_map<char32_t, float>& widths_in(const edit_text::PreviewFormat& format) {
        if (last_ != nullptr && last_->first == format) return last_->second;
        if (formats_.size() >= kept_formats) formats_.clear();
        last_ = &*formats_.try_emplace(format).first;
        return last_->second;
    }

    std::uint64_t faces_;
    // Node-based: the entry last used stays where it is as others are added.
    std::unordered_map<edit_text::PreviewFormat, std::unordered_map<char32_t, float>, FormatHash> formats_;
    std::pair<const edit_text::PreviewFormat, std::unordered_map<char32_t, float>>* last_ = nullptr;
};

struct LaidParagraph {
    LaidFrom from;
    edit_text::PreviewJob job;
    edit_text::PreviewLayout layout;
    // Handed on to the next layout while the same faces are shown.
    std::shared_ptr<KnownWidths> widths;
    // What the rows were placed from: the next layout places only those an edit changed.
    edit_text::PlacementMemo memo;
    // The formats of the page's runs, handed on while what they are made from stays.
    struct RunFormatsFrom {
        edit_text::ParagraphStyle style;
        edit_text::ParagraphStyle initial_style;
        double char_spacing = 0;
        float scale = 0;
        const edit_text::PreviewSource* source = nullptr;
        const KnownWidths* widths = nullptr;
        bool operator==(const RunFormatsFrom&) const = default;
    };
    RunFormatsFrom run_formats_from;
    std::shared_ptr<edit_text::RunFormats> run_formats;
};

namespace {

// Only a change of the words is retyped line by line; a change of format or options goes to the
// general rewrite, which wraps the paragraph anew.
bool only_words_changed(const ParagraphEditing& editing) {
    return editing.style == editing.initial_style && editing.font_key == editing.initial_font_key &&
           editing.options == editing.initial_options && editing.alignment == editing.initial_alignment;
}

// Keeps the plan of how the commit sets the lines in step with the typed text: a finished plan
// is taken, and the next one started on a copy for the text as it is now. The plan reads the
// whole page again, which grows with the paragraph, so the frame never waits for it: the rows
// follow the last plan meanwhile. True while one is being made.
bool refresh_plan(ParagraphEditing& editing, const engine::OpenDocument& doc) {
    if (editing.planning.valid()) {
        if (editing.planning.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return true;
        editing.plan = editing.planning.get();
        editing.planned_for = std::exchange(editing.planning_for, {});
        editing.planning = {};
    }
    const std::string joined = edit_text::join_paragraph_lines(editing.text);
    if (joined == editing.planned_for) return false;
    if (editing.text == editing.initial || !doc.document) {
        editing.planned_for = joined;
        editing.plan.reset();
        return false;
    }
    editing.planning_for = joined;
    editing.planning = jobs::background_result(
        "folionix-plan", [copy = doc.document->fork().document, page = editing.page,
                          block = editing.block, joined]() mutable {
            return engine::paragraph_retype_plan(std::move(copy), page, block, joined);
        });
    return true;
}

// Keeps the paragraph's words shown in glyphs of their own in step with the document: read on a
// copy when the paragraph opens and after a change of it is applied (reading the page grows
// with it, so the frame never waits), the words read before drawn meanwhile. True while they
// are read.
bool follow_kept_codes(ParagraphEditing& editing, const engine::OpenDocument& doc) {
    if (editing.kept_reading.valid()) {
        if (editing.kept_reading.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return true;
        editing.kept_codes = editing.kept_reading.get();
        editing.kept_reading = {};
    }
    if (!doc.document || editing.kept_revision == doc.revision()) return false;
    editing.kept_revision = doc.revision();
    editing.kept_reading = jobs::background_result(
        "folionix-kept-glyphs", [copy = doc.document->fork().document, page = editing.page,
                                 block = editing.block]() mutable {
            return engine::paragraph_kept_codes(std::move(copy), page, block);
        });
    return true;
}

// Keeps the commit's lines in step with the typed text: a finished commit on a copy is taken,
// and the next one started for the text as it is now (the typing as the commit sends it; a
// change of format is laid out by the preview itself). True while one is running.
bool follow_commit(ParagraphEditing& editing, const engine::OpenDocument& doc) {
    if (editing.committing.valid()) {
        if (editing.committing.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return true;
        editing.committed = editing.committing.get();
        editing.committed_for = std::exchange(editing.committing_for, {});
        editing.committing = {};
    }
    const std::string joined = edit_text::join_paragraph_lines(editing.text);
    if (editing.text == editing.initial || joined == editing.committed_for || !editing.source ||
        !doc.document)
        return false;
    editing.committing_for = joined;
    editing.committing = jobs::background_result(
        "folionix-commit-copy",
        [copy = doc.document->fork().document, source = editing.source,
         typed = engine::EditOp::EditParagraph{{}, joined, editing.page, editing.block}]() mutable {
            return engine::committed_paragraph_lines(std::move(copy), typed, source->block,
                                                     source->page_runs);
        });
    return true;
}

// Where the page or the commit sets the paragraph's characters, while only its words changed:
// the preview then draws them there. Until the commit of the text as typed is known the preview
// sets the rows itself.
const std::vector<edit::LaidLine>* laid_lines_of(const ParagraphEditing& editing) {
    if (!editing.source || !only_words_changed(editing)) return nullptr;
    if (editing.text == editing.initial) return &editing.source->lines;
    if (!editing.committed || editing.committed_for != edit_text::join_paragraph_lines(editing.text))
        return nullptr;
    return &editing.committed->lines;
}

// The rows break and stretch where the commit's lines will; letters the page's font can't draw
// are drawn in the face that stands in for it.
void follow_plan(edit_text::PreviewJob& job, const ParagraphEditing& editing, float scale) {
    if (!editing.plan || !only_words_changed(editing) || !std::isfinite(job.wrap_width)) return;
    std::vector<edit_text::PlannedRow> rows =
        edit_text::planned_rows(job.text, editing.plan->lines, editing.rect[0], scale);
    if (rows.size() != editing.plan->lines.size()) return;
    const std::size_t plain_sections = job.sections.size();
    // In the page's own face the characters take their own widths: a run's width on the page no
    // longer holds once words moved between its lines, and the stretched rows take up the rest.
    for (edit_text::PreviewSection& section : job.sections) {
        if (section.format.family == edit_text::PreviewFamily::Registered) {
            section.format.letter_spacing = 0;
            section.format.word_spacing = 0;
        }
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const edit::PlannedLine& line = editing.plan->lines[i];
        if (line.fallback_letters.empty()) continue;
        const std::size_t end = i + 1 < rows.size() ? rows[i + 1].byte : job.text.size();
        std::size_t at = rows[i].byte;
        while (at < end) {
            const std::size_t word_end = std::min(job.text.find_first_of(" \t\n", at), end);
            const std::string_view word = std::string_view(job.text).substr(at, word_end - at);
            for (const edit::FallbackLetters& letters : line.fallback_letters) {
                if (word.empty() || letters.word != word) continue;
                const std::size_t from = at + letters.start;
                // The format of the section that draws the letters' first character.
                edit_text::PreviewFormat format;
                for (std::size_t s = 0; s < plain_sections; ++s) {
                    if (job.sections[s].start <= from && from < job.sections[s].end)
                        format = job.sections[s].format;
                }
                format.substitute = true;
                format.letter_spacing = 0;
                format.word_spacing = 0;
                job.sections.push_back({from, at + letters.end, format});
            }
            at = word_end + 1;
        }
    }
    job.planned_rows = std::move(rows);
}

// The paragraph's characters, as typed, are baked in the faces that will draw them: those the
// page's faces of its runs lack in the installed faces a commit sets them in.
void want_characters(const ParagraphEditing& editing) {
    if (!editing.source) return;
    std::set<std::string> families;
    const auto& registered = editor_fonts().registered();
    for (const edit_text::PreviewRun& run : editing.source->runs) {
        if (const auto family = registered.find(run.font_key); family != registered.end())
            families.insert(family->second);
    }
    editor_fonts().want(editing.text, families);
}

LaidFrom laid_from(const ParagraphEditing& editing, float scale, float box_width) {
    LaidFrom from;
    from.text = editing.text;
    from.initial = editing.initial;
    from.style = editing.style;
    from.initial_style = editing.initial_style;
    from.font_key = editing.font_key;
    from.initial_font_key = editing.initial_font_key;
    from.options = editing.options;
    from.initial_options = editing.initial_options;
    from.alignment = editing.alignment;
    from.initial_alignment = editing.initial_alignment;
    from.font_size = editing.font_size;
    from.rect = editing.rect;
    from.source = editing.source;
    from.planned_for = editing.planned_for;
    if (editing.plan) from.plan_lines = editing.plan->lines.size();
    from.committed_for = editing.committed_for;
    if (editing.committed) from.committed_lines = editing.committed->lines.size();
    from.faces = editor_fonts().faces_shown();
    from.scale = scale;
    from.box_width = box_width;
    return from;
}

LaidParagraph lay_out_anew(const ParagraphEditing& editing, float scale, float box_width,
                           edit_text::PlacedPreview spare) {
    const EditorFonts& fonts = editor_fonts();
    std::shared_ptr<KnownWidths> widths = editing.laid ? editing.laid->widths : nullptr;
    if (!widths || widths->faces() != fonts.faces_shown())
        widths = std::make_shared<KnownWidths>(fonts.faces_shown());
    edit_text::PreviewEdit edit;
    edit.initial_text = editing.initial;
    edit.current = editing.style;
    edit.initial = editing.initial_style;
    edit.char_spacing = editing.options.char_spacing;
    edit.display_size = paragraph_font_pixels(editing.font_size, scale, std::nullopt);
    edit.source = editing.source.get();
    edit.registered = fonts.registered();
    const auto measure = [&](std::string_view text, const edit_text::PreviewFormat& f) {
        return widths->measure(fonts, text, f);
    };
    LaidParagraph out;
    out.widths = widths;
    out.run_formats_from = {editing.style, editing.initial_style, editing.options.char_spacing, scale,
                            editing.source.get(), widths.get()};
    out.run_formats = editing.laid && editing.laid->run_formats_from == out.run_formats_from
                          ? editing.laid->run_formats
                          : std::make_shared<edit_text::RunFormats>();
    out.job = edit_text::layout_preview(edit, editing.text, scale, box_width, measure, out.run_formats.get());
    if (editing.alignment) out.job.centred = *editing.alignment == 1;
    follow_plan(out.job, editing, scale);
    const edit_text::GlyphMetrics metrics{
        [&](char32_t c, const edit_text::PreviewFormat& f) { return widths->advance(fonts, c, f); },
        [&](const edit_text::PreviewFormat& f) { return fonts.ascent(f); }};
    std::span<const edit_text::LineAnchor> anchors;
    double spacing = 1.5 * editing.font_size;
    if (editing.source) {
        anchors = editing.source->anchors;
        spacing = edit_text::preview_line_spacing(anchors, editing.font_size,
                                                  editing.source->block.lines.size(),
                                                  editing.text.find('\n') != std::string::npos);
    }
    const float ratio = editing.style.size == editing.initial_style.size
                            ? 1.0f
                            : static_cast<float>(editing.style.size /
                                                 std::max(editing.initial_style.size, 0.01));
    if (const auto* lines = laid_lines_of(editing)) {
        if (auto placed = edit_text::place_laid_preview(out.job, metrics, *lines, editing.rect, scale)) {
            out.layout = std::move(*placed);
            return out;
        }
    }
    // The last rows serve from the edited one on while the same faces measure them.
    const LaidParagraph* before = editing.laid && editing.laid->widths == widths ? editing.laid.get() : nullptr;
    edit_text::PlacedPreview placed = edit_text::place_preview_after(
        out.job, metrics, anchors, editing.rect, spacing, scale, ratio, box_width,
        before ? &before->layout : nullptr, before ? &before->memo : nullptr, std::move(spare));
    out.layout = std::move(placed.layout);
    out.memo = std::move(placed.memo);
    return out;
}

// The preview of the paragraph as it is now: the last layout when nothing it is laid out from
// changed since.
std::shared_ptr<const LaidParagraph> lay_out(ParagraphEditing& editing, float scale, float box_width) {
    LaidFrom from = laid_from(editing, scale, box_width);
    if (editing.laid && editing.laid->from == from) return editing.laid;
    // Every layout is made here, never const: the one before the last, held by nothing else now,
    // lends its room to the new one.
    edit_text::PlacedPreview spare;
    if (editing.retired && editing.retired.use_count() == 1) {
        const auto old = std::const_pointer_cast<LaidParagraph>(std::exchange(editing.retired, nullptr));
        spare.layout = std::move(old->layout);
        spare.memo = std::move(old->memo);
    }
    auto laid = std::make_shared<LaidParagraph>(lay_out_anew(editing, scale, box_width, std::move(spare)));
    laid->from = std::move(from);
    editing.retired = std::exchange(editing.laid, laid);
    return laid;
}

// The preview before the text field runs this frame, for the box's size and a click's place: the
// last layout when only the work on copies came in since, as the field's run lays the paragraph
// out again anyway. A frame then lays a long paragraph out once, not twice.
std::shared_ptr<const LaidParagraph> lay_out_before_typing(ParagraphEditing& editing, float scale,
                                                           float box_width) {
    if (editing.laid) {
        LaidFrom from = laid_from(editing, scale, box_width);
        from.planned_for = editing.laid->from.planned_for;
        from.plan_lines = editing.laid->from.plan_lines;
        from.committed_for = editing.laid->from.committed_for;
        from.committed_lines = editing.laid->from.committed_lines;
        if (editing.laid->from == from) return editing.laid;
    }
    return lay_out(editing, scale, box_width);
}

// Where a point on screen falls in the paragraph's text: on a line that is still the page's own,
// at the character boundary nearest the pointer where the page draws the glyphs (the preview's
// face sets them a little differently); elsewhere where the preview shows the characters.
std::size_t byte_at_screen(const ParagraphEditing& editing, const edit_text::PreviewLayout& layout,
                           const engine::OpenDocument& doc, const PagePlacement& placement,
                           ImVec2 point, ImVec2 origin) {
    if (editing.source && only_words_changed(editing) && editing.page < doc.pages.size()) {
        const DocumentPages document{doc.pages};
        const DrawnPage drawn{static_cast<std::size_t>(editing.page), placement, document};
        const geom::Point at = drawn.screen_to_page({point.x, point.y});
        const std::string& page_text = editing.source->block.layout_text;
        const std::size_t kept = edit_text::unchanged_lines_end(page_text, editing.text);
        if (const auto byte = edit::caret_byte_at(editing.source->block, editing.source->page_runs,
                                                  {at.x, at.y})) {
            // The page line holding the byte must lie wholly in the untouched lines.
            const std::size_t feed = page_text.find('\n', *byte);
            const std::size_t line_end = feed == std::string::npos ? page_text.size() : feed + 1;
            if (line_end <= kept)
                return *byte;
        }
    }
    return edit_text::byte_at_point(layout, point.x - origin.x, point.y - origin.y);
}

// Keeps the hidden text field's caret and selection where the pointer is on the paragraph,
// which the field itself can't know: it lays its text out in the interface font.
void follow_pointer(ParagraphEditing& editing, const edit_text::PreviewLayout& layout,
                    const engine::OpenDocument& doc, const PagePlacement& placement, ImGuiID field,
                    ImVec2 origin, bool hovered) {
    ImGuiInputTextState* state = ImGui::GetInputTextState(field);
    if (state == nullptr) return;
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    const auto hit = [&] {
        return character_of_byte(editing.text,
                                 byte_at_screen(editing, layout, doc, placement, mouse, origin));
    };
    if (ImGui::IsMouseClicked(ImGuiMouseButton_Left) && hovered) {
        const int at = hit();
        editing.drag_from = static_cast<std::size_t>(at);
        state->Stb.cursor = state->Stb.select_start = state->Stb.select_end = at;
        state->CursorFollow = false;
    } else if (editing.drag_from && ImGui::IsMouseDown(ImGuiMouseButton_Left)) {
        const int at = hit();
        state->Stb.select_start = static_cast<int>(*editing.drag_from);
        state->Stb.cursor = state->Stb.select_end = at;
    } else if (!ImGui::IsMouseDown(ImGuiMouseButton_Left)) {
        editing.drag_from.reset();
    }
}

// Whether something a range of characters can carry differs from the baseline.
bool range_change_pending(const ParagraphEditing& editing) {
    text_format::FormatSnapshot format = format_snapshot(editing);
    format.selection = std::pair<std::size_t, std::size_t>{0, 0};
    return !text_format::text_edit_changes(format).style_ranges.empty();
}

// The selection is taken from the text box while it has the keyboard, and kept while the format
// bar or the options take the pointer; they show the selected characters' own format. A change
// made with nothing selected stays the whole paragraph's: the selection does not follow the box
// while such a change waits.
void follow_selection(ParagraphEditing& editing, ImGuiID field) {
    const ImGuiInputTextState* state = ImGui::GetInputTextState(field);
    if (state == nullptr || ImGui::GetActiveID() != field || range_change_pending(editing))
        return;
    editing.selection.reset();
    if (state->HasSelection()) {
        const int a = std::min(state->Stb.select_start, state->Stb.select_end);
        const int b = std::max(state->Stb.select_start, state->Stb.select_end);
        const std::pair range{byte_of_character(editing.text, a),
                              byte_of_character(editing.text, b)};
        // Only blanks or line breaks selected: a change is the whole paragraph's.
        if (joined_selection(editing.text, range))
            editing.selection = range;
    }
    show_selection_format(editing);
}

// After a change of the selected characters was applied, the paragraph is read from the page
// again for its new runs and place; the text being typed stays as it is.
void read_again(ParagraphEditing& editing, const engine::OpenDocument& doc,
                const PagePlacement& placement, float view_right) {
    editing.reread = false;
    std::optional<ParagraphEditing> fresh =
        read_paragraph(doc, placement, view_right, editing.page, editing.block);
    if (!fresh)
        return;
    editing.source = std::move(fresh->source);
    editing.paragraph_style = fresh->paragraph_style;
    editing.rect = fresh->rect;
    editing.box_width = std::max(editing.box_width, fresh->box_width);
}

// A change of the selected characters goes to the document at once, once the pointer has let go
// of the bar or the options, the text box has the focus back and no other edit waits.
void apply_selection_change(ParagraphEditing& editing, DocumentTab& tab) {
    if (editing.applying || editing.refocus || tab.pending_operation ||
        ImGui::IsMouseDown(ImGuiMouseButton_Left) ||
        ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId))
        return;
    if (auto op = selection_commit(editing)) {
        replace_queued_edit(tab, std::move(*op));
        editing.applying = true;
    }
}

// The toolkit's field knows only line feeds, so its arrow, Home and End keys would move by lines
// the reader does not see. Where the caret was before the field ran, and which of those keys
// were pressed: the caret is then moved again by the rows as laid out.
struct RowKeys {
    std::optional<int> cursor;  // character index, while the field has the keyboard
    int anchor = 0;             // the selection's other end
    int rows = 0;               // -1 up, +1 down
    std::optional<bool> edge;   // Home (false) or End (true)
    bool extend = false;        // Shift: the selection grows
};

RowKeys row_keys_before(ImGuiID field) {
    RowKeys keys;
    const ImGuiInputTextState* state = ImGui::GetInputTextState(field);
    if (state == nullptr || ImGui::GetActiveID() != field) return keys;
    const ImGuiIO& io = ImGui::GetIO();
    if (io.KeyCtrl || io.KeySuper || io.KeyAlt) return keys;
    const auto pressed = [](ImGuiKey key) { return ImGui::IsKeyPressed(ImGui::GetKeyIndex(key)); };
    if (pressed(ImGuiKey_UpArrow)) keys.rows = -1;
    else if (pressed(ImGuiKey_DownArrow)) keys.rows = 1;
    else if (pressed(ImGuiKey_Home)) keys.edge = false;
    else if (pressed(ImGuiKey_End)) keys.edge = true;
    else return keys;
    keys.cursor = state->Stb.cursor;
    keys.anchor = state->HasSelection() ? state->Stb.select_start : state->Stb.cursor;
    keys.extend = io.KeyShift;
    return keys;
}

void move_by_rows(const ParagraphEditing& editing, const edit_text::PreviewLayout& layout,
                  ImGuiID field, const RowKeys& keys) {
    ImGuiInputTextState* state = ImGui::GetInputTextState(field);
    if (!keys.cursor || state == nullptr) return;
    const std::size_t from = byte_of_character(editing.text, *keys.cursor);
    const std::size_t to = keys.edge ? edit_text::byte_at_row_edge(layout, from, *keys.edge)
                                     : edit_text::byte_rows_away(layout, from, keys.rows);
    const int at = character_of_byte(editing.text, to);
    state->Stb.cursor = state->Stb.select_end = at;
    state->Stb.select_start = keys.extend ? keys.anchor : at;
    state->Stb.has_preferred_x = 0;
}

// The ligature glyph the page's face draws for the row's letters from glyph `g` on, in one
// section (see EditorFonts::ligature): drawn at the first letter's place for them all.
std::optional<EditorFonts::Ligature> ligature_at(const LaidParagraph& laid,
                                                 const edit_text::PreviewRow& row, std::size_t g,
                                                 const EditorFonts& fonts) {
    const edit_text::PlacedGlyph& first = laid.layout.glyphs[g];
    if (first.section >= laid.job.sections.size()) return std::nullopt;
    std::u32string letters;
    for (std::size_t n = g; n < row.end && n < g + 3; ++n) {
        if (laid.layout.glyphs[n].section != first.section) break;
        letters.push_back(laid.layout.glyphs[n].code);
    }
    return fonts.ligature(letters, laid.job.sections[first.section].format);
}

// The paragraph's words shown in glyphs of their own, by the preview family of their font.
using KeptByFamily = std::map<std::string, const edit::KeptWords*, std::less<>>;

KeptByFamily kept_by_family(const ParagraphEditing& editing) {
    KeptByFamily out;
    const auto& registered = editor_fonts().registered();
    for (const auto& [resource, words] : editing.kept_codes) {
        if (const auto family = registered.find("res:" + resource); family != registered.end())
            out.emplace(family->second, &words);
    }
    return out;
}

// The codes of the word of the row glyph `g` starts, where the page's face of its format shows
// it in glyphs of its own (a word in small caps), and the glyph after the word; none else.
struct KeptWordAt {
    const std::vector<edit::KeptCode>* codes = nullptr;
    std::size_t end = 0;
};

KeptWordAt kept_word_at(const LaidParagraph& laid, const edit_text::PreviewRow& row, std::size_t g,
                        const KeptByFamily& kept) {
    const auto& glyphs = laid.layout.glyphs;
    const auto apart = [&](std::size_t n) {
        return glyphs[n].code == U' ' || glyphs[n].code == U'\n' || glyphs[n].code == U'\t';
    };
    if (kept.empty() || apart(g) || (g > row.first && !apart(g - 1))) return {};
    const std::size_t section = glyphs[g].section;
    if (section >= laid.job.sections.size()) return {};
    const edit_text::PreviewFormat& format = laid.job.sections[section].format;
    const auto words = kept.find(format.registered);
    if (format.family != edit_text::PreviewFamily::Registered || words == kept.end()) return {};
    std::string word;
    std::size_t end = g;
    for (; end < row.end && !apart(end) && glyphs[end].section == section; ++end)
        base::append_utf8(word, glyphs[end].code);
    // A word that goes on in another format is not the page's.
    if (end < row.end && !apart(end)) return {};
    const auto found = words->second->find(word);
    if (found == words->second->end()) return {};
    return {&found->second, end};
}

// Where glyph `g` starts such a word, draws it with its glyphs at its letters' places, as a
// re-set line writes it, and gives how many of the row's glyphs it took; 0 else.
std::size_t draw_kept_word(ImDrawList& list, const LaidParagraph& laid,
                           const edit_text::PreviewRow& row, std::size_t g,
                           const KeptByFamily& kept, const EditorFonts& fonts, ImVec2 origin) {
    const KeptWordAt word = kept_word_at(laid, row, g, kept);
    if (word.codes == nullptr) return 0;
    const auto& glyphs = laid.layout.glyphs;
    const edit_text::PreviewFormat& format = laid.job.sections[glyphs[g].section].format;
    // Each code is drawn by its own glyph, or by its character where that is its glyph; a
    // ligature whose glyph the face can't reach is left to the letters' own drawing.
    std::vector<std::optional<char32_t>> drawn;
    std::size_t characters = 0;
    for (const edit::KeptCode& code : *word.codes) {
        std::optional<char32_t> glyph = fonts.own_glyph(code.code, format);
        if (!glyph && code.ligature != 0 && fonts.face_of(code.ligature, format) == format.registered)
            glyph = code.ligature;
        if (!glyph && code.characters != 1) return 0;
        drawn.push_back(glyph);
        characters += code.characters;
    }
    if (characters != word.end - g) return 0;
    std::size_t n = g;
    for (std::size_t k = 0; k < drawn.size(); ++k) {
        fonts.draw(list, drawn[k].value_or(glyphs[n].code), format, origin.x + glyphs[n].x,
                   origin.y + row.baseline - glyphs[n].rise, opaque(format.colour));
        n += (*word.codes)[k].characters;
    }
    return word.end - g;
}

// Draws the rows that reach into `view` (on screen) and the caret and selection of `field` (0:
// none, a committed paragraph shown until its page is drawn): a long paragraph's rows out of the
// view would cost the frame and the renderer alike.
void draw_paragraph(ImDrawList& list, const ParagraphEditing& editing, const LaidParagraph& laid,
                    ImVec2 origin, ImGuiID field, const ScreenRect& view) {
    const EditorFonts& fonts = editor_fonts();
    const ImGuiInputTextState* state = field != 0 ? ImGui::GetInputTextState(field) : nullptr;
    const bool active = state != nullptr && ImGui::GetActiveID() == field;
    if (active && state->HasSelection()) {
        const int a = std::min(state->Stb.select_start, state->Stb.select_end);
        const int b = std::max(state->Stb.select_start, state->Stb.select_end);
        for (const auto& r : edit_text::selection_rects(laid.layout, byte_of_character(editing.text, a),
                                                        byte_of_character(editing.text, b))) {
            list.AddRectFilled(ImVec2(origin.x + r[0], origin.y + r[1]),
                               ImVec2(origin.x + r[2], origin.y + r[3]), paragraph_selection);
        }
    }
    const KeptByFamily kept = kept_by_family(editing);
    fonts.begin_glyphs(list);
    for (const edit_text::PreviewRow& row : laid.layout.rows) {
        // A row's raised marks and descenders stay within a row's height of its box.
        const float top = origin.y + row.top - row.height;
        const float bottom = origin.y + row.top + 2 * row.height;
        if (view.min.y <= view.max.y && (bottom < view.min.y || top > view.max.y)) continue;
        for (std::size_t g = row.first; g < row.end; ++g) {
            if (const std::size_t taken = draw_kept_word(list, laid, row, g, kept, fonts, origin)) {
                g += taken - 1;
                continue;
            }
            const edit_text::PlacedGlyph& glyph = laid.layout.glyphs[g];
            const edit_text::PreviewFormat& format =
                glyph.section < laid.job.sections.size() ? laid.job.sections[glyph.section].format
                                                         : edit_text::PreviewFormat{};
            char32_t code = glyph.code;
            if (const auto ligature = ligature_at(laid, row, g, fonts)) {
                code = ligature->code;
                g += ligature->letters - 1;
            }
            fonts.draw(list, code, format, origin.x + glyph.x,
                       origin.y + row.baseline - glyph.rise, opaque(format.colour));
        }
    }
    fonts.end_glyphs(list);
    if (!active) return;
    // The caret blinks as the toolkit's own does, and shows steadily while typing.
    const bool shown = state->CursorAnim <= 0.0f || std::fmod(state->CursorAnim, 1.20f) <= 0.80f;
    if (!shown) return;
    const edit_text::CaretPlace caret =
        edit_text::caret_place(laid.layout, byte_of_character(editing.text, state->Stb.cursor));
    list.AddLine(ImVec2(origin.x + caret.x, origin.y + caret.top),
                 ImVec2(origin.x + caret.x, origin.y + caret.top + caret.height),
                 opaque(editing.colour), 1.0f);
}

// Escape over the paragraph, or the answer to the question it raised below the box.
LeaveTyped typed_text_answer(bool escape, ParagraphEditing& editing, ScreenPoint below,
                             std::uint64_t document_id) {
    if (escape) {
        const LeaveTyped leave =
            on_escape(has_typed_text(editing.initial, editing.text), editing.asking_discard);
        editing.asking_discard = leave == LeaveTyped::ask;
        return leave;
    }
    switch (discard_question_area("edit-text", document_id, below)) {
    case DiscardAnswer::discard: editing.asking_discard = false; return LeaveTyped::close;
    case DiscardAnswer::keep_editing: editing.asking_discard = false; return LeaveTyped::stay;
    default: return LeaveTyped::ask;
    }
}

}  // namespace

void paragraph_change_applied(TabView& view, bool applied) {
    if (!view.paragraph_edit || !view.paragraph_edit->applying)
        return;
    ParagraphEditing& editing = *view.paragraph_edit;
    editing.applying = false;
    if (!applied) {
        revert_text_format(editing);
        return;
    }
    commit_text_edit_baseline(editing);
    editing.reread = true;
}

// What the user answered to the notice that the typed text no longer fits its box.
enum class OverflowAnswer : std::uint8_t { None, Keep, Undo };

// Where the notice goes: just below the paragraph's frame (and the format bar, when that sits
// below it), so it covers neither the paragraph it talks about nor the text its end runs into
// more than it must; above the frame (and bar) when it would leave the view there; always
// inside the view.
constexpr float notice_margin = 6;  // between the notice and the frame or the view's edge

ImVec2 notice_place(const ScreenRect& frame, const std::array<float, 4>& bar, const ScreenRect& view,
                    ImVec2 size) {
    constexpr float gap = notice_margin;
    const bool bar_below = bar[3] > bar[1] && bar[1] >= frame.max.y - 1;
    const bool bar_above = bar[3] > bar[1] && bar[3] <= frame.min.y + 1;
    float y = (bar_below ? bar[3] : frame.max.y) + gap;
    if (y + size.y > view.max.y) y = (bar_above ? bar[1] : frame.min.y) - gap - size.y;
    y = std::clamp(y, view.min.y, std::max(view.min.y, view.max.y - size.y));
    const float x = std::clamp(frame.min.x, view.min.x, std::max(view.min.x, view.max.x - size.x));
    return {x, y};
}

// The notice by the paragraph's frame, with its two answers, on the window's popup background.
OverflowAnswer overflow_notice(const DocumentTab& tab, const ScreenRect& frame,
                               const std::array<float, 4>& bar) {
    const std::string name = fmt::format("##paragraph-overflow-{}", tab.document_id);
    // Its size as last drawn places it; the first frame guesses.
    const ImGuiWindow* last = ImGui::FindWindowByName(name.c_str());
    const ImVec2 size = last != nullptr ? last->Size : ImVec2(320, 60);
    ImGui::SetNextWindowPos(notice_place(frame, bar, tab.view_rect, size));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImGui::GetStyleColorVec4(ImGuiCol_PopupBg));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 6.0f);
    OverflowAnswer answer = OverflowAnswer::None;
    if (ImGui::Begin(name.c_str(), nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                         ImGuiWindowFlags_NoNav)) {
        ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
        // The whole question, never shortened: Keep leaves the text over what lies below. A view
        // narrower than it has it in several lines, not cut at its edge.
        const std::string_view question =
            i18n::tr("The text no longer fits its box and runs into the text below.");
        const ImGuiStyle& style = ImGui::GetStyle();
        const float room = tab.view_rect.width() - 2 * style.WindowPadding.x - 2 * notice_margin;
        const bool wraps =
            room > 0 && ImGui::CalcTextSize(question.data(), question.data() + question.size()).x > room;
        if (wraps) ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + room);
        widgets::label(question);
        if (wraps) ImGui::PopTextWrapPos();
        if (widgets::button(std::string(i18n::tr("Keep")).append("##overflow-keep").c_str()))
            answer = OverflowAnswer::Keep;
        ImGui::SameLine();
        if (widgets::button(std::string(i18n::tr("Undo")).append("##overflow-undo").c_str()))
            answer = OverflowAnswer::Undo;
    }
    ImGui::End();
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor();
    return answer;
}

// While a paragraph of a scan's invisible text layer is open, a note by its frame says what it
// is: the user clicked on a picture and got its recognised text.
void scan_text_notice(const DocumentTab& tab, const ScreenRect& frame,
                      const std::array<float, 4>& bar) {
    const std::string name = fmt::format("##paragraph-scan-text-{}", tab.document_id);
    const ImGuiWindow* last = ImGui::FindWindowByName(name.c_str());
    const ImVec2 size = last != nullptr ? last->Size : ImVec2(420, 30);
    ImGui::SetNextWindowPos(notice_place(frame, bar, tab.view_rect, size));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImGui::GetStyleColorVec4(ImGuiCol_PopupBg));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 6.0f);
    if (ImGui::Begin(name.c_str(), nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                         ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoInputs)) {
        ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
        widgets::label(i18n::tr("This text is recognised from a scan: it lies invisible over the "
                                "page's picture, and an edit draws it visibly."));
    }
    ImGui::End();
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor();
}

namespace {

// What the commit of the typed text waits for: nothing, the user's answer whether the text may
// run into the text below (the question is then noted for it), or the work on copies that tells
// whether it does. That work grows with the paragraph, so the window never does it again itself
// while it is being done: the paragraph stays open until it tells.
enum class BeforeCommit : std::uint8_t { Go, Ask, Measuring };

BeforeCommit before_commit(ParagraphEditing& editing, const engine::OpenDocument& doc) {
    if (editing.overflow_kept || editing.text == editing.initial) return BeforeCommit::Go;
    const std::string joined = edit_text::join_paragraph_lines(editing.text);
    if (editing.overflow_asked_for == joined) return BeforeCommit::Ask;
    // The plan of this text tells first, as the check does; else the commit made on a copy for
    // it; else the check tries one, unless one of them is still being made.
    bool overflows = false;
    if (editing.plan && editing.planned_for == joined) {
        overflows = editing.plan->overflows();
    } else if (editing.committed && editing.committed_for == joined) {
        overflows = editing.committed->runs_into_text_below;
    } else if (editing.planning.valid() || editing.committing.valid()) {
        return BeforeCommit::Measuring;
    } else {
        overflows = engine::paragraph_text_overflows(doc, editing.page, editing.block, joined);
    }
    if (!overflows) return BeforeCommit::Go;
    editing.overflow_asked_for = joined;
    return BeforeCommit::Ask;
}

// What waited for the paragraph's commit (a save) commits it itself, before it goes on: true
// when something waited and has now run.
bool hand_to_waiting(ParagraphEditing& editing) {
    std::function<void()> then = std::move(editing.after_answer);
    if (!then) return false;
    then();
    return true;
}

}  // namespace

bool ask_before_commit(TabView& view, const engine::OpenDocument& doc, std::function<void()> then) {
    if (!view.paragraph_edit) return false;
    ParagraphEditing& editing = *view.paragraph_edit;
    const BeforeCommit verdict = before_commit(editing, doc);
    if (verdict == BeforeCommit::Go) return false;
    editing.closing = verdict == BeforeCommit::Measuring;
    editing.after_answer = std::move(then);
    return true;
}

namespace {

// The open paragraph's place in the tab's tools, while it is open: what the tool opens next
// must not be mistaken for it.
bool paragraph_left(bool tool, const DocumentTab& tab, const ParagraphEditing& editing) {
    const auto& open = tab.tools.paragraphs.open;
    return !tool || !open || open->first != editing.page || open->second != editing.block;
}

}  // namespace

namespace {

// How far the blue outline stands outside the paragraph's box.
constexpr float outline_grow = 2 + paragraph_outline_width / 2;

// The next frame comes soon: a worker's result, the page's fonts or a new layout are due.
void repaint_soon(TabView& view) {
    view.repaint_after = std::min(view.repaint_after.value_or(commit_poll_seconds), commit_poll_seconds);
}

// Turning to another tool, or opening another paragraph, commits the one being edited; text
// that would run into the text below waits for the user's answer, the paragraph shown.
void commit_if_left(bool tool, TabView& view, const engine::OpenDocument& doc) {
    DocumentTab& tab = view.tab;
    if (!view.paragraph_edit || !paragraph_left(tool, tab, *view.paragraph_edit)) return;
    const BeforeCommit verdict = before_commit(*view.paragraph_edit, doc);
    view.paragraph_edit->closing = verdict == BeforeCommit::Measuring;
    if (verdict != BeforeCommit::Go) {
        // The paragraph left stays until its commit may go (a heavy font is measured on a
        // worker for seconds); the one clicked next opens after it. What is typed meanwhile,
        // with the left one's field no longer holding the keyboard, is the next one's.
        if (tool && tab.tools.paragraphs.open) hold_keys(view.keys_before_paragraph);
        return;
    }
    const auto next = tab.tools.paragraphs.open;
    const bool reopen = tool && next.has_value();
    if (!hand_to_waiting(*view.paragraph_edit)) commit(view, doc);
    if (reopen) tab.tools.paragraphs.open = next;
}

// Where the paragraph is shown this frame: none when no paragraph is open, opening or waiting
// for an answer, and none while its page is scrolled away (it stays open until shown again).
std::optional<PagePlacement> shown_placement(bool tool, TabView& view, const engine::OpenDocument& doc) {
    const auto& open = view.tab.tools.paragraphs.open;
    const bool waiting = view.paragraph_edit &&
                         (view.paragraph_edit->overflow_asked_for || view.paragraph_edit->closing);
    if (!waiting && (!tool || !open)) {
        view.keys_before_paragraph = {};
        return std::nullopt;
    }
    welcome_wide_characters();
    const std::uint64_t shown_page = view.paragraph_edit ? view.paragraph_edit->page : open->first;
    return drawn_placement(view.tab, doc, shown_page);
}

// Opens the paragraph the tool asks for, unless one is open: true when one is open this frame.
bool paragraph_opened(TabView& view, const engine::OpenDocument& doc, const PagePlacement& placement) {
    if (view.paragraph_edit) return true;
    DocumentTab& tab = view.tab;
    const auto& open = tab.tools.paragraphs.open;
    // Until the page's font programs are read (on a thread of their own) the paragraph can't be
    // shown in its faces: the page stays as it is drawn, and the paragraph opens in the frame
    // that finds them read. An open paragraph is never skipped, since its text field would lose
    // the focus.
    // What is typed meanwhile is the paragraph's, as it would be had it opened at once.
    if (!editor_fonts().ready_for(doc, open->first)) {
        repaint_soon(view);
        hold_keys(view.keys_before_paragraph);
        return false;
    }
    // While the last paragraph's commit is made on a worker the page is read as it was before
    // it: the next paragraph opens once the commit is in (the worker wakes the window).
    if (doc.being_changed) {
        hold_keys(view.keys_before_paragraph);
        return false;
    }
    view.paragraph_edit = read_paragraph(doc, placement, tab.view_rect.max.x, open->first,
                                         open->second, &tab.tools.paragraphs.refusal);
    HeldKeys early = std::exchange(view.keys_before_paragraph, {});
    if (!view.paragraph_edit) {
        tab.tools.paragraphs.open.reset();
        return false;
    }
    view.paragraph_edit->held_keys = std::move(early);
    if (const auto click = std::exchange(tab.tools.paragraphs.opened_at, std::nullopt))
        view.paragraph_edit->opening_click = std::array{click->x, click->y};
    return true;
}

// The open paragraph's box on screen this frame, and its layout before this frame's typing.
struct ShownParagraph {
    ScreenRect rect{};        // the paragraph where the page shows it
    float scale = 1;          // screen pixels per point of the page
    float box_width = 1;      // the room its lines are laid out in, on screen
    std::shared_ptr<const LaidParagraph> laid_before;
    // The plain fill under the text until the page without the paragraph is drawn, taken from
    // the colour the text had before this frame's format bar.
    std::array<std::uint8_t, 3> backdrop{};
    // What the backdrop covers: the paragraph and what the new text reaches, not the room it
    // may grow into.
    float width = 1;
    float height = 1;
    // How far left of `rect` the lines reach: a centred line wider than the paragraph grows
    // about its middle. The box, its cover and its clip start there.
    float left = 0;
};

float left_reach(const edit_text::PreviewLayout& layout) {
    float left = 0;
    for (const edit_text::PreviewRow& row : layout.rows) left = std::min(left, row.left);
    return -left;
}

// The part of the view right of the tool palette, where the format bar keeps its buttons clear
// of the palette's; the whole view where that part is too narrow for any bar.
ScreenRect room_beside_palette(const ScreenRect& view, const std::optional<ScreenRect>& palette) {
    constexpr float gap = 8;
    constexpr float least_room = 120;
    if (!palette || palette->max.x + gap + least_room > view.max.x) return view;
    ScreenRect room = view;
    room.min.x = std::max(view.min.x, palette->max.x + gap);
    return room;
}

// The frame around the box the outline stands on, which the format bar and the notices keep to.
ScreenRect outline_frame(const ShownParagraph& box) {
    return {{box.rect.min.x - box.left - outline_grow, box.rect.min.y - outline_grow},
            {box.rect.min.x + box.width + outline_grow, box.rect.min.y + box.height + outline_grow}};
}

// The paragraph's box where the page is drawn this frame, at the zoom's scale.
ShownParagraph placed_box(const ParagraphEditing& editing, const engine::OpenDocument& doc,
                          const PagePlacement& placement) {
    ShownParagraph box;
    box.rect = paragraph_on_screen(placement, doc, editing.page, editing.rect);
    box.scale = paragraph_scale(box.rect.width(), static_cast<float>(editing.rect[2] - editing.rect[0]));
    return box;
}

// What the box covers and how far left it reaches, from the layout it shows.
void size_to_layout(ShownParagraph& box, const ParagraphEditing& editing,
                    std::shared_ptr<const LaidParagraph> laid_before) {
    box.laid_before = std::move(laid_before);
    const edit_text::PreviewLayout& laid = box.laid_before->layout;
    box.backdrop = paragraph_backdrop(editing.colour);
    box.width = std::max({box.rect.width(), laid.width, 1.0f});
    box.height = std::max({box.rect.height(), laid.height, 1.0f});
    box.left = left_reach(laid);
}

// Reads the paragraph again or takes a new selection when asked, loads its faces at the zoom's
// size and lays out its text as it stood before this frame's typing.
ShownParagraph paragraph_box(TabView& view, ParagraphEditing& editing, const engine::OpenDocument& doc,
                           const PagePlacement& placement) {
    DocumentTab& tab = view.tab;
    if (editing.reread)
        read_again(editing, doc, placement, tab.view_rect.max.x);
    apply_selection_change(editing, tab);
    ShownParagraph box = placed_box(editing, doc, placement);
    editor_fonts().load(doc, editing.page, preview_em_pixels(editing.font_size, box.scale));
    want_characters(editing);
    // After an edit the page's fonts are read again, and characters the page's faces lack are
    // baked in their stand-ins: the faces baked before draw until then.
    if (editor_fonts().reading() || editor_fonts().baking()) repaint_soon(view);
    if (refresh_plan(editing, doc)) repaint_soon(view);
    if (follow_kept_codes(editing, doc)) repaint_soon(view);
    box.box_width =
        std::max({box.rect.width(), static_cast<float>(editing.box_width) * box.scale, 1.0f});
    size_to_layout(box, editing, lay_out_before_typing(editing, box.scale, box.box_width));
    return box;
}

// The text field only keeps the text, the caret and the selection; the preview draws them.
void push_field_style() {
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1, 1));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 0.0f);
    ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_TextSelectedBg, IM_COL32(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_FrameBg, IM_COL32(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, IM_COL32(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_FrameBgActive, IM_COL32(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_ScrollbarBg, IM_COL32(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_ScrollbarGrab, IM_COL32(0, 0, 0, 0));
}

void pop_field_style() {
    ImGui::PopStyleColor(7);
    ImGui::PopStyleVar(5);
}

// The window reaches as far as the paragraph, past the view when zoomed in: beyond the view
// the pointer belongs to the panels there, which the window would otherwise take it from.
// `shown_only`: a paragraph drawn without its field takes no input at all.
bool begin_paragraph_window(const std::string& area, const ScreenRect& view_rect,
                            bool shown_only = false) {
    const ImVec2 at = ImGui::GetIO().MousePos;
    const bool pointer_beyond_view = !view_rect.contains({at.x, at.y});
    return ImGui::Begin(area.c_str(), nullptr,
                        ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                            ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove |
                            ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing |
                            ImGuiWindowFlags_NoNav |
                            (shown_only ? ImGuiWindowFlags_NoInputs
                             : pointer_beyond_view ? ImGuiWindowFlags_NoMouseInputs : 0));
}

// The page drawn without the paragraph over `covered` and a little about it, past the window's
// edge: the old glyphs' ink reaches beyond their box (a serif's tip at a line's end), and the
// picture holds whatever else the page draws there. False until it is rendered.
bool paint_page_without_paragraph(ImDrawList& list, const DocumentTab& tab,
                                  const PagePlacement& placement, const ScreenRect& covered) {
    const ScreenRect grown{{covered.min.x - outline_grow, covered.min.y - outline_grow},
                           {covered.max.x + outline_grow, covered.max.y + outline_grow}};
    list.PushClipRect(ImVec2(tab.view_rect.min.x, tab.view_rect.min.y),
                      ImVec2(tab.view_rect.max.x, tab.view_rect.max.y), false);
    const bool painted = paint_editor_background(list, tab.tools.text_background, placement, grown);
    list.PopClipRect();
    return painted;
}

// The page's old text is covered where it stood and wherever the new text reaches: by the page
// drawn without the paragraph once that is rendered, until then by a plain fill.
void cover_old_text(ImDrawList& list, const ParagraphEditing& editing, const DocumentTab& tab,
                    const PagePlacement& placement, const ShownParagraph& box, ImVec2 origin) {
    const float width = box.width;
    const float height = box.height;
    const ImVec2 from(origin.x - box.left, origin.y);
    const ScreenRect covered{{from.x, from.y}, {origin.x + width, origin.y + height}};
    // Over a scan the page without the paragraph is the same picture: the text is shown on
    // the white an edit covers the scanned words with.
    const bool recognised = editing.source && editing.source->block.invisible;
    if (recognised) {
        list.AddRectFilled(from, ImVec2(origin.x + width, origin.y + height),
                           IM_COL32(255, 255, 255, 255));
    } else if (!paint_page_without_paragraph(list, tab, placement, covered)) {
        list.AddRectFilled(origin, ImVec2(origin.x + std::max(box.rect.width(), 1.0f),
                                          origin.y + std::max(box.rect.height(), 1.0f)),
                           opaque(box.backdrop));
        list.AddRectFilled(from, ImVec2(origin.x + width, origin.y + height), opaque(box.backdrop));
    }
}

// The bands behind words (a highlight, a coloured box) where the commit puts them, under the
// typed text: the page under the paragraph still paints them where the words stood, so a band
// the commit moves is covered there and drawn at its words' new place. Only while the preview
// sets the commit's own lines, so a band never stands off the words drawn over it. The page
// about the paragraph holds the bands' padding too: the clip is the view's, not the box's.
void draw_moved_bands(ImDrawList& list, const ParagraphEditing& editing, const engine::OpenDocument& doc,
                      const PagePlacement& placement, const ShownParagraph& box, ImVec2 view_min,
                      ImVec2 view_max) {
    if (!editing.committed || laid_lines_of(editing) != &editing.committed->lines) return;
    const edit::BandChanges& bands = editing.committed->bands;
    if (bands.gone.empty() && bands.placed.empty()) return;
    list.PushClipRect(view_min, view_max, false);
    const auto screen = [&](const edit::PageBand& band) {
        return paragraph_on_screen(placement, doc, editing.page, band.box);
    };
    // The page's picture smooths the band's edges into the pixels about it: the cover takes
    // those in too.
    for (const edit::PageBand& band : bands.gone) {
        const ScreenRect r = screen(band);
        list.AddRectFilled(ImVec2(std::floor(r.min.x) - 1, std::floor(r.min.y) - 1),
                           ImVec2(std::ceil(r.max.x) + 1, std::ceil(r.max.y) + 1), opaque(box.backdrop));
    }
    for (const edit::PageBand& band : bands.placed) {
        const ScreenRect r = screen(band);
        list.AddRectFilled(ImVec2(r.min.x, r.min.y), ImVec2(r.max.x, r.max.y),
                           opaque({colour_byte(band.colour[0]), colour_byte(band.colour[1]),
                                   colour_byte(band.colour[2])}));
    }
    list.PopClipRect();
}

// Typing that comes before the box holds the keyboard is kept for it, not dropped. The box takes
// the keyboard when the paragraph opens, and back once the format bar is done with: true when
// it had the keyboard already.
bool take_keyboard(ParagraphEditing& editing, const edit_text::PreviewLayout& laid,
                   const engine::OpenDocument& doc, const PagePlacement& placement, ImGuiID field,
                   ImVec2 origin) {
    const bool had_keyboard = ImGui::GetActiveID() == field;
    if (had_keyboard) editing.focus_asked = false;
    if (!had_keyboard && (editing.focus || editing.refocus || editing.focus_asked))
        hold_keys(editing.held_keys);
    if (std::exchange(editing.focus, false)) {
        ImGui::SetKeyboardFocusHere();
        editing.focus_asked = true;
        editing.caret_to_end = true;
        // Typing starts where the user clicked into the paragraph.
        if (const auto click = std::exchange(editing.opening_click, std::nullopt)) {
            editing.caret_at = static_cast<int>(
                byte_at_screen(editing, laid, doc, placement, ImVec2(click->at(0), click->at(1)), origin));
        }
    } else if (editing.refocus && !ImGui::IsMouseDown(ImGuiMouseButton_Left) &&
               !ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId)) {
        // Only once the options' drag or drop-down is done with: taking the focus back
        // earlier would end it.
        editing.refocus = false;
        editing.focus_asked = true;
        ImGui::SetKeyboardFocusHere();
    }
    return had_keyboard;
}

// Typing goes on at the clicked place, else after the paragraph's last word. The callback's
// cursor counts bytes of the field's UTF-8 text, whose stand-ins for wide characters are
// shorter than the characters in the paragraph's text.
int place_caret(ImGuiInputTextCallbackData* data) {
    auto* pending = static_cast<ParagraphEditing*>(data->UserData);
    if (pending->caret_to_end) {
        int at = data->BufTextLen;
        if (pending->caret_at) {
            const std::string_view field(data->Buf, static_cast<std::size_t>(at));
            const auto byte = static_cast<std::size_t>(*pending->caret_at);
            at = static_cast<int>(byte_of_character(field, character_of_byte(pending->text, byte)));
        }
        data->CursorPos = data->SelectionStart = data->SelectionEnd = at;
        pending->caret_to_end = false;
        pending->caret_at.reset();
    }
    return 0;
}

// What the text field made of this frame's keys and pointer.
struct TypedField {
    bool lost_focus = false;
    bool hovered = false;
    RowKeys row_keys;  // moved again by the rows as laid out
};

// A held Home, End, Up or Down moves the caret by the rows the box shows before this frame.
void move_held_by_rows(const ParagraphEditing& editing, const edit_text::PreviewLayout& layout,
                       ImGuiID field, const HeldKey& key) {
    const ImGuiInputTextState* state = ImGui::GetInputTextState(field);
    if (state == nullptr) return;
    RowKeys keys;
    keys.cursor = state->Stb.cursor;
    keys.anchor = state->HasSelection() ? state->Stb.select_start : state->Stb.cursor;
    keys.extend = key.shift;
    if (key.key == ImGuiKey_Home || key.key == ImGuiKey_End) keys.edge = key.key == ImGuiKey_End;
    else keys.rows = key.key == ImGuiKey_UpArrow ? -1 : 1;
    move_by_rows(editing, layout, field, keys);
}

TypedField type_in_field(ParagraphEditing& editing, DocumentTab& tab, ImGuiID field,
                         const ShownParagraph& box, bool escape, bool had_keyboard) {
    // Kept typing goes in once the caret stands where the box was opened at.
    const auto by_rows = [&](const HeldKey& key) {
        move_held_by_rows(editing, box.laid_before->layout, field, key);
    };
    const bool held_enter =
        had_keyboard && !editing.caret_to_end && hand_over_keys(editing.held_keys, field, by_rows);
    TypedField typed;
    typed.row_keys = row_keys_before(field);
    // Escape makes the field put back the text it was given; the typed text is kept for
    // the question whether it may go.
    const std::string before_escape = escape ? editing.text : std::string();
    std::string field_text = to_field_text(editing.text);
    const WideField wide_field;
    ImGui::InputTextMultiline("##edit-text", &field_text, ImVec2(box.left + box.width, box.height),
                              ImGuiInputTextFlags_CtrlEnterForNewLine |
                                  ImGuiInputTextFlags_NoHorizontalScroll |
                                  ImGuiInputTextFlags_CallbackAlways,
                              place_caret, &editing);
    editing.text = from_field_text(field_text);
    if (escape) editing.text = before_escape;
    typed.lost_focus = ImGui::IsItemDeactivated();
    tab.tools.paragraphs.typing = ImGui::IsItemActive();
    if (held_enter && !typed.lost_focus) {
        // The kept Enter ends the typing as one pressed in the box does.
        ImGui::ClearActiveID();
        typed.lost_focus = true;
    }
    typed.hovered = ImGui::IsItemHovered();
    return typed;
}

// What was typed this frame is laid out again before it is drawn.
std::shared_ptr<const LaidParagraph> lay_out_typed(TabView& view, ParagraphEditing& editing,
                                                   const engine::OpenDocument& doc,
                                                   const ShownParagraph& box, ImGuiID field) {
    follow_selection(editing, field);
    const bool planning = refresh_plan(editing, doc);
    if (follow_commit(editing, doc) || planning) repaint_soon(view);
    want_characters(editing);
    std::shared_ptr<const LaidParagraph> laid_now = lay_out(editing, box.scale, box.box_width);
    // The box took its size from the layout before; the next frame sizes it to this one.
    if (laid_now != box.laid_before) repaint_soon(view);
    view.tab.tools.paragraphs.preview_laid = laid_lines_of(editing) != nullptr;
    return laid_now;
}

// The outline around what the text reaches. Just outside it the pointer shows that the box is
// held there to be moved, unless a change waits: then a press there does not pick the paragraph up.
void draw_outline(const TabView& view, const ShownParagraph& box, const edit_text::PreviewLayout& typed,
                  ImVec2 origin, ImVec2 view_min, ImVec2 view_max) {
    const float width = std::max(box.width, typed.width);
    const float height = std::max(box.height, typed.height);
    const float left = std::max(box.left, left_reach(typed));
    // Drawn with the paragraph's window, past its edge but inside the view, so that what stands
    // over the paragraph (the tool palette) stands over its outline too.
    ImDrawList& front = *ImGui::GetWindowDrawList();
    front.PushClipRect(view_min, view_max, false);
    front.AddRect(ImVec2(origin.x - left - outline_grow, origin.y - outline_grow),
                  ImVec2(origin.x + width + outline_grow, origin.y + height + outline_grow),
                  paragraph_outline_blue, 0, 0, paragraph_outline_width);
    front.PopClipRect();
    const ScreenRect outline{{origin.x - left - 2, origin.y - 2}, {origin.x + width + 2, origin.y + height + 2}};
    const ImVec2 pointer = ImGui::GetIO().MousePos;
    if (!edit_text::edit_changed(view.paragraph_edit) &&
        in_paragraph_move_band(outline, {pointer.x, pointer.y}))
        ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeAll);
}

// The paragraph's window, begun: its cover, its text field and the typed text drawn in the
// page's faces. True when the field lost the keyboard.
bool paragraph_window_body(TabView& view, ParagraphEditing& editing, const engine::OpenDocument& doc,
                           const PagePlacement& placement, const ShownParagraph& box, bool escape) {
    DocumentTab& tab = view.tab;
    ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    // Zoomed in, the paragraph reaches past the page view: what lies beyond is not drawn
    // over the panels beside it.
    const ImVec2 view_min(tab.view_rect.min.x, tab.view_rect.min.y);
    const ImVec2 view_max(tab.view_rect.max.x, tab.view_rect.max.y);
    ImGui::PushClipRect(view_min, view_max, true);
    ImDrawList& list = *ImGui::GetWindowDrawList();
    // The window starts where the lines reach; the layout's x counts from the paragraph's box.
    const ImVec2 origin(ImGui::GetCursorScreenPos().x + box.left, ImGui::GetCursorScreenPos().y);
    cover_old_text(list, editing, tab, placement, box, origin);
    draw_moved_bands(list, editing, doc, placement, box, view_min, view_max);
    const ImGuiID field = ImGui::GetID("##edit-text");
    const bool had_keyboard = take_keyboard(editing, box.laid_before->layout, doc, placement, field, origin);
    const TypedField typed_field = type_in_field(editing, tab, field, box, escape, had_keyboard);
    const std::shared_ptr<const LaidParagraph> laid_now = lay_out_typed(view, editing, doc, box, field);
    const LaidParagraph& typed = *laid_now;
    follow_pointer(editing, typed.layout, doc, placement, field, origin, typed_field.hovered);
    move_by_rows(editing, typed.layout, field, typed_field.row_keys);
    draw_paragraph(list, editing, typed, origin, field, tab.view_rect);
    draw_outline(view, box, typed.layout, origin, view_min, view_max);
    ImGui::PopClipRect();
    return typed_field.lost_focus;
}

// What the user did in the paragraph's window this frame.
struct FieldOutcome {
    bool escape = false;
    bool lost_focus = false;
};

FieldOutcome paragraph_window(TabView& view, ParagraphEditing& editing, const engine::OpenDocument& doc,
                              const PagePlacement& placement, const ShownParagraph& box) {
    ImGui::SetNextWindowPos(ImVec2(box.rect.min.x - box.left, box.rect.min.y));
    push_field_style();
    FieldOutcome outcome;
    outcome.escape = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false);
    const std::string area = fmt::format("##edit-text-line-{}", view.tab.document_id);
    if (begin_paragraph_window(area, view.tab.view_rect))
        outcome.lost_focus = paragraph_window_body(view, editing, doc, placement, box, outcome.escape);
    ImGui::End();
    pop_field_style();
    return outcome;
}

// Escape over the paragraph, or the answer to the question it raised below the box: the
// paragraph closes without its typed text, or the box takes the keyboard back.
void answer_escape(TabView& view, ParagraphEditing& editing, bool escape, const ShownParagraph& box) {
    DocumentTab& tab = view.tab;
    const ScreenPoint below{box.rect.min.x, box.rect.min.y + box.height + outline_grow + 6};
    switch (typed_text_answer(escape, editing, below, tab.document_id)) {
    case LeaveTyped::close:
        view.paragraph_edit.reset();
        tab.tools.paragraphs.open.reset();
        return;
    case LeaveTyped::stay: editing.refocus = true; return;
    default: return;
    }
}

// The question whether the typed text may run into the text below it, or else the note over a
// scan's recognised text, beside the outline.
OverflowAnswer paragraph_notices(const DocumentTab& tab, ParagraphEditing& editing,
                                 const ScreenRect& frame) {
    const std::string joined = edit_text::join_paragraph_lines(editing.text);
    if (editing.overflow_asked_for && *editing.overflow_asked_for != joined)
        editing.overflow_asked_for.reset();  // typed on: asked again at the next commit
    const OverflowAnswer answer = editing.overflow_asked_for
                                      ? overflow_notice(tab, frame, editing.format_bar)
                                      : OverflowAnswer::None;
    if (!editing.overflow_asked_for && editing.source && editing.source->block.invisible)
        scan_text_notice(tab, frame, editing.format_bar);
    return answer;
}

// The answer to the question, a lost keyboard or a commit waited for ends the paragraph: undone,
// committed, or kept open while the format bar has the pointer.
void settle_paragraph(bool tool, TabView& view, ParagraphEditing& editing,
                      const engine::OpenDocument& doc, OverflowAnswer answer, bool lost_focus) {
    DocumentTab& tab = view.tab;
    // A paragraph left for another tool or paragraph goes on to where the user went.
    const bool left = paragraph_left(tool, tab, editing);
    // A save waiting for the commit closes the paragraph though its field keeps the keyboard.
    const bool waited_for = static_cast<bool>(editing.after_answer);
    const auto next = tab.tools.paragraphs.open;
    if (answer == OverflowAnswer::Undo) {
        std::function<void()> then = std::move(editing.after_answer);
        view.paragraph_edit.reset();
        if (!left) tab.tools.paragraphs.open.reset();
        if (then) then();
    } else if (answer == OverflowAnswer::Keep) {
        editing.overflow_kept = true;
        editing.overflow_asked_for.reset();
        if (hand_to_waiting(editing)) return;
        commit(view, doc);
        if (left && tool && next) tab.tools.paragraphs.open = next;
    } else if (lost_focus && pressed_on_format_bar(editing)) {
        editing.refocus = true;
    } else if ((lost_focus || (editing.closing && (!tab.tools.paragraphs.typing || waited_for))) &&
               !editing.overflow_asked_for) {
        // Text that would run into the block below is never committed without asking.
        const BeforeCommit verdict = before_commit(editing, doc);
        editing.closing = verdict == BeforeCommit::Measuring;
        if (verdict != BeforeCommit::Go || hand_to_waiting(editing)) return;
        commit(view, doc);
        if (left && tool && next) tab.tools.paragraphs.open = next;
    } else if (editing.closing) {
        editing.closing = false;  // typed on: measured again at the next commit
    }
}

// Whether the page shows the document as it is now: drawn by the renderer of its present
// state, neither its image nor a tile of it left over from the state before.
bool page_drawn_anew(const TabView& view, const engine::OpenDocument& doc, std::uint64_t page) {
    const DocumentTab& tab = view.tab;
    if (view.rendered_revision != doc.revision()) return false;
    // A page that failed to draw shows its failure: nothing is left to wait for.
    if (tab.render_errors.contains(page)) return true;
    const auto held = tab.page_renders.find(page);
    if (held == tab.page_renders.end() || !held->second.texture || held->second.key == stale_render_key)
        return false;
    return std::none_of(tab.stale_tiles.keys.begin(), tab.stale_tiles.keys.end(),
                        [page](const TileKey& key) { return key.page == page; });
}

// Whether the committed paragraph is still shown as typed: while its edit waits or is made, and
// once it is in until the page is drawn as the document now stands. Not once another paragraph
// opened (a cancelled commit gives this one back) or the edit failed.
bool still_landing(const TabView& view, const engine::OpenDocument& doc) {
    const LandingParagraph& landing = *view.landing_paragraph;
    if (view.paragraph_edit || !landing.typed.laid) return false;
    if (view.tab.pending_operation || doc.being_changed) return true;
    if (doc.revision() == landing.revision) return false;
    return !page_drawn_anew(view, doc, landing.typed.page);
}

// The committed paragraph's rows drawn as they were typed, over the page drawn without the
// paragraph, in a window that takes no input.
void draw_landing(TabView& view, const engine::OpenDocument& doc) {
    if (!view.landing_paragraph) return;
    if (!still_landing(view, doc)) {
        view.landing_paragraph.reset();
        return;
    }
    const ParagraphEditing& typed = view.landing_paragraph->typed;
    const std::optional<PagePlacement> placement = drawn_placement(view.tab, doc, typed.page);
    if (!placement) return;
    ShownParagraph box = placed_box(typed, doc, *placement);
    // Zoomed since, the rows laid out for the old size would stand off the page's.
    if (std::abs(box.scale - typed.laid->from.scale) > 1e-3f * typed.laid->from.scale) {
        view.landing_paragraph.reset();
        return;
    }
    size_to_layout(box, typed, typed.laid);
    ImGui::SetNextWindowPos(ImVec2(box.rect.min.x - box.left, box.rect.min.y));
    push_field_style();
    const std::string area = fmt::format("##landing-paragraph-{}", view.tab.document_id);
    if (begin_paragraph_window(area, view.tab.view_rect, true)) {
        ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
        const ImVec2 view_min(view.tab.view_rect.min.x, view.tab.view_rect.min.y);
        const ImVec2 view_max(view.tab.view_rect.max.x, view.tab.view_rect.max.y);
        ImGui::PushClipRect(view_min, view_max, true);
        ImDrawList& list = *ImGui::GetWindowDrawList();
        const ImVec2 origin(ImGui::GetCursorScreenPos().x + box.left, ImGui::GetCursorScreenPos().y);
        cover_old_text(list, typed, view.tab, *placement, box, origin);
        draw_moved_bands(list, typed, doc, *placement, box, view_min, view_max);
        draw_paragraph(list, typed, *typed.laid, origin, 0, view.tab.view_rect);
        ImGui::PopClipRect();
        ImGui::Dummy(ImVec2(box.left + box.width, box.height));
    }
    ImGui::End();
    pop_field_style();
    // The page drawn anew comes from the renderer's threads: the frames look for it.
    repaint_soon(view);
}

}  // namespace

void paragraph_edit_step(bool edit_text_tool, TabView& view, const engine::OpenDocument& doc) {
    view.tab.tools.paragraphs.typing = false;
    draw_landing(view, doc);
    view.tab.tools.paragraphs.landing = view.landing_paragraph.has_value();
    commit_if_left(edit_text_tool, view, doc);
    const std::optional<PagePlacement> placement = shown_placement(edit_text_tool, view, doc);
    if (!placement || !paragraph_opened(view, doc, *placement)) return;
    ParagraphEditing& editing = *view.paragraph_edit;
    const ShownParagraph box = paragraph_box(view, editing, doc, *placement);
    // The bar comes before the text box: a click on it then ends the box's activity in this
    // frame, where the box can see it and take the focus back.
    paragraph_format_bar(view.tab.document_id, editing, outline_frame(box),
                         room_beside_palette(view.tab.view_rect, view.tab.tools.paragraphs.palette),
                         view.tab.tools.paragraphs.around_open);
    const FieldOutcome field = paragraph_window(view, editing, doc, *placement, box);
    if (field.escape || editing.asking_discard) {
        answer_escape(view, editing, field.escape, box);
        return;
    }
    const OverflowAnswer answer = paragraph_notices(view.tab, editing, outline_frame(box));
    settle_paragraph(edit_text_tool, view, editing, doc, answer, field.lost_focus);
}

}  // namespace folionix::ui::canvas
