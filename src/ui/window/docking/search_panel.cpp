#include <imgui.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/menus/panel_routines.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/item_record.hpp"
#include "ui/widgets/side_panel_state.hpp"
#include "ui/widgets/side_panel_texts.hpp"
#include "ui/window/page_view/find_bar.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/docking/side_panel_contents.hpp"
#include "ui/window/docking/wrapped_runs.hpp"
#include "ui/window/widgets/outlined_look.hpp"

namespace folionix::ui::panels {

namespace {

// Long result lists stop here; the find bar still steps through every hit.
constexpr std::size_t listed_hits_limit = 2000;
constexpr float snippet_points = 12.5f;
// Gold at alpha 90, straight: the toolkit blends straight alpha.
constexpr ImU32 match_background = IM_COL32(0xFF, 0xD7, 0x00, 0x5A);
constexpr float query_height = 30;
constexpr float corner = 4;

void outline_hovered(ImVec2 min, ImVec2 max) {
    if (!ImGui::IsItemHovered()) return;
    ImGui::GetWindowDrawList()->AddRect(min, max, theme::packed(theme::palette().text_secondary),
                                        corner, 0, 1);
}

// A check box's outline is its box's, not its label's.
void outline_option_box() {
    const ImVec2 min = ImGui::GetItemRectMin();
    const float side = ImGui::GetFrameHeight();
    outline_hovered(min, ImVec2(min.x + side, min.y + side));
}

// A page whose text could not be read is searched as far as it will be, or the status would
// say "searching…" for good.
std::uint64_t pages_read(const DocumentTab& tab) {
    std::uint64_t read = 0;
    for (const auto& [page, text] : tab.page_texts) {
        if (text && page < tab.page_count) ++read;
    }
    for (const std::uint64_t page : tab.text_errors) {
        const auto held = tab.page_texts.find(page);
        if (page < tab.page_count && (held == tab.page_texts.end() || !held->second)) ++read;
    }
    return read;
}

constexpr float row_margin = 5;
constexpr float line_step = snippet_points + 4;

float hit_row_height(int lines) {
    return 2 * row_margin + snippet_points + static_cast<float>(lines - 1) * line_step;
}

// One result: "… before " match " after …", the match emphasised, wrapped at the row's width.
// Returns whether it was clicked and the height it took.
std::pair<bool, float> hit_row(std::size_t index, const widgets::HitSnippet& snippet, bool current) {
    const theme::Palette p = theme::palette();
    ImFont* body = theme::font(theme::FontFamily::Proportional, snippet_points);
    ImFont* bold = theme::font(theme::FontFamily::Semibold, snippet_points);
    const std::vector<TextRun> runs = {
        {body, theme::packed(p.text_secondary), "…" + snippet.before + " ", false},
        {bold, theme::packed(p.text), snippet.match, true},
        {body, theme::packed(p.text_secondary), " " + snippet.after + "…", false}};
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float right = at.x + ImGui::GetContentRegionAvail().x;
    const std::vector<PlacedWord> words = wrap_runs(runs, snippet_points, right - at.x - 8);
    const float height = hit_row_height(line_count(words));
    const std::string id = snippet.match + "##hit" + std::to_string(index);
    // The row's label names it for automation; the snippet below is what shows.
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0, 0, 0, 0));
    const bool clicked = widgets::selectable(id.c_str(), current, ImGuiSelectableFlags_AllowItemOverlap,
                                             ImVec2(0, height));
    ImGui::PopStyleColor();
    if (ImGui::IsItemHovered())
        widgets::tooltip(i18n::tr("Go to this result"));
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->PushClipRect(at, ImVec2(right, at.y + height), true);
    const auto origin = [&](const PlacedWord& w) {
        return ImVec2(at.x + 4 + w.x, at.y + row_margin + static_cast<float>(w.line) * line_step);
    };
    // Backgrounds first, then every word over them; a marked word's background runs on over
    // the space to the next marked word of its line.
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (!words[i].run->marked) continue;
        const ImVec2 o = origin(words[i]);
        const bool joined = i + 1 < words.size() && words[i + 1].run->marked &&
                            words[i + 1].line == words[i].line;
        const float end = joined ? origin(words[i + 1]).x : o.x + words[i].width;
        draw->AddRectFilled(ImVec2(o.x - 1, o.y - 1), ImVec2(end + 1, o.y + snippet_points + 2),
                            match_background, 2);
    }
    for (const PlacedWord& w : words)
        draw->AddText(w.run->font, snippet_points, origin(w), w.run->colour, w.text.c_str());
    draw->PopClipRect();
    if (current)
        draw->AddRect(at, ImVec2(right, at.y + height), theme::packed(p.accent), corner, 0, 1.5f);
    return {clicked, height};
}

// The query field, described to automation and assistive technology as the search field it
// is: named "Search", with its text.
void query_field(std::string& query) {
    const ImGuiID id = ImGui::GetID("##search_query");
    if (widgets::driver_focus_asked(id)) ImGui::SetKeyboardFocusHere();
    const bool enabled = !widgets::item_disabled();
    const std::string before = query;
    const auto grow = [](ImGuiInputTextCallbackData* data) {
        if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
            auto* target = static_cast<std::string*>(data->UserData);
            target->resize(static_cast<std::size_t>(data->BufTextLen));
            data->Buf = target->data();
        }
        return 0;
    };
    ImGui::InputText("##search_query", query.data(), query.capacity() + 1,
                     ImGuiInputTextFlags_CallbackResize, grow, &query);
    const SearchFieldInfo info = search_field_info(enabled, query, before);
    WidgetNode node;
    node.id = id;
    node.role = std::string(info.kind);
    node.disabled = !info.enabled;
    node.clickable = node.focusable = true;
    node.label = info.label;
    node.value = info.text;
    widgets::record_last_item(std::move(node), ImGui::IsItemActive());
}

// The heights the result rows took, for the rows out of sight; forgotten when the results or
// the panel's width change.
class RowHeights {
public:
    RowHeights(widgets::SearchRowHeights& memo, const FindState& find, float width, std::size_t rows)
        : memo_(memo) {
        if (memo_.searched != find.searched || memo_.hits != find.hits.size() || memo_.width != width) {
            memo_ = {find.searched, find.hits.size(), width, {}};
        }
        memo_.heights.resize(rows, hit_row_height(1));
    }
    float of(std::size_t row) const { return memo_.heights[row]; }
    void keep(std::size_t row, float height) { memo_.heights[row] = height; }

private:
    widgets::SearchRowHeights& memo_;
};

}  // namespace

void search_panel(widgets::SidePanelsState& panels, DocumentTab& tab) {
    if (!tab.find) return;
    FindState& find = *tab.find;
    // However the page came to be shown, it now shows the search: the find bar steps aside.
    find.in_panel = true;
    // The page's framed widgets: small corners and a thin outline; `outline_hovered` darkens
    // it under the pointer.
    const widgets::OutlinedLook look(corner);
    ImGui::PushTextWrapPos(0);
    widgets::label(i18n::tr("What word or phrase would you like to search for?"));
    ImGui::PopTextWrapPos();
    if (find.focus_request) {
        ImGui::SetKeyboardFocusHere();
        find.focus_request = false;
    }
    ImGui::SetNextItemWidth(-1);
    // The field's height comes from its margins: at least 6 points above and below the text.
    const ImVec2 margins(10, std::max(6.0f, (query_height - ImGui::GetFontSize()) / 2));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, margins);
    query_field(find.query);
    ImGui::PopStyleVar();
    outline_hovered(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
    if (find.query.empty() && !ImGui::IsItemActive()) {
        const ImVec2 min = ImGui::GetItemRectMin();
        ImGui::GetWindowDrawList()->AddText(
            ImVec2(min.x + margins.x, min.y + margins.y),
            theme::packed(theme::palette().text_muted), i18n::tr("Search").data(),
            i18n::tr("Search").data() + i18n::tr("Search").size());
    }
    // A changed option empties the searched words, so the search runs again here.
    panels::search_options(find, outline_option_box);
    if (find.query != find.searched) tab.restart_find();

    ImGui::Dummy(ImVec2(0, 6));
    const std::string status =
        widgets::search_status(find.query, pages_read(tab), tab.page_count, find.hits.size());
    // Empty without a query, the line still takes its place: the list below stays put when
    // the first letter is typed.
    // An id of its own: an empty label's would be the panel's.
    ImGui::PushID("search-status");
    ImGui::PushFont(theme::font(theme::FontFamily::Semibold, snippet_points));
    widgets::label(status);
    ImGui::PopFont();
    ImGui::PopID();
    if (const std::string note = canvas::unsearched_pages_note(find, tab.text_errors); !note.empty())
        widgets::label(note);
    ImGui::Dummy(ImVec2(0, 4));

    std::optional<std::uint64_t> page_shown;
    const std::size_t listed = std::min(find.hits.size(), listed_hits_limit);
    RowHeights heights(panels.search_rows, find, ImGui::GetContentRegionAvail().x, listed);
    std::optional<std::size_t> clicked_hit;
    for (std::size_t i = 0; i < listed; ++i) {
        const FindHit& hit = find.hits[i];
        if (page_shown != hit.page) {
            page_shown = hit.page;
            ImGui::Dummy(ImVec2(0, 4));
            ImGui::PushStyleColor(ImGuiCol_Text, theme::packed(theme::palette().text_muted));
            widgets::label(i18n::fill_placeholders(i18n::tr("Page {label}"),
                                                   {{"label", std::to_string(hit.page + 1)}}));
            ImGui::PopStyleColor();
        }
        // A page whose text was let go (an edit re-reads it) has nothing to show around its
        // hits: its heading stands alone until the text is back.
        const auto text = tab.page_texts.find(hit.page);
        if (text == tab.page_texts.end() || !text->second) continue;
        // Rows scrolled out of sight keep the place they took when last shown, without their
        // snippet being built.
        if (!ImGui::IsRectVisible(ImVec2(1, heights.of(i)))) {
            ImGui::Dummy(ImVec2(0, heights.of(i)));
            continue;
        }
        const render::PageText& page_text = *text->second;
        const widgets::HitSnippet snippet = widgets::hit_snippet(
            page_text.chars.size(), hit.first, hit.end,
            [&](std::uint64_t a, std::uint64_t b) { return page_text.text_range(a, b); });
        const auto [clicked, height] = hit_row(i, snippet, find.current == i);
        heights.keep(i, height);
        if (clicked) clicked_hit = i;
    }
    // Once the list is drawn: going to a hit makes it the current one, which the rows show.
    if (clicked_hit) tab.go_to_hit(*clicked_hit);
}

}  // namespace folionix::ui::panels
