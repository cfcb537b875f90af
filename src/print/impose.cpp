#include "print/impose.hpp"

#include <fmt/format.h>

#include <cmath>
#include <unordered_map>

#include "cos/save_options.hpp"
#include "cos/stream_data.hpp"
#include "pages/page.hpp"
#include "pages/page_geometry.hpp"
#include "print/numbers.hpp"
#include "print/page_form.hpp"
#include "print/page_transparency.hpp"
#include "print/plan_sheets.hpp"

namespace folionix::print {

namespace {

// Print readers expect at least this version of the format.
constexpr std::string_view kVersionFloor = "1.5";

// User space to the displayed page: the inverse of the display matrix, the identity when it has
// none.
geom::Matrix inverted(const geom::Matrix& m) {
    const double det = m.a * m.d - m.b * m.c;
    if (!std::isfinite(det) || std::abs(det) < 1e-12)
        return geom::Matrix::identity();
    return {m.d / det,
            -m.b / det,
            -m.c / det,
            m.a / det,
            (m.c * m.f - m.d * m.e) / det,
            (m.b * m.e - m.a * m.f) / det};
}

void append_placement(cos::Bytes& out, const Placement& placement, const geom::Matrix& undo,
                      std::string_view name) {
    const PlacementMatrix& m = placement.matrix;
    const Rect& clip = placement.clip;
    cos::append_text(
        out,
        fmt::format("q {} {} {} {} {} {} cm {} {} {} {} re W n {} {} {} {} {} {} cm /{} Do Q\n",
                    pdf_number(m.a), pdf_number(m.b), pdf_number(m.c), pdf_number(m.d),
                    pdf_number(m.e), pdf_number(m.f), pdf_number(clip.x0), pdf_number(clip.y0),
                    pdf_number(clip.x1 - clip.x0), pdf_number(clip.y1 - clip.y0),
                    pdf_number(undo.a), pdf_number(undo.b), pdf_number(undo.c), pdf_number(undo.d),
                    pdf_number(undo.e), pdf_number(undo.f), name));
}

void append_strokes(cos::Bytes& out, const Sheet& sheet) {
    if (sheet.frames.empty() && sheet.marks.empty())
        return;
    cos::append_text(out, "q 0 G 0.5 w\n");
    for (const Rect& r : sheet.frames)
        cos::append_text(out,
                         fmt::format("{} {} {} {} re S\n", mark_number(r.x0), mark_number(r.y0),
                                     mark_number(r.x1 - r.x0), mark_number(r.y1 - r.y0)));
    for (const Segment& s : sheet.marks)
        cos::append_text(out, fmt::format("{} {} m {} {} l S\n", mark_number(s.x1),
                                          mark_number(s.y1), mark_number(s.x2), mark_number(s.y2)));
    cos::append_text(out, "Q\n");
}

// The sheet's paper, painted white before the pages: the grey cover blends with what lies under
// it, and paper nothing was drawn on is transparent in the sheet's group, so the cover would
// stay black there.
void append_white_paper(cos::Bytes& out, const Sheet& sheet) {
    cos::append_text(out, fmt::format("q 1 g 0 0 {} {} re f Q\n", mark_number(sheet.width),
                                      mark_number(sheet.height)));
}

// Turns everything drawn on the sheet so far to grey: a black cover blended with Saturation
// keeps each colour's luminosity and takes the cover's saturation, which is none.
void append_grey_cover(cos::Bytes& out, cos::Dictionary& resources, const Sheet& sheet) {
    cos::append_text(out, fmt::format("q /FXGrey gs 0 g 0 0 {} {} re f Q\n",
                                      mark_number(sheet.width), mark_number(sheet.height)));
    resources.set("ExtGState",
                  cos::Object(cos::Dictionary{
                      {"FXGrey", cos::Object(cos::Dictionary{
                                     {"Type", cos::Object::name("ExtGState")},
                                     {"BM", cos::Object::name("Saturation")}})}}));
}

// The document's layer properties with a default configuration that shows what prints: its
// order, names and radio groups kept, the print states as its lists, and no events (/AS). The
// groups lose their /Usage, whose View state a reader drawing for the screen would otherwise
// apply over the configuration.
cos::Object printed_layers(cos::Document& document, const cos::Object& properties,
                           const PrintLayers& layers) {
    if (layers.on.empty() && layers.off.empty())
        return properties;
    for (const cos::Array* listed : {&layers.on, &layers.off})
        for (const cos::Object& group : *listed) {
            const auto id = group.as_reference();
            auto dict = id ? document.resolve_dict(group) : std::nullopt;
            if (!dict || !dict->remove("Usage"))
                continue;
            document.replace_object(id->number, id->generation, std::move(*dict));
        }
    auto dict = document.resolve_dict(properties);
    if (!dict)
        return properties;
    const cos::Object* own = dict->get("D");
    cos::Dictionary config = own ? document.resolve_dict(*own).value_or(cos::Dictionary{})
                                 : cos::Dictionary{};
    config.set("BaseState", cos::Object::name("ON"));
    config.set("ON", cos::Object(layers.on));
    config.set("OFF", cos::Object(layers.off));
    config.remove("AS");
    config.remove("Intent");
    dict->set("D", cos::Object(std::move(config)));
    dict->remove("Configs");
    return cos::Object(std::move(*dict));
}

}  // namespace

Result<cos::Bytes> impose(const cos::Document& document, const Layout& layout,
                          const PrintLayers& layers) {
    const std::vector<pages::Page> page_list = pages::catalog_pages(document);
    std::vector<pages::DisplaySize> sizes;
    sizes.reserve(page_list.size());
    for (const pages::Page& page : page_list)
        sizes.push_back(pages::page_display_size(page.dict, document));
    auto sheets = plan_sheets(sizes, layout);
    if (!sheets)
        return std::unexpected(sheets.error());

    cos::Document copy = document.clone();
    std::unordered_map<std::uint64_t, std::uint32_t> forms;
    std::unordered_map<std::uint64_t, geom::Matrix> undo_display;
    const cos::ObjectId tree = copy.add_object(cos::Null{});
    cos::Array kids;
    kids.reserve(sheets->size());
    for (const Sheet& sheet : *sheets) {
        cos::Bytes content;
        cos::Dictionary names;
        if (layout.grayscale) append_white_paper(content, sheet);
        for (std::size_t i = 0; i < sheet.placements.size(); ++i) {
            const Placement& placement = sheet.placements[i];
            const cos::Dictionary& page = page_list[placement.page].dict;
            auto form = forms.find(placement.page);
            // On grey sheets the page lies on the painted paper, which a blend mode would mix
            // with: such a page is isolated, so it blends only with itself, as it does printed
            // in colour. Any other page keeps its own group or none, since a group it does not
            // need only changes how readers draw it (poppler draws soft-masked images and
            // hairlines lighter in one).
            if (form == forms.end()) {
                const bool isolated = layout.grayscale && page_blends_with_backdrop(copy, page);
                form = forms
                           .emplace(placement.page,
                                    page_form(copy, page, layout.annotations, isolated))
                           .first;
            }
            auto undo = undo_display.find(placement.page);
            if (undo == undo_display.end())
                undo = undo_display
                           .emplace(placement.page,
                                    inverted(pages::page_display_matrix(page, document)))
                           .first;
            const std::string name = fmt::format("P{}", i);
            names.set(name, cos::Object(cos::ObjectId{form->second, 0}));
            append_placement(content, placement, undo->second, name);
        }
        append_strokes(content, sheet);
        cos::Dictionary resources{{"XObject", cos::Object(std::move(names))}};
        if (layout.grayscale) append_grey_cover(content, resources, sheet);
        const cos::ObjectId stream = copy.add_object(cos::Stream::new_flate({}, content));
        cos::Dictionary sheet_page{
            {"Type", cos::Object::name("Page")},
            {"Parent", cos::Object(tree)},
            {"MediaBox", cos::Object(cos::Array{0.0, 0.0, sheet.width, sheet.height})},
            {"Resources", cos::Object(std::move(resources))},
            {"Contents", cos::Object(stream)},
        };
        // Blending in RGB whatever the pages' own colour spaces, so the cover's blend is the
        // same everywhere.
        if (layout.grayscale)
            sheet_page.set("Group",
                           cos::Object(cos::Dictionary{{"S", cos::Object::name("Transparency")},
                                                       {"CS", cos::Object::name("DeviceRGB")}}));
        kids.push_back(copy.add_object(std::move(sheet_page)));
    }
    const auto count = static_cast<std::int64_t>(kids.size());
    copy.replace_object(tree.number, 0,
                        cos::Dictionary{{"Type", cos::Object::name("Pages")},
                                        {"Count", cos::Object(count)},
                                        {"Kids", cos::Object(std::move(kids))}});
    cos::Dictionary catalog{{"Type", cos::Object::name("Catalog")}, {"Pages", cos::Object(tree)}};
    if (const cos::Object* root = document.trailer.get("Root")) {
        if (const auto source = document.resolve_dict(*root)) {
            if (const cos::Object* properties = source->get("OCProperties"))
                catalog.set("OCProperties", printed_layers(copy, *properties, layers));
        }
    }
    copy.trailer.set("Root", cos::Object(copy.add_object(std::move(catalog))));
    copy.trailer.remove("Info");
    if (copy.trailer.contains_key("Encrypt"))
        copy.remove_encryption();
    if (copy.version < kVersionFloor)
        copy.version = std::string(kVersionFloor);
    auto bytes = copy.write_full(cos::SaveOptions{});
    if (!bytes)
        return std::unexpected(PrintError::pdf(bytes.error()));
    return std::move(*bytes);
}

}  // namespace folionix::print
