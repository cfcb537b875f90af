/*
 * Lists the pictures as views for the create library, in the order given, and passes the document
 * it builds through open_other_pdf.
 */
#include "engine/output/images_pdf.hpp"

#include <vector>

#include "create/images_pdf.hpp"
#include "engine/session/document_save_options.hpp"
#include "engine/session/other_pdf.hpp"

namespace folionix::engine {

Result<cos::SharedBuffer> pdf_from_images(std::span<const ImageInput> images,
                                          std::optional<double> dpi, const Clock& clock) {
    std::vector<create::ImageFile> files;
    files.reserve(images.size());
    for (const ImageInput& image : images) {
        // A picture without bytes stays in the list as an empty span. The spans own nothing, so
        // the callers' buffers must live until images_to_pdf returns.
        files.push_back({image.name, image.bytes ? std::span<const std::uint8_t>(*image.bytes)
                                                 : std::span<const std::uint8_t>(),
                         image.dpi});
    }
    auto made = create::images_to_pdf(files, dpi);
    if (!made) return std::unexpected(Error::message(made.error().display()));
    return open_other_pdf(*made, document_save_options(clock, 0));
}

}  // namespace folionix::engine
