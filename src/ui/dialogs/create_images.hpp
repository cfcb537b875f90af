#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/commands/edit_records.hpp"

// Create PDF from images: the chosen image files waiting for the dialog's answer and how their
// pages are sized.
namespace folionix::ui::dialogs {

struct ImageFile {
    std::string name;
    engine::SharedBytes bytes;
};
using ImageFileList = std::vector<ImageFile>;

enum class ImageResolution : std::uint8_t { FromImage = 0, Fixed72 = 1, Custom = 2 };

inline constexpr double image_dpi_min = 1;
inline constexpr double image_dpi_max = 1200;
inline constexpr double image_dpi_default = 300;

struct CreateImagesOptions {
    ImageResolution mode = ImageResolution::FromImage;
    double custom_dpi = image_dpi_default;
};

// The files waiting for the dialog and its options.
struct CreateImagesState {
    std::optional<ImageFileList> files;  // none: no creation pending
    CreateImagesOptions options;
};

// Stores a non-empty list (replacing any earlier one) and starts the options from their
// defaults; false for an empty list, which opens nothing.
bool take_images_for_pdf(CreateImagesState& state, ImageFileList files);

// The resolution every page is sized with; none: each image's own (72 when it has none).
std::optional<double> fixed_resolution(const CreateImagesOptions& options);

// The new document's name: "scan.pdf" for one image "scan.jpeg", "Images.pdf" for several.
std::string images_document_name(const ImageFileList& files);

}  // namespace folionix::ui::dialogs
