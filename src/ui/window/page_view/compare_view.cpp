/*
 * Draws a tab's page area, either as one page view or as two compared documents in halves under
 * headers. Each frame page_area asks side_by_side_tabs for a pair of tab indexes, and that call
 * also ends a comparison whose document is gone. With a pair, side_by_side_view picks the half
 * that leads, hands its zoom and layout to the other before drawing, and its scrolling after. The
 * CompareSession carries the leading half and both scroll offsets from one frame to the next, so
 * start_comparison must fill it first.
 */
#include "ui/window/page_view/compare_view.hpp"

#include <imgui.h>

#include <string>

#include <fmt/format.h>

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/compare/side_by_side.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/page_view/document_view.hpp"

namespace folionix::ui::compare {

namespace {

// The index holds only while the tab list stays as it is, so it is looked up again each frame from
// the document id.
std::optional<std::size_t> compare_tab_of(const AppCore& app, std::uint64_t document) {
    for (std::size_t i = 0; i < app.tabs.size(); ++i) {
        if (app.tabs[i].document_id == document) return i;
    }
    return std::nullopt;
}

std::string compare_file_name(const AppCore& app, std::uint64_t document) {
    const engine::OpenDocument* doc = app.engine.find(document);
    return doc == nullptr ? std::string() : doc->name;
}

// Must list the same five settings that compare_copy_settings hands over: one compared here but
// not copied there would keep the halves different and repeat the copy every frame.
ViewSettings compare_view_settings(const DocumentTab& tab) {
    return {tab.zoom, static_cast<std::uint8_t>(tab.fit_mode), tab.two_page, tab.continuous,
            tab.view_rotation};
}

// The follower takes the leader's zoom and layout through its stored record, as a command would
// set them, so its view re-anchors the way it does for any zoom or layout change.
void compare_copy_settings(const DocumentTab& leader, DocumentTab& follower,
                        settings::DocumentTab& follower_stored) {
    // The fit mode goes straight to the view and the rotation to both view and record. Zoom,
    // two-page and continuous go to the record alone, which document_view pulls into the view when
    // it draws the follower's half.
    follower.fit_mode = leader.fit_mode;
    follower.view_rotation = leader.view_rotation;
    follower_stored.rotation = leader.view_rotation;
    follower_stored.zoom = leader.zoom;
    follower_stored.two_page = leader.two_page;
    follower_stored.continuous = leader.continuous;
}

void compare_half_header(const canvas::ScreenRect& half, std::string_view english, const std::string& name,
                 const theme::Palette& p) {
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(ImVec2(half.min.x, half.min.y),
                        ImVec2(half.max.x, half.min.y + compare_header_height),
                        theme::packed(p.header_bg));
    // The name is filled in after translation, so a translation may put {name} wherever its word
    // order needs it.
    const std::string label = i18n::fill_placeholders(i18n::tr(english), {{"name", name}});
    ImFont* font = theme::font(theme::FontFamily::Proportional, 12);
    ImGui::PushFont(font);
    const float line = ImGui::GetTextLineHeight();
    ImGui::SetCursorScreenPos(
        ImVec2(half.min.x + 10, half.min.y + compare_header_height / 2 - line / 2));
    ImGui::PushStyleColor(ImGuiCol_Text, theme::packed(p.text_secondary));
    widgets::label(label);
    ImGui::PopStyleColor();
    ImGui::PopFont();
}

}  // namespace

// With the old document in tab 0 and the new one in tab 2, the answer is {0, 2} only while tab 2
// is active. On another tab the comparison is kept, not ended, and shows again on return.
std::optional<std::pair<std::size_t, std::size_t>> side_by_side_tabs(AppCore& app,
                                                                   Comparison& comparison) {
    if (!comparison) return std::nullopt;
    const std::optional<std::size_t> old_tab = compare_tab_of(app, comparison->old_document);
    const std::optional<std::size_t> new_tab = compare_tab_of(app, comparison->new_document);
    if (!old_tab || !new_tab || app.engine.find(comparison->old_document) == nullptr ||
        app.engine.find(comparison->new_document) == nullptr) {
        // One of the two files was closed: the comparison has nothing left to show.
        comparison.reset();
        return std::nullopt;
    }
    // A document compared with itself has no second half to show: its tab keeps its own view.
    if (!comparison->side_by_side || app.active_tab != new_tab || old_tab == new_tab) {
        return std::nullopt;
    }
    return std::pair{*old_tab, *new_tab};
}

void side_by_side_view(AppCore& app, Comparison& comparison, FrameInput& input,
                       std::size_t old_tab, std::size_t new_tab, float width, float height) {
    if (!comparison) return;
    CompareSession& session = *comparison;
    const theme::Palette p = theme::palette();
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const canvas::ScreenRect area{{origin.x, origin.y}, {origin.x + width, origin.y + height}};
    const Halves halves = split_halves(area);

    const std::optional<canvas::ScreenPoint> pointer =
        ImGui::IsMousePosValid() ? std::optional(canvas::ScreenPoint{input.pointer_x, input.pointer_y})
                                 : std::nullopt;
    session.leading_half = leading_half(halves, pointer, session.leading_half);
    // Half 1 is the right one, the new document. With old tab 0 and new tab 2, a leading half of 1
    // makes tab 2 the leader and tab 0 the follower.
    const std::size_t leader_tab = session.leading_half == 1 ? new_tab : old_tab;
    const std::size_t follower_tab = session.leading_half == 1 ? old_tab : new_tab;
    // Both references stay good when the second call adds a view, since the map holds each TabView
    // through a pointer.
    canvas::TabView& leader = canvas::tab_view_for(app, leader_tab);
    canvas::TabView& follower = canvas::tab_view_for(app, follower_tab);
    if (settings_differ(compare_view_settings(leader.tab), compare_view_settings(follower.tab))) {
        compare_copy_settings(leader.tab, follower.tab, app.tabs[follower_tab]);
    }

    const std::string names[2] = {compare_file_name(app, app.tabs[old_tab].document_id),
                                  compare_file_name(app, app.tabs[new_tab].document_id)};
    ImGui::GetWindowDrawList()->AddLine(ImVec2(halves.divider_x, area.min.y),
                                        ImVec2(halves.divider_x, area.max.y),
                                        theme::packed(p.border), 1.0f);
    // These arrays, the names and session.last_offsets share one index: 0 is left and old, 1 is
    // right and new.
    const canvas::ScreenRect half_rects[2] = {halves.left, halves.right};
    const std::size_t tabs[2] = {old_tab, new_tab};
    const std::string_view labels[2] = {"Old file: {name}", "New file: {name}"};
    for (int half = 0; half < 2; ++half) {
        const canvas::ScreenRect& r = half_rects[half];
        compare_half_header(r, labels[half], names[half], p);
        // Kept at 1 or more, because ImGui takes a child size of zero or less as relative to the
        // space left.
        const float body_height = std::max(r.height() - compare_header_height, 1.0f);
        ImGui::SetCursorScreenPos(ImVec2(r.min.x, r.min.y + compare_header_height));
        const std::string id = fmt::format("##compare-half{}", half);
        // The half itself never scrolls: document_view makes its own scroll area inside, and a
        // second one would compete for the wheel.
        if (widgets::begin_child(id.c_str(), ImVec2(r.width(), body_height), false,
                                 ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse)) {
            canvas::document_view(app.whole(), input, tabs[half], r.width(), body_height);
        }
        // Called even when begin_child returned false, as ImGui requires of every child begun.
        widgets::end_child();
        // Drawing a half may have closed a tab: the indexes no longer hold.
        if (tabs[0] >= app.tabs.size() || tabs[1] >= app.tabs.size() || !comparison) return;
    }

    // The follower scrolls to where the leader went, from the next frame on.
    const std::size_t lead = session.leading_half == 1 ? 1 : 0;
    // The leader was drawn in the loop, so this is its scroll of the current frame, while
    // last_offsets still holds the one from the frame before.
    const canvas::ScreenPoint leader_now = leader.scroll;
    if (const auto target = follow_scroll(leader_now, session.last_offsets[lead], follower.scroll)) {
        follower.scroll = *target;
        // Both halves are already drawn, so a frame is asked for at once; otherwise the new scroll
        // could wait for the next input to be seen.
        follower.repaint_after = 0;
    }
    // Stored after the follower was moved, so that this move does not count as its own scrolling
    // if it leads next.
    session.last_offsets = {canvas::tab_view_for(app, old_tab).scroll,
                            canvas::tab_view_for(app, new_tab).scroll};
}

void page_area(AppCore& app, Comparison& comparison, FrameInput& input, float width, float height) {
    if (const auto pair = side_by_side_tabs(app, comparison)) {
        side_by_side_view(app, comparison, input, pair->first, pair->second, width, height);
        return;
    }
    if (app.active_tab) canvas::document_view(app.whole(), input, *app.active_tab, width, height);
}

// A fresh session replaces any earlier comparison, so no leading half or scroll offset of other
// documents carries over.
void start_comparison(Comparison& comparison, std::uint64_t old_document,
                      std::uint64_t new_document, float window_width) {
    CompareSession session;
    session.old_document = old_document;
    session.new_document = new_document;
    // Decided once, from the width at the start. At 999 points the session exists but page_area
    // keeps drawing the single page view.
    session.side_by_side = window_width >= side_by_side_min_window_width;
    comparison = session;
}

}  // namespace folionix::ui::compare
