#include "ui/window/combine/combine_prompts.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "jobs/repaint.hpp"
#include "jobs/worker.hpp"
#include "ui/bidi/bidi_display.hpp"
#include "ui/combine/combine_state.hpp"
#include "ui/combine/unlocking.hpp"
#include "ui/combine/view_rules.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/card_shadow.hpp"
#include "ui/widgets/elided_label.hpp"
#include "ui/widgets/gated.hpp"
#include "ui/widgets/item_record.hpp"
#include "ui/widgets/pill_button.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/files/combine_files.hpp"
#include "ui/window/open/open_submit.hpp"
#include "ui/window/widgets/icon_button.hpp"

namespace folionix::ui::combine {

namespace {

constexpr ImU32 kPromptRed = IM_COL32(0xd7, 0x37, 0x3f, 0xff);

bool escape_pressed() {
    return ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape));
}

void prompt_gap(float points) {
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + points - ImGui::GetStyle().ItemSpacing.y);
}

void tinted_label(const std::string& text, ImU32 colour, float wrap) {
    ImGui::PushStyleColor(ImGuiCol_Text, colour);
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + wrap);
    widgets::label(text);
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
}

// An icon and a semibold title on one line; a title too long for `width` is cut and shown whole
// in its tooltip.
void prompt_title(std::string_view icon, float icon_side, ImU32 tint, const std::string& title,
                  float points, float width) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImFont* font = theme::font(theme::FontFamily::Semibold, points);
    const float line = std::max(icon_side, points * 1.25f);
    icons::paint_icon(*ImGui::GetWindowDrawList(), ImVec2(at.x, at.y + (line - icon_side) / 2),
                      ImVec2(at.x + icon_side, at.y + (line + icon_side) / 2), icon, icon_side,
                      tint);
    const float room = width - icon_side - 8;
    const std::string shown = widgets::elide_to_width(title, room, [&](std::string_view text) {
        return widgets::text_width(text, *font, points);
    });
    const float text_height = font->CalcTextSizeA(points, FLT_MAX, 0, shown.c_str()).y;
    ImGui::GetWindowDrawList()->AddText(font, points,
                                        ImVec2(at.x + icon_side + 8, at.y + (line - text_height) / 2),
                                        theme::packed(theme::palette().text), shown.c_str());
    ImGui::Dummy(ImVec2(width, line));
    WidgetNode node;
    node.id = ImGui::GetID(title.c_str());
    node.role = "Label";
    node.label = title;
    widgets::record_last_item(std::move(node), false);
    if (shown != title && ImGui::IsItemHovered())
        widgets::tooltip(title);
}

// Two pill buttons at the right edge of `width`: the first primary, the second plain before it;
// both labels already translated.
std::optional<std::size_t> prompt_buttons(std::string_view a, bool first_enabled,
                                          std::string_view b, float width) {
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    const float left = ImGui::GetCursorPosX() + width - widgets::pill_width(a) - spacing -
                       widgets::pill_width(b);
    ImGui::SetCursorPosX(left);
    std::optional<std::size_t> clicked;
    if (widgets::pill_button("second", b, false))
        clicked = 1;
    ImGui::SameLine();
    widgets::enabled_group(first_enabled, [&] {
        if (widgets::pill_button("first", a, true) && first_enabled)
            clicked = 0;
    });
    return clicked;
}

// The show-or-hide button beside the password, centred on the field's height; a hovered or
// pressed button is outlined like a hovered field.
void show_password_button(UnlockCard& prompt, const theme::Palette& palette) {
    constexpr float side = 26;
    ImGui::SameLine();
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + (kPasswordFieldHeight - side) / 2);
    const bool show = prompt.show_password;
    if (icons::icon_button("show-password", show ? "eye-off" : "eye", side,
                           i18n::tr(show ? "Hide password" : "Show password")))
        prompt.show_password = !show;
    if (ImGui::IsItemHovered() || ImGui::IsItemActive())
        ImGui::GetWindowDrawList()->AddRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax(),
                                            theme::packed(palette.text_secondary), palette.radius,
                                            0, 1);
}

}  // namespace

// The field keeps its fill in every state and shows the state in its outline: thin while idle,
// stronger while hovered, the accent while it takes the keys. Its text sits 10 points in from
// the sides and at least 6 from the top and bottom of its 30-point height.
bool password_field(UnlockCard& prompt, const theme::Palette& palette) {
    if (!prompt.focus_requested) {
        ImGui::SetKeyboardFocusHere();
        prompt.focus_requested = true;
    }
    constexpr float rounding = 4;
    const float margin_y = std::max(6.0f, (kPasswordFieldHeight - ImGui::GetFontSize()) / 2);
    ImGui::SetNextItemWidth(290);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(10, margin_y));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, rounding);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0);
    for (const ImGuiCol fill : {ImGuiCol_FrameBg, ImGuiCol_FrameBgHovered, ImGuiCol_FrameBgActive})
        ImGui::PushStyleColor(fill, theme::packed(palette.input_bg));
    const std::string hint(i18n::tr("Password"));
    const bool entered = widgets::input_text(
        "##combine-password", prompt.password,
        (prompt.show_password ? 0 : ImGuiInputTextFlags_Password) |
            ImGuiInputTextFlags_EnterReturnsTrue,
        hint.c_str());
    if (ImGui::IsItemEdited())
        prompt.error.reset();
    const bool focused = ImGui::IsItemActive();
    const bool hovered = ImGui::IsItemHovered();
    const theme::Color outline = focused   ? palette.accent
                                 : hovered ? palette.text_secondary
                                           : palette.border;
    ImGui::GetWindowDrawList()->AddRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax(),
                                        theme::packed(outline), rounding, 0, focused ? 1.5f : 1);
    ImGui::PopStyleColor(3);
    ImGui::PopStyleVar(3);
    show_password_button(prompt, palette);
    return entered;
}

namespace {

// A press of any mouse button this frame that lands outside `card`.
bool clicked_outside(const ImRect& card) {
    for (int button = 0; button < ImGuiMouseButton_COUNT; ++button) {
        if (ImGui::IsMouseClicked(button) && !card.Contains(ImGui::GetIO().MouseClickedPos[button]))
            return true;
    }
    return false;
}

// What the card asks for this frame.
struct CardAnswer {
    bool submit = false;
    bool cancel = false;
};

constexpr float kCardWidth = 340;

// The card's title row: the lock and "Unlock {name}" or "Unlock {n} files".
void password_card_title(const std::string& title, const theme::Palette& palette) {
    prompt_title("lock", 16, theme::packed(palette.icon), title, 14, kCardWidth);
}

// "Unlock" (off while nothing is typed or a try is under way) and "Cancel" at the right edge.
CardAnswer password_card_buttons(bool may_unlock) {
    const auto clicked =
        prompt_buttons(i18n::tr("Unlock"), may_unlock, i18n::tr("Cancel"), kCardWidth);
    return CardAnswer{clicked == 0, clicked == 1};
}

// The card's content, top to bottom; Enter in the field submits like "Unlock".
CardAnswer password_card(UnlockCard& prompt, const UnlockWording& wording,
                         const theme::Palette& palette, bool busy) {
    password_card_title(wording.title, palette);
    prompt_gap(4);
    tinted_label(wording.hint, theme::packed(palette.text_secondary), kCardWidth);
    if (wording.several)
        tinted_label(std::string(i18n::tr("The same password is tried on each file.")),
                     theme::packed(palette.text_muted), kCardWidth);
    prompt_gap(8);
    const bool entered = password_field(prompt, palette);
    if (prompt.error)
        tinted_label(*prompt.error, kPromptRed, kCardWidth);
    prompt_gap(6);
    tinted_label(
        std::string(i18n::tr("The password is only used to read the file; it isn't saved.")),
        theme::packed(palette.text_muted), kCardWidth);
    prompt_gap(8);
    CardAnswer answer = password_card_buttons(!busy && !prompt.password.empty());
    answer.submit = answer.submit || entered;
    return answer;
}

constexpr float kPromptWidth = 460;
constexpr std::size_t kListedFiles = 8;

void unreadable_prompt_title() {
    prompt_title("triangle-alert", 22, kPromptRed,
                 std::string(i18n::tr("Leave out files that can't be read?")), 16, kPromptWidth);
}

// One file: its name in the text colour after a bullet, then why it can't be read.
void unreadable_row(const std::pair<std::string, std::string>& file, const theme::Palette& palette) {
    widgets::label("\u2022 " + bidi::as_drawn(file.first), "\u2022 " + file.first);
    ImGui::SameLine();
    tinted_label(file.second, theme::packed(palette.text_secondary), kPromptWidth);
}

// 1: "Combine the rest", 0: "Cancel", 2: neither this frame.
std::uint8_t unreadable_prompt_buttons() {
    const auto clicked =
        prompt_buttons(i18n::tr("Combine the rest"), true, i18n::tr("Cancel"), kPromptWidth);
    return clicked == 0 ? 1 : clicked == 1 ? 0 : 2;
}

// The question's content; the decision it returns is 2 while none was made.
std::uint8_t unreadable_prompt(const std::vector<std::pair<std::string, std::string>>& files,
                               const theme::Palette& palette) {
    unreadable_prompt_title();
    prompt_gap(6);
    tinted_label(
        std::string(i18n::tr("These files can't be read, so they won't be in the combined PDF:")),
        theme::packed(palette.text_secondary), kPromptWidth);
    prompt_gap(6);
    for (std::size_t i = 0; i < files.size() && i < kListedFiles; ++i)
        unreadable_row(files[i], palette);
    if (files.size() > kListedFiles)
        tinted_label(i18n::fill_placeholders(i18n::tr("and {n} more"),
                                             {{"n", std::to_string(files.size() - kListedFiles)}}),
                     theme::packed(palette.text_secondary), kPromptWidth);
    prompt_gap(14);
    return unreadable_prompt_buttons();
}

// Opening encrypted files can take a while: the checks run on a worker and the card waits
// for them.
void start_unlock(AppCore& app, CombineState& state, UnlockCard& prompt) {
    UnlockRun run;
    run.ids = prompt.ids;
    run.password = prompt.password;
    std::vector<UnlockTarget> targets = unlock_targets(state, run.ids);
    run.tried = targets.size();
    auto job = [slot = run.slot, targets = std::move(targets), password = run.password,
                repaint = window_repaint(app)] {
        UnlockChecks checks = check_unlock_targets(targets, password);
        {
            std::lock_guard lock(slot->mutex);
            slot->checks = std::move(checks);
        }
        jobs::request_repaint(repaint);
    };
    if (jobs::start_worker("combine-unlock", std::move(job))) {
        prompt.error.reset();
        state.unlocking = std::move(run);
    } else {
        app.set_status_tr("Couldn't start unlocking. Please try again.");
    }
}

}  // namespace

void dim_backdrop() {
    // The toolkit reads the backdrop colour when it renders the frame, so it is set in the style
    // rather than pushed.
    ImGui::GetStyle().Colors[ImGuiCol_ModalWindowDimBg] = ImVec4(0, 0, 0, 100 / 255.0f);
}

bool backdrop_clicked() {
    return !ImGui::IsWindowAppearing() && ImGui::IsMouseClicked(ImGuiMouseButton_Left) &&
           !ImGui::IsWindowHovered(ImGuiHoveredFlags_RootAndChildWindows |
                                   ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
}

void combine_unlock_prompt(AppCore& app, CombineState& state) {
    if (state.unlocking) {
        std::optional<UnlockChecks> checks;
        {
            std::lock_guard lock(state.unlocking->slot->mutex);
            checks = std::move(state.unlocking->slot->checks);
        }
        if (checks) {
            UnlockRun run = std::move(*state.unlocking);
            state.unlocking.reset();
            const UnlockOutcome outcome = apply_unlock(state, *checks, run.password, run.tried);
            if (outcome.message)
                app.set_status(*outcome.message);
            if (state.unlock) {
                if (outcome.opened) {
                    state.unlock.reset();
                } else {
                    state.unlock->error = std::string(i18n::tr("Wrong password"));
                    state.unlock->focus_requested = false;  // Enter left the field: type again
                }
            }
        }
    }
    if (!state.unlock)
        return;
    UnlockCard& prompt = *state.unlock;
    const UnlockWording wording = unlock_wording(state, prompt.ids);
    const theme::Palette palette = theme::palette();
    // The card floats over the workspace, which draws its shadow below it at the card's size
    // from the last frame.
    const char* area = "##combine-unlock";
    if (const ImGuiWindow* last = ImGui::FindWindowByName(area); last && last->WasActive) {
        widgets::card_shadow(*ImGui::GetWindowDrawList(), palette,
                             {last->Pos.x, last->Pos.y, last->Pos.x + last->Size.x,
                              last->Pos.y + last->Size.y},
                             1, 0);
    }
    // A click that lands as the card first shows is the one that asked for it.
    const bool first_frame = !prompt.focus_requested;
    bool close = false;
    ImGui::SetNextWindowPos(ImVec2(prompt.anchor.first, prompt.anchor.second), ImGuiCond_Always);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 14);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, theme::packed(palette.popup_bg));
    ImGui::PushStyleColor(ImGuiCol_Border, theme::packed(palette.border));
    widgets::begin_window(area, nullptr,
                          ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoTitleBar |
                              ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                              ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings);
    ImGui::PopStyleColor(2);
    ImGui::PopStyleVar(2);
    ImGuiWindow* card = ImGui::GetCurrentWindow();
    ImGui::BringWindowToDisplayFront(card);
    const CardAnswer answer = password_card(prompt, wording, palette, state.unlocking.has_value());
    if (answer.cancel || escape_pressed())
        close = true;
    if (answer.submit && !state.unlocking && !prompt.password.empty())
        start_unlock(app, state, prompt);
    const ImRect bounds = card->Rect();
    widgets::end_window();
    if (!first_frame && clicked_outside(bounds))
        close = true;
    if (close)
        state.unlock.reset();
}

void combine_unreadable_prompt(AppCore& app, CombineState& state) {
    if (!state.unreadable_prompt)
        return;
    const char* popup = "##combine-unreadable";
    if (!ImGui::IsPopupOpen(popup))
        ImGui::OpenPopup(popup);
    dim_backdrop();
    bool combine_rest = false;
    bool close = false;
    if (widgets::begin_popup_modal(
            popup, nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoTitleBar)) {
        const std::uint8_t decision = unreadable_prompt(unreadable_files(state), theme::palette());
        if (decision == 1)
            combine_rest = true;
        if (decision == 0 || escape_pressed() || backdrop_clicked())
            close = true;
        if (combine_rest || close)
            ImGui::CloseCurrentPopup();
        widgets::end_popup();
    }
    if (combine_rest || close)
        state.unreadable_prompt = false;
    if (combine_rest)
        files::run_combine(app.whole());
}

}  // namespace folionix::ui::combine
