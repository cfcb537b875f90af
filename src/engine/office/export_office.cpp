/*
 * Turns an open document into the bytes of a Word, PowerPoint, HTML or RTF file. office_pages
 * gathers each page's size, text runs and pictures in the coordinates of the page as displayed,
 * and export_office_document hands them to the writer for the chosen kind. Text comes from the
 * render source where that yields any, otherwise from the content's text blocks; figures and drawn
 * list markers need the source as well. Within a page the order counts: text, pictures, figures,
 * then markers, as the later steps read or change what the earlier ones left.
 */
#include "engine/office/export_office.hpp"

#include <cmath>
#include <iterator>
#include <memory>
#include <span>
#include <string>

#include "base/white_space.hpp"
#include "edit/objects/image_placements.hpp"
#include "edit/text/export_text_blocks.hpp"
#include "engine/office/drawn_markers.hpp"
#include "engine/office/office_writers.hpp"
#include "engine/office/page_figures.hpp"
#include "engine/office/page_pictures.hpp"
#include "engine/office/page_widgets.hpp"
#include "engine/office/reading_order_runs.hpp"
#include "engine/output/drawn_letters.hpp"
#include "forms/field_list.hpp"
#include "render/page_job.hpp"

namespace folionix::engine {

// How much larger the page is shown than its content measures: content 300 wide shown at 600 gives
// 2. On a page turned by 90 or 270 the content's x axis runs along the shown height, so that is
// compared. A box without a usable width gives 1.
double office::page_scale(const PageInfo& page) {
    const double shown = page.rotation % 180 == 0 ? page.width : page.height;
    const double across = static_cast<double>(page.x1) - page.x0;
    return std::isfinite(across) && across > 0 && std::isfinite(shown) ? shown / across : 1.0;
}

// Looks for words anywhere in the name, in either case, so "Sans-BoldOblique" is both bold and
// italic and "Semibold" counts as bold. Only ASCII letters are lowered, which keeps the result
// free of the locale.
office::NameStyle office::name_style(std::string_view font_name) {
    std::string lower(font_name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    const auto has = [&](std::string_view word) { return lower.find(word) != std::string::npos; };
    return {has("bold") || has("black") || has("heavy"), has("italic") || has("oblique")};
}

std::array<double, 4> office::displayed_box(const PageInfo& page,
                                            const std::array<double, 4>& box) {
    const double x0 = box[0], y0 = box[1], x1 = box[2], y1 = box[3];
    // Scaled by the user unit, as the shown page is: a page of unit 2 shows its text twice as
    // far from the corner as its content says.
    const double s = page_scale(page);
    // Applied after the page's corner has been taken off, so that corner stays at the origin
    // whatever the scale.
    const auto shown = [s](std::array<double, 4> b) {
        for (double& v : b) v *= s;
        return b;
    };
    // Each case picks the edges so that the result is still min x, min y, max x, max y. On a page
    // from 0, 0 to 600, 800 turned by 90, at scale 1, the box 100, 200, 150, 220 becomes 200, 450,
    // 220, 500. Any rotation not listed is treated as upright.
    switch (page.rotation) {
        case 90:
            return shown({y0 - page.y0, page.x1 - x1, y1 - page.y0, page.x1 - x0});
        case 180:
            return shown({page.x1 - x1, page.y1 - y1, page.x1 - x0, page.y1 - y0});
        case 270:
            return shown({page.y1 - y1, x0 - page.x0, page.y1 - y0, x1 - page.x0});
        default:
            return shown({x0 - page.x0, y0 - page.y0, x1 - page.x0, y1 - page.y0});
    }
}

namespace {

// An empty title counts as none, and the document's name serves instead. The ending is matched in
// lower case alone.
std::string office_title(const OpenDocument& document) {
    if (document.title && !document.title->empty()) return *document.title;
    std::string name = document.name;
    // "a.pdf.pdf", a copy saved twice over, is still "a".
    while (name.ends_with(".pdf")) name.resize(name.size() - 4);
    return name;
}

// The page's text as the text export reads it: letters drawn in pieces made whole, and the
// form's values entered where their fields sit, so that a value whose appearance draws nothing
// (a form leaving that to its readers, or one no face draws) is not lost.
std::shared_ptr<const render::PageText> extracted_text(const PageRenderSource* source,
                                                       std::size_t page,
                                                       std::span<const FieldText> fields) {
    // Null sends office_pages to the content's text blocks instead. The same happens when the page
    // renders but yields no text.
    if (source == nullptr || !source->context || page >= source->page_count) return nullptr;
    auto text = source->context->render_page(render::page_text_job(page)).text;
    if (!text) return text;
    // The letters are made whole first, and the field values are then entered into that result,
    // not into the text as rendered.
    render::PageText letters = drawn_letters(*text);
    if (fields.empty()) return std::make_shared<const render::PageText>(std::move(letters));
    return std::make_shared<const render::PageText>(page_text_with_field_values(letters, fields));
}

// The boxes of the paths the page paints, on the displayed page; none when its content can't
// be read.
std::vector<std::array<double, 4>> painted_boxes(const cos::Document& document, std::size_t page,
                                                 const PageInfo& info) {
    std::vector<std::array<double, 4>> out;
    auto painted = edit::page_painted_paths(document, page);
    if (!painted) return out;
    out.reserve(painted->size());
    // Brought to the displayed page, where the runs are, since the figures and the list markers
    // compare the two.
    for (const geom::Rect& r : *painted)
        out.push_back(office::displayed_box(info, {r.x0, r.y0, r.x1, r.y1}));
    return out;
}

}  // namespace

std::vector<office::Page> office_pages(const OpenDocument& document, const PageRenderSource* text) {
    std::vector<office::Page> pages;
    // Without a parsed copy there is nothing to read a page from: the file gets no pages, not
    // blank ones.
    if (!document.document) return pages;
    // One for the whole document, handed to page_pictures for each page in turn.
    office::PictureFiles pictures;
    const forms::FieldList form =
        document.document ? forms::fields(*document.document) : forms::FieldList{};
    // Made once for all pages and read by page index in the loop, like the widgets' boxes below.
    const std::vector<std::vector<FieldText>> fields =
        document.document ? field_texts_by_page(*document.document, form, document.pages.size())
                          : std::vector<std::vector<FieldText>>(document.pages.size());
    const auto widgets = office::widget_boxes_by_page(form, document.pages);
    for (std::size_t index = 0; index < document.pages.size(); ++index) {
        const PageInfo& info = document.pages[index];
        office::Page page;
        page.width = info.width;
        page.height = info.height;
        if (document.document) {
            // Read even when rendered text is at hand, because reading_order_runs takes the blocks
            // too. If the read fails it gets an empty list, and the page still has its rendered
            // text.
            auto read = edit::export_text_blocks(*document.document, index);
            if (auto ordered = extracted_text(text, index, fields[index])) {
                page.runs = office::reading_order_runs(
                    *ordered, read ? read->blocks : std::vector<edit::TextBlock>{}, info, info.height);
            } else if (read) {
                for (const edit::TextBlock& block : read->blocks) {
                    // Invisible and blank blocks would only add empty runs.
                    if (block.invisible || base::trim_white_space(block.text).empty()) continue;
                    const auto box = office::displayed_box(info, block.bounds);
                    // The whole block becomes one run. Its type size is scaled as its box is, and
                    // the page's rotation is taken off its angle: text at 90 on a page turned by
                    // 90 stands upright, at 0.
                    page.runs.push_back(office::TextRun{
                        block.text, box[0], box[1], box[2], box[3],
                        block.font_size * office::page_scale(info),
                        {block.fill_colour[0], block.fill_colour[1], block.fill_colour[2]},
                        block.angle - info.rotation, office::name_style(block.font_name).bold,
                        office::name_style(block.font_name).italic,
                        office::standard_typeface(block.font_name, block.font_flags)});
                }
            }
            page.images = office::page_pictures(*document.document, index, info, pictures);
            // Without a renderer for this page it keeps just the pictures page_pictures found.
            if (text != nullptr && text->context && index < text->page_count) {
                const std::vector<std::array<double, 4>> painted =
                    painted_boxes(*document.document, index, info);
                // Comes before page_figures, which is given the page's pictures.
                office::draw_composed_pictures(page.images, index, info, *text->context);
                std::vector<office::PageImage> figures = office::page_figures(
                    painted, index, info, *text->context, page.runs, page.images, widgets[index]);
                // After the figures, which take their labels and the dots beside them.
                office::add_drawn_list_markers(page.runs, painted);
                // Done before the figures join the list, so the figures aren't themselves tested
                // for lying in a figure.
                office::drop_pictures_in_figures(page.images, figures);
                std::move(figures.begin(), figures.end(), std::back_inserter(page.images));
            }
        }
        pages.push_back(std::move(page));
    }
    return pages;
}

Result<std::vector<std::uint8_t>> export_office_document(const OpenDocument& document,
                                                         OfficeKind kind,
                                                         const PageRenderSource* text) {
    const std::vector<office::Page> pages = office_pages(document, text);
    // Word is the case that leaves the switch, so a kind outside the list is also written as Word
    // and each path returns a file or an error. RTF is written without a title.
    switch (kind) {
        case OfficeKind::Pptx:
            return office::write_pptx(pages, office_title(document));
        case OfficeKind::Html:
            return office::write_html(pages, office_title(document));
        case OfficeKind::Rtf:
            return office::write_rtf(pages);
        case OfficeKind::Docx:
            break;
    }
    return office::write_docx(pages, office_title(document));
}

}  // namespace folionix::engine
