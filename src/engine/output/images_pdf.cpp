#include "engine/output/images_pdf.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "codec/stored_resolution.hpp"
#include "cos/number_format.hpp"
#include "engine/commands/mark_picture.hpp"
#include "engine/session/document_save_options.hpp"
#include "engine/session/standalone_pdf.hpp"

namespace folionix::engine {

namespace {

// "q w 0 0 h 0 0 cm /Im0 Do Q": the picture stretched over the whole page.
cos::Bytes image_page_content(double width, double height) {
    cos::Bytes out;
    const auto text = [&out](std::string_view part) { out.insert(out.end(), part.begin(), part.end()); };
    text("q ");
    cos::write_real(width, out);
    text(" 0 0 ");
    cos::write_real(height, out);
    text(" 0 0 cm /Im0 Do Q\n");
    return out;
}

}  // namespace

Result<cos::SharedBuffer> pdf_from_images(std::span<const ImageInput> images,
                                          std::optional<double> dpi, const Clock& clock) {
    if (images.empty())
        return std::unexpected(Error::message("there are no pictures to make pages from"));
    cos::Document doc = cos::Document::new_document();
    const cos::ObjectId tree{1, 0};
    cos::Array kids;
    for (const ImageInput& image : images) {
        auto placed = store_mark_picture(doc, PictureSource{image.name, image.bytes, 0});
        if (!placed)
            return std::unexpected(std::move(placed.error()));
        if (placed->kind != edit::PlacedXObject::Image) {
            return std::unexpected(
                Error::message(fmt::format("{} is not a PNG or JPEG picture", image.name)));
        }
        // One pixel is one point when stored; other resolutions scale the page from that.
        const std::optional<double> resolution =
            dpi ? dpi : codec::stored_resolution(*image.bytes);
        const double scale = resolution && *resolution > 0 ? 72.0 / *resolution : 1.0;
        const double width = std::max(placed->width * scale, 0.01);
        const double height = std::max(placed->height * scale, 0.01);
        cos::Dictionary xobjects({{"Im0", placed->object}});
        cos::Dictionary resources({{"XObject", std::move(xobjects)}});
        const cos::ObjectId content =
            doc.add_object(cos::Stream::make({}, image_page_content(width, height)));
        cos::Dictionary page({{"Type", cos::Object::name("Page")},
                              {"Parent", tree},
                              {"MediaBox", cos::Array{0, 0, width, height}},
                              {"Resources", std::move(resources)},
                              {"Contents", content}});
        kids.push_back(doc.add_object(std::move(page)));
    }
    const auto count = static_cast<std::int64_t>(kids.size());
    doc.replace_object(1, 0,
                       cos::Dictionary({{"Type", cos::Object::name("Pages")},
                                        {"Kids", std::move(kids)},
                                        {"Count", count}}));
    return written_standalone(doc, document_save_options(clock, 0));
}

}  // namespace folionix::engine
