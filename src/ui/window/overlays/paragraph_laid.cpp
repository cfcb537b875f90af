// The laid paragraph: the preview's layout of the typed text, the widths of its characters in the
// faces shown, and the work on copies it follows (the commit's plan, its lines and the words kept
// in glyphs of their own), so that the rows break where the commit's lines will.
#include "ui/window/overlays/paragraph_overlay_parts.hpp"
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
#include "jobs/let_go.hpp"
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
#include "ui/window/overlays/paragraph_arrival.hpp"
#include "ui/window/overlays/paragraph_seed.hpp"
#include "ui/text/preview_placement.hpp"
#include "ui/text/text_edit_start.hpp"
#include "i18n/lookup.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/canvas/tab_view.hpp"

namespace folionix::ui::canvas {

// Only a change of the words is retyped line by line; a change of format or options goes to the
// general rewrite, which wraps the paragraph anew.
bool only_words_changed(const EditState& editing) {
    return editing.style == editing.initial_style && editing.font_key == editing.initial_font_key &&
           editing.options == editing.initial_options && editing.alignment == editing.initial_alignment;
}

// The typed text's lines joined as the commit sends them, joined again only once it changed.
const std::string& joined_typing(const EditState& editing) {
    if (editing.joined_of != editing.text) {
        editing.joined = edit_text::join_paragraph_lines(editing.text);
        editing.joined_of = editing.text;
    }
    return editing.joined;
}

// Keeps the plan of how the commit sets the lines in step with the typed text: a finished plan
// is taken, and the next one started on a copy for the text as it is now. The plan reads the
// whole page again, which grows with the paragraph, so the frame never waits for it: the rows
// follow the last plan meanwhile. True while one is being made.
bool refresh_plan(EditState& editing, const engine::OpenDocument& doc) {
    if (editing.planning.valid()) {
        if (editing.planning.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return true;
        // The plan it replaces holds every character's place: freed beside the frame.
        jobs::let_go_beside(std::exchange(editing.plan, editing.planning.get()));
        editing.planned_for = std::exchange(editing.planning_for, {});
        editing.planning = {};
    }
    const std::string& joined = joined_typing(editing);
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
            auto plan = engine::paragraph_retype_plan(std::move(copy), page, block, joined);
            return plan ? std::make_shared<const edit::RetypePlan>(std::move(*plan)) : nullptr;
        },
        jobs::Share::beside_window);
    return true;
}

// Keeps the paragraph's words shown in glyphs of their own in step with the document: read on a
// copy when the paragraph opens and after a change of it is applied (reading the page grows
// with it, so the frame never waits), the words read before drawn meanwhile. True while they
// are read.
bool follow_kept_codes(EditState& editing, const engine::OpenDocument& doc) {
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
        },
        jobs::Share::beside_window);
    return true;
}

// Keeps the commit's lines in step with the typed text: a finished commit on a copy is taken,
// and the next one started for the text as it is now (the typing as the commit sends it; a
// change of format is laid out by the preview itself). True while one is running.
bool follow_commit(EditState& editing, const engine::OpenDocument& doc) {
    if (editing.committing.valid()) {
        if (editing.committing.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return true;
        jobs::let_go_beside(std::exchange(editing.committed, editing.committing.get()));
        editing.committed_for = std::exchange(editing.committing_for, {});
        editing.committing = {};
    }
    const std::string& joined = joined_typing(editing);
    if (editing.text == editing.initial || joined == editing.committed_for || !editing.source ||
        !doc.document)
        return false;
    editing.committing_for = joined;
    editing.committing = jobs::background_result(
        "folionix-commit-copy",
        [copy = doc.document->fork().document, source = editing.source,
         typed = engine::EditOp::EditParagraph{{}, joined, editing.page, editing.block}]() mutable {
            auto made = engine::committed_paragraph_lines(std::move(copy), typed, source->block,
                                                          source->page_runs);
            return made ? std::make_shared<const engine::CommittedParagraph>(std::move(*made))
                        : nullptr;
        },
        jobs::Share::beside_window);
    return true;
}

// Where the page or the commit sets the paragraph's characters, while only its words changed:
// the preview then draws them there. Until the commit of the text as typed is known the preview
// sets the rows itself.
const std::vector<edit::LaidLine>* laid_lines_of(const EditState& editing) {
    if (!editing.source || !only_words_changed(editing)) return nullptr;
    if (editing.text == editing.initial) return &editing.source->lines;
    if (!editing.committed || editing.committed_for != joined_typing(editing))
        return nullptr;
    return &editing.committed->lines;
}

// The rows break and stretch where the commit's lines will; letters the page's font can't draw
// are drawn in the face that stands in for it.
void follow_plan(edit_text::PreviewJob& job, const edit::RetypePlan* plan, double left, float scale) {
    if (plan == nullptr || !std::isfinite(job.wrap_width)) return;
    std::vector<edit_text::PlannedRow> rows = edit_text::planned_rows(job.text, plan->lines, left, scale);
    if (rows.size() != plan->lines.size()) return;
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
        const edit::PlannedLine& line = plan->lines[i];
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
void want_characters(const EditState& editing) {
    if (!editing.source) return;
    std::set<std::string> families;
    const auto& registered = editor_fonts().registered();
    for (const edit_text::PreviewRun& run : editing.source->runs) {
        if (const auto family = registered.find(run.font_key); family != registered.end())
            families.insert(family->second);
    }
    editor_fonts().want(editing.text, families);
}

// Whether a layout made from `from` still holds for the paragraph as it is now; with
// `with_work` false the work on copies it followed is left out. Compared member by member, not
// through a fresh LaidFrom: that would copy the whole text four times a frame.
bool laid_from_holds(const LaidFrom& from, const EditState& editing, float scale, float box_width,
                     bool with_work) {
    if (from.scale != scale || from.box_width != box_width || from.source != editing.source ||
        from.faces != editor_fonts().faces_shown() || from.font_size != editing.font_size ||
        from.rect != editing.rect || !(from.style == editing.style) ||
        !(from.initial_style == editing.initial_style) || from.font_key != editing.font_key ||
        from.initial_font_key != editing.initial_font_key || !(from.options == editing.options) ||
        !(from.initial_options == editing.initial_options) || from.alignment != editing.alignment ||
        from.initial_alignment != editing.initial_alignment)
        return false;
    if (with_work) {
        const auto same_lines = [](const std::optional<std::size_t>& lines, const auto& work) {
            return lines.has_value() == static_cast<bool>(work) && (!work || *lines == work->lines.size());
        };
        if (!same_lines(from.plan_lines, editing.plan) ||
            !same_lines(from.committed_lines, editing.committed) ||
            from.planned_for != editing.planned_for || from.committed_for != editing.committed_for)
            return false;
    }
    return from.text == editing.text && from.initial == editing.initial;
}

namespace {

// A long paragraph's texts are copied into the room the layout before the last had, not into
// memory taken anew, which the system hands over page by page.
void assign_with_room(std::string& to, const std::string& from) {
    if (to.capacity() < from.size()) to.reserve(from.size() + from.size() / 8 + 64);
    to.assign(from);
}

}  // namespace

void fill_laid_from(LaidFrom& from, const EditState& editing, float scale, float box_width) {
    assign_with_room(from.text, editing.text);
    assign_with_room(from.initial, editing.initial);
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
    assign_with_room(from.planned_for, editing.planned_for);
    from.plan_lines.reset();
    if (editing.plan) from.plan_lines = editing.plan->lines.size();
    assign_with_room(from.committed_for, editing.committed_for);
    from.committed_lines.reset();
    if (editing.committed) from.committed_lines = editing.committed->lines.size();
    from.faces = editor_fonts().faces_shown();
    from.scale = scale;
    from.box_width = box_width;
}

PreparedLayout prepare_layout(const EditState& editing, float scale, float box_width,
                              bool plan_beside) {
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
    PreparedLayout prepared;
    LaidParagraph& out = prepared.out;
    out.widths = widths;
    out.run_formats_from = {editing.style, editing.initial_style, editing.options.char_spacing, scale,
                            editing.source.get(), widths.get()};
    out.run_formats = editing.laid && editing.laid->run_formats_from == out.run_formats_from
                          ? editing.laid->run_formats
                          : std::make_shared<edit_text::RunFormats>();
    out.job = edit_text::layout_preview(edit, editing.text, scale, box_width, measure, out.run_formats.get());
    if (editing.alignment) out.job.centred = *editing.alignment == 1;
    // Only a change of the words is set on the plan's lines.
    if (only_words_changed(editing)) prepared.plan = editing.plan;
    prepared.left = editing.rect[0];
    if (!plan_beside) follow_plan(out.job, prepared.plan.get(), prepared.left, scale);
    prepared.spacing = 1.5 * editing.font_size;
    if (editing.source) {
        prepared.anchors = editing.source->anchors;
        prepared.spacing = edit_text::preview_line_spacing(prepared.anchors, editing.font_size,
                                                           editing.source->block.lines.size(),
                                                           editing.text.find('\n') != std::string::npos);
    }
    prepared.ratio = editing.style.size == editing.initial_style.size
                         ? 1.0f
                         : static_cast<float>(editing.style.size /
                                              std::max(editing.initial_style.size, 0.01));
    return prepared;
}

namespace {

// `seeded`: the rows of the layout shown as typing places them, when it was laid on given lines.
// `to_seed` is given what a layout laid on given lines is placed from without them.
LaidParagraph lay_out_anew(const EditState& editing, float scale, float box_width,
                           edit_text::PlacedPreview spare, const edit_text::PlacedPreview* seeded,
                           std::optional<SeedPlacement>& to_seed) {
    const EditorFonts& fonts = editor_fonts();
    PreparedLayout prepared = prepare_layout(editing, scale, box_width, false);
    LaidParagraph out = std::move(prepared.out);
    const std::shared_ptr<KnownWidths>& widths = out.widths;
    const edit_text::GlyphMetrics metrics{
        [&](char32_t c, const edit_text::PreviewFormat& f) { return widths->advance(fonts, c, f); },
        [&](const edit_text::PreviewFormat& f) { return fonts.ascent(f); }};
    const std::span<const edit_text::LineAnchor> anchors = prepared.anchors;
    const double spacing = prepared.spacing;
    const float ratio = prepared.ratio;
    if (const auto* lines = laid_lines_of(editing)) {
        if (auto placed = edit_text::place_laid_preview(out.job, metrics, *lines, editing.rect, scale)) {
            out.layout = std::move(*placed);
            if (out.job.text.size() >= seeded_paragraph_bytes) {
                to_seed = SeedPlacement{out.job, {anchors.begin(), anchors.end()}, editing.rect, spacing,
                                        scale, ratio, box_width};
                // The page's untouched lines never wrap; the typed text wraps to the box.
                to_seed->job.wrap_width = box_width;
            }
            return out;
        }
    }
// The last rows serve from the edited one on while the same faces measure them.
    const LaidParagraph* before = editing.laid && editing.laid->widths == widths ? editing.laid.get() : nullptr;
    const edit_text::PreviewLayout* before_layout = before ? &before->layout : nullptr;
    const edit_text::PlacementMemo* before_memo = before ? &before->memo : nullptr;
    if (before && seeded && !before->memo.reusable) {
        before_layout = &seeded->layout;
        before_memo = &seeded->memo;
    }
    edit_text::PlacedPreview placed = edit_text::place_preview_after(
        out.job, metrics, anchors, editing.rect, spacing, scale, ratio, box_width, before_layout,
        before_memo, std::move(spare));
    out.layout = std::move(placed.layout);
    out.memo = std::move(placed.memo);
    return out;
}

}  // namespace

// The preview of the paragraph as it is now: the last layout when nothing it is laid out from
// changed since.
std::shared_ptr<const LaidParagraph> lay_out(EditState& editing, float scale, float box_width) {
    follow_seed(editing, editor_fonts());
    follow_arrival(editing, editor_fonts());
    if (editing.laid && laid_from_holds(editing.laid->from, editing, scale, box_width, true))
        return editing.laid;
    if (auto arrived = take_arrival(editing, scale, box_width)) return arrived;
    if (place_arrival_beside(editing, scale, box_width)) return editing.laid;
    // Every layout is made here, never const: the one before the last, held by nothing else now,
    // lends its room to the new one (its rows' unless a seed's storage, written already, is at
    // hand).
    std::shared_ptr<LaidParagraph> old;
    if (editing.retired && editing.retired.use_count() == 1)
        old = std::const_pointer_cast<LaidParagraph>(std::exchange(editing.retired, nullptr));
    LaidFrom from = old ? std::move(old->from) : LaidFrom{};
    const std::shared_ptr<LaidSeed> seed = take_seed(editing);
    if (!old && seed) {
        from.text = std::move(seed->text_room);
        from.initial = std::move(seed->initial_room);
    }
    fill_laid_from(from, editing, scale, box_width);
    edit_text::PlacedPreview spare;
    if (seed) {
        spare = std::move(seed->room);
    } else if (editing.seed_room) {
        spare = std::move(std::exchange(editing.seed_room, nullptr)->placed);
    } else if (old) {
        spare.layout = std::move(old->layout);
        spare.memo = std::move(old->memo);
    }
    std::optional<SeedPlacement> to_seed;
    auto laid = std::make_shared<LaidParagraph>(
        lay_out_anew(editing, scale, box_width, std::move(spare), seed ? &seed->placed : nullptr, to_seed));
    laid->from = std::move(from);
    editing.retired = std::exchange(editing.laid, laid);
    if (seed) editing.seed_room = seed;
    editing.seeding = nullptr;
    if (to_seed) start_seed(editing, laid, std::move(*to_seed));
    return laid;
}

// The preview before the text field runs this frame, for the box's size and a click's place: the
// last layout when only the work on copies came in since, as the field's run lays the paragraph
// out again anyway. A frame then lays a long paragraph out once, not twice.
std::shared_ptr<const LaidParagraph> lay_out_before_typing(EditState& editing, float scale,
                                                           float box_width) {
    if (editing.laid && laid_from_holds(editing.laid->from, editing, scale, box_width, false))
        return editing.laid;
    return lay_out(editing, scale, box_width);
}

}  // namespace folionix::ui::canvas
