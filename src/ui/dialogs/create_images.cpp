/*
 * Holds the chosen images until the dialog is answered, then derives the page resolution and the
 * name of the new document from them and the options.
 */
#include "ui/dialogs/create_images.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace folionix::ui::dialogs {

bool take_images_for_pdf(CreateImagesState& state, ImageFileList files) {
    // An empty list leaves the pending files and options untouched.
    if (files.empty())
        return false;
    state.files = std::move(files);
    state.options = CreateImagesOptions{};
    return true;
}

std::optional<double> fixed_resolution(const CreateImagesOptions& options) {
    switch (options.mode) {
    case ImageResolution::FromImage: return std::nullopt;
    case ImageResolution::Fixed72: return 72.0;
    // Only Custom goes on to the checks below.
    case ImageResolution::Custom: break;
    }
    // A value that slipped past the field (NaN, out of range) still sizes pages sensibly.
    if (!std::isfinite(options.custom_dpi))
        return image_dpi_default;
    // NaN would pass through clamp unchanged, hence the test before it. 5000 becomes 1200 and 0.2
    // becomes 1.
    return std::clamp(options.custom_dpi, image_dpi_min, image_dpi_max);
}

std::string images_document_name(const ImageFileList& files) {
    if (files.size() != 1)
        return "Images.pdf";
    std::string stem = std::filesystem::path(files.front().name).stem().string();
    if (stem.empty())
        stem = "Images";
    return stem + ".pdf";
}

}  // namespace folionix::ui::dialogs
