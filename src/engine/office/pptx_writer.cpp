// A presentation: one slide per page, restacked from the top as a title (the paragraph of the
// page's largest text), a text box for each paragraph, tables and centred pictures, in the
// page's reading order. Every slide has the first page's size.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include <fmt/format.h>

#include "base/white_space.hpp"
#include "engine/office/office_writers.hpp"
#include "engine/office/ooxml_names.hpp"
#include "engine/office/ooxml_package.hpp"
#include "engine/office/table_detection.hpp"
#include "engine/office/zip_writer.hpp"

namespace folionix::engine::office {
namespace {

namespace ox = ooxml;

constexpr std::int64_t kShapeLimit = 1'000'000'000;  // EMU; longer shapes are cut to this
constexpr std::int64_t kGap = 152400;                // 12 points between shapes

struct SlideGeometry {
    std::int64_t width, height, margin_x, margin_y, text_width;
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
    g.margin_x = std::clamp<std::int64_t>(g.width / 16, 360000, 914400);
    g.margin_y = std::clamp<std::int64_t>(g.height / 16, 360000, 914400);
    g.text_width = g.width - 2 * g.margin_x;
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

std::string pptx_run(const TextRun& run) {
    const std::int64_t size = std::isfinite(run.font_size)
                                  ? std::clamp<std::int64_t>(round_away(run.font_size * 100), 100, 400000)
                                  : 1200;
    std::string attributes = fmt::format(" sz=\"{}\"", size);
    if (run.bold) attributes += " b=\"1\"";
    if (run.italic) attributes += " i=\"1\"";
    const std::string hex = color_hex(run.color);
    const std::string fill =
        hex.empty() ? std::string()
                    : fmt::format("<a:solidFill><a:srgbClr val=\"{}\"/></a:solidFill>", hex);
    return fmt::format("<a:r><a:rPr{}>{}</a:rPr><a:t>{}</a:t></a:r>", attributes, fill,
                       escape_xml(run.text));
}

std::string text_shape(std::string_view kind, std::int64_t id, const SlideGeometry& g,
                       std::int64_t y, std::int64_t height, const std::string& paragraphs) {
    return fmt::format(
        "<p:sp><p:nvSpPr><p:cNvPr id=\"{id}\" name=\"{kind} {id}\"/><p:cNvSpPr txBox=\"1\"/>"
        "<p:nvPr/></p:nvSpPr><p:spPr><a:xfrm><a:off x=\"{x}\" y=\"{y}\"/><a:ext cx=\"{cx}\" "
        "cy=\"{cy}\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom><a:noFill/>"
        "</p:spPr><p:txBody><a:bodyPr wrap=\"square\" rtlCol=\"0\"><a:spAutoFit/></a:bodyPr>"
        "<a:lstStyle/>{paragraphs}</p:txBody></p:sp>",
        fmt::arg("id", id), fmt::arg("kind", kind), fmt::arg("x", g.margin_x), fmt::arg("y", y),
        fmt::arg("cx", g.text_width), fmt::arg("cy", height), fmt::arg("paragraphs", paragraphs));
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
    "<a:tcPr><a:lnL w=\"12700\" cmpd=\"s\"><a:solidFill><a:srgbClr val=\"999999\"/></a:solidFill>"
    "</a:lnL><a:lnR w=\"12700\" cmpd=\"s\"><a:solidFill><a:srgbClr val=\"999999\"/></a:solidFill>"
    "</a:lnR><a:lnT w=\"12700\" cmpd=\"s\"><a:solidFill><a:srgbClr val=\"999999\"/></a:solidFill>"
    "</a:lnT><a:lnB w=\"12700\" cmpd=\"s\"><a:solidFill><a:srgbClr val=\"999999\"/></a:solidFill>"
    "</a:lnB></a:tcPr>";

// A native table, narrowed to the text width (never below 10 points a column); returns its
// height.
std::int64_t append_table(std::string& shapes, const Table& table, const SlideGeometry& g,
                          std::int64_t id, std::int64_t y) {
    std::vector<double> widths;
    double total = 0;
    for (std::size_t k = 0; k < table.columns.size(); ++k) {
        const double right = k + 1 < table.columns.size() ? table.columns[k + 1] : table.x1;
        widths.push_back(std::max(right - table.columns[k], 20.0));
        total += widths.back();
    }
    const double scale_to = static_cast<double>(g.text_width) / (total * 12700);
    const double f = total > 0 && scale_to < 1 ? scale_to : 1;
    std::string grid;
    std::int64_t cx = 0;
    for (const double w : widths) {
        const std::int64_t emu = std::max<std::int64_t>(round_away(w * f * 12700), 127000);
        grid += fmt::format("<a:gridCol w=\"{}\"/>", emu);
        cx = add_saturating(cx, emu);
    }
    const std::int64_t cy = std::min<std::int64_t>(
        static_cast<std::int64_t>(std::min<std::size_t>(table.rows.size(), kShapeLimit)) * 304800, kShapeLimit);
    std::string rows;
    for (const auto& row : table.rows) {
        rows += "<a:tr h=\"304800\">";
        std::uint64_t used = 0;
        for (const TableCell& cell : row) {
            const std::uint64_t span = std::max<std::uint64_t>(cell.span, 1);
            TextRun run;
            run.text = cell.text;
            run.font_size = cell.font_size;
            run.bold = cell.bold;
            run.italic = cell.italic;
            run.color = cell.color;
            const std::string opening = span == 1 ? "<a:tc>" : fmt::format("<a:tc gridSpan=\"{}\">", span);
            rows += fmt::format("{}<a:txBody><a:bodyPr/><a:lstStyle/><a:p>{}</a:p></a:txBody>{}</a:tc>", opening,
                                pptx_run(run), kCellBorders);
            for (std::uint64_t k = 1; k < span; ++k)
                rows += fmt::format("<a:tc hMerge=\"1\"><a:txBody><a:bodyPr/><a:lstStyle/><a:p/></a:txBody>{}</a:tc>",
                                    kCellBorders);
            used += span;
        }
        for (; used < table.columns.size(); ++used)
            rows += fmt::format("<a:tc><a:txBody><a:bodyPr/><a:lstStyle/><a:p/></a:txBody>{}</a:tc>", kCellBorders);
        rows += "</a:tr>";
    }
    shapes += fmt::format(
        "<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"{id}\" name=\"Table {id}\"/>"
        "<p:cNvGraphicFramePr><a:graphicFrameLocks noGrp=\"1\"/></p:cNvGraphicFramePr><p:nvPr/>"
        "</p:nvGraphicFramePr><p:xfrm><a:off x=\"{x}\" y=\"{y}\"/><a:ext cx=\"{cx}\" cy=\"{cy}\"/>"
        "</p:xfrm><a:graphic><a:graphicData uri=\"{uri}\"><a:tbl><a:tblPr/><a:tblGrid>{grid}"
        "</a:tblGrid>{rows}</a:tbl></a:graphicData></a:graphic></p:graphicFrame>",
        fmt::arg("id", id), fmt::arg("x", g.margin_x), fmt::arg("y", y), fmt::arg("cx", cx),
        fmt::arg("cy", cy), fmt::arg("uri", "http://schemas.openxmlformats.org/drawingml/2006/table"),
        fmt::arg("grid", grid), fmt::arg("rows", rows));
    return cy;
}

// The paragraph's runs as one paragraph of a text box; a word space between two runs goes with
// the second.
std::string pptx_paragraph(const Block& block) {
    std::string runs;
    for (const Span& span : block.spans) {
        if (!span.space_before) {
            runs += pptx_run(*span.run);
            continue;
        }
        TextRun spaced = *span.run;
        spaced.text.insert(spaced.text.begin(), ' ');
        runs += pptx_run(spaced);
    }
    return fmt::format("<a:p>{}</a:p>", runs);
}

std::size_t paragraph_bytes(const Block& block) {
    std::size_t bytes = 0;
    for (const Span& span : block.spans) bytes += span.run->text.size() + (span.space_before ? 1 : 0);
    return bytes;
}

Slide write_slide(const Page& page, const SlideGeometry& g, PackagePictures& pictures) {
    const std::vector<Block> blocks = page_blocks(page);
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

    std::string shapes;
    std::string relations;
    std::int64_t y = g.margin_y;
    std::int64_t id = 2;
    std::size_t slide_pictures = 0;
    if (title) {
        const std::int64_t height = std::isnan(title_size)
                                        ? round_away(36.0 * 12700)
                                        : clamp_emu(std::max(1.5 * title_size, 36.0) * 12700);
        shapes += text_shape("Title", id++, g, y, height, pptx_paragraph(blocks[*title]));
        y = add_saturating(y, add_saturating(height, 228600));
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Block& block = blocks[i];
        if (title && i == *title) continue;
        if (block.kind == Block::Kind::Table) {
            const std::int64_t height = append_table(shapes, *block.table, g, id++, y);
            y = add_saturating(y, add_saturating(height, kGap));
            continue;
        }
        if (block.kind == Block::Kind::Image) {
            const PageImage& image = *block.image;
            const std::size_t picture = pictures.admit(image);
            if (picture == 0) continue;
            const std::string rel = fmt::format("rIdImg{}", ++slide_pictures);
            relations += fmt::format("<Relationship Id=\"{}\" Type=\"{}\" Target=\"../media/{}\"/>",
                                     rel, ox::kTypeImage, pictures.file(picture));
            const auto side = [](double a, double b) {
                const double d = b - a;
                return std::isnan(d) ? 1.0 : std::max(d, 1.0);
            };
            const double w = side(image.x0, image.x1), h = side(image.y0, image.y1);
            const double s = std::min(static_cast<double>(g.text_width) / 12700 / w, 1.0);
            const std::int64_t cx = std::min(clamp_emu(w * s * 12700), g.text_width);
            const std::int64_t cy = clamp_emu(h * s * 12700);
            const std::int64_t x = (g.text_width - cx) / 2 + g.margin_x;
            shapes += fmt::format(
                "<p:pic><p:nvPicPr><p:cNvPr id=\"{id}\" name=\"Picture {id}\"/><p:cNvPicPr>"
                "<a:picLocks noChangeAspect=\"1\"/></p:cNvPicPr><p:nvPr/></p:nvPicPr><p:blipFill>"
                "<a:blip r:embed=\"{rel}\"/><a:stretch><a:fillRect/></a:stretch></p:blipFill>"
                "<p:spPr><a:xfrm{flips}><a:off x=\"{x}\" y=\"{y}\"/><a:ext cx=\"{cx}\" "
                "cy=\"{cy}\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></p:spPr>"
                "</p:pic>",
                fmt::arg("id", id++), fmt::arg("rel", rel), fmt::arg("flips", ooxml_flips(image)),
                fmt::arg("x", x), fmt::arg("y", y),
                fmt::arg("cx", cx), fmt::arg("cy", cy));
            y = add_saturating(y, add_saturating(cy, kGap));
            continue;
        }
        if (block.kind != Block::Kind::Text) continue;
        // One text box to a paragraph; its height counts a line for each 60 bytes of text.
        double size = 0;
        for (const Span& span : block.spans)
            size = std::max(size, std::isnan(span.run->font_size) ? 10.0 : span.run->font_size);
        const double lines =
            std::max<double>(static_cast<double>((paragraph_bytes(block) + 59) / 60), 1);
        const std::int64_t height = clamp_emu((std::max(size, 10.0) * 1.3 * lines + 6) * 12700);
        shapes += text_shape("TextBox", id++, g, y, height, pptx_paragraph(block));
        y = add_saturating(y, add_saturating(height, kGap));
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
    for (const Page& page : shown) slides.push_back(write_slide(page, g, pictures));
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
