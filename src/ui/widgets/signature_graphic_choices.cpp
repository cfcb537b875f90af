#include "ui/widgets/signature_graphic_choices.hpp"

#include <string>

#include "i18n/lookup.hpp"
#include "ui/widgets/gated.hpp"
#include "ui/widgets/widgets.hpp"

namespace folionix::ui::widgets {

void choose_fill_sign(GraphicChoice& current) { current = SavedFillSign{}; }

void choose_image(GraphicChoice& current, const std::optional<ChosenImage>& dialog_image) {
    if (!dialog_image) return;
    current = *dialog_image;
}

void fill_sign_graphic_choice(bool saved, GraphicChoice& current) {
    gated(saved, [&] {
        const std::string label = std::string(i18n::tr("Fill & Sign signature")) + "##graphic";
        if (selectable(label.c_str(), std::holds_alternative<SavedFillSign>(current)))
            choose_fill_sign(current);
    });
}

void image_graphic_choice(const std::optional<ChosenImage>& dialog_image, GraphicChoice& current) {
    gated(dialog_image.has_value(), [&] {
        const std::string label = std::string(i18n::tr("Image")) + "##graphic";
        if (selectable(label.c_str(), std::holds_alternative<ChosenImage>(current)))
            choose_image(current, dialog_image);
    });
}

}  // namespace folionix::ui::widgets
