#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

// The two middle choices of what a visible digital signature shows: the Fill & Sign signature
// saved earlier, and a chosen image. Each is live only when there is something to show.
namespace folionix::ui::widgets {

// The chosen image as the signing dialog holds it. Choices share its buffers, never copy them.
struct ChosenImage {
    std::shared_ptr<const std::vector<std::uint8_t>> file;    // the file as read
    std::shared_ptr<const std::vector<std::uint8_t>> pixels;  // decoded for the preview
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

struct SignerName {};
struct SavedFillSign {};
using GraphicChoice = std::variant<SignerName, SavedFillSign, ChosenImage>;

// What a click does: "Fill & Sign signature" lets go of any image payload; "Image" takes the
// dialog's image as it is now, or changes nothing while the dialog holds none.
void choose_fill_sign(GraphicChoice& current);
void choose_image(GraphicChoice& current, const std::optional<ChosenImage>& dialog_image);

// The two entries, each greyed out and inert while it has nothing to show.
void fill_sign_graphic_choice(bool saved, GraphicChoice& current);
void image_graphic_choice(const std::optional<ChosenImage>& dialog_image, GraphicChoice& current);

}  // namespace folionix::ui::widgets
