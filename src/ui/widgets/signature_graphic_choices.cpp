/*
 * Draws two radio buttons that edit the caller's `current` choice, each inside a group enabled
 * only when its graphic exists. A click replaces kind and payload together, so a picture never
 * stays behind under the Fill & Sign kind.
 */
#include "ui/widgets/signature_graphic_choices.hpp"

#include <string>

#include "i18n/lookup.hpp"
#include "ui/widgets/gated.hpp"
#include "ui/widgets/widgets.hpp"

namespace folionix::ui::widgets {

using Kind = settings::SignGraphic::Kind;

void choose_fill_sign(settings::SignGraphic& current) { current = {Kind::FillSign, {}}; }

void choose_image(settings::SignGraphic& current,
                  const std::optional<settings::Picture>& dialog_image) {
    if (!dialog_image) return;
    current = {Kind::Image, *dialog_image};
}

void fill_sign_graphic_choice(bool saved, settings::SignGraphic& current) {
    enabled_group(saved, [&] {
        // The toolkit hides what follows `##` but counts it in the id, which keeps these buttons
        // apart from others with the same visible text.
        const std::string label = std::string(i18n::tr("Fill & Sign signature")) + "##graphic";
        if (radio_button(label.c_str(), current.kind == Kind::FillSign) && saved)
            choose_fill_sign(current);
    });
}

void image_graphic_choice(const std::optional<settings::Picture>& dialog_image,
                          settings::SignGraphic& current) {
    enabled_group(dialog_image.has_value(), [&] {
        const std::string label = std::string(i18n::tr("Image")) + "##graphic";
        // No test for an image is needed here, as `choose_image` leaves `current` alone without
        // one.
        if (radio_button(label.c_str(), current.kind == Kind::Image))
            choose_image(current, dialog_image);
    });
}

}  // namespace folionix::ui::widgets
