#include "edit/text/collect_text_runs.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "base/try.hpp"
#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "content/parse.hpp"
#include "edit/page_object.hpp"
#include "edit/text/group_text_runs.hpp"
#include "edit/text/indic_order.hpp"
#include "edit/text/interpret_text.hpp"
#include "edit/text/named_resources.hpp"
#include "edit/text/page_content.hpp"
#include "edit/text/page_object_services.hpp"
#include "edit/text/prepare_page_text.hpp"
#include "edit/text/rtl_order.hpp"
#include "edit/text/structure_blocks.hpp"

namespace folionix::edit {
namespace {

struct Axis {
    double x = 1;
    double y = 0;
};

Axis direction_of(const ShownText& r) {
    const geom::Matrix& tm = r.text_matrix;
    const geom::Matrix& ctm = r.state.ctm;
    const double x = tm.a * ctm.a + tm.b * ctm.c;
    const double y = tm.a * ctm.b + tm.b * ctm.d;
    const double length = std::hypot(x, y);
    if (!std::isfinite(length) || !(length > 1e-9))
        return {};
    return {x / length, y / length};
}

double along(const Axis& u, const PagePoint& p) {
    return p[0] * u.x + p[1] * u.y;
}
double across(const Axis& u, const PagePoint& p) {
    return p[1] * u.x - p[0] * u.y;
}

bool is_blank_text(std::string_view text) {
    return base::trim_white_space(text).empty();
}

bool only_rtl_letters(std::string_view text) {
    if (text.empty())
        return false;
    for (std::size_t pos = 0; pos < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, pos);
        if (!is_rtl_letter(step.code_point))
            return false;
        pos += step.length;
    }
    return true;
}

bool starts_with_space(std::string_view text) {
    return !text.empty() && text.front() == ' ';
}
bool ends_with_space(std::string_view text) {
    return !text.empty() && text.back() == ' ';
}

void widen(Box& box, const Box& other) {
    for (int i = 0; i < 2; ++i) {
        if (!std::isnan(other[i]))
            box[i] = std::min(box[i], other[i]);
        if (!std::isnan(other[i + 2]))
            box[i + 2] = std::max(box[i + 2], other[i + 2]);
    }
}

TextRun start_run(ShownText& r, std::size_t stream_index) {
    TextRun run;
    run.block_mark = r.block_mark;
    run.text = std::move(r.text);
    run.glyph_boxes = std::move(r.glyph_boxes);
    run.char_origins = std::move(r.char_origins);
    run.text_end = r.text_end;
    run.font_resource = lossy_utf8(r.font_resource);
    run.font_name = r.font_name;
    run.operations.push_back(r.op_index);
    run.operations.insert(run.operations.end(), r.extra_ops.begin(), r.extra_ops.end());
    run.state = TextRunState::capture(r.state);
    run.state.spacing_is_word_gaps = r.spacing_is_word_gaps;
    run.bt_state = TextRunState::capture(r.bt_state);
    run.text_matrix = r.text_matrix;
    run.line_matrix = r.line_matrix;
    const geom::Matrix& tm = r.text_matrix;
    const geom::Matrix& ctm = r.state.ctm;
    run.unit_height = std::hypot(tm.c * ctm.b + tm.d * ctm.d, tm.c * ctm.a + tm.d * ctm.c);
    run.ctm = ctm;
    run.origin = r.origin;
    run.text_object = r.text_object;
    run.fallback_font = r.fallback_font;
    run.base_font = r.state.base_font;
    run.bounds = r.bounds;
    run.font_size = r.page_font_size;
    run.fill_colour = fill_rgb(r.state.fill_colour_ops);
    run.line_extent = r.line_extent;
    run.stream_index = stream_index;
    run.bold = r.bold;
    run.turned_glyphs = r.turned_glyphs;
    run.italic = r.italic;
    run.font_flags = r.font_flags;
    run.fixed_pitch = r.fixed_pitch;
    run.all_mapped = r.all_mapped;
    run.indic = r.indic;
    run.rtl_actual_text = r.rtl_actual_text;
    run.from_actual_text = r.from_actual_text;
    run.clip_text = r.state.render_mode > 3;
    return run;
}

void join_run(TextRun& t, ShownText& r, double gap) {
    if (gap - r.gap_before > r.word_gap_share * std::abs(r.state.horizontal_scale) * t.font_size &&
        !ends_with_space(t.text) && !starts_with_space(r.text)) {
        t.text.push_back(' ');
        t.char_origins.push_back(t.text_end);
    }
    // Caret places hold only while every record of the run has its own.
    const bool placed = !t.char_origins.empty() || t.text.empty();
    t.text += r.text;
    if (placed && !r.char_origins.empty()) {
        t.char_origins.insert(t.char_origins.end(), r.char_origins.begin(), r.char_origins.end());
        t.text_end = r.text_end;
    } else {
        t.char_origins.clear();
    }
    t.glyph_boxes.insert(t.glyph_boxes.end(), r.glyph_boxes.begin(), r.glyph_boxes.end());
    widen(t.bounds, r.bounds);
    widen(t.line_extent, r.line_extent);
    t.operations.push_back(r.op_index);
    t.operations.insert(t.operations.end(), r.extra_ops.begin(), r.extra_ops.end());
    t.all_mapped = t.all_mapped && r.all_mapped;
    t.indic = t.indic || r.indic;
    t.from_actual_text = t.from_actual_text || r.from_actual_text;
    t.clip_text = t.clip_text || r.state.render_mode > 3;
}

// Which records continue a run. The editor keeps the shows of one text object together, as they
// are edited together; the export walk keeps the pieces of one operation together and also joins
// two font resources naming one BaseFont (a producer's /F1 and /F5, both Times-Roman).
enum class JoinRules : std::uint8_t { Editor, Export };

struct Previous {
    const ShownText* record = nullptr;
    std::size_t op_index = 0;
    std::size_t stream = 0;
    Axis u;
    PagePoint end_point{};
    PagePoint origin{};
    double page_font_size = 0;
    std::uint64_t bt_count = 0;
};

bool same_linear_part(const geom::Matrix& a, const geom::Matrix& b) {
    const auto close = [](double x, double y) { return std::abs(x - y) < 1e-6; };
    return close(a.a, b.a) && close(a.b, b.b) && close(a.c, b.c) && close(a.d, b.d);
}

bool same_run_font(const TextRun& t, const ShownText& r, JoinRules rules) {
    if (lossy_utf8(r.font_resource) == t.font_resource)
        return true;
    // The editor treats its own fallback fonts as one; the export tells fonts apart by resource
    // or BaseFont only, and the paragraph grouping puts such runs of one line together again.
    if (rules == JoinRules::Editor)
        return t.fallback_font && r.fallback_font && *t.fallback_font == *r.fallback_font;
    return t.base_font && r.state.base_font && *t.base_font == *r.state.base_font;
}

bool joins(const TextRun& t, const ShownText& r, std::size_t stream, const Axis& u,
           const Previous& q, JoinRules rules, double& gap) {
    if (!q.record || stream != q.stream)
        return false;
    const double size = std::max(q.page_font_size, 1.0);
    if (!(std::abs(u.x - q.u.x) < 0.001 && std::abs(u.y - q.u.y) < 0.001))
        return false;
    const bool same_object =
        rules == JoinRules::Export ? r.op_index == q.op_index : r.bt_count == q.bt_count;
    gap = along(u, r.origin) - along(q.u, q.end_point);
    if (!(gap > -size && gap < (same_object ? 3 : 1.5) * size))
        return false;
    if (!(std::abs(across(u, r.origin) - across(q.u, q.origin)) < 0.3 * size))
        return false;
    if (t.block_mark != r.block_mark || t.rtl_actual_text != r.rtl_actual_text)
        return false;
    if (!same_object && !t.same_state(r))
        return false;
    // Font expansion chosen glyph by glyph (LuaTeX) sets the pieces of one line in one text
    // object under matrices of their own widths: a run keeps one, which its text is measured in.
    if (same_object && !same_linear_part(t.text_matrix, r.text_matrix))
        return false;
    if (!is_blank_text(r.text)) {
        if (!same_run_font(t, r, rules) || !(std::abs(r.page_font_size - t.font_size) < 0.01) || r.bold != t.bold ||
            r.italic != t.italic || fill_rgb(r.state.fill_colour_ops) != t.fill_colour)
            return false;
    }
    // The editor joins invisible text (a recognised-text layer) only across small gaps; the
    // export joins it as any other text.
    return rules == JoinRules::Export || r.state.render_mode != 3 || gap < 0.6 * size;
}

// Merges records into the runs, the last run possibly continuing from an earlier call;
// `segment` names the content stream of an operation (runs never join across streams).
template <typename Segment>
void append_records(std::vector<TextRun>& runs, std::vector<ShownText>& records, Previous& q,
                    JoinRules rules, const Segment& segment) {
    for (ShownText& r : records) {
        // For the editor an ActualText over one glyph joins glyph text, which is in display
        // order; the export keeps it apart in its logical order and the grouping places it.
        if (rules == JoinRules::Editor && r.rtl_actual_text && r.code_count == 1 &&
            only_rtl_letters(r.text)) {
            r.text = logical_to_visual(r.text);
            r.rtl_actual_text = false;
        }
        const std::size_t stream = segment(r.op_index);
        const Axis u = direction_of(r);
        double gap = 0;
        if (!runs.empty() && joins(runs.back(), r, stream, u, q, rules, gap))
            join_run(runs.back(), r, gap);
        else
            runs.push_back(start_run(r, stream));
        q = Previous{&r, r.op_index, stream, u, r.end_point, r.origin, r.page_font_size,
                     r.bt_count};
    }
}

// Where each character of `logical`, the run's text put back into logical order, is drawn:
// from the origins of the characters as stored, found through the display order that turns the
// logical text back into the stored one. Empty when the two don't pair up character by
// character (an Indic sign moved, a count changed).
std::vector<std::array<double, 2>> logical_spans_of(const TextRun& run, std::string_view logical) {
    std::size_t stored = 0;
    for (std::size_t at = 0; at < run.text.size(); ++stored)
        at += base::next_utf8(run.text, at).length;
    const std::vector<std::optional<std::size_t>> shown = display_positions(logical);
    if (run.indic || run.char_origins.size() != stored || shown.size() != stored)
        return {};
    std::vector<std::array<double, 2>> spans;
    spans.reserve(stored);
    for (const std::optional<std::size_t>& at : shown) {
        if (!at || *at >= stored)
            return {};
        const double x0 = run.char_origins[*at][0];
        const double x1 = *at + 1 < stored ? run.char_origins[*at + 1][0] : run.text_end[0];
        spans.push_back({std::min(x0, x1), std::max(x0, x1)});
    }
    return spans;
}

// Text stored in visual order put back into logical order; blank runs dropped.
void finish_runs(std::vector<TextRun>& runs) {
    for (TextRun& run : runs) {
        if (run.rtl_actual_text)
            continue;
        std::string logical = run.text;
        if (run.indic && !run.from_actual_text)
            logical = indic_visual_to_logical(logical);
        logical = visual_to_logical(logical);
        // Reordered characters no longer stand at their glyphs' places; where each is drawn
        // is kept by its logical place instead.
        if (logical != run.text) {
            run.logical_spans = logical_spans_of(run, logical);
            run.char_origins.clear();
        }
        run.text = std::move(logical);
    }
    std::erase_if(runs, [](const TextRun& run) { return is_blank_text(run.text); });
}

struct ExportWalk {
    const cos::Document& document;
    std::vector<TextRun> runs;
    std::vector<cos::ObjectId> open_forms;
    FormBudget budget;
    // How many forms the walk is inside, and the runs each form the page draws itself gave.
    std::size_t form_depth = 0;
    std::vector<std::pair<std::size_t, std::size_t>> form_runs;
    // Forms walked so far (saturating): each visit's marked paragraphs are its own.
    std::size_t form_visits = 0;
};

void walk_text_for_export(ExportWalk& walk, const std::vector<content::Operation>& operations,
                          const cos::Dictionary& resources, const TextState& start,
                          const std::function<std::size_t(std::size_t)>& segment,
                          std::size_t form_visit = 0);

void walk_form_for_export(ExportWalk& walk, const cos::Dictionary& resources,
                          const XObjectUse& use) {
    auto form = open_form_xobject(walk.document, resources, use.name, use.state.ctm,
                                  walk.open_forms, walk.budget);
    if (!form)
        return;
    const auto parsed = content::parse(form->content);
    TextState start = use.state;
    start.ctm = form->matrix;
    if (form->indirect)
        walk.open_forms.push_back(form->id);
    const std::size_t first = walk.runs.size();
    const std::size_t visit = walk.form_visits;
    constexpr std::size_t kMaxVisits = (std::size_t{1} << 24) - 2;
    if (walk.form_visits < kMaxVisits)
        ++walk.form_visits;
    ++walk.form_depth;
    walk_text_for_export(walk, parsed.operations,
                         form->resources.empty() ? resources : form->resources, start,
                         [](std::size_t) { return std::size_t{0}; }, visit + 1);
    --walk.form_depth;
    if (walk.form_depth == 0) walk.form_runs.emplace_back(first, walk.runs.size());
    if (form->indirect)
        walk.open_forms.pop_back();
}

void walk_text_for_export(ExportWalk& walk, const std::vector<content::Operation>& operations,
                          const cos::Dictionary& resources, const TextState& start,
                          const std::function<std::size_t(std::size_t)>& segment,
                          std::size_t form_visit) {
    const cos::Dictionary fonts = dictionary_or_empty(walk.document, resources.get("Font"));
    const cos::Dictionary properties =
        dictionary_or_empty(walk.document, resources.get("Properties"));
    FontCache cache;
    InterpreterState state;
    state.current = start;
    state.form_visit = form_visit;
    std::vector<XObjectUse> uses;
    std::vector<ShownText> records =
        interpret_text_ops(walk.document, operations, fonts, cache, state, &uses, &properties);
    // A form's runs go between the runs of the text drawn before and after its Do, and never
    // join either.
    Previous q;
    std::size_t next_use = 0;
    std::size_t from = 0;
    const auto flush = [&](std::size_t to) {
        std::vector<ShownText> part(std::make_move_iterator(records.begin() + from),
                                    std::make_move_iterator(records.begin() + to));
        append_records(walk.runs, part, q, JoinRules::Export, segment);
        from = to;
        q = Previous{};
    };
    for (std::size_t i = 0; i <= records.size(); ++i) {
        const std::size_t before =
            i < records.size() ? records[i].op_index : std::numeric_limits<std::size_t>::max();
        if (next_use < uses.size() && uses[next_use].op_index < before) {
            flush(i);
            while (next_use < uses.size() && uses[next_use].op_index < before)
                walk_form_for_export(walk, resources, uses[next_use++]);
        }
    }
    flush(records.size());
}

// The page's records merged into runs, before reordering and before blank runs are dropped.
Result<std::vector<TextRun>> merged_page_runs(const cos::Document& document,
                                              std::size_t page_index) {
    const PageText page = FOLIONIX_TRY(read_page_text(document, page_index));
    const TextResources resources = text_resources(document, page.page.dict);
    FontCache cache;
    InterpreterState state;
    const StructureBlocks blocks = structure_blocks(document, page.page.dict);
    state.structure_blocks = &blocks;
    std::vector<ShownText> records = interpret_text_ops(
        document, page.operations, resources.fonts, cache, state, nullptr, &resources.properties);

    std::vector<TextRun> runs;
    Previous q;
    append_records(runs, records, q, JoinRules::Editor,
                   [&page](std::size_t op_index) {
                       return stream_index_of_op(page.operations, page.joined.ends, op_index);
                   });
    return runs;
}

}  // namespace

Result<std::vector<TextRun>> collect_text_runs(const cos::Document& document,
                                               std::size_t page_index) {
    std::vector<TextRun> runs = FOLIONIX_TRY(merged_page_runs(document, page_index));
    finish_runs(runs);
    return runs;
}

Result<std::vector<Box>> unreadable_text_boxes(const cos::Document& document,
                                               std::size_t page_index) {
    const std::vector<TextRun> runs = FOLIONIX_TRY(merged_page_runs(document, page_index));
    std::vector<Box> boxes;
    for (const TextRun& run : runs) {
        // Invisible text (mode 3) and a clip alone (mode 7) draw nothing to click on.
        const bool drawn = run.state.render_mode != 3 && run.state.render_mode != 7;
        if (drawn && !run.all_mapped && !run.glyph_boxes.empty() && is_blank_text(run.text))
            boxes.push_back(run.bounds);
    }
    return boxes;
}

Result<std::vector<TextRun>> collect_runs_through_forms(const cos::Document& document,
                                                        std::size_t page_index,
                                                        bool& forms_skipped) {
    const PageText page = FOLIONIX_TRY(read_page_text(document, page_index));
    const cos::Dictionary resources =
        dictionary_or_empty(document, page.page.dict.get("Resources"));
    ExportWalk walk{document, {}, {}, {}, 0, {}};
    walk_text_for_export(walk, page.operations, resources, TextState{},
                         [&page](std::size_t op_index) {
                       return stream_index_of_op(page.operations, page.joined.ends, op_index);
                   });
    finish_runs(walk.runs);
    forms_skipped = walk.budget.exhausted;
    return std::move(walk.runs);
}

Result<std::vector<Box>> form_text_boxes(const cos::Document& document, std::size_t page_index) {
    const PageText page = FOLIONIX_TRY(read_page_text(document, page_index));
    const cos::Dictionary resources =
        dictionary_or_empty(document, page.page.dict.get("Resources"));
    ExportWalk walk{document, {}, {}, {}, 0, {}};
    walk_text_for_export(walk, page.operations, resources, TextState{},
                         [](std::size_t) { return std::size_t{0}; });
    std::vector<Box> boxes;
    for (const auto& [first, last] : walk.form_runs) {
        for (std::size_t i = first; i < last; ++i) {
            const TextRun& run = walk.runs[i];
            const bool drawn = run.state.render_mode != 3 && run.state.render_mode != 7;
            if (drawn && !is_blank_text(run.text)) boxes.push_back(run.bounds);
        }
    }
    return boxes;
}

Result<std::vector<TextBlock>> page_text_blocks(const cos::Document& document,
                                                std::size_t page_index) {
    cos::Document scratch = document.clone();
    FOLIONIX_TRY(prepare_page_text(scratch, page_index));
    const std::vector<TextRun> runs = FOLIONIX_TRY(collect_text_runs(scratch, page_index));
    return group_text_runs(runs, true);
}

}  // namespace folionix::edit
