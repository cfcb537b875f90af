// A presentation: one slide per page, with a text box for each paragraph (the one holding the
// page's largest text named as the title), tables and pictures, each where it sits on the
// page, written in the page's reading order. Every slide has the first page's size.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <optional>

#include <fmt/format.h>

#include "base/white_space.hpp"
#include "engine/office/office_writers.hpp"
#include "engine/office/ooxml_names.hpp"
#include "engine/office/ooxml_package.hpp"
#include "engine/office/slide_table_fit.hpp"
#include "engine/office/table_detection.hpp"
#include "engine/office/written_words.hpp"
#include "engine/office/zip_writer.hpp"

namespace folionix::engine::office {
namespace {

namespace ox = ooxml;

constexpr std::int64_t kShapeLimit = 1'000'000'000;  // EMU; longer shapes are cut to this

struct SlideGeometry {
    std::int64_t width, height;
};

SlideGeometry slide_geometry(const std::vector<Page>& pages) {
    const double w = pages.empty() ? 0 : pages.front().width;
    const double h = pages.empty() ? 0 : pages.front().height;
    const auto side = [](double points, std::int64_t fallback) {
        return std::isfinite(points) && points > 0
                   ? std::clamp<std::int64_t>(round_away(points * 12700), 914400, 51206400)
                   : fallback;
    };
    SlideGeometry g{};
    g.width = side(w, 9144000);
    g.height = side(h, 6858000);
    return g;
}

std::int64_t clamp_emu(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(kShapeLimit)) return kShapeLimit;
    return std::clamp<std::int64_t>(round_away(value), 0, kShapeLimit);
}

std::int64_t add_saturating(std::int64_t a, std::int64_t b) {
    return a > std::numeric_limits<std::int64_t>::max() - b ? std::numeric_limits<std::int64_t>::max()
                                                             : a + b;
}

// Where a page's points land on the slide: the page's top left corner at the slide's, one
// scale for both directions (1 for pages of the first page's size, smaller for larger pages).
struct PageScale {
    double scale = 1;
    double page_height = 0;
};

PageScale page_scale(const Page& page, const SlideGeometry& g) {
    PageScale p;
    p.page_height = std::isfinite(page.height) ? page.height : 0;
    if (std::isfinite(page.width) && page.width > 0 && std::isfinite(page.height) && page.height > 0)
        p.scale = std::min({static_cast<double>(g.width) / (page.width * 12700),
                            static_cast<double>(g.height) / (page.height * 12700), 1.0});
    return p;
}

// A shape's frame in EMU. The offset stays on the slide, and the extent never reaches past its
// right edge, so a box wider than the space left wraps its text instead of leaving the slide.
struct Frame {
    std::int64_t x = 0, y = 0, cx = 0, cy = 0;
};

Frame frame_of(double x0, double y0, double x1, double y1, const PageScale& p, const SlideGeometry& g) {
    const double s = p.scale * 12700;
    Frame f;
    f.x = std::min(clamp_emu(x0 * s), g.width - 12700);
    f.y = std::min(clamp_emu((p.page_height - y1) * s), g.height - 12700);
    f.cx = std::clamp<std::int64_t>(clamp_emu((x1 - x0) * s), 12700, g.width - f.x);
    f.cy = std::max<std::int64_t>(clamp_emu((y1 - y0) * s), 12700);
    return f;
}

// A run's size in hundredths of a point on the slide.
std::int64_t slide_size(double font_size, double scale) {
    const double points = font_size * scale;
    return std::isfinite(points) ? std::clamp<std::int64_t>(round_away(points * 100), 100, 400000)
                                 : 1200;
}

// `spacing`: hundredths of a point added between the run's letters.
std::string pptx_run(const TextRun& run, double scale, std::int64_t spacing = 0) {
    std::string attributes = fmt::format(" sz=\"{}\"", slide_size(run.font_size, scale));
    if (run.bold) attributes += " b=\"1\"";
    if (run.italic) attributes += " i=\"1\"";
    if (spacing != 0) attributes += fmt::format(" spc=\"{}\"", spacing);
    const std::string hex = color_hex(run.color);
    std::string look =
        hex.empty() ? std::string()
                    : fmt::format("<a:solidFill><a:srgbClr val=\"{}\"/></a:solidFill>", hex);
    // Text set where it sat needs a face as wide as the page's, or a column's lines run longer
    // and its paragraphs into the ones below.
    if (!run.typeface.empty()) look += fmt::format("<a:latin typeface=\"{}\"/>", escape_xml(run.typeface));
    return fmt::format("<a:r><a:rPr{}>{}</a:rPr><a:t>{}</a:t></a:r>", attributes, look,
                       escape_xml(run.text));
}

std::size_t letter_count(std::string_view text) {
    return static_cast<std::size_t>(std::ranges::count_if(text, [](char c) { return (c & 0xC0) != 0x80; }));
}

// The character pitch, in points on the page, of a run set in a fixed-pitch face: a piece of a
// line of code. Measured up to the run's first wide gap, which holds no letters.
std::optional<double> code_pitch(const TextRun& run) {
    if (run.typeface != "Courier New" || !(run.x1 > run.x0)) return std::nullopt;
    std::string_view text = run.text;
    double right = run.x1;
    if (!run.wide_gaps.empty()) {
        text = base::trim_white_space(text.substr(0, std::min(run.wide_gaps.front().at, text.size())));
        right = run.wide_gaps.front().from;
    }
    const std::size_t letters = letter_count(text);
    if (letters == 0 || !(right > run.x0)) return std::nullopt;
    // Typewriter faces are 0.5 to 0.6 em a letter; a run measured far off that is no line laid
    // out letter by letter (a field's text squeezed into its box).
    const double pitch = (right - run.x0) / static_cast<double>(letters);
    if (!(pitch >= 0.45 * run.font_size && pitch <= 0.65 * run.font_size)) return std::nullopt;
    return pitch;
}

// A line of code with its wide gaps (the tabs before a comment) filled with as many spaces as
// they hold letters, so that each comment stays in its column.
std::string code_text(const TextRun& run, double pitch) {
    std::string out;
    std::size_t from = 0;
    for (const TextRun::WideGap& gap : run.wide_gaps) {
        const std::size_t at = std::clamp(gap.at, from, run.text.size());
        std::string_view piece = std::string_view(run.text).substr(from, at - from);
        while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
        out += piece;
        out.append(static_cast<std::size_t>(std::clamp<std::int64_t>(round_away((gap.to - gap.from) / pitch), 1, 200)), ' ');
        from = at;
    }
    return out + run.text.substr(from);
}

// The letter spacing that gives Courier New (0.6 em a letter) the page's pitch: a listing's own
// face is often narrower (TeX's typewriter type is 0.525 em), and set wider its lines would run
// into what stands beside them.
std::int64_t code_spacing(const TextRun& run, double pitch, double scale) {
    const double spacing = (pitch - 0.6 * run.font_size) * scale * 100;
    if (!std::isfinite(spacing) || std::abs(spacing) < run.font_size * scale) return 0;
    return std::clamp<std::int64_t>(round_away(spacing), -400000, 400000);
}

// A text box without insets, so its text starts where the paragraph started on the page;
// `rot` holds the frame's turn attribute, if any. A level box wraps its text and shrinks it
// when the reader's face needs more room than the page's did, so it never grows into the box
// below; a turned line, and a line of code, which must not wrap, is left to grow along its own
// direction.
std::string text_shape(std::string_view kind, std::int64_t id, const Frame& f, std::string_view rot,
                       bool unwrapped, const std::string& paragraphs) {
    return fmt::format(
        "<p:sp><p:nvSpPr><p:cNvPr id=\"{id}\" name=\"{kind} {id}\"/><p:cNvSpPr txBox=\"1\"/>"
        "<p:nvPr/></p:nvSpPr><p:spPr><a:xfrm{rot}><a:off x=\"{x}\" y=\"{y}\"/><a:ext cx=\"{cx}\" "
        "cy=\"{cy}\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom><a:noFill/>"
        "</p:spPr><p:txBody><a:bodyPr wrap=\"{wrap}\" lIns=\"0\" tIns=\"0\" rIns=\"0\" bIns=\"0\" "
        "rtlCol=\"0\">{fit}</a:bodyPr><a:lstStyle/>{paragraphs}</p:txBody></p:sp>",
        fmt::arg("id", id), fmt::arg("kind", kind), fmt::arg("rot", rot),
        fmt::arg("wrap", unwrapped ? "none" : "square"),
        fmt::arg("fit", unwrapped ? "<a:spAutoFit/>" : "<a:normAutofit/>"), fmt::arg("x", f.x),
        fmt::arg("y", f.y), fmt::arg("cx", f.cx), fmt::arg("cy", f.cy),
        fmt::arg("paragraphs", paragraphs));
}

constexpr std::string_view kEmptyShapeTree =
    "<p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/>"
    "</p:nvGrpSpPr><p:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/>"
    "<a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"0\" cy=\"0\"/></a:xfrm></p:grpSpPr>";

struct Slide {
    std::string xml;
    std::string rels;
};

std::int64_t total_order(double value) {
    std::int64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits < 0 ? bits ^ std::numeric_limits<std::int64_t>::max() : bits;
}

constexpr std::string_view kCellBorders =
    "<a:lnL w=\"12700\" cmpd=\"s\"><a:solidFill><a:srgbClr val=\"999999\"/></a:solidFill>"
    "</a:lnL><a:lnR w=\"12700\" cmpd=\"s\"><a:solidFill><a:srgbClr val=\"999999\"/></a:solidFill>"
    "</a:lnR><a:lnT w=\"12700\" cmpd=\"s\"><a:solidFill><a:srgbClr val=\"999999\"/></a:solidFill>"
    "</a:lnT><a:lnB w=\"12700\" cmpd=\"s\"><a:solidFill><a:srgbClr val=\"999999\"/></a:solidFill>"
    "</a:lnB></a:tcPr>";

std::string cell_properties(const CellMargins& m = {}) {
    std::string margins;
    if (m.sides) margins += fmt::format(" marL=\"{0}\" marR=\"{0}\"", *m.sides);
    if (m.above_below) margins += fmt::format(" marT=\"{0}\" marB=\"{0}\"", *m.above_below);
    return fmt::format("<a:tcPr{}>{}", margins, kCellBorders);
}

// A native table where the table sits on the page, narrowed to the width left on the slide
// (never below 10 points a column), its rows sharing the table's height.
void append_table(std::string& shapes, const Table& table, const PageScale& p, const SlideGeometry& g,
                  std::int64_t id) {
    const Frame at = frame_of(table.x0, table.y0, table.x1, table.y1, p, g);
    std::vector<double> widths;
    double total = 0;
    for (std::size_t k = 0; k < table.columns.size(); ++k) {
        const double right = k + 1 < table.columns.size() ? table.columns[k + 1] : table.x1;
        widths.push_back(std::max(right - table.columns[k], 20.0) * p.scale);
        total += widths.back();
    }
    const double scale_to = static_cast<double>(g.width - at.x) / (total * 12700);
    const double f = total > 0 && scale_to < 1 ? scale_to : 1;
    std::string grid;
    std::vector<std::int64_t> grid_widths;
    std::int64_t cx = 0;
    for (const double w : widths) {
        const std::int64_t emu = std::max<std::int64_t>(round_away(w * f * 12700), 127000);
        grid += fmt::format("<a:gridCol w=\"{}\"/>", emu);
        grid_widths.push_back(emu);
        cx = add_saturating(cx, emu);
    }
    const std::size_t row_count = std::max<std::size_t>(table.rows.size(), 1);
    const std::int64_t row_height =
        std::max<std::int64_t>(at.cy / static_cast<std::int64_t>(std::min<std::size_t>(row_count, kShapeLimit)), 12700);
    const std::int64_t cy = std::min<std::int64_t>(
        static_cast<std::int64_t>(std::min<std::size_t>(table.rows.size(), kShapeLimit)) * row_height, kShapeLimit);
    const SlideTableFit fit = fit_slide_table(table, grid_widths, row_height, p.scale);
    std::string rows;
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const auto& row = table.rows[r];
        rows += fmt::format("<a:tr h=\"{}\">", row_height);
        // An empty cell keeps its row's size: the reader's default would make the row taller
        // than the page's and push the rows below over what follows the table.
        double row_size = 0;
        for (const TableCell& cell : row)
            if (!cell.text.empty())
                row_size = std::max(row_size, cell.font_size);
        const std::string empty = fmt::format("<a:p><a:endParaRPr sz=\"{}\"/></a:p>",
                                              slide_size(row_size > 0 ? row_size : 11, p.scale));
        std::uint64_t used = 0;
        for (std::size_t c = 0; c < row.size(); ++c) {
            const TableCell& cell = row[c];
            const std::uint64_t span = std::max<std::uint64_t>(cell.span, 1);
            TextRun run;
            run.text = cell.text;
            run.font_size = cell.font_size;
            run.bold = cell.bold;
            run.italic = cell.italic;
            run.color = cell.color;
            if (fit.page_faces) run.typeface = cell.typeface;
            const CellMargins margins =
                r < fit.cells.size() && c < fit.cells[r].size() ? fit.cells[r][c] : CellMargins{};
            const std::string opening = span == 1 ? "<a:tc>" : fmt::format("<a:tc gridSpan=\"{}\">", span);
            const std::string paragraph =
                cell.text.empty() ? empty : fmt::format("<a:p>{}</a:p>", pptx_run(run, p.scale));
            rows += fmt::format("{}<a:txBody><a:bodyPr/><a:lstStyle/>{}</a:txBody>{}</a:tc>",
                                opening, paragraph, cell_properties(margins));
            for (std::uint64_t k = 1; k < span; ++k)
                rows += fmt::format(
                    "<a:tc hMerge=\"1\"><a:txBody><a:bodyPr/><a:lstStyle/>{}</a:txBody>{}</a:tc>",
                    empty, cell_properties());
            used += span;
        }
        for (; used < table.columns.size(); ++used)
            rows += fmt::format("<a:tc><a:txBody><a:bodyPr/><a:lstStyle/>{}</a:txBody>{}</a:tc>",
                                empty, cell_properties());
        rows += "</a:tr>";
    }
    shapes += fmt::format(
        "<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"{id}\" name=\"Table {id}\"/>"
        "<p:cNvGraphicFramePr><a:graphicFrameLocks noGrp=\"1\"/></p:cNvGraphicFramePr><p:nvPr/>"
        "</p:nvGraphicFramePr><p:xfrm><a:off x=\"{x}\" y=\"{y}\"/><a:ext cx=\"{cx}\" cy=\"{cy}\"/>"
        "</p:xfrm><a:graphic><a:graphicData uri=\"{uri}\"><a:tbl><a:tblPr/><a:tblGrid>{grid}"
        "</a:tblGrid>{rows}</a:tbl></a:graphicData></a:graphic></p:graphicFrame>",
        fmt::arg("id", id), fmt::arg("x", at.x), fmt::arg("y", at.y), fmt::arg("cx", cx),
        fmt::arg("cy", cy), fmt::arg("uri", "http://schemas.openxmlformats.org/drawingml/2006/table"),
        fmt::arg("grid", grid), fmt::arg("rows", rows));
}

// Whether the span starts a new line of its paragraph on the page: its middle lies below the
// bottom of the line before.
std::vector<bool> line_starts(const Block& block) {
    std::vector<bool> starts;
    double bottom = 0;
    for (const Span& span : block.spans) {
        const TextRun& run = *span.run;
        const bool starts_line = starts.empty() || (run.y0 + run.y1) / 2 < bottom;
        starts.push_back(starts_line);
        bottom = starts_line ? run.y0 : std::min(bottom, run.y0);
    }
    return starts;
}

// The paragraph's runs as one paragraph of a text box, flowed without the page's line ends:
// the reader's face is seldom exactly as wide as the page's, and a line broken where the page
// broke it would wrap once more and push the paragraph into the one below. The lines keep
// their distance on the page.
struct FlowedParagraph {
    std::string xml;
    std::size_t lines = 0;
    double line_distance = 0;  // points on the page
    // Set when the lines are written at that exact distance: how far below a line of the
    // face's own height each line's text then sits (negative: above), in points on the page.
    std::optional<double> drop;
};

// A face's height, ascent and descent together, in ems. LibreOffice sets a line at an exact
// distance by adding the difference from this height above its text, so a paragraph spaced
// wider than its face draws its text lower in its box than the page does.
double face_height(std::string_view typeface) {
    if (typeface == "Times New Roman") return 1.107;
    if (typeface == "Courier New") return 1.133;
    return 1.117;  // Arial, and the theme's face
}

// A paragraph that is one line of code: a single line whose pieces are all set at one
// typewriter pitch.
bool code_line(const Block& block) {
    const std::vector<bool> starts = line_starts(block);
    if (std::count(starts.begin(), starts.end(), true) != 1) return false;
    const std::optional<double> first = code_pitch(*block.spans.front().run);
    return first && std::ranges::all_of(block.spans, [&](const Span& span) {
               const std::optional<double> pitch = code_pitch(*span.run);
               return pitch && std::abs(*pitch - *first) <= 0.05 * *first;
           });
}

// `code`: the paragraph is a line of code, set at the page's pitch with its gaps kept.
FlowedParagraph pptx_paragraph(const Block& block, double scale, bool code) {
    const std::vector<bool> starts = line_starts(block);
    FlowedParagraph out;
    std::string runs;
    double size = 0;
    std::string_view face;
    double first_bottom = 0, last_bottom = 0;
    for (std::size_t k = 0; k < block.spans.size(); ++k) {
        const Span& span = block.spans[k];
        TextRun run = *span.run;
        if (std::isfinite(run.font_size) && run.font_size > size) {
            size = run.font_size;
            face = span.run->typeface;
        }
        if (starts[k]) {
            if (out.lines++ == 0) first_bottom = run.y0;
            last_bottom = run.y0;
        }
        const std::optional<double> pitch = code ? code_pitch(run) : std::nullopt;
        // A comment set off from its instruction keeps its column: as many spaces as the gap
        // holds letters.
        std::size_t spaces = span.space_before ? 1 : 0;
        if (pitch && k > 0)
            spaces = static_cast<std::size_t>(std::clamp<std::int64_t>(
                round_away((run.x0 - block.spans[k - 1].run->x1) / *pitch), spaces, 200));
        run.text = std::string(spaces, ' ') +
                   (pitch && !run.wide_gaps.empty() ? code_text(run, *pitch) : std::string(span_text(span)));
        runs += pptx_run(run, scale, pitch ? code_spacing(run, *pitch, scale) : 0);
    }
    out.line_distance = 1.2 * size;
    std::string spacing;
    if (out.lines > 1 && size > 0) {
        const double pitch = (first_bottom - last_bottom) / static_cast<double>(out.lines - 1);
        if (std::isfinite(pitch) && pitch >= 0.9 * size && pitch <= 3 * size && scale > 0) {
            const std::int64_t hundredths = std::clamp<std::int64_t>(round_away(pitch * scale * 100), 0, 158400);
            // The distance as written, so that a box made tall enough for its lines is not
            // a rounding short of them.
            out.line_distance = static_cast<double>(hundredths) / (100 * scale);
            out.drop = out.line_distance - face_height(face) * size;
            spacing = fmt::format("<a:lnSpc><a:spcPts val=\"{}\"/></a:lnSpc>", hundredths);
        }
    }
    out.xml = fmt::format("<a:p><a:pPr algn=\"l\">{}</a:pPr>{}</a:p>", spacing, runs);
    return out;
}

// The paragraph's box on the page. A line set in another face than the page's may come out a
// little wider, so the box leaves it a little room on the right rather than wrap its last word.
struct Extent {
    double x0, y0, x1, y1;
};

Extent paragraph_extent(const Block& block) {
    const TextRun& first = *block.spans.front().run;
    Extent e{first.x0, first.y0, first.x1, first.y1};
    for (const Span& span : block.spans) {
        e.x0 = std::min(e.x0, span.run->x0);
        e.y0 = std::min(e.y0, span.run->y0);
        e.x1 = std::max(e.x1, span.run->x1);
        e.y1 = std::max(e.y1, span.run->y1);
    }
    e.x1 += std::clamp(0.02 * (e.x1 - e.x0), 1.0, 4.0);
    return e;
}

// How wide the reader sets a line in the faces its runs are written in, in points on the page:
// each named face has the widths of a standard one (Arial's are Helvetica's), and a reader that
// lacks it sets a substitute, some wider (DejaVu), so the line is measured in the widest of
// them. None when a run names no face, or has a size that is no number.
std::optional<double> width_in_written_faces(const Block& block) {
    double width = 0;
    for (const Span& span : block.spans) {
        const TextRun& run = *span.run;
        const std::string text = std::string(span.space_before ? " " : "") + std::string(span_text(span));
        const std::optional<double> w = widest_face_width(run.typeface, run.bold, run.italic, text, run.font_size);
        if (!w) return std::nullopt;
        width += *w;
    }
    return width;
}

// A single line that the reader's face sets wider than the page's would wrap, and a box that
// shrinks its text to fit would then draw the whole line smaller: the box reaches as far as the
// line does in that face. The box is not filled, so a wider one covers nothing.
void widen_to_written_faces(const Block& block, Extent& e) {
    const std::optional<double> width = width_in_written_faces(block);
    if (width && std::isfinite(*width)) e.x1 = std::max(e.x1, e.x0 + *width * 1.02 + 1);
}

// Where the words of a box other than the one being placed stand on the page (a run of another
// paragraph, or a whole table), so that a box given room beyond its own words stops short of them.
struct WordArea {
    const TextRun* run = nullptr;  // none for a table
    double x0, y0, x1, y1;
};

std::vector<WordArea> word_areas(const std::vector<Block>& blocks) {
    std::vector<WordArea> areas;
    for (const Block& block : blocks) {
        if (block.kind == Block::Kind::Table && block.table)
            areas.push_back({nullptr, block.table->x0, block.table->y0, block.table->x1, block.table->y1});
        if (block.kind != Block::Kind::Text) continue;
        for (const Span& span : block.spans)
            areas.push_back({span.run, span.run->x0, span.run->y0, span.run->x1, span.run->y1});
    }
    return areas;
}

// A box is as wide as its words need, but the room it leaves them beyond their right edge ends
// before the first words of another box beside it: a reader's face that runs past the page's
// would otherwise draw this box's last word over that one's first, and a text export of the
// slide reads the two as one word. Shorter of the room its face wants, the reader shrinks the
// line a little instead.
void keep_off_other_words(const Block& piece, const std::vector<WordArea>& areas, Extent& e) {
    constexpr double kClearance = 1;  // points left free before the other box's words
    double words_right = -std::numeric_limits<double>::infinity();
    for (const Span& span : piece.spans) words_right = std::max(words_right, span.run->x1);
    const auto own = [&](const TextRun* run) {
        return std::ranges::any_of(piece.spans, [&](const Span& span) { return span.run == run; });
    };
    double limit = std::numeric_limits<double>::infinity();
    for (const WordArea& area : areas) {
        const bool beside = area.y0 < e.y1 - 0.5 && area.y1 > e.y0 + 0.5;
        if (!beside || !(area.x0 > words_right - 0.5) || (area.run && own(area.run))) continue;
        limit = std::min(limit, area.x0 - kClearance);
    }
    if (limit < e.x1) e.x1 = std::max(words_right, limit);
}

// A turned paragraph of one run: a frame as long as its text and a line high, turned about the
// middle of the run's box on the page.
Frame turned_frame(const TextRun& run, const PageScale& p, const SlideGeometry& g, std::string& rot) {
    const double rad = run.angle * std::numbers::pi / 180;
    const double sn = std::abs(std::sin(rad)), cs = std::abs(std::cos(rad));
    const double w = std::max(run.x1 - run.x0, 1.0), h = std::max(run.y1 - run.y0, 1.0);
    const double line = std::max(std::isfinite(run.font_size) ? run.font_size * 1.2 : 12.0, 1.0);
    const double length = std::max(cs >= sn ? (w - sn * line) / cs : (h - cs * line) / sn, 1.0);
    const double mx = (run.x0 + run.x1) / 2, my = (run.y0 + run.y1) / 2;
    Frame f = frame_of(mx - length / 2, my - line / 2, mx + length / 2, my + line / 2, p, g);
    double clockwise = std::fmod(-run.angle, 360.0);
    if (clockwise < 0) clockwise += 360;
    rot = fmt::format(" rot=\"{}\"", std::clamp<std::int64_t>(round_away(clockwise * 60000), 0, 21599999));
    return f;
}

// The pieces of a paragraph to set in boxes of their own: a run of at least two lines that end
// well short of the paragraph's widest line stood beside something (a floating box, a
// picture), and flowed in one box with the full lines it would run under it. A paragraph's
// last line goes with the line before it.
std::vector<Block> shape_pieces(const Block& block) {
    const std::vector<bool> starts = line_starts(block);
    std::vector<double> right;       // per line
    std::vector<std::size_t> first;  // per line, its first span
    double size = 0;
    for (std::size_t k = 0; k < block.spans.size(); ++k) {
        const TextRun& run = *block.spans[k].run;
        if (std::isfinite(run.font_size)) size = std::max(size, run.font_size);
        if (starts[k]) {
            right.push_back(run.x1);
            first.push_back(k);
        } else {
            right.back() = std::max(right.back(), run.x1);
        }
    }
    const std::size_t n = right.size();
    if (n < 3) return {block};
    const double widest = *std::max_element(right.begin(), right.end());
    std::vector<bool> short_line(n);
    for (std::size_t l = 0; l + 1 < n; ++l) short_line[l] = right[l] < widest - 4 * size;
    short_line[n - 1] = short_line[n - 2];
    for (std::size_t l = 0; l < n;) {
        std::size_t end = l;
        while (end < n && short_line[end] == short_line[l]) ++end;
        if (short_line[l] && end - l < 2) std::fill(short_line.begin() + l, short_line.begin() + end, false);
        l = end;
    }
    std::vector<Block> pieces;
    for (std::size_t l = 0; l < n; ++l) {
        if (l > 0 && short_line[l] == short_line[l - 1]) continue;
        std::size_t end = l + 1;
        while (end < n && short_line[end] == short_line[l]) ++end;
        Block piece = block;
        const std::size_t to = end < n ? first[end] : block.spans.size();
        piece.spans.assign(block.spans.begin() + static_cast<std::ptrdiff_t>(first[l]),
                           block.spans.begin() + static_cast<std::ptrdiff_t>(to));
        piece.spans.front().space_before = false;
        // A word broken where one box ends keeps its hyphen.
        piece.spans.back().broken_word = piece.spans.back().broken_word && end == n;
        piece.run = piece.spans.front().run;
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

// A paragraph that runs on from the foot of one column to the top of the next, cut where a run
// stands wholly above the one before it: each part gets the box of its own column, where one
// box over both would cover the text beside them.
std::vector<Block> column_pieces(const Block& block) {
    std::vector<Block> pieces;
    std::size_t from = 0;
    for (std::size_t k = 1; k <= block.spans.size(); ++k) {
        if (k < block.spans.size()) {
            const TextRun& run = *block.spans[k].run;
            const TextRun& before = *block.spans[k - 1].run;
            if (!(run.y0 > before.y1 + std::max(run.font_size, before.font_size))) continue;
        }
        Block piece = block;
        piece.spans.assign(block.spans.begin() + static_cast<std::ptrdiff_t>(from),
                           block.spans.begin() + static_cast<std::ptrdiff_t>(k));
        piece.spans.front().space_before = false;
        // A word broken at the column's foot keeps its hyphen there.
        if (k < block.spans.size()) piece.spans.back().broken_word = false;
        piece.run = piece.spans.front().run;
        pieces.push_back(std::move(piece));
        from = k;
    }
    return pieces;
}

std::string paragraph_shape(const Block& block, bool is_title, const std::vector<WordArea>& areas,
                            const PageScale& p, const SlideGeometry& g, std::int64_t id) {
    const TextRun& first = *block.spans.front().run;
    std::string rot;
    const bool turned = block.spans.size() == 1 && std::isfinite(first.angle) && std::abs(first.angle) > 0.1;
    const bool code = code_line(block);
    const FlowedParagraph paragraph = pptx_paragraph(block, p.scale, code);
    Extent e = paragraph_extent(block);
    if (paragraph.lines == 1 && !turned && !code) widen_to_written_faces(block, e);
    // Tall enough for its lines at their distance, which the glyphs' own boxes may not be,
    // so that a box that fits is not shrunk. Lines at an exact distance get a quarter of a
    // line to spare: a reader that rounds each line's height to its own units finds an exact
    // fit too tall.
    const double spare = paragraph.drop ? 0.25 : 0;
    const double needed = (static_cast<double>(paragraph.lines) + spare) * paragraph.line_distance;
    if (std::isfinite(needed) && e.y1 - e.y0 < needed) e.y0 = e.y1 - needed;
    // Raised by what the line distance adds above each line, the box draws its first line
    // where the page has it; lower, a paragraph spaced wider than its face (two entries of a
    // list read as one) would run its last line into the next box's first.
    if (paragraph.drop && std::isfinite(*paragraph.drop)) {
        e.y0 += *paragraph.drop;
        e.y1 += *paragraph.drop;
    }
    if (!turned) keep_off_other_words(block, areas, e);
    const Frame f = turned ? turned_frame(first, p, g, rot) : frame_of(e.x0, e.y0, e.x1, e.y1, p, g);
    return text_shape(is_title ? "Title" : "TextBox", id, f, rot, turned || code, paragraph.xml);
}

Slide write_slide(const Page& page, const WrittenWords& written, const SlideGeometry& g,
                  PackagePictures& pictures) {
    const std::vector<Block> blocks = page_blocks(page, &written);
    const std::vector<WordArea> areas = word_areas(blocks);
    const PageScale p = page_scale(page, g);
    // The title is the paragraph that holds the page's largest text (a later one wins a tie).
    std::optional<std::size_t> title;
    double title_size = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (blocks[i].kind != Block::Kind::Text) continue;
        for (const Span& span : blocks[i].spans) {
            if (base::trim_white_space(span.run->text).empty()) continue;
            if (!title || total_order(span.run->font_size) >= total_order(title_size)) {
                title = i;
                title_size = span.run->font_size;
            }
        }
    }

    // Every shape sits where its content sat on the page, in the page's reading order.
    std::string shapes;
    std::string relations;
    std::int64_t id = 2;
    std::size_t slide_pictures = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Block& block = blocks[i];
        if (block.kind == Block::Kind::Table) {
            append_table(shapes, *block.table, p, g, id++);
            continue;
        }
        if (block.kind == Block::Kind::Image) {
            const PageImage& image = *block.image;
            const std::size_t picture = pictures.admit(image);
            if (picture == 0) continue;
            const std::string rel = fmt::format("rIdImg{}", ++slide_pictures);
            relations += fmt::format("<Relationship Id=\"{}\" Type=\"{}\" Target=\"../media/{}\"/>",
                                     rel, ox::kTypeImage, pictures.file(picture));
            // A turned picture keeps its own width and height, turned about its middle.
            const bool turned = std::isfinite(image.angle) && std::abs(image.angle) > 0.1;
            const double w = turned ? std::max(image.width, 1.0) : image.x1 - image.x0;
            const double h = turned ? std::max(image.height, 1.0) : image.y1 - image.y0;
            const double mx = (image.x0 + image.x1) / 2, my = (image.y0 + image.y1) / 2;
            const Frame f = frame_of(mx - w / 2, my - h / 2, mx + w / 2, my + h / 2, p, g);
            std::string transform = ooxml_flips(image);
            if (turned) {
                double clockwise = std::fmod(-image.angle, 360.0);
                if (clockwise < 0) clockwise += 360;
                transform = fmt::format(" rot=\"{}\"{}", std::clamp<std::int64_t>(round_away(clockwise * 60000), 0, 21599999),
                                        transform);
            }
            shapes += fmt::format(
                "<p:pic><p:nvPicPr><p:cNvPr id=\"{id}\" name=\"Picture {id}\"/><p:cNvPicPr>"
                "<a:picLocks noChangeAspect=\"1\"/></p:cNvPicPr><p:nvPr/></p:nvPicPr><p:blipFill>"
                "<a:blip r:embed=\"{rel}\"/><a:stretch><a:fillRect/></a:stretch></p:blipFill>"
                "<p:spPr><a:xfrm{transform}><a:off x=\"{x}\" y=\"{y}\"/><a:ext cx=\"{cx}\" "
                "cy=\"{cy}\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></p:spPr>"
                "</p:pic>",
                fmt::arg("id", id++), fmt::arg("rel", rel), fmt::arg("transform", transform),
                fmt::arg("x", f.x), fmt::arg("y", f.y), fmt::arg("cx", f.cx), fmt::arg("cy", f.cy));
            continue;
        }
        if (block.kind != Block::Kind::Text || block.spans.empty()) continue;
        // One text box to a paragraph, where the paragraph sits: a column's paragraphs stay in
        // their column and nothing is pushed below the slide by what came before it.
        for (const Block& column : column_pieces(block))
            for (const Block& piece : shape_pieces(column))
                shapes += paragraph_shape(piece, title && i == *title, areas, p, g, id++);
    }
    Slide slide;
    slide.xml = fmt::format(
        "{}<p:sld xmlns:p=\"{}\" xmlns:r=\"{}\" xmlns:a=\"{}\"><p:cSld>{}{}</p:spTree></p:cSld>"
        "<p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sld>",
        ox::kDecl, ox::kPresentation, ox::kOfficeRelationships, ox::kDrawingMain, kEmptyShapeTree,
        shapes);
    slide.rels = fmt::format(
        "{}<Relationships xmlns=\"{}\"><Relationship Id=\"rIdLayout\" Type=\"{}\" "
        "Target=\"../slideLayouts/slideLayout1.xml\"/>{}</Relationships>",
        ox::kDecl, ox::kRelationships, ox::kTypeLayout, relations);
    return slide;
}

std::string pptx_theme() {
    std::string colours;
    for (const auto& [name, value] :
         {std::pair{"dk2", "1F497D"}, {"lt2", "EEECE1"}, {"accent1", "4F81BD"},
          {"accent2", "C0504D"}, {"accent3", "9BBB59"}, {"accent4", "8064A2"},
          {"accent5", "4BACC6"}, {"accent6", "F79646"}, {"hlink", "0000FF"},
          {"folHlink", "800080"}})
        colours += fmt::format("<a:{0}><a:srgbClr val=\"{1}\"/></a:{0}>", name, value);
    std::string fill3, effect3, lines;
    for (int i = 0; i < 3; ++i) {
        fill3 += "<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>";
        effect3 += "<a:effectStyle><a:effectLst/></a:effectStyle>";
    }
    for (const int w : {9525, 25400, 38100})
        lines += fmt::format(
            "<a:ln w=\"{}\"><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill></a:ln>", w);
    return fmt::format(
        "{}<a:theme xmlns:a=\"{}\" name=\"Office Theme\"><a:themeElements><a:clrScheme "
        "name=\"Office\"><a:dk1><a:sysClr val=\"windowText\" lastClr=\"000000\"/></a:dk1><a:lt1>"
        "<a:sysClr val=\"window\" lastClr=\"FFFFFF\"/></a:lt1>{}</a:clrScheme><a:fontScheme "
        "name=\"Office\"><a:majorFont><a:latin typeface=\"Calibri\"/><a:ea typeface=\"\"/><a:cs "
        "typeface=\"\"/></a:majorFont><a:minorFont><a:latin typeface=\"Calibri\"/><a:ea "
        "typeface=\"\"/><a:cs typeface=\"\"/></a:minorFont></a:fontScheme><a:fmtScheme "
        "name=\"Office\"><a:fillStyleLst>{}</a:fillStyleLst><a:lnStyleLst>{}</a:lnStyleLst>"
        "<a:effectStyleLst>{}</a:effectStyleLst><a:bgFillStyleLst>{}</a:bgFillStyleLst>"
        "</a:fmtScheme></a:themeElements></a:theme>",
        ox::kDecl, ox::kDrawingMain, colours, fill3, lines, effect3, fill3);
}

}  // namespace

Result<std::vector<std::uint8_t>> write_pptx(const std::vector<Page>& pages, std::string_view title) {
    const SlideGeometry g = slide_geometry(pages);
    const std::vector<Page> blank(1);
    const std::vector<Page>& shown = pages.empty() ? blank : pages;
    PackagePictures pictures;
    std::vector<Slide> slides;
    const WrittenWords written(shown);
    for (const Page& page : shown) slides.push_back(write_slide(page, written, g, pictures));
    const std::size_t n = slides.size();

    std::string types = fmt::format(
        "{}<Types xmlns=\"{}\"><Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default "
        "Extension=\"xml\" ContentType=\"application/xml\"/><Default Extension=\"png\" "
        "ContentType=\"image/png\"/><Default Extension=\"jpg\" ContentType=\"image/jpeg\"/>"
        "<Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/><Override "
        "PartName=\"/docProps/core.xml\" "
        "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/><Override "
        "PartName=\"/ppt/presentation.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml\"/>"
        "<Override PartName=\"/ppt/slideMasters/slideMaster1.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.slideMaster+xml\"/>"
        "<Override PartName=\"/ppt/slideLayouts/slideLayout1.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.slideLayout+xml\"/>"
        "<Override PartName=\"/ppt/theme/theme1.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.theme+xml\"/>",
        ox::kDecl, ox::kContentTypes);
    for (std::size_t i = 1; i <= n; ++i)
        types += fmt::format(
            "<Override PartName=\"/ppt/slides/slide{}.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.slide+xml\"/>",
            i);
    types += "</Types>";

    std::string slide_ids, slide_rels;
    for (std::size_t i = 1; i <= n; ++i) {
        slide_ids += fmt::format("<p:sldId id=\"{}\" r:id=\"rIdSld{}\"/>", i + 255, i);
        slide_rels += fmt::format(
            "<Relationship Id=\"rIdSld{0}\" Type=\"{1}\" Target=\"slides/slide{0}.xml\"/>", i,
            ox::kTypeSlide);
    }
    const std::string namespaces =
        fmt::format("xmlns:p=\"{}\" xmlns:r=\"{}\" xmlns:a=\"{}\"", ox::kPresentation,
                    ox::kOfficeRelationships, ox::kDrawingMain);

    ZipWriter zip;
    zip.add_entry("[Content_Types].xml", types, true);
    add_package_parts(zip, "ppt/presentation.xml", title);
    zip.add_entry("ppt/presentation.xml",
                  fmt::format("{}<p:presentation {}><p:sldMasterIdLst><p:sldMasterId "
                              "id=\"2147483648\" r:id=\"rIdMaster1\"/></p:sldMasterIdLst>"
                              "<p:sldIdLst>{}</p:sldIdLst><p:sldSz cx=\"{}\" cy=\"{}\"/>"
                              "<p:notesSz cx=\"6858000\" cy=\"9144000\"/></p:presentation>",
                              ox::kDecl, namespaces, slide_ids, g.width, g.height),
                  true);
    zip.add_entry("ppt/_rels/presentation.xml.rels",
                  fmt::format("{}<Relationships xmlns=\"{}\"><Relationship Id=\"rIdMaster1\" "
                              "Type=\"{}\" Target=\"slideMasters/slideMaster1.xml\"/>{}"
                              "</Relationships>",
                              ox::kDecl, ox::kRelationships, ox::kTypeMaster, slide_rels),
                  true);
    zip.add_entry(
        "ppt/slideMasters/slideMaster1.xml",
        fmt::format("{}<p:sldMaster {}><p:cSld>{}</p:spTree></p:cSld><p:clrMap bg1=\"lt1\" "
                    "tx1=\"dk1\" bg2=\"lt2\" tx2=\"dk2\" accent1=\"accent1\" accent2=\"accent2\" "
                    "accent3=\"accent3\" accent4=\"accent4\" accent5=\"accent5\" "
                    "accent6=\"accent6\" hlink=\"hlink\" folHlink=\"folHlink\"/>"
                    "<p:sldLayoutIdLst><p:sldLayoutId id=\"2147483649\" r:id=\"rIdLayout1\"/>"
                    "</p:sldLayoutIdLst></p:sldMaster>",
                    ox::kDecl, namespaces, kEmptyShapeTree),
        true);
    zip.add_entry("ppt/slideMasters/_rels/slideMaster1.xml.rels",
                  fmt::format("{}<Relationships xmlns=\"{}\"><Relationship Id=\"rIdLayout1\" "
                              "Type=\"{}\" Target=\"../slideLayouts/slideLayout1.xml\"/>"
                              "<Relationship Id=\"rIdTheme1\" Type=\"{}\" "
                              "Target=\"../theme/theme1.xml\"/></Relationships>",
                              ox::kDecl, ox::kRelationships, ox::kTypeLayout, ox::kTypeTheme),
                  true);
    zip.add_entry("ppt/slideLayouts/slideLayout1.xml",
                  fmt::format("{}<p:sldLayout {} type=\"blank\"><p:cSld>{}</p:spTree></p:cSld>"
                              "</p:sldLayout>",
                              ox::kDecl, namespaces, kEmptyShapeTree),
                  true);
    zip.add_entry("ppt/slideLayouts/_rels/slideLayout1.xml.rels",
                  fmt::format("{}<Relationships xmlns=\"{}\"><Relationship Id=\"rId1\" "
                              "Type=\"{}\" Target=\"../slideMasters/slideMaster1.xml\"/>"
                              "</Relationships>",
                              ox::kDecl, ox::kRelationships, ox::kTypeMaster),
                  true);
    zip.add_entry("ppt/theme/theme1.xml", pptx_theme(), true);
    for (std::size_t i = 0; i < n; ++i) {
        zip.add_entry(fmt::format("ppt/slides/slide{}.xml", i + 1), slides[i].xml, true);
        zip.add_entry(fmt::format("ppt/slides/_rels/slide{}.xml.rels", i + 1), slides[i].rels, true);
    }
    for (const auto& [file, image] : pictures.admitted)
        zip.add_entry("ppt/media/" + file, *image->data, false);
    return zip.finish();
}

}  // namespace folionix::engine::office
