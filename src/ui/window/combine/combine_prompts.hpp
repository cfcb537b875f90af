#pragma once

namespace folionix::ui {
struct AppCore;
}  // namespace folionix::ui

namespace folionix::ui::theme {
struct Palette;
}  // namespace folionix::ui::theme

namespace folionix::ui::combine {

struct CombineState;

// The password card over the files it unlocks, floating at its anchor: the typed password is
// tried on each on a worker; a wrong one keeps the card open with "Wrong password". Cancel,
// Escape or a click outside the card closes it and forgets what was typed.
void combine_unlock_prompt(AppCore& app, CombineState& state);

// The password card's row: the field bound to the typed password (masked unless shown, taking
// the keyboard when the card opens) and the button that shows or hides it. True when Enter was
// pressed in the field.
inline constexpr float kPasswordFieldHeight = 30;
struct UnlockCard;
bool password_field(UnlockCard& prompt, const theme::Palette& palette);

// The workspace's modal windows dim what is behind them in black at alpha 100; a click on that
// backdrop closes them. Called inside the modal.
void dim_backdrop();
bool backdrop_clicked();

// The question before combining with files that can't be read: "Combine the rest" combines
// without them.
void combine_unreadable_prompt(AppCore& app, CombineState& state);

}  // namespace folionix::ui::combine
