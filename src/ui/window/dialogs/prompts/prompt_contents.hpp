#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ui/dialogs/prompt_rules.hpp"
#include "ui/window/files/close_prompt.hpp"
#include "ui/theme/theme.hpp"

// The contents of the pump's small prompts. Each draws inside its modal and writes the user's
// answer into a byte the pump owns; `no_answer` stays there until a button is pressed.
namespace folionix::ui::dialogs {

inline constexpr std::uint8_t no_answer = 2;

// Link and e-mail confirmation: 1 open, 0 cancel.
void link_prompt_content(const theme::Palette& p, const LinkPrompt& prompt,
                         std::uint8_t& answer);
// The whole address, never translated, in a box up to 120 points high that scrolls beyond.
void address_box(std::string_view address, const theme::Palette& p);
// Its row, from the right: "Cancel" (primary) 0, the confirm label (English, shown translated) 1.
void link_prompt_buttons(std::string_view confirm, std::uint8_t& answer);

// The save prompt's content for the document named `full_name` (shortened past 80 characters,
// whole in the heading's tooltip); a button pressed in this frame sets `choice`.
void save_prompt_body(const theme::Palette& p, std::string_view full_name, SaveChoice& choice);
// Its row, from the right: "Save" (primary), "Cancel", a 24-point gap, "Don't save".
void save_prompt_buttons(SaveChoice& choice);

// A password prompt's answer in one frame.
enum class PromptAnswer : std::uint8_t { Confirmed = 0, Cancelled = 1, Showing = 2 };

// Shows the password prompt `id` for this frame, a modal of its own holding the content below,
// and gives its answer: a dismissal (Escape, a press on the backdrop) cancels. The caller calls
// it every frame while its request waits and acts on Confirmed or Cancelled. `above` draws the
// modals stacked on this one, inside its card; while there are any, they alone are dismissed.
PromptAnswer password_prompt_body(const theme::Palette& p, std::string_view id,
                                  std::string_view title, std::string_view message,
                                  std::string& password, const std::optional<std::string>& note,
                                  std::string_view confirm,
                                  const std::function<void()>& above = {});

// Password (open or permissions): 0 confirm, 1 cancel, 2 still open. `note` is English.
void password_prompt_content(const theme::Palette& p, std::string_view title,
                             std::string_view message, std::string& password,
                             const std::optional<std::string>& note, std::string_view confirm,
                             std::uint8_t& answer);
// Its row, from the right: the confirm label (primary) 0, "Cancel" 1.
void password_prompt_buttons(std::string_view confirm, std::uint8_t& answer);

// Full Screen request: 1 full screen, 0 not now.
void full_screen_prompt_content(const theme::Palette& p, std::uint8_t& answer);
// Its row, from the right: "Not now" (primary) 0, "Full Screen" 1.
void full_screen_prompt_buttons(std::uint8_t& answer);

// Another local PDF: 1 allow, 0 cancel.
void linked_pdf_prompt_content(const theme::Palette& p, const std::filesystem::path& path,
                               std::uint8_t& answer);
// The path in a box up to 160 points high that scrolls beyond; bytes that are not text show as
// U+FFFD.
void path_box(const std::filesystem::path& path, const theme::Palette& p);
// Its row, from the right: "Cancel" (primary) 0, "Allow" 1.
void linked_pdf_prompt_buttons(std::uint8_t& answer);

}  // namespace folionix::ui::dialogs
