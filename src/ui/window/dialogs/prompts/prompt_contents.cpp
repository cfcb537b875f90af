/*
 * Draws the contents of the link, save, password, full screen and linked PDF prompts. A content
 * function applies the prompt style, lays out its texts and ends in a button function, which
 * writes the caller's answer only when something was clicked, so the caller must set it to a "no
 * answer" value beforehand. The numbers differ between prompts: for links, linked PDFs and full
 * screen 0 declines and 1 accepts, while for passwords 0 confirms and 1 cancels. The password body
 * also opens and ends its own modal and turns the number into a PromptAnswer.
 */
#include "ui/window/dialogs/prompts/prompt_contents.hpp"

#include <algorithm>
#include <array>
#include <string>

#include <imgui.h>

#include "engine/links/link_safety.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "i18n/unicode_text.hpp"
#include "ui/dialogs/dialog_frame.hpp"
#include "ui/dialogs/modal.hpp"
#include "ui/dialogs/prompt_rules.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/dialogs/prompt_layout.hpp"

namespace folionix::ui::dialogs {

namespace {

std::string tr_string(std::string_view english) {
    return std::string(i18n::tr(english));
}

// A box that grows with its text up to `max_height` points and scrolls beyond; the text in
// `face` when one is given, else in the body face.
void text_box(const char* id, std::string_view text, float max_height, const theme::Palette& p,
              ImFont* face = nullptr) {
    // Pushed before measuring, so the height is worked out in the same face the text is drawn in.
    if (face != nullptr) ImGui::PushFont(face);
    const float width = ImGui::GetContentRegionAvail().x;
    // The text is measured at the width left inside the child's padding: 400 points with 8 on each
    // side wraps at 384. Measuring at the full width could give too few lines and a box too short
    // for its text.
    const float wrap = width - 2 * ImGui::GetStyle().WindowPadding.x;
    const float height = ImGui::CalcTextSize(text.data(), text.data() + text.size(), false, wrap).y +
                         2 * ImGui::GetStyle().WindowPadding.y;
    widgets::begin_child(id, ImVec2(width, std::min(height, max_height)), true);
    ImGui::PushTextWrapPos(0);
    widgets::label(text);
    ImGui::PopTextWrapPos();
    widgets::end_child();
    outline_framed_item(p);
    if (face != nullptr) ImGui::PopFont();
}

std::uint32_t rgba_of(theme::Color c) {
    return theme::rgba(c);
}

}  // namespace

void link_prompt_content(const theme::Palette& p, const LinkPrompt& prompt,
                         std::uint8_t& answer) {
    // Kept in a named local so that it lives until the function returns, past the buttons; an
    // unnamed result would be destroyed on this line.
    const PromptStyle style = apply_prompt_style(p);
    const bool mail = is_mail_address(prompt.address);
    const LinkPromptTexts texts = link_prompt_texts(mail);
    prompt_header("external-link", rgba_of(p.accent), tr_string(texts.title), 16);
    gap(6);
    message(i18n::fill_placeholders(i18n::tr(texts.message),
                                    {{"who", tr_string(source_text(prompt.source))}}));
    gap(6);
    // An address without a host to show, for which this returns nothing, skips the heading and
    // both warnings; the full address below is shown regardless.
    if (const auto host = engine::link_host(prompt.address)) {
        heading(host->host, 14);
        // At most one warning appears: mixed alphabets take precedence, in red, and the milder
        // text is for hosts that are internationalized without mixing.
        if (host->mixed_scripts) {
            message(i18n::tr("This web address mixes letters from different alphabets, a common "
                             "way to imitate another site's name."),
                    warning_red);
        } else if (host->internationalized) {
            message(i18n::tr("This web address uses letters from another alphabet, which can "
                             "look like familiar ones."));
        }
    }
    address_box(prompt.address, p);
    gap(8);
    message(i18n::tr("Only continue if you trust this document. An address can carry "
                     "information from the document, such as what you typed into its form."),
            rgba_of(p.text_secondary));
    gap(14);
    link_prompt_buttons(texts.confirm, answer);
}

void address_box(std::string_view address, const theme::Palette& p) {
    text_box("##address", address, 120, p);
}

// Cancel is index 0 and gives 0, the confirming button gives 1. With no click the answer keeps the
// value it came with.
void link_prompt_buttons(std::string_view confirm, std::uint8_t& answer) {
    const std::array<RowButton, 2> buttons{RowButton{"Cancel"}, RowButton{confirm}};
    if (const auto clicked = button_row(buttons))
        answer = *clicked == 0 ? 0 : 1;
}

void save_prompt_body(const theme::Palette& p, std::string_view full_name, SaveChoice& choice) {
    const PromptStyle style = apply_prompt_style(p);
    const std::string shown = shortened_name(full_name);
    const std::string title = i18n::fill_placeholders(
        i18n::tr("Save changes to “{name}” before closing?"), {{"name", shown}});
    // The header has to be the left operand: it is what draws the title, and with the name test
    // first an unshortened name would skip it. The tooltip is added only when shortening changed
    // the name.
    if (prompt_header("save", rgba_of(p.accent), title, 16) && shown != full_name)
        widgets::tooltip(std::string(full_name).c_str());
    gap(6);
    message(i18n::tr("Your changes will be lost if you don't save them."),
            rgba_of(p.text_secondary));
    gap(14);
    save_prompt_buttons(choice);
}

void save_prompt_buttons(SaveChoice& choice) {
    const std::array<RowButton, 3> buttons{RowButton{"Save"}, RowButton{"Cancel"},
                                           RowButton{"Don't save", std::nullopt, true, 24}};
    if (const auto clicked = button_row(buttons)) {
        // In the same order as the buttons above, since the clicked index picks the value: 2 is
        // DontSave. Reordering one list means reordering the other.
        constexpr std::array<SaveChoice, 3> values{SaveChoice::Save, SaveChoice::Cancel,
                                                   SaveChoice::DontSave};
        choice = values[*clicked];
    }
}

// Sets the answer to 0 on Enter or the confirming button and to 1 on Cancel. The password isn't
// checked here, so Enter on an empty field confirms too. Title, message and confirm label are
// shown as passed, while the note is looked up for translation here.
void password_prompt_content(const theme::Palette& p, std::string_view title,
                             std::string_view message_text, std::string& password,
                             const std::optional<std::string>& note, std::string_view confirm,
                             std::uint8_t& answer) {
    const PromptStyle style = apply_prompt_style(p);
    prompt_header("lock", rgba_of(p.accent), title, 17);
    gap(6);
    message(message_text);
    gap(8);
    // Typing always goes to the field, from the first frame on and after a click elsewhere.
    ImGui::SetKeyboardFocusHere();
    // At least 30 points high, whatever the interface font's size.
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                        ImVec2(10, std::max(6.0f, (30 - ImGui::GetFontSize()) / 2)));
    // With the padding above, a font of size 13 gives 13 + 2 * 8.5 = 30, and one of size 20 gives
    // 20 + 2 * 6 = 32. The width of -1 runs the field to the right edge.
    ImGui::SetNextItemWidth(-1);
    const std::string hint(i18n::tr("Password"));
    widgets::input_text("##password", password, ImGuiInputTextFlags_Password, hint.c_str());
    // Read straight after the field, because both tests refer to the last item drawn.
    const bool focused = ImGui::IsItemFocused() || ImGui::IsItemDeactivated();
    ImGui::PopStyleVar();
    // The toolkit drops a one-line field's focus on Enter, so a field that just lost it counts.
    if (focused && (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false) ||
                    ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter), false)))
        answer = 0;
    if (note) {
        gap(4);
        message(i18n::tr(*note), warning_red);
    }
    gap(12);
    password_prompt_buttons(confirm, answer);
}

// Draws the whole password modal for one frame. If the modal doesn't begin, nothing more is drawn
// or ended and the prompt counts as still showing.
PromptAnswer password_prompt_body(const theme::Palette& p, std::string_view id,
                                  std::string_view title, std::string_view message_text,
                                  std::string& password, const std::optional<std::string>& note,
                                  std::string_view confirm, const std::function<void()>& above) {
    const float area = ImGui::GetIO().DisplaySize.y;
    if (!begin_modal(id, password_prompt_width + 2 * modal_padding_x, body_max_height(area)))
        return PromptAnswer::Showing;
    std::uint8_t answer = no_answer;
    password_prompt_content(p, title, message_text, password, note, confirm, answer);
    // The modals above, and the check whether this one was dismissed, belong to the card.
    end_modal_body();
    // With `above` given, dismissal isn't checked at all, so this prompt then ends only through
    // Enter or its own buttons.
    bool dismissed = false;
    if (above)
        above();
    else
        dismissed = modal_dismissed();
    end_modal();
    // Confirming is tested first, so it wins if the modal is also dismissed in the same frame.
    if (answer == 0)
        return PromptAnswer::Confirmed;
    if (answer == 1 || dismissed)
        return PromptAnswer::Cancelled;
    return PromptAnswer::Showing;
}

// The confirming button comes first here, so 0 means yes, the reverse of the link prompt.
void password_prompt_buttons(std::string_view confirm, std::uint8_t& answer) {
    // The caller's label is translated already: it is shown as it is.
    const std::array<RowButton, 2> buttons{RowButton{confirm, std::string(confirm)},
                                           RowButton{"Cancel"}};
    if (const auto clicked = button_row(buttons))
        answer = *clicked == 0 ? 0 : 1;
}

void full_screen_prompt_content(const theme::Palette& p, std::uint8_t& answer) {
    const PromptStyle style = apply_prompt_style(p);
    prompt_header("maximize", rgba_of(p.accent), tr_string("Open in Full Screen mode?"), 16);
    gap(6);
    message(i18n::tr("This document asks to open in Full Screen mode: the page fills the screen "
                     "and nothing else shows. Press Esc at any time to leave it."));
    gap(14);
    full_screen_prompt_buttons(answer);
}

// "Not now" is 0 and "Full Screen" is 1, so declining has the lower number as in the link prompt.
void full_screen_prompt_buttons(std::uint8_t& answer) {
    const std::array<RowButton, 2> buttons{RowButton{"Not now"}, RowButton{"Full Screen"}};
    if (const auto clicked = button_row(buttons))
        answer = *clicked == 0 ? 0 : 1;
}

void linked_pdf_prompt_content(const theme::Palette& p, const std::filesystem::path& path,
                               std::uint8_t& answer) {
    const PromptStyle style = apply_prompt_style(p);
    heading(i18n::tr("Open this local PDF?"), 16);
    gap(6);
    message(i18n::tr("This document is trying to open a local file:"));
    path_box(path, p);
    gap(8);
    message(i18n::tr("Only allow this if you trust the source document."));
    gap(14);
    linked_pdf_prompt_buttons(answer);
}

void path_box(const std::filesystem::path& path, const theme::Palette& p) {
    // Linux paths are bytes: anything that is not UTF-8 shows as U+FFFD. Monospaced, so look-alike
    // names stand apart letter by letter.
    text_box("##path", i18n::encode_utf8(i18n::decode_utf8(path.string())), 160, p,
             theme::font(theme::FontFamily::Monospace, 13));
}

// Only a click on "Allow" gives 1; "Cancel" gives 0, and no click leaves the answer alone.
void linked_pdf_prompt_buttons(std::uint8_t& answer) {
    const std::array<RowButton, 2> buttons{RowButton{"Cancel"}, RowButton{"Allow"}};
    if (const auto clicked = button_row(buttons))
        answer = *clicked == 0 ? 0 : 1;
}

}  // namespace folionix::ui::dialogs
