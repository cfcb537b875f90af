// A Word package: one section per page with the page's size, its text and pictures as
// paragraphs, headings and inline pictures in reading order, so the text reflows when edited.
// Only what can't flow keeps its place on the page: turned text and pictures lying over text.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

#include <fmt/format.h>

#include "engine/office/code_lines.hpp"
#include "engine/office/office_writers.hpp"
#include "engine/office/ooxml_names.hpp"
#include "engine/office/ooxml_package.hpp"
#include "engine/office/table_detection.hpp"
#include "engine/office/written_words.hpp"
#include "engine/office/zip_writer.hpp"

namespace folionix::engine::office {
namespace {

namespace ox = ooxml;

// Twentieths of a point, held to 144 through 31680, that is 7.2 to 1584 points; a length that
// isn't finite becomes 12240, or 612 points. docx_section and append_page both start from this
// value, so the width allowed to a flowing picture agrees with the margins of its section.
std::int64_t twips(double points) {
    if (!std::isfinite(points)) return 12240;
    return std::clamp<std::int64_t>(round_away(points * 20), 144, 31680);
}

// A type size as Word writes it.
std::int64_t half_points(double size) {
    // Word counts type sizes in half points, so 10.3 points gives 21 and is set at 10.5. The
    // result stays within 2 and 3276, and a size that isn't finite becomes 24, which is 12 points.
    return std::isfinite(size) ? std::clamp<std::int64_t>(round_away(size * 2), 2, 3276) : 24;
}

// `typeface` names the face the reader must set the run in (a code listing's fixed pitch);
// empty leaves the document's default face. `spacing`: points added after each character.
std::string docx_run(std::string_view text, double size, bool bold, bool italic, const Rgb& color,
                     std::string_view typeface = {}, std::optional<double> spacing = std::nullopt) {
    // The properties are appended in the order the WordprocessingML schema gives them: face, bold,
    // italic, colour, spacing, size. A new one has to go in at its place in that sequence, not at
    // the end.
    std::string props;
    if (!typeface.empty())
        props += fmt::format("<w:rFonts w:ascii=\"{0}\" w:hAnsi=\"{0}\" w:cs=\"{0}\"/>",
                             escape_xml(typeface));
    if (bold) props += "<w:b/>";
    if (italic) props += "<w:i/>";
    // With no hex value for the colour the element is left out, and the run takes the document's
    // default colour.
    if (const std::string hex = color_hex(color); !hex.empty())
        props += fmt::format("<w:color w:val=\"{}\"/>", hex);
    // An absent value writes nothing, while a zero still writes the element. Twentieths of a point
    // again: 0.35 points gives 7, and a negative value draws the characters together.
    if (spacing)
        props += fmt::format("<w:spacing w:val=\"{}\"/>",
                             std::clamp<std::int64_t>(round_away(*spacing * 20), -31680, 31680));
    props += fmt::format("<w:sz w:val=\"{}\"/>", half_points(size));
    // The preserve attribute keeps spaces at the ends of the text. docx_paragraph puts the space
    // between two spans at the start of the second one's run, so without it words would run
    // together.
    return fmt::format("<w:r><w:rPr>{}</w:rPr><w:t xml:space=\"preserve\">{}</w:t></w:r>", props,
                       escape_xml(text));
}

// Passes neither typeface nor spacing, so the text of a placed box is set in the document's
// default face.
std::string docx_run(const TextRun& run) {
    return docx_run(run.text, run.font_size, run.bold, run.italic, run.color);
}

// A borderless Word table on a grid of the table's columns.
std::string docx_table(const Table& table) {
    // Each column reaches to the left edge of the next, the last one to the table's right edge.
    // Columns at 50 and 170 in a table ending at 300 are 120 and 130 points wide, so 2400 and 2600
    // here.
    std::vector<std::int64_t> widths;
    for (std::size_t k = 0; k < table.columns.size(); ++k) {
        const double right = k + 1 < table.columns.size() ? table.columns[k + 1] : table.x1;
        // A distance under 20 points, a negative one included, counts as 20 and gives 400.
        widths.push_back(std::clamp<std::int64_t>(
            round_away(std::max(right - table.columns[k], 20.0) * 20), 60, 31680));
    }
    std::string out = "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/><w:tblBorders>";
    for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"})
        out += fmt::format("<w:{} w:val=\"nil\"/>", side);
    out += "</w:tblBorders></w:tblPr><w:tblGrid>";
    for (const std::int64_t w : widths) out += fmt::format("<w:gridCol w:w=\"{}\"/>", w);
    out += "</w:tblGrid>";
    for (const auto& row : table.rows) {
        out += "<w:tr>";
        std::size_t column = 0;
        for (const TableCell& cell : row) {
            // A span of zero counts as one, so that each cell moves `column` on.
            const std::uint64_t span = std::max<std::uint64_t>(cell.span, 1);
            std::int64_t width = 0;
            // Adds up the grid columns the cell covers: widths 2400 and 2600 under a span of 2
            // give 5000. Columns past the last add nothing, so a span that runs over the table's
            // edge doesn't read outside `widths`.
            for (std::uint64_t k = 0; k < span; ++k)
                if (column + k < widths.size()) width += widths[column + k];
            column += span;
            const std::string grid_span =
                span > 1 ? fmt::format("<w:gridSpan w:val=\"{}\"/>", span) : std::string();
            out += fmt::format("<w:tc><w:tcPr><w:tcW w:w=\"{}\" w:type=\"dxa\"/>{}</w:tcPr><w:p>{}</w:p></w:tc>",
                               width, grid_span,
                               docx_run(cell.text, cell.font_size, cell.bold, cell.italic, cell.color));
        }
        // A row whose cells end early is filled up with one empty cell for each grid column left.
        // Word requires a paragraph in every cell, hence the empty one.
        for (; column < widths.size(); ++column)
            out += "<w:tc><w:tcPr><w:tcW w:w=\"0\" w:type=\"auto\"/></w:tcPr><w:p/></w:tc>";
        out += "</w:tr>";
    }
    out += "</w:tbl>";
    return out;
}

// Margins are an eighth of the page each way, at most 1440 twips, an inch. A page of 612 by 792
// points gets 1440 all round; one 400 points wide is 8000 twips and gets 1000 at each side. Header
// and footer stand at half the upper and lower margin. append_page repeats the side margin's
// formula, so the two must change together.
std::string docx_section(double width, double height) {
    const std::int64_t w = twips(width), h = twips(height);
    const std::int64_t mh = std::min<std::int64_t>(w / 8, 1440);
    const std::int64_t mv = std::min<std::int64_t>(h / 8, 1440);
    return fmt::format(
        "<w:sectPr><w:type w:val=\"nextPage\"/><w:pgSz w:w=\"{}\" w:h=\"{}\"/><w:pgMar "
        "w:top=\"{}\" w:right=\"{}\" w:bottom=\"{}\" w:left=\"{}\" w:header=\"{}\" "
        "w:footer=\"{}\" w:gutter=\"0\"/></w:sectPr>",
        w, h, mv, mh, mv, mh, mv / 2, mv / 2);
}

// DrawingML measures in units of 12700 to the point. The product is tested rather than `points`,
// so a finite length whose product overflows gives 0 as well.
std::int64_t emu(double points) {
    const double value = points * 12700;
    return std::isfinite(value) ? round_away(value) : 0;
}

// The picture part shared by inline and anchored pictures: drawing `n` of the document showing
// picture `picture`; `rot` holds the transform's attributes (turn and flips), if any.
std::string picture_description(std::size_t n, std::size_t picture, const std::string& file,
                                std::string_view rot, std::int64_t cx, std::int64_t cy) {
    // `n` identifies this one drawing, while `picture` picks the media file through its
    // relationship, so two drawings can show one file. The relationship's name has to match the
    // one write_docx puts into the document's relationships.
    return fmt::format(
        "<wp:docPr id=\"{n}\" name=\"Picture {n}\"/><wp:cNvGraphicFramePr/>"
        "<a:graphic xmlns:a=\"{a}\"><a:graphicData uri=\"{pic}\"><pic:pic xmlns:pic=\"{pic}\">"
        "<pic:nvPicPr><pic:cNvPr id=\"{n}\" name=\"{file}\"/><pic:cNvPicPr/></pic:nvPicPr>"
        "<pic:blipFill><a:blip r:embed=\"rIdImg{picture}\"/><a:stretch><a:fillRect/></a:stretch>"
        "</pic:blipFill><pic:spPr><a:xfrm{rot}><a:off x=\"0\" y=\"0\"/><a:ext cx=\"{cx}\" "
        "cy=\"{cy}\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr>"
        "</pic:pic></a:graphicData></a:graphic>",
        fmt::arg("n", n), fmt::arg("picture", picture), fmt::arg("a", ox::kDrawingMain),
        fmt::arg("pic", ox::kPicture),
        fmt::arg("file", file), fmt::arg("rot", rot), fmt::arg("cx", cx), fmt::arg("cy", cy));
}

// Sized from the picture's box on the page, with its flips but no turn, where append_placed_items
// uses the picture's own width and height and writes its angle.
std::string inline_picture(std::size_t n, std::size_t picture, const std::string& file,
                           const PageImage& image, double column_width) {
    // A side shorter than a point, reversed or NaN counts as one point, so the division for the
    // scale has no zero under it.
    const auto side = [](double a, double b) {
        const double d = b - a;
        return std::isnan(d) ? 1.0 : std::max(d, 1.0);
    };
    const double w = side(image.x0, image.x1), h = side(image.y0, image.y1);
    // Shrinks to the column's width and never enlarges. A picture of 600 by 300 in a column of 450
    // gets the factor 0.75 and becomes 450 by 225; one factor for both sides keeps its
    // proportions.
    const double s = std::min(column_width / w, 1.0);
    const std::int64_t cx = emu(w * s), cy = emu(h * s);
    return fmt::format("<w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"{}\" cy=\"{}\"/>{}"
                       "</wp:inline></w:drawing></w:r></w:p>",
                       cx, cy,
                       picture_description(n, picture, file, ooxml_flips(image), cx, cy));
}

// Word's positions and sizes stay within 22 inches either way.
constexpr double kDocxLengthLimit = 1584;

// The test for a finite value can't be left to the clamp, which hands a NaN through unchanged.
double limited(double value, double fallback) {
    return std::isfinite(value) ? std::clamp(value, -kDocxLengthLimit, kDocxLengthLimit) : fallback;
}

// The sizes of placed boxes and pictures: 1 to 1584 points, and 1 for a value that isn't finite.
double at_least_one(double value) { return std::isfinite(value) ? std::max(limited(value, 1), 1.0) : 1; }

// Clockwise degrees in [0, 360) from a counter-clockwise angle.
double clockwise(double angle) {
    // fmod keeps the sign of its first operand, so a negative remainder is brought round by a full
    // turn: 90 becomes -90 and then 270, while -30 becomes 30 at once. An angle that isn't finite
    // counts as 0.
    double a = std::fmod(limited(-angle, 0), 360.0);
    if (a < 0) a += 360;
    return a == 0 ? 0.0 : a;  // never "-0.000"
}

// A tenth of a degree either way still counts as upright, as does a NaN. append_placed_items
// writes the runs that pass this test and flowing_page keeps the others, so both must use the same
// test or a run would be lost or written twice.
bool turned(const TextRun& run) { return std::abs(run.angle) > 0.1; }

// The pictures that lie under or over the page's text: they keep their place on the page,
// behind the text, where a picture set among the paragraphs would push the text aside.
std::vector<bool> pictures_over_text(const Page& page) {
    std::vector<bool> over(page.images.size(), false);
    // Counted over the whole page, not for each picture. Past a million pairs the search stops
    // with what it has found, and the pictures not yet settled flow as paragraphs.
    std::uint64_t comparisons = 0;
    for (std::size_t k = 0; k < page.images.size(); ++k) {
        const PageImage& image = page.images[k];
        for (const TextRun& r : page.runs) {
            if (++comparisons > 1'000'000) return over;
            // A NaN edge of the run is replaced by the picture's own, so that it doesn't narrow
            // the overlap; std::min and std::max with a NaN would answer by the order of their
            // arguments.
            const auto or_box = [](double v, double fallback) { return std::isnan(v) ? fallback : v; };
            // The length the two boxes share along each axis, negative when they lie apart: a run
            // from 100 to 200 and a picture from 180 to 300 share 20 points. Both lengths must
            // pass half a point, so a picture that just touches a line still flows.
            const double across = std::min(or_box(r.x1, image.x1), image.x1) - std::max(or_box(r.x0, image.x0), image.x0);
            const double down = std::min(or_box(r.y1, image.y1), image.y1) - std::max(or_box(r.y0, image.y0), image.y0);
            if (std::isfinite(across) && std::isfinite(down) && across > 0.5 && down > 0.5) {
                over[k] = true;
                break;
            }
        }
    }
    return over;
}

// What keeps its place on the page rather than flowing: a text box for each turned run, which
// no paragraph can carry turned, and an anchored picture for each picture lying over text. All
// go into one paragraph of exact one-point lines at the top of the page's text.
void append_placed_items(std::string& body, const Page& page, const std::vector<bool>& anchored,
                         PackagePictures& pictures, std::uint64_t& shapes) {
    const bool any = std::any_of(page.runs.begin(), page.runs.end(), turned) ||
                     std::find(anchored.begin(), anchored.end(), true) != anchored.end();
    // A page with nothing to place gets no extra paragraph, so its text starts right at the top
    // margin.
    if (!any) return;
    const double height = page.height;
    // Text twice the page's body size or larger lies behind the rest.
    const double large = 2 * std::max(body_font_size(std::vector<Page>{page}), 1.0);
    body += "<w:p><w:pPr><w:spacing w:before=\"0\" w:after=\"0\" w:line=\"20\" w:lineRule=\"exact\"/></w:pPr>";
    for (const TextRun& run : page.runs) {
        if (!turned(run)) continue;
        // The count runs through the whole document, as the caller hands the same counter to each
        // page, and it stops at the largest value instead of wrapping to 0. Pictures raise it too,
        // so the boxes' numbers may skip.
        if (shapes < std::numeric_limits<std::uint64_t>::max()) ++shapes;
        const double a = clockwise(run.angle);
        const double rad = a * std::numbers::pi / 180;
        const double sn = std::sin(rad), cs = std::cos(rad);
        // The run's corners give the upright box around the turned text, `w` by `h`. The text's
        // own box has to be worked out from it, with the type size as its height.
        const double w = at_least_one(run.x1 - run.x0), h = at_least_one(run.y1 - run.y0);
        const double box_h = at_least_one(run.font_size);
        // A box L long and H high, turned, spans L|cos| + H|sin| across and L|sin| + H|cos| down.
        // This solves for L from the axis with the larger factor, at least about 0.707, so the
        // divisor never comes near zero. Text of 12 points at a quarter turn in a box of 12 by 100
        // gives 100 / 1 = 100.
        const double box_w = at_least_one(std::abs(cs) >= std::abs(sn) ? (w - std::abs(sn) * box_h) / std::abs(cs)
                                                                        : (h - std::abs(cs) * box_h) / std::abs(sn));
        // Word turns a shape about its centre, so the unturned box is laid around the same centre
        // as the run's. With `run.x0` at 50, `w` 12 and `box_w` 100, `left` is 50 - 44 = 6.
        const double left = limited(run.x0 + (w - box_w) / 2, 0);
        // The page's y grows upward and Word measures down from the top edge, hence the height
        // less the run's upper edge.
        const double top = limited((height - run.y1) + (h - box_h) / 2, 0);
        // Both offsets count from the page's edges, so the margins docx_section chooses don't move
        // the box.
        body += fmt::format(
            "<w:r><w:pict><v:rect id=\"Text{}\" style=\"position:absolute;margin-left:{:.3f}pt;"
            "margin-top:{:.3f}pt;width:{:.3f}pt;height:{:.3f}pt;rotation:{:.3f};z-index:{};"
            "mso-position-horizontal-relative:page;mso-position-vertical-relative:page\" "
            "filled=\"f\" stroked=\"f\"><v:textbox inset=\"0,0,0,0\" "
            "style=\"mso-fit-shape-to-text:t\"><w:txbxContent><w:p><w:pPr><w:spacing "
            "w:before=\"0\" w:after=\"0\"/></w:pPr>{}</w:p></w:txbxContent></v:textbox>"
            "<w10:wrap type=\"none\"/></v:rect></w:pict></w:r>",
            shapes, left, top, box_w, box_h, a, run.font_size >= large ? -2 : 1, docx_run(run));
    }
    for (std::size_t k = 0; k < page.images.size(); ++k) {
        if (!anchored[k]) continue;
        const PageImage& image = page.images[k];
        // Numbers start at 1, and 0 means the picture isn't to be written. It is tested before the
        // counters move, so a picture left out takes no number.
        const std::size_t n = pictures.admit(image);
        if (n == 0) continue;
        if (shapes < std::numeric_limits<std::uint64_t>::max()) ++shapes;
        const double wd = at_least_one(image.width), hd = at_least_one(image.height);
        // Placed by its centre, as Word turns it about that: a box from 100 to 200 and a width of
        // 60 give (300 - 60) / 2 = 120. Downward, on a page 800 high, a box from 300 to 400 and a
        // height of 60 give 800 - 380 = 420.
        const std::int64_t pos_x = round_away(limited((image.x0 + image.x1 - wd) / 2, 0) * 12700);
        const std::int64_t pos_y = round_away(limited(height - (image.y0 + image.y1 + hd) / 2, 0) * 12700);
        // DrawingML counts angles in 60000ths of a degree, clockwise, so a quarter turn is
        // 5400000.
        const std::int64_t rot = round_away(clockwise(image.angle) * 60000);
        const std::int64_t cx = round_away(wd * 12700), cy = round_away(hd * 12700);
        body += fmt::format(
            "<w:r><w:drawing><wp:anchor distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\" "
            "simplePos=\"0\" relativeHeight=\"{}\" behindDoc=\"1\" locked=\"0\" layoutInCell=\"1\" "
            "allowOverlap=\"1\"><wp:simplePos x=\"0\" y=\"0\"/><wp:positionH relativeFrom=\"page\">"
            "<wp:posOffset>{}</wp:posOffset></wp:positionH><wp:positionV relativeFrom=\"page\">"
            "<wp:posOffset>{}</wp:posOffset></wp:positionV><wp:extent cx=\"{}\" cy=\"{}\"/>"
            "<wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/><wp:wrapNone/>{}</wp:anchor></w:drawing></w:r>",
            n + 1, pos_x, pos_y, cx, cy,
            picture_description(++pictures.placements, n, pictures.file(n),
                                fmt::format(" rot=\"{}\"{}", rot, ooxml_flips(image)), cx, cy));
    }
    body += "</w:p>";
}

// The page's upright text and the pictures that lie apart from it, which flow as paragraphs,
// headings and tables in reading order; the page's own pictures for those it keeps.
struct FlowingPage {
    // Holds copies. The blocks made from this page point into its pictures, so the list must stay
    // as it is until append_page has written them.
    Page page;
    std::vector<bool> anchored;               // per picture of the page: kept in its place
    // In step with `page.images`, index for index. The pointers lead into the caller's page, which
    // has to outlive this.
    std::vector<const PageImage*> originals;  // per flowing picture: the page's own
};

FlowingPage flowing_page(const Page& page) {
    FlowingPage out;
    // Looks at the whole page before the turned runs are left out, so a picture under turned text
    // keeps its place too.
    out.anchored = pictures_over_text(page);
    out.page.width = page.width;
    out.page.height = page.height;
    for (const TextRun& run : page.runs)
        if (!turned(run)) out.page.runs.push_back(run);
    for (std::size_t k = 0; k < page.images.size(); ++k)
        if (!out.anchored[k]) {
            // Both lists grow together; append_page uses an index into the one to read the other.
            out.page.images.push_back(page.images[k]);
            out.originals.push_back(&page.images[k]);
        }
    return out;
}

// A line of code keeps its indent from the page's text, its face and the page's pitch, and
// stands close under the line before, as the listing sets it; other paragraphs flow in the
// document's face.
std::string docx_paragraph(const Block& block, double text_left) {
    const bool code = is_code_line(block);
    std::string props;
    // The style names are those docx_styles defines. Any other heading value leaves the properties
    // empty, which makes the paragraph Normal.
    if (block.heading == 1) props = "<w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr>";
    if (block.heading == 2) props = "<w:pPr><w:pStyle w:val=\"Heading2\"/></w:pPr>";
    // Comes after the headings and replaces their properties, so a code line isn't styled as a
    // heading. An indent of 36 points is written as 720.
    if (code)
        props = fmt::format("<w:pPr><w:spacing w:after=\"0\"/><w:ind w:left=\"{}\"/></w:pPr>",
                            std::min<std::int64_t>(round_away(code_indent(block, text_left) * 20), 31680));
    const std::vector<std::string> pieces = code ? code_line_pieces(block) : std::vector<std::string>{};
    std::string runs;
    for (std::size_t k = 0; k < block.spans.size(); ++k) {
        const Span& span = block.spans[k];
        const TextRun& run = *span.run;
        if (code) {
            // The spacing is worked out for the size Word will really use, after rounding to half
            // points: for a run of 10.3 points that is 10.5.
            runs += docx_run(pieces[k], run.font_size, run.bold, run.italic, run.color, run.typeface,
                             code_letter_spacing(run, static_cast<double>(half_points(run.font_size)) / 2));
            continue;
        }
        // The space goes in front of the later span's text, so a gap takes the style of the word
        // after it.
        const std::string text(span_text(span));
        runs += docx_run(span.space_before ? " " + text : text, run.font_size, run.bold, run.italic,
                         run.color);
    }
    return fmt::format("<w:p>{}{}</w:p>", props, runs);
}

// The page's blocks in reading order, after what keeps its place, which goes first. Answers
// whether the page's last block was a table.
bool append_page(std::string& body, const Page& page, const FlowingPage& flowing,
                 const std::vector<Block>& blocks, PackagePictures& pictures, std::uint64_t& shapes) {
    append_placed_items(body, page, flowing.anchored, pictures, shapes);
    const std::int64_t w = twips(page.width);
    // The width between the margins, in points: a page of 612 points is 12240 twips, less twice
    // 1440 leaves 9360, which is 468 points.
    const double column = static_cast<double>(w - 2 * std::min<std::int64_t>(w / 8, 1440)) / 20;
    // Measured on the flowing text alone, so turned text near the page's edge doesn't shift the
    // indents of code.
    const double text_left = page_text_left(flowing.page);
    bool after_table = false;
    for (const Block& block : blocks) {
        const bool table = block.kind == Block::Kind::Table;
        // Two tables never touch, or Word would join them.
        if (table && after_table) body += "<w:p/>";
        after_table = table;
        switch (block.kind) {
            case Block::Kind::Table:
                body += docx_table(*block.table);
                break;
            case Block::Kind::Text:
                body += docx_paragraph(block, text_left);
                break;
            case Block::Kind::Image: {
                // `block.image` points into the flowing page's list, so the difference is its
                // index there, which `originals` turns into the caller's picture.
                const PageImage& image =
                    *flowing.originals[static_cast<std::size_t>(block.image - flowing.page.images.data())];
                if (const std::size_t n = pictures.admit(image))
                    body += inline_picture(++pictures.placements, n, pictures.file(n), image, column);
                break;
            }
            case Block::Kind::PageBreak:
                // Breaks inside the section, so the page after it keeps the same size and margins.
                body += "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>";
                break;
        }
    }
    return after_table;
}

// The headings set weight, spacing and outline level but no type size, since each run carries its
// own. Their bold applies even to runs that don't ask for it. Normal leaves 120 twips, 6 points,
// after a paragraph; code lines and the one-point paragraphs override that.
std::string docx_styles() {
    return fmt::format(
        "{}<w:styles xmlns:w=\"{}\">"
        "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name "
        "w:val=\"Normal\"/><w:pPr><w:spacing w:after=\"120\"/></w:pPr></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/>"
        "<w:basedOn w:val=\"Normal\"/><w:next w:val=\"Normal\"/><w:pPr><w:keepNext/><w:spacing "
        "w:before=\"240\"/><w:outlineLvl w:val=\"0\"/></w:pPr><w:rPr><w:b/></w:rPr></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Heading2\"><w:name w:val=\"heading 2\"/>"
        "<w:basedOn w:val=\"Normal\"/><w:next w:val=\"Normal\"/><w:pPr><w:keepNext/><w:spacing "
        "w:before=\"200\"/><w:outlineLvl w:val=\"1\"/></w:pPr><w:rPr><w:b/></w:rPr></w:style>"
        "</w:styles>",
        ox::kDecl, ox::kWordMain);
}

}  // namespace

Result<std::vector<std::uint8_t>> write_docx(const std::vector<Page>& pages, std::string_view title) {
    std::string body;
    PackagePictures pictures;
    std::uint64_t shapes = 0;
    // Every page's blocks first, so that a paragraph cut by a page break is written once.
    std::vector<FlowingPage> flowing;
    // Reserved in full, so no stored page moves while the blocks point into it.
    flowing.reserve(pages.size());
    std::vector<std::vector<Block>> blocks;
    const WrittenWords written(pages);
    for (const Page& page : pages) {
        flowing.push_back(flowing_page(page));
        // Given the stored page and not a local copy, as the blocks keep pointers into it.
        blocks.push_back(page_blocks(flowing.back().page, &written));
    }
    join_paragraphs_over_pages(blocks, &written);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const Page& page = pages[i];
        const bool ends_in_table = append_page(body, page, flowing[i], blocks[i], pictures, shapes);
        const std::string section = docx_section(page.width, page.height);
        // Word keeps a section's properties in the section's last paragraph, except for the last
        // section, whose properties close the body. Pages before the last therefore end in a
        // one-point paragraph that carries them.
        if (i + 1 < pages.size()) {
            body += fmt::format(
                "<w:p><w:pPr><w:spacing w:before=\"0\" w:after=\"0\" w:line=\"20\" "
                "w:lineRule=\"exact\"/>{}</w:pPr></w:p>",
                section);
            continue;
        }
        // Word needs a paragraph after a table that ends the body, and a blank page needs
        // something in it. Earlier pages get both from the paragraph that holds their section.
        if (ends_in_table || (page.runs.empty() && page.images.empty()))
            body += "<w:p><w:pPr><w:spacing w:after=\"0\" w:line=\"20\" "
                    "w:lineRule=\"exact\"/></w:pPr></w:p>";
        body += section;
    }

    ZipWriter zip;
    // Media files get their type by extension, and just png and jpg are declared, so a picture's
    // file name needs one of these.
    zip.add_entry(
        "[Content_Types].xml",
        fmt::format(
            "{}<Types xmlns=\"{}\"><Default Extension=\"rels\" "
            "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/><Default "
            "Extension=\"png\" ContentType=\"image/png\"/><Default Extension=\"jpg\" "
            "ContentType=\"image/jpeg\"/><Override PartName=\"/word/document.xml\" "
            "ContentType=\"application/"
            "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/><Override "
            "PartName=\"/word/styles.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
            "<Override PartName=\"/docProps/core.xml\" "
            "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/></Types>",
            ox::kDecl, ox::kContentTypes),
        true);
    add_package_parts(zip, "word/document.xml", title);
    // Declares the prefixes the fragments of the body use; `a` and `pic` are declared where
    // picture_description writes them. A fragment with a new prefix needs it declared here or on
    // its own element.
    zip.add_entry("word/document.xml",
                  fmt::format("{}<w:document xmlns:w=\"{}\" xmlns:r=\"{}\" xmlns:wp=\"{}\" "
                              "xmlns:v=\"{}\" xmlns:w10=\"{}\"><w:body>{}</w:body></w:document>",
                              ox::kDecl, ox::kWordMain, ox::kOfficeRelationships,
                              ox::kWordDrawing, ox::kVml, ox::kVmlWord, body),
                  true);
    zip.add_entry("word/styles.xml", docx_styles(), true);
    std::string rels = fmt::format("{}<Relationships xmlns=\"{}\"><Relationship Id=\"rIdStyles\" "
                                   "Type=\"{}\" Target=\"styles.xml\"/>",
                                   ox::kDecl, ox::kRelationships, ox::kTypeStyles);
    // The list is complete once the last page is written, so this can't come earlier. Index 0
    // becomes relationship 1, to match the numbers `admit` gives.
    for (std::size_t n = 0; n < pictures.admitted.size(); ++n)
        rels += fmt::format("<Relationship Id=\"rIdImg{}\" Type=\"{}\" Target=\"media/{}\"/>",
                            n + 1, ox::kTypeImage, pictures.admitted[n].first);
    rels += "</Relationships>";
    zip.add_entry("word/_rels/document.xml.rels", rels, true);
    for (const auto& [file, image] : pictures.admitted)
        zip.add_entry("word/media/" + file, *image->data, false);
    return zip.finish();
}

}  // namespace folionix::engine::office
