/*
 * Turns an open document into the PDF that is sent to print, and tells which pages hold sideways
 * text. Data first passes through print_source, which gathers a snapshot, render settings and the
 * print permission into one value; the job then works from that value alone. From there one of two
 * paths is taken: pages are drawn as pictures and the pictures imposed, or the document itself is
 * imposed with its layers sorted into printed and not printed. Both paths end in the same imposing
 * helper, and failures come back as error values.
 */
#include "engine/output/print_ready.hpp"

#include <algorithm>

#include "cos/credentials.hpp"
#include "engine/output/print_as_image.hpp"
#include "engine/output/print_layers.hpp"
#include "engine/session/engine.hpp"
#include "pages/page.hpp"
#include "print/impose.hpp"
#include "print/page_analysis.hpp"

namespace folionix::engine {

namespace {

// The renderer's annotation switch the pictures are drawn with, by comment choice.
bool pictures_draw_annotations(print::AnnotationChoice choice) {
    return choice == print::AnnotationChoice::Document ||
           choice == print::AnnotationChoice::FormFieldsOnly;
}

// With the default empty layers, both lists handed to the imposer are empty, which suits a
// document made only of pictures.
Result<cos::Bytes> imposed(const cos::Document& document, const print::Layout& layout,
                           const print::PrintLayers& layers = {}) {
    auto sheets = print::impose(document, layout, layers);
    if (!sheets)
        return std::unexpected(Error::message(sheets.error().to_string()));
    return std::move(*sheets);
}

}  // namespace

PrintSource print_source(const OpenDocument& document) {
    DocumentSnapshot snapshot = document.snapshot();
    // The settings are copied out before the next statement moves the snapshot away; in the other
    // order they would be read from a moved-from object.
    render::RenderSettings settings = snapshot.render_settings;
    return PrintSource{std::move(snapshot), std::move(settings), print_permission(document)};
}

Result<cos::Bytes> print_ready_pdf(const PrintSource& source, const print::Layout& asked,
                                   std::shared_ptr<render::PageEngine> page_engine) {
    // Permission is settled before the document is touched, so a forbidden job ends here whichever
    // path the layout asks for.
    if (source.permission == PrintPermission::None)
        return std::unexpected(Error::not_permitted("printing"));
    print::Layout layout = asked;
    if (source.permission == PrintPermission::LowResolution) {
        // A layout that did not ask for pictures gets default picture options here, which forces
        // it onto the picture path below. The cap only lowers: a request already under the limit
        // keeps its own dpi.
        print::ImagePrintOptions pictures = layout.as_image.value_or(print::ImagePrintOptions{});
        pictures.dpi = std::min(pictures.dpi, kLowResolutionPrintDpi);
        layout.as_image = pictures;
    }
    if (layout.as_image) {
        std::vector<std::uint64_t> pages;
        // Fills `pages` with the pages to draw, so it has to run before the drawing call. The
        // returned layout is the one used to impose the finished pictures, while `layout` still
        // supplies the picture options and the annotation choice.
        const print::Layout pictured = layout_for_pictures(layout, pages);
        // The pictures show the layers as they print, as the drawn sheets do.
        render::RenderSettings settings = source.settings;
        settings.print_usage = true;
        auto pdf =
            print_as_image(source.snapshot, settings, pages, *layout.as_image,
                           pictures_draw_annotations(layout.annotations), std::move(page_engine));
        if (!pdf)
            return std::unexpected(std::move(pdf).error());
        // The drawn pictures arrive as PDF bytes and are opened as a document of their own,
        // because the imposer takes a parsed document.
        auto pictures =
            cos::Document::open(cos::make_buffer(std::move(*pdf)), cos::Credentials{}, 1ull << 30);
        if (!pictures)
            return std::unexpected(Error::message(pictures.error().to_string()));
        return imposed(*pictures, pictured);
    }
    if (!source.snapshot.document)
        return std::unexpected(Error::message("the document can't be read for printing"));
    // The sheets' layers show what prints: each group by its print state, else as on screen.
    const std::span<const render::LayerOverride> shown =
        source.settings.layers ? std::span(*source.settings.layers)
                               : std::span<const render::LayerOverride>{};
    // `shown` is only a view into the source's settings, so it stays valid just as long as
    // `source` does.
    const std::vector<OcgState> layers = print_layer_states(*source.snapshot.document, shown);
    return imposed(*source.snapshot.document, layout,
                   print::PrintLayers{ocg_refs_in_state(layers, kLayerPrinted),
                                      ocg_refs_in_state(layers, kLayerNotPrinted)});
}

Result<cos::Bytes> print_ready_pdf(const Engine& engine, std::uint64_t document_id,
                                   const print::Layout& layout,
                                   std::shared_ptr<render::PageEngine> page_engine) {
    const OpenDocument* open = engine.find(document_id);
    if (!open)
        return std::unexpected(Error::no_such_document());
    return print_ready_pdf(print_source(*open), layout, std::move(page_engine));
}

Result<std::vector<bool>> sideways_text_pages(const Engine& engine, std::uint64_t document_id,
                                              std::span<const std::uint64_t> pages) {
    const OpenDocument* open = engine.find(document_id);
    if (!open)
        return std::unexpected(Error::no_such_document());
    const DocumentSnapshot snapshot = open->snapshot();
    if (!snapshot.document)
        return std::unexpected(Error::message("the document can't be read for printing"));
    const std::vector<pages::Page> all = pages::catalog_pages(*snapshot.document);
    std::vector<bool> sideways;
    sideways.reserve(pages.size());
    // Answers line up with the request: one per listed page, in the same order, repeats included.
    // The range test comes first, so `all` is never indexed past its end.
    for (const std::uint64_t page : pages)
        sideways.push_back(page < all.size() &&
                           print::page_has_sideways_text(*snapshot.document, all[page].dict));
    return sideways;
}

}  // namespace folionix::engine
