/*
 * Draws the floating find bar and the match options once per frame, in immediate mode. The typed
 * words and the two option flags are written straight into the caller's find state, while a step
 * to another hit or a close is only returned as a request for the caller to carry out. The counter
 * and the note on unread pages are worked out anew each frame from that state and the page numbers
 * passed in. Changing an option clears the remembered search text, which is how the change is
 * passed on. The same two options can also be drawn as a plain row outside the bar.
 */
#include "ui/window/page_view/find_bar.hpp"

#include <imgui.h>

#include "base/white_space.hpp"
#include "i18n/language.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/shortcuts/shortcut_label.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/widgets/icon_button.hpp"
#include "ui/window/widgets/popup_toggle.hpp"

namespace folionix::ui::canvas {

namespace {

// The sizes are in toolkit units; the two edge values are the bar's distance from the right and
// top sides of the page view.
constexpr float field_width = 220;
constexpr float button_size = 26;
constexpr float edge_right = 18;
constexpr float edge_top = 12;
constexpr std::uint8_t option_radius = 3;

// The bar's frame: a raised surface with a thin outline and a soft shadow below.
void bar_frame(ImDrawList* draw, ImVec2 min, ImVec2 max, const theme::Palette& p) {
    // Dark themes get a stronger shadow, alpha 90 against 30.
    const ImU32 shadow = IM_COL32(0, 0, 0, p.dark ? 90 : 30);
    // The widest layer is drawn first and the layers overlap, so the shadow darkens towards the
    // frame. For i = 3 the spread is 8: the layer reaches 4 past each side, 12 below the bottom
    // and not above the top.
    for (int i = 3; i >= 1; --i) {
        const float spread = 16.0f * static_cast<float>(i) / 6;
        // Each layer keeps the colour but takes a quarter of the alpha: 22 of 90, or 7 of 30.
        draw->AddRectFilled(ImVec2(min.x - spread / 2, min.y + 4 - spread / 2),
                            ImVec2(max.x + spread / 2, max.y + 4 + spread),
                            (shadow & ~IM_COL32_A_MASK) | (((shadow >> IM_COL32_A_SHIFT) / 4) << IM_COL32_A_SHIFT),
                            10 + spread);
    }
    draw->AddRectFilled(min, max, theme::packed(p.popup_bg), 10);
    draw->AddRect(min, max, theme::packed(p.border), 10, 0, 1);
}

}  // namespace

std::string find_count_label(const FindState& find, std::uint64_t searched, std::uint64_t pages,
                             std::size_t unsearched) {
    // A query of white space alone counts as no query.
    if (base::trim_white_space(find.query).empty()) return {};
    if (!find.hits.empty()) {
        // The current hit is stored from 0 and shown from 1; 0 means that none is chosen yet. With
        // 12 hits, current index 2 and 4 of 10 pages searched, the label reads "3 of 12+".
        const std::uint64_t current = find.current ? *find.current + 1 : 0;
        const bool incomplete = searched < pages || unsearched > 0;
        return i18n::fill_placeholders(i18n::tr("{c} of {n}{more}"),
                                       {{"c", std::to_string(current)},
                                        {"n", std::to_string(find.hits.size())},
                                        {"more", incomplete ? "+" : ""}});
    }
    // Progress shows only while there are no hits; from the first hit on, the "+" above tells that
    // the search is still going.
    if (searched < pages) {
        return i18n::fill_placeholders(i18n::tr("Searching… {s}/{p}"),
                                       {{"s", std::to_string(searched)}, {"p", std::to_string(pages)}});
    }
    return std::string(i18n::tr("No matches"));
}

std::string unsearched_pages_note(const FindState& find, const std::set<std::uint64_t>& pages) {
    if (pages.empty() || base::trim_white_space(find.query).empty()) return {};
    if (pages.size() == 1) {
        // The set holds page numbers from 0, so {4} is shown as page 5.
        return i18n::fill_placeholders(i18n::tr("page {p} could not be searched"),
                                       {{"p", std::to_string(*pages.begin() + 1)}});
    }
    return i18n::tr_plural(i18n::current_language(), pages.size(),
                           "{n} page could not be searched", "{n} pages could not be searched");
}

void find_options_menu(std::string& searched, bool& case_sensitive, bool& whole_words) {
    bool changed = widgets::checkbox(std::string(i18n::tr("Whole words only")).c_str(),
                                     &whole_words, option_radius);
    // The |= always evaluates its right side, so the second box is drawn even in the frame where
    // the first one changes.
    changed |= widgets::checkbox(std::string(i18n::tr("Case-sensitive")).c_str(), &case_sensitive,
                                 option_radius);
    if (changed) searched.clear();
}

FindBarRequests find_bar(FindState& find, const ScreenRect& view, std::uint64_t searched,
                         std::uint64_t pages, const std::set<std::uint64_t>& unsearched) {
    FindBarRequests requests;
    const theme::Palette p = theme::palette();
    // The pivot (1, 0) pins the window's top-right corner, so the bar grows to the left when its
    // texts get longer.
    ImGui::SetNextWindowPos(ImVec2(view.max.x - edge_right, view.min.y + edge_top), ImGuiCond_Always,
                            ImVec2(1, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(10, 6));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    // The window's own background is transparent because bar_frame paints the surface.
    ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(0, 0, 0, 0));
    widgets::begin_window("##find_bar", nullptr,
                          ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                              ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                              ImGuiWindowFlags_NoMove);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImVec2 pos = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    // The contents go to channel 1 and the frame, drawn last, to channel 0, so that merging puts
    // the frame underneath.
    draw->ChannelsSplit(2);
    draw->ChannelsSetCurrent(1);

    const ImU32 secondary = theme::packed(p.text_secondary);
    // The search icon is a picture, not a button: nothing happens when it is clicked.
    const float frame_height = ImGui::GetFrameHeight();
    const ImVec2 icon_at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(16, frame_height));
    icons::paint_icon(*draw, icon_at, ImVec2(icon_at.x + 16, icon_at.y + frame_height), "search", 16,
                      secondary);
    ImGui::SameLine();

    // The field: Enter steps to the next hit (Shift: previous) and keeps the keyboard; Escape
    // closes the bar.
    ImGui::SetNextItemWidth(field_width);
    // The request is used up here; left set, it would pull the keyboard back to the field in every
    // frame.
    if (std::exchange(find.focus_request, false)) ImGui::SetKeyboardFocusHere();
    // The hint stays while the field is empty, also with the caret in it: the bar opens so.
    const std::string hint(i18n::tr("Find text"));
    widgets::input_text("##find_query", find.query, 0, hint.c_str());
    const bool focused = ImGui::IsItemActive();
    // Enter ends editing in a single-line field, so leaving the field together with the key press
    // means Enter was typed in it, not elsewhere.
    if (ImGui::IsItemDeactivated() && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter))) {
        requests.step = ImGui::GetIO().KeyShift ? -1 : 1;
        // The offset -1 means the item just drawn, the field.
        ImGui::SetKeyboardFocusHere(-1);
    }
    // The toolkit drops the field's focus on Escape in the same frame, so both count.
    if ((focused || ImGui::IsItemDeactivated()) && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape))) {
        requests.close = true;
    }

    ImGui::SameLine();
    const std::string count = find_count_label(find, searched, pages, unsearched.size());
    ImGui::PushFont(theme::font(theme::FontFamily::Proportional, 12));
    ImGui::AlignTextToFramePadding();
    ImGui::PushStyleColor(ImGuiCol_Text, secondary);
    widgets::label(count);
    // Popped before the note, so the count is in the secondary colour and the note in the normal
    // text colour, both in the small font.
    ImGui::PopStyleColor();
    // A page left out is named, so that a short count is never taken for the whole one.
    if (const std::string note = unsearched_pages_note(find, unsearched); !note.empty()) {
        ImGui::SameLine();
        ImGui::AlignTextToFramePadding();
        widgets::label(note);
    }
    ImGui::PopFont();

    const std::string previous = i18n::fill_placeholders(
        i18n::tr("Previous ({key})"), {{"key", shortcut_label(engine::Shortcut{"G", true, true, false})}});
    const std::string next = i18n::fill_placeholders(
        i18n::tr("Next ({key})"), {{"key", shortcut_label(engine::Shortcut{"G", true, false, false})}});
    ImGui::SameLine();
    if (icons::icon_button("find_previous", "chevron-up", button_size, previous)) requests.step = -1;
    ImGui::SameLine();
    if (icons::icon_button("find_next", "chevron-down", button_size, next)) requests.step = 1;
    ImGui::SameLine();
    const bool options_on = find.match_case || find.whole_words;
    const bool options_clicked = icons::icon_button("find_options", "settings-2", button_size,
                                                    i18n::tr("Find options"), options_on);
    // The button toggles its popup: a click while it is open closes it. A pointer's press there
    // closes it first as a click outside, so such a click must not open it again.
    const ImGuiID options_popup = ImGui::GetID("##find_options");
    // The popup's id must come from the same id scope as BeginPopup below, or the toggle would act
    // on another popup.
    widgets::note_popup_at_press(options_popup);
    if (options_clicked) widgets::toggle_popup(options_popup, ImGui::IsItemDeactivated());
    if (ImGui::BeginPopup("##find_options")) {
        find_options_menu(find.searched, find.match_case, find.whole_words);
        ImGui::EndPopup();
    }
    ImGui::SameLine();
    if (icons::icon_button("find_close", "x", button_size, i18n::tr("Close (Esc)"))) requests.close = true;

    draw->ChannelsSetCurrent(0);
    bar_frame(draw, pos, ImVec2(pos.x + size.x, pos.y + size.y), p);
    draw->ChannelsMerge();
    widgets::end_window();
    ImGui::PopStyleColor();
    // Two style variables and one colour were pushed before the window began; these counts must
    // match.
    ImGui::PopStyleVar(2);
    return requests;
}

}  // namespace folionix::ui::canvas

namespace folionix::ui::panels {

void search_options(FindState& find, void (*after_each_box)()) {
    const auto box = [&](std::string_view english, bool& flag) {
        // The part after "##" is not shown but belongs to the widget's id.
        const std::string id = std::string(i18n::tr(english)) + "##find_options_row";
        const bool changed = widgets::checkbox(id.c_str(), &flag);
        // Runs right after the box, before SameLine or the next box, so the callback can still
        // query the box as the last item.
        if (after_each_box != nullptr) after_each_box();
        return changed;
    };
    bool changed = box("Whole words only", find.whole_words);
    ImGui::SameLine();
    // The box is called before the ||: with the operands swapped, a change of the first option
    // would leave the second box undrawn for that frame.
    changed = box("Case-sensitive", find.match_case) || changed;
    if (changed) find.searched.clear();
}

}  // namespace folionix::ui::panels
