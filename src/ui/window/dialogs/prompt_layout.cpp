#include "ui/window/dialogs/prompt_layout.hpp"

#include <algorithm>
#include <utility>

#include <imgui.h>
#include <imgui_internal.h>

#include "i18n/lookup.hpp"
#include "ui/dialogs/modal.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/widgets/item_record.hpp"
#include "ui/widgets/pill_button.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/widgets/icon_textures.hpp"

namespace folionix::ui::dialogs {

namespace {

constexpr float header_icon_size = 22;

ImVec4 colour_of(theme::Color c) {
    return ImGui::ColorConvertU32ToFloat4(theme::packed(c));
}

// Whether the modal being drawn is the one on top: no modal or other pop-up (a combo list, a
// menu) lies above it.
bool is_topmost_popup() {
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    return g.OpenPopupStack.Size > 0 && g.OpenPopupStack.back().Window == ImGui::GetCurrentWindow();
}

// Escape on a dialog's open drop-down list (or menu) closes that list and leaves the dialog
// open. The toolkit would not close it, and the list left open would swallow the next click,
// which only closes it.
void close_list_on_escape() {
    ImGuiContext& g = *ImGui::GetCurrentContext();
    if (g.OpenPopupStack.Size < 2 || !ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false))
        return;
    const ImGuiWindow* top = g.OpenPopupStack.back().Window;
    if (top != nullptr && (top->Flags & ImGuiWindowFlags_Modal) != 0)
        return;
    // Only a list of this dialog, the one right above it: a modal further down the stack
    // leaves the lists of the dialog on top of it to that dialog.
    if (g.OpenPopupStack[g.OpenPopupStack.Size - 2].Window != ImGui::GetCurrentWindow())
        return;
    ImGui::ClosePopupToLevel(g.OpenPopupStack.Size - 1, true);
}

}  // namespace

bool modal_dismissed(bool outside_press_closes) {
    if (!is_topmost_popup()) {
        close_list_on_escape();
        return false;
    }
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false))
        return true;
    // The press that made the modal appear (a push button on the page acts on its press) is
    // not one outside it: the modal would close in the frame it opened, unseen.
    if (outside_press_closes && !ImGui::IsWindowAppearing() &&
        ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
        const ImGuiWindow* window = ImGui::GetCurrentWindow();
        return !window->Rect().Contains(ImGui::GetIO().MousePos);
    }
    return false;
}

namespace {

void draw_layers(std::span<ModalLayer> layers) {
    if (layers.empty())
        return;
    ModalLayer& layer = layers.front();
    if (layer.card) {
        const std::span<ModalLayer> above = layers.subspan(1);
        layer.card(above.empty() ? std::function<void()>()
                                 : std::function<void()>([above] { draw_layers(above); }));
        return;
    }
    const float area = ImGui::GetIO().DisplaySize.y;
    if (!begin_modal(layer.id, layer.width + 2 * modal_padding_x, body_max_height(area)))
        return;
    layer.content();
    // A modal stacked on this one, and the check whether this one was dismissed, belong to the
    // card, not to its scrolled body.
    end_modal_body();
    if (layers.size() > 1) {
        draw_layers(layers.subspan(1));
    } else {
        layer.close_request = modal_dismissed(layer.outside_press_closes);
    }
    end_modal();
}

}  // namespace

void draw_modal_stack(std::span<ModalLayer> layers) {
    draw_layers(layers);
}

namespace {

// The rows' height the prompt style in force asks for; 0 outside it. Interface thread only.
float style_row_height = 0;

}  // namespace

PromptStyle::PromptStyle(const theme::Palette& p)
    : toggles_(p.hover_bg),
      outlines_({.hovered = p.text_secondary, .typing = p.accent}),
      rows_before_(std::exchange(style_row_height, interaction_height)) {
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 4.0f);
    ImGui::PushStyleColor(ImGuiCol_Border, colour_of(p.border));
    ImGui::PushStyleColor(ImGuiCol_FrameBg, colour_of(p.input_bg));
    ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, colour_of(p.hover_bg));
}

PromptStyle::~PromptStyle() {
    style_row_height = rows_before_;
    ImGui::PopStyleColor(3);
    ImGui::PopStyleVar(2);
}

PromptStyle apply_prompt_style(const theme::Palette& p) { return PromptStyle(p); }

void outline_framed_item(const theme::Palette& p) {
    const bool typing = ImGui::IsItemActive();
    if (!typing && !ImGui::IsItemHovered())
        return;
    const std::uint32_t colour = theme::packed(typing ? p.accent : p.text_secondary);
    ImGui::GetWindowDrawList()->AddRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), colour,
                                        ImGui::GetStyle().FrameRounding, 0, typing ? 1.5f : 1.0f);
}

void gap(float points) {
    ImGui::Dummy(ImVec2(0, points));
}

void heading(std::string_view shown, float points) {
    ImGui::PushFont(theme::font(theme::FontFamily::Semibold, points));
    ImGui::PushTextWrapPos(0);
    widgets::label(shown);
    ImGui::PopTextWrapPos();
    ImGui::PopFont();
}

std::shared_ptr<const LaidOutText> layout_text_line(std::string_view text, std::uint32_t colour) {
    auto laid = std::make_shared<LaidOutText>();
    laid->text = std::string(text);
    // The style's alpha (a disabled scope dims its texts) applies as it does to any label.
    laid->colour = colour != 0 ? ImGui::GetColorU32(ImGui::ColorConvertU32ToFloat4(theme::packed(colour)))
                               : ImGui::GetColorU32(ImGuiCol_Text);
    const ImGuiWindow* window = ImGui::GetCurrentWindow();
    const float wrap_pos = window->DC.TextWrapPos;
    if (wrap_pos >= 0) laid->wrap_width = ImGui::CalcWrapWidthForPos(window->DC.CursorPos, wrap_pos);
    const char* begin = laid->text.c_str();
    const ImVec2 size =
        ImGui::CalcTextSize(begin, begin + laid->text.size(), false, laid->wrap_width);
    laid->width = size.x;
    laid->height = size.y;
    return laid;
}

void draw_text_line(const LaidOutText& laid) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const char* begin = laid.text.c_str();
    const char* end = begin + laid.text.size();
    const ImVec2 at = window->DC.CursorPos;
    const ImRect box(at, ImVec2(at.x + laid.width, at.y + laid.height));
    ImGui::ItemSize(box.GetSize(), 0);
    if (!ImGui::ItemAdd(box, 0)) return;
    window->DrawList->AddText(ImGui::GetFont(), ImGui::GetFontSize(), at, laid.colour, begin, end,
                              std::max(laid.wrap_width, 0.0f));
    WidgetNode node;
    node.id = ImGui::GetID(begin, end);
    node.role = "Label";
    node.disabled = widgets::item_disabled();
    if (!laid.text.empty()) node.label = laid.text;
    widgets::record_last_item(std::move(node), false);
}

void message(std::string_view shown, std::uint32_t colour) {
    ImGui::PushTextWrapPos(0);
    draw_text_line(*layout_text_line(shown, colour));
    ImGui::PopTextWrapPos();
}

void footer_message(std::string shown, std::uint32_t colour) {
    const std::string key = "footer-message\n" + shown;
    footer_row(ImGui::GetID(key.c_str()), [shown = std::move(shown), colour] {
        message(shown, colour);
        ImGui::Dummy(ImVec2(0, 4));
        return std::optional<std::size_t>();
    });
}

bool prompt_header(std::string_view icon, std::uint32_t tint, std::string_view title,
                   float title_size) {
    const ImVec2 start = ImGui::GetCursorScreenPos();
    ImFont* font = theme::font(theme::FontFamily::Semibold, title_size);
    const float row = std::max(PromptStyle::interaction_height, header_icon_size);
    std::string_view name = icon;
    if (icons::IconTextures* cache = icons::window_icons()) {
        if (cache->texture(icon, static_cast<int>(header_icon_size)) == 0)
            name = "square";
    }
    icons::draw_icon(*ImGui::GetWindowDrawList(), name,
                     ImVec2(start.x, start.y + (row - header_icon_size) / 2), header_icon_size,
                     theme::packed(tint));
    const float text_x = header_icon_size + 8;
    ImGui::PushFont(font);
    const float text_height = ImGui::GetTextLineHeight();
    ImGui::SetCursorScreenPos(ImVec2(start.x + text_x, start.y + (row - text_height) / 2));
    ImGui::PushTextWrapPos(0);
    widgets::label(title);
    ImGui::PopTextWrapPos();
    ImGui::PopFont();
    const bool hovered = ImGui::IsItemHovered();
    const float bottom = std::max(start.y + row, ImGui::GetItemRectMax().y);
    ImGui::SetCursorScreenPos(ImVec2(start.x, bottom));
    ImGui::Dummy(ImVec2(0, 0));
    return hovered;
}

namespace {

struct ShownButton {
    std::string label;  // English, the button's identifier
    std::string shown;
    bool enabled = true;
    float gap_before = 0;
    bool at_left = false;
    bool (*content)(bool enabled) = nullptr;
};

std::optional<std::size_t> draw_button_row(const std::vector<ShownButton>& buttons,
                                           float least_height) {
    std::vector<float> widths;
    for (const ShownButton& button : buttons)
        widths.push_back(widgets::pill_width(button.shown));
    const ImVec2 start = ImGui::GetCursorScreenPos();
    const float available = ImGui::GetContentRegionAvail().x;
    const float row_height =
        std::max({ImGui::GetFrameHeight(), widgets::pill_height, least_height});
    const float top = start.y + (row_height - widgets::pill_height) / 2;
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    float right = start.x + available;
    float next_left = start.x;
    std::optional<std::size_t> clicked;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        float left = next_left;
        if (buttons[i].at_left) {
            next_left += widths[i] + spacing;
        } else {
            right -= buttons[i].gap_before;
            left = right - widths[i];
            right = left - spacing;
        }
        ImGui::SetCursorScreenPos(ImVec2(left, top));
        ImGui::PushID(buttons[i].label.c_str());
        if (buttons[i].content != nullptr) {
            if (buttons[i].content(buttons[i].enabled)) clicked = i;
        } else {
            ImGui::BeginDisabled(!buttons[i].enabled);
            if (widgets::pill_button("pill", buttons[i].shown, i == 0) && buttons[i].enabled)
                clicked = i;
            ImGui::EndDisabled();
        }
        ImGui::PopID();
    }
    ImGui::SetCursorScreenPos(start);
    ImGui::Dummy(ImVec2(available, row_height));
    return clicked;
}

}  // namespace

std::optional<std::size_t> button_row(std::span<const RowButton> buttons) {
    // The row may be drawn after the body has ended, so it keeps its own copy of the labels
    // and of the body's disabled state at this point.
    const bool disabled = widgets::item_disabled();
    std::vector<ShownButton> shown;
    std::string key;
    for (const RowButton& button : buttons) {
        shown.push_back({std::string(button.label),
                         button.shown ? *button.shown : std::string(i18n::tr(button.label)),
                         button.enabled && !disabled, button.gap_before, button.at_left,
                         button.content});
        key.append(button.label).push_back('\n');
    }
    // Likewise the style's row height, as the row may be drawn once the style has ended.
    return footer_row(ImGui::GetID(key.c_str()),
                      [shown = std::move(shown), least = style_row_height] {
                          return draw_button_row(shown, least);
                      });
}

void ok_button(bool& clicked) {
    const RowButton ok{"OK"};
    clicked = button_row(std::span(&ok, 1)).has_value();
}

void ok_cancel_buttons(bool& confirmed, bool& cancelled) {
    widgets::confirm_cancel_buttons("OK", confirmed, cancelled);
}

void ok_cancel_buttons(bool& confirmed, bool& cancelled, RowButton left, bool& left_clicked) {
    left.at_left = true;
    const RowButton buttons[] = {{"OK"}, {"Cancel"}, std::move(left)};
    if (const auto clicked = button_row(buttons)) {
        (*clicked == 0 ? confirmed : *clicked == 1 ? cancelled : left_clicked) = true;
    }
}

}  // namespace folionix::ui::dialogs

namespace folionix::ui::widgets {

void confirm_cancel_buttons(std::string_view confirm, bool& confirmed, bool& cancelled) {
    const dialogs::RowButton buttons[] = {{confirm}, {"Cancel"}};
    if (const auto clicked = dialogs::button_row(buttons)) {
        (*clicked == 0 ? confirmed : cancelled) = true;
    }
}

std::pair<bool, bool> confirm_cancel_row(std::string_view confirm) {
    bool confirmed = false;
    bool cancelled = false;
    confirm_cancel_buttons(confirm, confirmed, cancelled);
    return {confirmed, cancelled};
}

}  // namespace folionix::ui::widgets
