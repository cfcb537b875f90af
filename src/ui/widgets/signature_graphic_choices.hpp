#pragma once

#include <optional>

#include "settings/signature_forms.hpp"

// The two middle choices of what a visible digital signature shows: the Fill & Sign signature
// saved earlier, and a chosen image. Each is live only when there is something to show.
namespace folionix::ui::widgets {

// What a click does: "Fill & Sign signature" lets go of any image payload; "Image" takes the
// dialog's image as it is now (sharing its buffers, never copying them), or changes nothing
// while the dialog holds none.
void choose_fill_sign(settings::SignGraphic& current);
void choose_image(settings::SignGraphic& current,
                  const std::optional<settings::Picture>& dialog_image);

// The two entries of the dialog's row of graphic choices, each greyed out and inert while it
// has nothing to show.
void fill_sign_graphic_choice(bool saved, settings::SignGraphic& current);
void image_graphic_choice(const std::optional<settings::Picture>& dialog_image,
                          settings::SignGraphic& current);

}  // namespace folionix::ui::widgets
