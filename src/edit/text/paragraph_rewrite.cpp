#include "edit/text/paragraph_rewrite.hpp"

#include <algorithm>
#include <cmath>
#include <span>

#include <fmt/format.h>

#include "base/try.hpp"
#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "edit/page_object.hpp"
#include "edit/text/operation_rewrites.hpp"
#include "edit/text/detected_alignment.hpp"
#include "edit/text/duplicate_runs.hpp"
#include "edit/text/fallback_fonts.hpp"
#include "edit/text/indic_order.hpp"
#include "edit/text/invisible_cover.hpp"
#include "edit/text/kept_glyphs.hpp"
#include "edit/text/page_content.hpp"
#include "edit/text/paragraph_layout.hpp"
#include "edit/text/placed_letter_spacing.hpp"
#include "edit/text/rtl_order.hpp"
#include "edit/text/run_geometry.hpp"
#include "edit/text/source_font_text.hpp"
#include "edit/text/standard_font_choice.hpp"
#include "edit/text/styled_refusals.hpp"
#include "edit/text/substitute_face.hpp"
#include "edit/text/text_encoder.hpp"
#include "edit/text/text_state_restatement.hpp"
#include "edit/text/wrap_lines.hpp"
#include "spelling/hyphenation.hpp"
#include "fonts/winansi.hpp"
#include "pages/page_geometry.hpp"

namespace folionix::edit {
namespace {

using Ops = std::vector<content::Operation>;

content::Operation op_of(std::string_view name, std::vector<cos::Object> operands = {}) {
    return content::Operation::make(name, std::move(operands));
}

content::Operation matrix_op(std::string_view name, const geom::Matrix& m) {
    return op_of(name, {content_number(m.a), content_number(m.b), content_number(m.c),
                        content_number(m.d), content_number(m.e), content_number(m.f)});
}

double larger_number(double a, double b) {
    return std::isnan(a) ? b : std::isnan(b) ? a : std::max(a, b);
}

// The font, encoder and measurement the new text is written with.
struct ChosenFont {
    std::optional<fonts::PdfFont> source;
    bool use_source = false;
    bool source_indic = false;
    double space_advance = kDefaultSpaceAdvance;
    StandardFamily family = StandardFamily::Helvetica;
    bool bold = false;
    bool italic = false;
    std::optional<FallbackFonts> fallback;
    std::optional<TextEncoder> encoder;
    std::string initial_resource;
    bool word_spacing_applies = false;
    bool font_added = false;
    // Words the paragraph showed in glyphs of their own in the source font (small caps mapped
    // to lower-case letters), written in them again.
    KeptGlyphs own_glyphs;

    std::uint8_t standard_index() const {
        return static_cast<std::uint8_t>(static_cast<int>(family) * 4 + (bold ? 1 : 0) +
                                         (italic ? 2 : 0));
    }
};

struct Layout {
    double scale = 1;
    double size = 0;
    TextRunState state;
    LineAlignment align;
    // How far the first line starts right of the lines below it, page units.
    double first_indent = 0;
    double line_height = 0;
    bool moved = false;
    std::array<double, 2> move{};
    geom::Matrix text_matrix;
};

double paragraph_line_height(const ParagraphSource& paragraph, const TextBlockEdit& request,
                             const Layout& layout) {
    if (request.line_spacing && !std::isnan(*request.line_spacing))
        return std::clamp(*request.line_spacing, 0.5, 5.0) * layout.size;
    const auto& lines = paragraph.block.lines;
    const auto& runs = paragraph.page_runs;
    const TextRun& first = *paragraph.runs.front();
    if (lines.size() >= 2 && !lines[0].empty() && !lines[1].empty() && lines[0][0] < runs.size() &&
        lines[1][0] < runs.size()) {
        const double height =
            (run_baseline_offset(runs[lines[0][0]]) - run_baseline_offset(runs[lines[1][0]])) /
            layout.scale * layout.size / first.state.font_size;
        if (std::isfinite(height))
            return height;
    }
    return first.state.leading > 0 ? first.state.leading : 1.2 * layout.size;
}

std::size_t count_spaces(std::string_view line) {
    return static_cast<std::size_t>(std::count(line.begin(), line.end(), ' '));
}

// Pieces of a line that each end after a space, for the adjustment written after every space.
std::vector<std::string> split_after_spaces(std::string_view line) {
    std::vector<std::string> pieces;
    std::size_t from = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == ' ') {
            pieces.emplace_back(line.substr(from, i + 1 - from));
            from = i + 1;
        }
    }
    if (from < line.size())
        pieces.emplace_back(line.substr(from));
    return pieces;
}

}  // namespace

Error error_paragraph_has_no_font() {
    return Error::message("the paragraph has no font");
}

std::string normalise_paragraph_text(std::string_view text) {
    std::string out;
    std::size_t from = 0;
    while (true) {
        const std::size_t end = std::min(text.find('\n', from), text.size());
        bool pending_space = false;
        bool line_has_word = false;
        for (std::size_t pos = from; pos < end;) {
            const base::Utf8Step step = base::next_utf8(text.substr(0, end), pos);
            if (base::is_white_space(step.code_point)) {
                pending_space = line_has_word;
            } else {
                if (pending_space)
                    out += ' ';
                pending_space = false;
                line_has_word = true;
                out += text.substr(pos, step.length);
            }
            pos += step.length;
        }
        if (end == text.size())
            break;
        out += '\n';
        from = end + 1;
    }
    return out;
}

Ops fill_to_stroke_ops(const Ops& fill) {
    Ops out;
    for (const content::Operation& op : fill) {
        std::string_view name = "SCN";
        if (op.op == "cs")
            name = "CS";
        else if (op.op == "sc")
            name = "SC";
        else if (op.op == "rg")
            name = "RG";
        else if (op.op == "g")
            name = "G";
        else if (op.op == "k")
            name = "K";
        out.push_back(op_of(name, op.operands));
    }
    return out;
}

namespace {

// The paragraph's lines joined by spaces, as the fonts and the writing direction are read from.
std::string paragraph_check_text(std::string_view layout_text) {
    std::string out(layout_text);
    std::replace(out.begin(), out.end(), '\n', ' ');
    return out;
}

// The paragraph's own font, used where it draws the new text and the edit asks for no other
// face, and the standard face that stands in for it.
ChosenFont choose_font(cos::Document& document, const cos::Dictionary& fonts,
                       const ParagraphSource& paragraph, const std::string& resource,
                       const std::string& check_text, const TextBlockEdit& request) {
    const TextRun& first = *paragraph.runs.front();
    ChosenFont font;
    std::optional<cos::Dictionary> source_dict;
    if (const cos::Object* value = fonts.get(resource)) {
        source_dict = dictionary_of(document, *value);
        if (source_dict)
            font.source = load_font_from_dictionary(document, *source_dict);
    }
    font.source_indic = (font.source && font.source->indic) || first.indic;
    const std::string visual_check =
        font.source_indic ? reorder_indic_matras(check_text) : check_text;
    // An embedded subset names codes in its encoding that its program has no glyph for.
    font.use_source = !request.standard_font && !request.bold && font.source &&
                      font_draws_words(document, *source_dict, *font.source, visual_check);
    if (font.source)
        font.space_advance = space_advance(document, fonts, *font.source);
    const TextBlock& block = paragraph.block;
    const StandardFontChoice face =
        request.standard_font
            ? *request.standard_font
            : substitute_face(block.font_name, first.font_flags, block.bold, block.italic);
    font.family = face.family;
    font.bold = request.bold ? *request.bold : face.bold;
    font.italic = face.italic;
    return font;
}

// The size, scale and text state the new lines are set in.
Layout text_layout(const TextRun& first, const TextBlockEdit& request) {
    Layout layout;
    layout.scale = std::max(first.unit_height, 1e-6);
    layout.size = request.font_size ? std::max(*request.font_size / layout.scale, 0.1)
                                    : first.state.font_size;
    layout.state = first.state;
    layout.state.char_spacing = first.state.letter_spacing();
    if (request.char_spacing)
        layout.state.char_spacing = *request.char_spacing / layout.scale;
    if (request.horizontal_scaling)
        layout.state.horizontal_scale = std::clamp(*request.horizontal_scaling / 100, 0.1, 10.0);
    return layout;
}

// The alignment the paragraph keeps when the edit leaves it to us: left-to-right text set
// centred or flush right stays so.
ParagraphAlign kept_alignment(const ParagraphSource& paragraph, const TextBlockEdit& request,
                              bool mostly_rtl) {
    const bool horizontal = !paragraph.turned;
    return request.alignment == ParagraphAlign::Auto && horizontal && !mostly_rtl
               ? detected_alignment(paragraph.block, paragraph.page_runs,
                                    paragraph.runs.front()->font_size)
               : ParagraphAlign::Left;
}

// How the lines are aligned; their widths are set once the box is known.
LineAlignment line_alignment(const ParagraphSource& paragraph, const TextBlockEdit& request,
                             bool mostly_rtl, ParagraphAlign kept, double scale) {
    const bool horizontal = !paragraph.turned;
    LineAlignment align;
    align.scale = scale;
    align.mostly_rtl = mostly_rtl;
    align.single_rtl_run =
        align.mostly_rtl && horizontal && !request.width && paragraph.runs.size() == 1;
    align.alignment = request.alignment != ParagraphAlign::Auto ? request.alignment
                      : align.mostly_rtl                        ? ParagraphAlign::Right
                                                                : kept;
    return align;
}

// Where the lines' box starts, page units before any move, and how wide it is: lines set by
// alignment are placed in the paragraph's box rather than from the first line's start.
struct LinesBox {
    double left = 0;
    double width = 0;
    double first_indent = 0;  // the first line's own indent, page units
};

Result<LinesBox> lines_box(const ParagraphSource& paragraph, const TextBlockEdit& request,
                           const LineAlignment& align, ParagraphAlign kept,
                           std::pair<double, double> offset, const geom::Rect& crop,
                           double size_in_page) {
    const TextBlock& block = paragraph.block;
    const bool horizontal = !paragraph.turned;
    const Box& bounds = block.bounds;
    const double own_width = larger_number(bounds[2] - bounds[0], size_in_page);
    LinesBox box{paragraph.runs.front()->origin[0], 0};
    if (request.width) {
        box.width = FOLIONIX_TRY(clamp_width(*request.width, size_in_page));
    } else if (horizontal && align.single_rtl_run) {
        box.width = larger_number(own_width, (bounds[2] + offset.first) - (crop.x0 + kPageMargin));
    } else if (kept == ParagraphAlign::Center && block.lines.size() == 1) {
        // A centred line may grow to either side as far as the nearer margin allows.
        const double middle = (bounds[0] + bounds[2]) / 2;
        const double room = 2 * std::min(middle + offset.first - (crop.x0 + kPageMargin),
                                         (crop.x1 - kPageMargin) - (middle + offset.first));
        box.width = larger_number(own_width, room);
        box.left = middle - box.width / 2;
    } else if (kept != ParagraphAlign::Left) {
        box.width = own_width;
        box.left = bounds[0];
        if (align.alignment == ParagraphAlign::Justify && !align.mostly_rtl)
            box.first_indent = first_line_indent(block, *paragraph.runs.front());
    } else if (horizontal && paragraph.runs.size() == 1) {
        box.width = larger_number(own_width, (crop.x1 - kPageMargin) - (bounds[0] + offset.first));
    } else if (horizontal) {
        box.width = own_width;
        // Lines set from the first line's start would each run the indent past the edge.
        const double indent = first_line_indent(block, *paragraph.runs.front());
        if (indent > 0) {
            box.left = bounds[0];
            const bool from_left = align.alignment == ParagraphAlign::Left ||
                                   align.alignment == ParagraphAlign::Justify;
            if (from_left && !align.mostly_rtl)
                box.first_indent = indent;
        }
    } else {
        const auto extent = runs_line_extent(paragraph.runs);
        box.width = larger_number(extent ? (*extent)[2] - (*extent)[0] : bounds[2] - bounds[0],
                                  size_in_page);
    }
    if (!std::isfinite(box.width))
        return std::unexpected(error_paragraph_width());
    return box;
}

// The move the edit asks for, in the last run's user space, and the text matrix the lines start
// from in it.
Result<void> place_lines(Layout& layout, const TextRun& first, const TextRun& last,
                         std::pair<double, double> offset) {
    layout.moved = offset.first != 0 || offset.second != 0;
    if (layout.moved) {
        const geom::Matrix linear{last.ctm.a, last.ctm.b, last.ctm.c, last.ctm.d, 0, 0};
        const auto inverse = invert_matrix(linear);
        if (!inverse)
            return std::unexpected(error_paragraph_not_movable());
        layout.move = {offset.first * inverse->a + offset.second * inverse->c,
                       offset.first * inverse->b + offset.second * inverse->d};
    }
    if (first.ctm == last.ctm) {
        layout.text_matrix = first.text_matrix;
    } else {
        const auto inverse = invert_matrix(last.ctm);
        if (!inverse)
            return std::unexpected(error_paragraph_singular_transform());
        layout.text_matrix =
            geom::Matrix::concat(geom::Matrix::concat(first.text_matrix, first.ctm), *inverse);
    }
    return {};
}

// How the new lines are measured.
WidthSetup width_setup(const ChosenFont& font, const Layout& layout) {
    WidthSetup setup;
    setup.source_font = font.source;
    setup.kept_glyphs = &font.own_glyphs;
    setup.use_source_font = font.use_source;
    setup.size = layout.size;
    setup.space_advance = font.space_advance;
    setup.char_spacing = layout.state.char_spacing;
    // The new text object writes no word spacing, so lines are measured without it.
    setup.word_spacing = 0;
    setup.horizontal_scale = layout.state.horizontal_scale;
    setup.fallback_fonts = font.fallback;
    setup.standard_font_index = font.standard_index();
    setup.final_factor = layout.scale;
    return setup;
}

// A turned paragraph of one run is as wide as its widest line, as far as the page's margin along
// its direction allows.
double turned_line_width(const TextRun& first, std::pair<double, double> offset,
                         const geom::Rect& crop, const std::string& layout_text,
                         const WidthSetup& setup, double width) {
    const double x = first.origin[0] + offset.first;
    const double y = first.origin[1] + offset.second;
    const auto [dx, dy] = paragraph_run_direction(first);
    const auto room_along = [](double position, double step, double low, double high) {
        if (step > 1e-6)
            return (high - kPageMargin - position) / step;
        if (step < -1e-6)
            return (low + kPageMargin - position) / step;
        return std::numeric_limits<double>::infinity();
    };
    const double room_x = room_along(x, dx, crop.x0, crop.x1);
    const double room_y = room_along(y, dy, crop.y0, crop.y1);
    const double room = std::isnan(room_x)   ? room_y
                        : std::isnan(room_y) ? room_x
                                             : std::min(room_x, room_y);
    return std::min({widest_line_width(layout_text, setup, width), larger_number(width, room),
                     kMaxParagraphWidth});
}

// The encoder the lines are written with: the paragraph's own font, a standard face added to the
// page, or the fallback faces.
Result<void> set_up_encoder(cos::Document& document, cos::Dictionary& fonts, ChosenFont& font,
                            const std::string& resource, const std::string& check_text,
                            const std::string& block_font_name) {
    if (font.use_source) {
        font.encoder = TextEncoder::source_font(*font.source, resource);
        font.initial_resource = resource;
        const auto space = font.source->encode_text(" ");
        font.word_spacing_applies = font_has_drawn_space(*font.source) && space &&
                                    is_plain_space_code(*font.source, *space);
    } else if (!font.fallback) {
        const std::string_view standard = standard_font_name(font.family, font.bold, font.italic);
        FOLIONIX_TRY_VOID(
            check_winansi_round_trip(check_text, check_text, block_font_name, standard));
        // Each standard face under its own name, so two paragraphs edited to different faces
        // on one page don't end up sharing whichever was stored last.
        font.initial_resource = add_standard_font(document, fonts, standard);
        font.encoder = TextEncoder::standard_font(font.initial_resource);
        font.word_spacing_applies = true;
        font.font_added = true;
    } else {
        if (font.fallback->fonts.empty())
            return std::unexpected(japanese_font_missing());
        font.initial_resource = font.fallback->fonts.front();
        font.encoder = TextEncoder::fallback(*font.fallback);
        font.font_added = true;
    }
    return {};
}

// The text state the new text object sets.
TextRunState written_state(const Layout& layout, const ChosenFont& font,
                           const TextBlockEdit& request) {
    TextRunState written = layout.state;
    written.font_resource = font.initial_resource;
    written.font_size = layout.size;
    written.word_spacing = 0;
    if (request.color) {
        written.fill_colour_ops = {
            op_of("rg", {content_number((*request.color)[0]), content_number((*request.color)[1]),
                         content_number((*request.color)[2])})};
    }
    return written;
}

// The new paragraph's opening: the saved state, a cover over an invisible layer's scan, the
// move, and the text object with its state and first matrix.
Result<Ops> opening_ops(const ParagraphSource& paragraph, const TextBlockEdit& request,
                        const Layout& layout, const TextRunState& written) {
    const TextRun& first = *paragraph.runs.front();
    Ops ops{op_of("q")};
    std::optional<Rgb> cover = request.cover_color;
    const Ops cover_ops =
        FOLIONIX_TRY(paragraph_cover_ops(paragraph.block, paragraph.page_runs, cover,
                                         paragraph.runs.back()->ctm, request.font_size));
    ops.insert(ops.end(), cover_ops.begin(), cover_ops.end());
    if (layout.moved)
        ops.push_back(matrix_op("cm", {1, 0, 0, 1, layout.move[0], layout.move[1]}));
    ops.push_back(op_of("BT"));
    const Ops state_ops = text_state_ops(written);
    ops.insert(ops.end(), state_ops.begin(), state_ops.end());
    // The render mode in force here may be an earlier OCR layer's invisible or clipping mode.
    const std::int64_t mode =
        first.state.render_mode >= 0 && first.state.render_mode <= 2 ? first.state.render_mode : 0;
    ops.push_back(op_of("Tr", {cos::Object(mode)}));
    ops.push_back(matrix_op("Tm", layout.text_matrix));
    return ops;
}

struct Underline {
    double x0, x1, y;
};

// What the lines written so far leave in force for the next.
struct LinePen {
    double previous_start = 0;
    double word_spacing = 0;
    std::string resource;
};

// Shows one piece of a line, selecting the fonts its segments are in.
Result<void> piece_ops(Ops& ops, LinePen& pen, const ChosenFont& font, const Layout& layout,
                       const std::string& piece, double word_spacing, const std::string& line) {
    if (font.use_source) {
        const std::string shown = font.source->indic ? reorder_indic_matras(piece) : piece;
        const Ops text_ops =
            FOLIONIX_TRY(source_font_text_ops(*font.source, shown, layout.size, font.space_advance,
                                              layout.state.char_spacing, word_spacing,
                                              &font.own_glyphs));
        ops.insert(ops.end(), text_ops.begin(), text_ops.end());
        return {};
    }
    const auto segments = (*font.encoder)(piece);
    if (!segments)
        return std::unexpected(Error::message(fmt::format("\"{}\" can't be shown", line)));
    for (const EncodedSegment& segment : *segments) {
        if (segment.font_resource != pen.resource) {
            ops.push_back(op_of(
                "Tf", {cos::Object::name(segment.font_resource), content_number(layout.size)}));
            pen.resource = segment.font_resource;
        }
        ops.push_back(op_of("Tj", {cos::Object::string(segment.bytes)}));
    }
    return {};
}

// Writes line `i`, moved to its start and justified when `stretched`; where its underline goes.
Result<Underline> line_ops(Ops& ops, LinePen& pen, const ChosenFont& font, const Layout& layout,
                           const WidthSetup& setup, double box_offset, const std::string& line,
                           std::size_t i, bool stretched) {
    const LineAlignment& align = layout.align;
    const double hscale = layout.state.horizontal_scale;
    const double line_width = replacement_text_width(setup, line);
    const std::size_t spaces = count_spaces(line);
    double extra = 0;
    const double indent = i == 0 ? layout.first_indent : 0;
    double start = box_offset + indent / layout.scale + line_start_offset(line_width, align);
    if (align.alignment == ParagraphAlign::Justify && stretched && spaces > 0) {
        extra = std::max(align.width - indent - line_width, 0.0) / layout.scale / hscale /
                static_cast<double>(spaces);
        if (std::isnan(extra))
            extra = 0;
        if (extra > 0)
            start = box_offset + indent / layout.scale;
    }
    if (i > 0 || start != 0) {
        ops.push_back(op_of("Td", {content_number(start - pen.previous_start),
                                   content_number(i == 0 ? 0 : -layout.line_height)}));
    }
    pen.previous_start = start;
    const double word_spacing = font.word_spacing_applies ? extra : 0;
    const double adjustment = font.word_spacing_applies ? 0 : extra;
    if (word_spacing != pen.word_spacing) {
        ops.push_back(op_of("Tw", {content_number(word_spacing)}));
        pen.word_spacing = word_spacing;
    }
    const std::string visual = logical_to_visual(line);
    const std::vector<std::string> pieces =
        adjustment > 0 ? split_after_spaces(visual) : std::vector<std::string>{visual};
    for (const std::string& piece : pieces) {
        FOLIONIX_TRY_VOID(piece_ops(ops, pen, font, layout, piece, word_spacing, line));
        if (adjustment > 0 && !piece.empty() && piece.back() == ' ') {
            ops.push_back(op_of(
                "TJ", {cos::Object(cos::Array{content_number(-1000 * adjustment / layout.size)})}));
        }
    }
    const double x0 = start;
    const double x1 =
        x0 +
        (line_width + static_cast<double>(spaces) * extra * hscale * layout.scale) / layout.scale;
    return Underline{x0, x1, -0.12 * layout.size - static_cast<double>(i) * layout.line_height};
}

// The lines' underlines, stroked in their fill colour.
Ops underline_ops(const Layout& layout, const TextRunState& written,
                  const std::vector<Underline>& underlines) {
    Ops ops;
    ops.push_back(op_of("q"));
    ops.push_back(matrix_op("cm", layout.text_matrix));
    const Ops stroke = fill_to_stroke_ops(written.fill_colour_ops);
    ops.insert(ops.end(), stroke.begin(), stroke.end());
    ops.push_back(op_of("w", {content_number(0.06 * layout.size)}));
    for (const Underline& u : underlines) {
        ops.push_back(op_of("m", {content_number(u.x0), content_number(u.y)}));
        ops.push_back(op_of("l", {content_number(u.x1), content_number(u.y)}));
    }
    ops.push_back(op_of("S"));
    ops.push_back(op_of("Q"));
    return ops;
}

// The new paragraph: its text object of `lines` and their underlines, in a saved state.
Result<Ops> paragraph_ops(const ParagraphSource& paragraph, const TextBlockEdit& request,
                          const ChosenFont& font, const Layout& layout, const WidthSetup& setup,
                          double box_offset, const std::vector<std::string>& lines) {
    const TextRunState written = written_state(layout, font, request);
    Ops ops = FOLIONIX_TRY(opening_ops(paragraph, request, layout, written));
    LinePen pen{0, 0, font.initial_resource};
    std::vector<Underline> underlines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        underlines.push_back(FOLIONIX_TRY(line_ops(ops, pen, font, layout, setup, box_offset,
                                                   lines[i], i, i + 1 < lines.size())));
    }
    ops.push_back(op_of("ET"));
    if (request.underline) {
        const Ops lines_under = underline_ops(layout, written, underlines);
        ops.insert(ops.end(), lines_under.begin(), lines_under.end());
    }
    ops.push_back(op_of("Q"));
    return ops;
}

// Puts the new paragraph in the page's content in place of its old runs: before the last run's
// text object, or inside it when other text is drawn there first; the fonts added go into the
// page's resources.
Result<void> write_paragraph(cos::Document& document, const PageText& page,
                             const ParagraphSource& paragraph, Ops ops, cos::Dictionary resources,
                             cos::Dictionary fonts, bool font_added) {
    OperationSet removal = duplicate_run_operations(paragraph.page_runs, paragraph.runs);
    extend_operation_set(removal, {}, paragraph.runs, {});
    const std::size_t insert_at =
        place_beside_run(ops, *paragraph.runs.back(), page.operations, removal);

    const std::vector<cos::Bytes> streams =
        rewrite_insert_delete(page.joined, page.operations, insert_at, ops, removal);
    cos::Object contents = store_content_stream(document, page.items, streams);
    if (font_added)
        resources.set("Font", std::move(fonts));
    cos::Object page_object = FOLIONIX_TRY(editable_object(document, page.page.id));
    dictionary_of(page_object)->set("Contents", std::move(contents));
    if (font_added)
        dictionary_of(page_object)->set("Resources", std::move(resources));
    document.replace_object(page.page.id.number, page.page.id.generation, std::move(page_object));
    return {};
}

}  // namespace

Result<void> rewrite_paragraph_in_place(cos::Document& document, std::size_t page_index,
                                        const ParagraphSource& paragraph, std::string_view text,
                                        const TextBlockEdit& request) {
    const PageText page = FOLIONIX_TRY(read_page_text(document, page_index));
    cos::Dictionary resources = dictionary_or_empty(document, page.page.dict.get("Resources"));
    cos::Dictionary fonts = dictionary_or_empty(document, resources.get("Font"));
    const std::string layout_text = normalise_paragraph_text(text);
    const std::string check_text = paragraph_check_text(layout_text);

    const TextRun& first = *paragraph.runs.front();
    if (!first.state.font_resource)
        return std::unexpected(error_paragraph_has_no_font());
    const std::string& resource = *first.state.font_resource;
    ChosenFont font = choose_font(document, fonts, paragraph, resource, check_text, request);
    if (font.use_source)
        font.own_glyphs = kept_glyphs(*font.source, resource, paragraph.runs, page.operations);

    const auto offset = request.offset.value_or(std::pair{0.0, 0.0});
    if (!std::isfinite(offset.first) || !std::isfinite(offset.second))
        return std::unexpected(Error::message("the paragraph can't be moved that far"));
    Layout layout = text_layout(first, request);
    // Letters the producer set apart by placing each glyph (a browser's letter spacing) keep
    // that spacing on the lines set anew in their font, or every word comes out narrower than it
    // stood. Measured against that font's advances, it says nothing about another face's (an
    // OCR layer's boxes drawn again in a standard face).
    if (!request.char_spacing && font.use_source)
        layout.state.char_spacing += placed_letter_spacing(*font.source, first, first.state.font_size,
                                                           font.space_advance);
    const bool mostly_rtl = rtl_majority(check_text);
    const ParagraphAlign kept = kept_alignment(paragraph, request, mostly_rtl);
    layout.align = line_alignment(paragraph, request, mostly_rtl, kept, layout.scale);
    const geom::Rect crop = pages::crop_box(page.page.dict, document);
    LinesBox box = FOLIONIX_TRY(lines_box(paragraph, request, layout.align, kept, offset, crop,
                                          layout.size * layout.scale));
    layout.line_height = paragraph_line_height(paragraph, request, layout);
    FOLIONIX_TRY_VOID(place_lines(layout, first, *paragraph.runs.back(), offset));

    if (!font.use_source && has_non_winansi_char(check_text))
        font.fallback = FOLIONIX_TRY(build_fallback_fonts(document, fonts, check_text));
    const WidthSetup setup = width_setup(font, layout);
    if (paragraph.turned && paragraph.runs.size() == 1 && !request.width)
        box.width = turned_line_width(first, offset, crop, layout_text, setup, box.width);
    layout.align.width = box.width;
    layout.align.alignment_width =
        layout.align.single_rtl_run
            ? std::max(paragraph.block.bounds[2] - paragraph.block.bounds[0], 0.0)
            : box.width;
    const double box_offset = (box.left - first.origin[0]) / layout.scale;
    const auto measure = [&setup](std::string_view line) {
        return replacement_text_width(setup, line);
    };
    layout.first_indent = box.first_indent;
    std::vector<std::string> lines =
        wrap_text_lines(layout_text, box.width + 0.5, measure, nullptr, box.first_indent);
    // Typed text that would take a line more than the paragraph had first tries to keep to its
    // lines by breaking words where its language allows, as its producer would have; only a
    // break that saves the line is kept.
    if (!request.width && !request.font_size && lines.size() > paragraph.block.lines.size()) {
        if (const spelling::Hyphenator* hyphens = spelling::hyphenator_for(paragraph.block.text);
            hyphens != nullptr &&
            (!font.use_source || font_can_encode_words(*font.source, "-"))) {
            std::vector<std::string> broken =
                wrap_text_lines(layout_text, box.width + 0.5, measure, hyphens, box.first_indent);
            if (broken.size() <= paragraph.block.lines.size())
                lines = std::move(broken);
        }
    }

    FOLIONIX_TRY_VOID(
        set_up_encoder(document, fonts, font, resource, check_text, paragraph.block.font_name));
    Ops ops =
        FOLIONIX_TRY(paragraph_ops(paragraph, request, font, layout, setup, box_offset, lines));
    return write_paragraph(document, page, paragraph, std::move(ops), std::move(resources),
                           std::move(fonts), font.font_added);
}

}  // namespace folionix::edit
