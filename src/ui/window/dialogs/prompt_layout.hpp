#pragma once

#include <utility>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/theme/theme.hpp"
#include "ui/widgets/check_look.hpp"
#include "ui/widgets/frame_outline.hpp"

// What every prompt and dialog of the main window shares: the stack of modals they are drawn
// in, the style inside them, the header row and the right-to-left button row.
namespace folionix::ui::dialogs {

// The warning colour of prompts; fixed rather than themed so it reads as a warning everywhere.
inline constexpr std::uint32_t warning_red = 0xd13b3bff;

// One modal of the stack, drawn with `content` in a card `width` points wide. `close_request`
// comes back true when the user dismissed it (Escape or a click on the backdrop); only the
// topmost modal can be dismissed.
struct ModalLayer {
    std::string id;
    float width = 520;
    std::function<void()> content;
    bool close_request = false;
    bool outside_press_closes = true;  // false: only Escape dismisses it
    // A modal that shows its own card instead of `content`: given what is stacked above it (none
    // when it is the top one), to draw inside its card, it settles its dismissal itself.
    std::function<void(const std::function<void()>& above)> card{};
    // What its answer does, run once the whole stack was drawn (a layer above may have taken the
    // keys), given whether the user dismissed it.
    std::function<void(bool dismissed)> answered{};
};

// What the prompt host hands each prompt of a frame: the stack being built (a prompt added later
// lies above) and the palette the stack is drawn in.
struct PromptContext {
    std::vector<ModalLayer>& layers;
    const theme::Palette& palette;
};

// Whether the user dismissed the modal being drawn (Escape, or a press outside it unless
// `outside_press_closes` is false) while it is the topmost one: no modal or other pop-up lies
// above it.
bool modal_dismissed(bool outside_press_closes = true);

// Draws the layers, each one inside the one before it: the toolkit keeps only one modal at the
// root, so stacked prompts must nest to stay open together. The last layer lies on top.
void draw_modal_stack(std::span<ModalLayer> layers);

// The prompt style for the content drawn while it lives: outlined fields, rounded corners,
// check boxes and radio buttons on the hover fill while text fields keep the input fill, framed
// controls outlined while hovered, a stronger outline on the field taking the keys and 30-point
// rows. It never leaks past the content.
class PromptStyle {
  public:
    explicit PromptStyle(const theme::Palette& p);
    ~PromptStyle();
    PromptStyle(const PromptStyle&) = delete;
    PromptStyle& operator=(const PromptStyle&) = delete;

    // The height of the rows the content opens (its header and button rows) under the style.
    static constexpr float interaction_height = 30;

  private:
    widgets::ToggleFillScope toggles_;
    widgets::FrameOutlinesScope outlines_;
    float rows_before_;
};

// Puts the prompt style on the content about to be drawn; it lasts as long as the guard kept.
// The toolkit's style is one for the whole window, so the content's area is where the guard
// lives: each content opens it first and lets it go at its end.
[[nodiscard]] PromptStyle apply_prompt_style(const theme::Palette& p);

// The hover and focus outlines of a framed area just drawn under the prompt style (the controls
// of the widget layer draw their own): 1 point in the secondary text colour while the pointer is
// on it, 1.5 points in the accent while it takes the keys. The toolkit has one border colour for
// every state, so these are drawn over it.
void outline_framed_item(const theme::Palette& p);

// Vertical space.
void gap(float points);
// A semibold label of `points` size.
void heading(std::string_view shown, float points);
// A text laid out once with the current font and wrapping setting, in its colour: its size is
// known before it is drawn, so a dialog can measure a line and then place it.
struct LaidOutText {
    std::string text;
    std::uint32_t colour = 0;  // packed, as the toolkit draws it
    float wrap_width = -1;     // points; negative when the text does not wrap
    float width = 0, height = 0;
};
std::shared_ptr<const LaidOutText> layout_text_line(std::string_view text, std::uint32_t colour);
// Draws a laid-out text at the cursor as one label item of its size.
void draw_text_line(const LaidOutText& laid);

// A label that wraps within the content; `colour` 0 keeps the text colour.
void message(std::string_view shown, std::uint32_t colour = 0);
// The same label kept beside the dialog's buttons (drawn with the rows under a scrolled body):
// the reason a button is greyed stays in sight however far the body scrolls. Call it before
// button_row.
void footer_message(std::string shown, std::uint32_t colour = 0);

// A tinted 22-point icon ("square" when the set lacks it) and a semibold title, in one row.
// True while the title is hovered.
bool prompt_header(std::string_view icon, std::uint32_t tint, std::string_view title,
                   float title_size);

// One button of a row: English label (shown translated) unless `shown` is given.
struct RowButton {
    std::string_view label;
    std::optional<std::string> shown{};
    bool enabled = true;
    float gap_before = 0;  // extra space on its right, before it
    bool at_left = false;  // placed from the left edge rightwards instead, in row order
    // A button that draws itself at the cursor, given `enabled`, and says whether it was
    // clicked; its place is still measured from the shown text.
    bool (*content)(bool enabled) = nullptr;
};
// Draws the buttons from the right edge leftwards (those `at_left` from the left edge
// rightwards), the first one primary; gives the index of the one clicked in this frame.
std::optional<std::size_t> button_row(std::span<const RowButton> buttons);
// The two rows most dialogs close with. "OK" alone: `clicked` becomes whether it was clicked in
// this frame. "OK" at the right end with "Cancel" to its left: a click sets its flag, which is
// never cleared here.
void ok_button(bool& clicked);
void ok_cancel_buttons(bool& confirmed, bool& cancelled);
// As above with one more button at the row's left end; a click on it sets `left_clicked`.
void ok_cancel_buttons(bool& confirmed, bool& cancelled, RowButton left, bool& left_clicked);

}  // namespace folionix::ui::dialogs

namespace folionix::ui::widgets {

// The confirm-and-cancel pair: the caller's confirm label (primary, at the right end) and
// "Cancel" to its left; a click sets its flag, which is never cleared here.
void confirm_cancel_buttons(std::string_view confirm, bool& confirmed, bool& cancelled);
// The pair as a row of its own: (confirmed, cancelled) in this frame.
std::pair<bool, bool> confirm_cancel_row(std::string_view confirm);

}  // namespace folionix::ui::widgets
