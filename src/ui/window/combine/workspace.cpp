#include "ui/window/combine/workspace.hpp"

#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "jobs/repaint.hpp"
#include "jobs/worker.hpp"
#include "ui/combine/list_actions.hpp"
#include "ui/combine/page_size.hpp"
#include "ui/combine/toolbar_rules.hpp"
#include "ui/home/home_rules.hpp"
#include "ui/menus/popup_rules.hpp"
#include "ui/combine/unlocking.hpp"
#include "ui/combine/view_rules.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/theme/theme.hpp"
#include "ui/window/combine/page_card.hpp"
#include "ui/window/combine/page_preview.hpp"
#include "ui/window/combine/page_size_control.hpp"
#include "ui/window/combine/thumbnail_renderer.hpp"
#include "ui/window/combine/tool_button.hpp"
#include "ui/window/files/combine_files.hpp"
#include "ui/window/native/texture_sink.hpp"
#include "ui/window/open/open_submit.hpp"

namespace folionix::ui::combine {

namespace {

constexpr const char* kFileDrag = "combine-file";
constexpr const char* kPageDrag = "combine-page";

// The toolkit's key test takes the back end's key index.
bool pressed(ImGuiKey key) {
    return ImGui::IsKeyPressed(ImGui::GetKeyIndex(key));
}

// What one frame of the view asks for; applied after the frame is drawn.
struct Frame {
    std::optional<ListAction> action;
    bool combine_clicked = false;
    std::size_t columns = 1;  // of the card grid
    std::optional<float> zoom_request;  // the card size asked for by keys, wheel or control
    // The grid as drawn: its width, its cards, and (card, its top less the visible top) of the
    // card under the pointer and of the first card in view.
    float grid_width = 0;
    std::size_t grid_cards = 0;
    std::optional<std::pair<std::size_t, float>> pointer_card;
    std::optional<std::pair<std::size_t, float>> first_visible;
};

// "—" without a time, else how long ago, with the UTC date and time for the tooltip.
std::pair<std::string, std::string> modified_label(const CombineEntry& entry) {
    if (!entry.modified)
        return {"\u2014", {}};
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 entry.modified->time_since_epoch())
                                 .count();
    const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    return {home::relative_time_label(nanoseconds, now), home::utc_minute_label(nanoseconds)};
}

// The Warnings cell: the problem, else the warnings in order, the duplicate mark and the fields
// combining renames, one a line.
std::string status_label(const CombineEntry& entry, bool duplicate, const std::string& collisions) {
    if (entry.problem)
        return *entry.problem;
    std::string text;
    const auto add = [&text](std::string_view line) {
        if (!text.empty()) text += "\n";
        text += line;
    };
    for (const std::string& warning : entry.warnings) add(warning);
    if (duplicate) add(i18n::tr("Added more than once"));
    if (!collisions.empty()) add(collisions);
    return text;
}

void toolbar(App& app, Frame& frame) {
    CombineState& state = app.combine;
    if (widgets::button(i18n::tr("Add files…").data()))
        files::pick_combine_files(app);
    ImGui::SameLine();
    if (widgets::button(i18n::tr("More ways to add files").data()))
        ImGui::OpenPopup("##combine-add-more");
    if (ImGui::BeginPopup("##combine-add-more")) {
        if (widgets::menu_item(i18n::tr("Add open documents").data(), nullptr, false,
                               !app.tabs.empty())) {
            std::vector<std::size_t> all(app.tabs.size());
            for (std::size_t i = 0; i < all.size(); ++i)
                all[i] = i;
            files::add_open_documents(app, all);
        }
        if (widgets::menu_item(i18n::tr("Add folder").data()))
            files::pick_combine_folder(app, false);
        if (widgets::menu_item(i18n::tr("Add folder and subfolders").data()))
            files::pick_combine_folder(app, true);
        ImGui::EndPopup();
    }
    const ToolbarStates states = toolbar_states(state);
    ImGui::SameLine();
    if (tool_button(states.move_up, "chevron-up", "Move up", "Select a file first"))
        frame.action = action::MoveSelectedEarlier{};
    ImGui::SameLine();
    if (tool_button(states.move_down, "chevron-down", "Move down", "Select a file first"))
        frame.action = action::MoveSelectedLater{};
    ImGui::SameLine();
    if (tool_button(states.remove, "trash-2", states.remove_tooltip, "Select a file first"))
        frame.action = action::RemoveSelected{};
    ImGui::SameLine();
    if (tool_button(states.unlock, "lock-open", "Unlock…",
                    "Select a password-protected file first")) {
        const ImVec2 at = ImGui::GetItemRectMin();
        frame.action = action::OpenUnlock{std::nullopt, at.x, ImGui::GetItemRectMax().y + 6};
    }
    ImGui::SameLine();
    if (tool_button(!state.undo_stack.empty(), "undo-2", "Undo", "Nothing to undo"))
        files::combine_undo_redo(app, true);
    ImGui::SameLine();
    if (tool_button(!state.redo_stack.empty(), "redo-2", "Redo", "Nothing to redo"))
        files::combine_undo_redo(app, false);
    ImGui::SameLine();
    bool& list_view = app.settings.combine_list_view;
    if (tool_button(true, "layout-grid", "Grid view", "", !list_view))
        list_view = false;
    ImGui::SameLine();
    if (tool_button(true, "list", "List view", "", list_view))
        list_view = true;
    if (state.selected.size() >= 2) {
        ImGui::SameLine();
        widgets::label(i18n::fill_placeholders(i18n::tr("{n} selected"),
                                               {{"n", std::to_string(state.selected.size())}}));
    }
    if (!list_view && !state.files.empty()) {
        ImGui::SameLine();
        if (tool_button(states.expand_all, "maximize-2", "Expand all", ""))
            frame.action = action::SetAllExpanded{true};
        ImGui::SameLine();
        if (tool_button(states.collapse_all, "minimize-2", "Collapse all", ""))
            frame.action = action::SetAllExpanded{false};
        // At the right end of the row when there is room for it, else on a row of its own.
        const float width = page_size_control_width();
        const float right = ImGui::GetWindowContentRegionMax().x;
        ImGui::SameLine();
        if (ImGui::GetCursorPosX() + width > right)
            ImGui::NewLine();
        else
            ImGui::SetCursorPosX(right - width);
        page_size_control(app.settings.combine_zoom, frame.zoom_request);
    }
}

// The drag-and-drop of whole files onto another file's place.
void file_drag(CombineState& state, std::size_t index, Frame& frame) {
    if (ImGui::BeginDragDropSource()) {
        const std::uint64_t from = index;
        ImGui::SetDragDropPayload(kFileDrag, &from, sizeof from);
        widgets::label(state.files[index].name);
        ImGui::EndDragDropSource();
    }
    if (ImGui::BeginDragDropTarget()) {
        if (const ImGuiPayload* payload = ImGui::AcceptDragDropPayload(kFileDrag)) {
            std::uint64_t from = 0;
            std::memcpy(&from, payload->Data, sizeof from);
            frame.action = action::MoveFile{from, index};
        }
        ImGui::EndDragDropTarget();
    }
}

void click_file(std::size_t index, Frame& frame) {
    const ImGuiIO& io = ImGui::GetIO();
    frame.action = action::ClickFile{index, io.KeyShift, io.KeyCtrl};
}

// Page text fields: a field's edit is one undo step, from taking the keys to leaving them.
void pages_field(CombineState& state, CombineEntry& entry, float width) {
    ImGui::SetNextItemWidth(width);
    const std::string label = "##pages" + std::to_string(entry.id);
    std::string text = entry.pages;
    const bool changed = widgets::input_text(label.c_str(), text);
    if (ImGui::IsItemHovered() && !ImGui::IsItemActive()) {
        ImGui::SetTooltip(
            "%s", i18n::fill_placeholders(i18n::tr("Pages of {name} to combine, e.g. 1-3, 6"),
                                          {{"name", entry.name}})
                      .c_str());
    }
    if (ImGui::IsItemActivated())
        state.pending_snapshot = state.snapshot();
    if (changed) {
        entry.pages = std::move(text);
        ++state.revision;
    }
    if (ImGui::IsItemDeactivated()) {
        if (state.pending_snapshot && ImGui::IsItemDeactivatedAfterEdit())
            state.push_undo(std::move(*state.pending_snapshot));
        state.pending_snapshot.reset();
    }
}

void list_view(App& app, Frame& frame, const std::vector<bool>& duplicates,
               const std::vector<FieldCollisions>& collisions) {
    CombineState& state = app.combine;
    constexpr ImGuiTableFlags kFlags = ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerH |
                                       ImGuiTableFlags_ScrollY | ImGuiTableFlags_SizingStretchProp;
    const float footer = 56;
    if (!ImGui::BeginTable("##combine-list", 6, kFlags,
                           ImVec2(0, std::max(ImGui::GetContentRegionAvail().y - footer, 80.0f))))
        return;
    ImGui::TableSetupScrollFreeze(0, 1);
    const char* titles[] = {"File name", "Pages", "Size", "Modified", "Warnings"};
    ImGui::TableSetupColumn("##name", ImGuiTableColumnFlags_WidthStretch, 3);
    for (int i = 1; i < 5; ++i)
        ImGui::TableSetupColumn(titles[i], ImGuiTableColumnFlags_WidthStretch, i == 4 ? 3 : 1);
    ImGui::TableSetupColumn("##range", ImGuiTableColumnFlags_WidthStretch, 2);
    ImGui::TableNextRow(ImGuiTableRowFlags_Headers);
    for (std::uint8_t column = 0; column < 5; ++column) {
        ImGui::TableSetColumnIndex(column);
        std::string title(i18n::tr(titles[column]));
        if (state.sort_order != 2 && state.sort_column == column)
            title += state.sort_order == 1 ? " \u2191" : " \u2193";
        if (widgets::selectable((title + "##sort" + std::to_string(column)).c_str()))
            frame.action = action::SortBy{column};
    }
    for (std::size_t i = 0; i < state.files.size(); ++i) {
        CombineEntry& entry = state.files[i];
        ImGui::TableNextRow();
        ImGui::PushID(static_cast<int>(entry.id));
        ImGui::TableSetColumnIndex(0);
        if (widgets::selectable(entry.name.c_str(), state.selected.contains(entry.id),
                                ImGuiSelectableFlags_AllowItemOverlap))
            click_file(i, frame);
        file_drag(state, i, frame);
        ImGui::TableSetColumnIndex(1);
        widgets::label(entry.page_count > 0 ? std::to_string(entry.page_count) : "?");
        ImGui::TableSetColumnIndex(2);
        widgets::label(menus::attachment_size_text(entry.size()));
        ImGui::TableSetColumnIndex(3);
        const auto [when, exact] = modified_label(entry);
        widgets::label(when);
        if (!exact.empty() && ImGui::IsItemHovered())
            ImGui::SetTooltip("%s", exact.c_str());
        ImGui::TableSetColumnIndex(4);
        const std::string status =
            status_label(entry, duplicates[i], collision_warning(collisions[i]));
        if (entry.status != InputStatus::Unrestricted) {
            if (widgets::small_button(i18n::tr("Unlock…").data())) {
                const ImVec2 at = ImGui::GetItemRectMin();
                frame.action = action::OpenUnlock{i, at.x, at.y + 24};
            }
            ImGui::SameLine();
        }
        // Long warnings (the renamed fields) wrap within their column.
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + ImGui::GetContentRegionAvail().x);
        widgets::label(status);
        ImGui::PopTextWrapPos();
        ImGui::TableSetColumnIndex(5);
        if (!entry.unreadable())
            pages_field(state, entry, -1);
        ImGui::PopID();
    }
    ImGui::EndTable();
}

// The page drag of a page card: dropped onto another page card, the dragged pages go before it.
void page_drag(CombineState& state, std::uint64_t id, std::uint64_t position,
               std::uint64_t output_position, const std::string& label, Frame& frame) {
    if (ImGui::BeginDragDropSource()) {
        const std::uint64_t key[2] = {id, position};
        ImGui::SetDragDropPayload(kPageDrag, key, sizeof key);
        widgets::label(label);
        ImGui::EndDragDropSource();
    }
    if (ImGui::BeginDragDropTarget()) {
        if (const ImGuiPayload* payload = ImGui::AcceptDragDropPayload(kPageDrag)) {
            std::uint64_t key[2] = {0, 0};
            std::memcpy(key, payload->Data, sizeof key);
            frame.action = action::MovePages{state.revision, output_position, key[0], key[1]};
        }
        ImGui::EndDragDropTarget();
    }
}

// One card of the grid: a whole file, or one taken page of an expanded file.
struct GridCard {
    std::size_t entry = 0;
    bool page_card = false;
    std::uint64_t position = 0;
    std::uint64_t page = 0;
    std::uint64_t output_position = 0;  // pages of the combined file before this card
};

std::vector<GridCard> grid_cards(CombineState& state) {
    std::vector<GridCard> cards;
    std::uint64_t output = 0;
    for (std::size_t i = 0; i < state.files.size(); ++i) {
        CombineEntry& entry = state.files[i];
        const auto pages = state.expanded.contains(entry.id)
                               ? card_pages(state.card_pages_cache, entry)
                               : std::nullopt;
        if (pages) {
            for (std::uint64_t position = 0; position < pages->pages->size(); ++position)
                cards.push_back({i, true, position, (*pages->pages)[position], output++});
            continue;
        }
        cards.push_back({i, false, 0, 0, output});
        const CachedSelection selection = page_range::cached_selection(entry);
        const auto* summary = std::get_if<SelectionSummary>(&selection);
        const bool counts = entry.status == InputStatus::Unrestricted && !entry.problem &&
                            summary != nullptr && summary->count > 0;
        output += counts ? summary->count : 1;
    }
    return cards;
}

float grid_zoom(float zoom) {
    return std::isfinite(zoom) ? std::clamp(zoom, 0.6f, 2.0f) : 1.0f;
}

void card_grid(App& app, Frame& frame, const std::vector<bool>& duplicates,
               const std::vector<FieldCollisions>& collisions) {
    CombineState& state = app.combine;
    const float footer = 56;
    const ImGuiIO& io = ImGui::GetIO();
    if (state.grid_scroll) {
        ImGui::SetNextWindowScroll(ImVec2(-1, *state.grid_scroll));
        state.grid_scroll.reset();
    }
    // With Ctrl the wheel sizes the cards instead of scrolling them; a notch is 10 %.
    widgets::begin_child("##combine-grid",
                         ImVec2(0, std::max(ImGui::GetContentRegionAvail().y - footer, 80.0f)),
                         false, io.KeyCtrl ? ImGuiWindowFlags_NoScrollWithMouse : 0);
    if (io.KeyCtrl && io.MouseWheel != 0 &&
        ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem))
        frame.zoom_request = app.settings.combine_zoom * std::pow(1.1f, io.MouseWheel);
    const float z = grid_zoom(app.settings.combine_zoom);
    const ImVec2 box(132 * z, 172 * z);
    const ImVec2 cell(box.x + 52, box.y + 90);
    const float width = ImGui::GetContentRegionAvail().x;
    const auto columns = static_cast<std::size_t>(std::max(1.0f, std::floor(width / cell.x)));
    frame.columns = columns;
    frame.grid_width = width;
    const std::vector<GridCard> cards = grid_cards(state);
    frame.grid_cards = cards.size();
    const bool grid_hovered = ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
    state.row_steps.clear();
    state.hovered_page.reset();
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const ImVec2 clip_min = ImGui::GetWindowPos();
    const ImVec2 clip_max(clip_min.x + ImGui::GetWindowWidth(),
                          clip_min.y + ImGui::GetWindowHeight());
    const theme::Palette palette = theme::palette();
    const float pixels_per_point = ImGui::GetIO().DisplayFramebufferScale.x;
    for (std::size_t k = 0; k < cards.size(); ++k) {
        const GridCard& card = cards[k];
        CombineEntry& entry = state.files[card.entry];
        state.row_steps.push_back(card.entry);
        const ImVec2 min(origin.x + static_cast<float>(k % columns) * cell.x,
                         origin.y + static_cast<float>(k / columns) * cell.y);
        const ImVec2 max(min.x + cell.x, min.y + cell.y);
        if (max.y < clip_min.y || min.y > clip_max.y) continue;  // rows out of view
        const float offset = min.y - clip_min.y;
        if (!frame.first_visible && max.y > clip_min.y) frame.first_visible = {k, offset};
        const ImVec2 pointer = io.MousePos;
        if (!frame.pointer_card && grid_hovered && pointer.x >= min.x && pointer.x <= max.x &&
            pointer.y >= min.y && pointer.y <= max.y)
            frame.pointer_card = {k, offset};
        CardView view;
        view.page_card = card.page_card;
        view.position = card.position;
        view.page = card.page;
        view.entry_index = card.entry;
        view.selection = page_range::cached_selection(entry);
        view.cell_min = min;
        view.cell_max = max;
        view.box = box;
        view.pixels_per_point = pixels_per_point;
        view.duplicate = duplicates[card.entry];
        if (!card.page_card) view.collisions = collision_warning(collisions[card.entry]);
        view.visible = max.y > clip_min.y && min.y < clip_max.y;
        view.selected = state.selected.contains(entry.id) ||
                        (card.page_card && state.selected_pages.contains({entry.id, card.position}));
        ImGui::PushID(static_cast<int>(k));
        const std::string drag_label = card.page_card
                                           ? fmt::format("{} p{}", entry.name, card.page + 1)
                                           : entry.name;
        const auto action = page_card(view, palette, entry, state.thumbnails, [&] {
            if (card.page_card) {
                if (ImGui::IsItemHovered())
                    state.hovered_page = PageKey{entry.id, card.position};
                page_drag(state, entry.id, card.position, card.output_position, drag_label,
                          frame);
            } else {
                file_drag(state, card.entry, frame);
            }
        });
        if (action && !frame.action)
            frame.action = *action;
        ImGui::PopID();
    }
    const std::size_t rows = (cards.size() + columns - 1) / columns;
    ImGui::SetCursorScreenPos(origin);
    ImGui::Dummy(ImVec2(cell.x * static_cast<float>(columns), cell.y * static_cast<float>(rows)));
    widgets::end_child();
}

void unlock_prompt(App& app) {
    CombineState& state = app.combine;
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
            if (state.unlock_prompt) {
                if (outcome.opened) {
                    state.unlock_prompt.reset();
                } else {
                    state.unlock_prompt->error = std::string(i18n::tr("Wrong password"));
                    state.unlock_prompt->submitted = 0;
                    state.unlock_prompt->focus_set = 0;  // Enter left the field: type again
                }
            }
        }
    }
    if (!state.unlock_prompt)
        return;
    UnlockPrompt& prompt = *state.unlock_prompt;
    const UnlockWording wording = unlock_wording(state, prompt.entry_ids);
    const char* popup = "##combine-unlock";
    if (!ImGui::IsPopupOpen(popup))
        ImGui::OpenPopup(popup);
    ImGui::SetNextWindowPos(ImVec2(prompt.position.first, prompt.position.second),
                            ImGuiCond_Appearing);
    bool close = false;
    if (widgets::begin_popup_modal(
            popup, nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoTitleBar)) {
        widgets::label(wording.title);
        widgets::label(wording.hint);
        if (prompt.entry_ids.size() > 1)
            widgets::label(i18n::tr("The same password is tried on each file."));
        if (!prompt.focus_set) {
            ImGui::SetKeyboardFocusHere();
            prompt.focus_set = 1;
        }
        ImGui::SetNextItemWidth(260);
        const bool entered = widgets::input_text(
            i18n::tr("Password").data(), prompt.password,
            ImGuiInputTextFlags_Password | ImGuiInputTextFlags_EnterReturnsTrue);
        if (prompt.error)
            widgets::label(*prompt.error);
        widgets::label(i18n::tr("The password is only used to read the file; it isn't saved."));
        const bool busy = state.unlocking.has_value();
        bool submit = entered;
        if (widgets::button(i18n::tr("Unlock").data(), !busy && !prompt.password.empty()))
            submit = true;
        ImGui::SameLine();
        if (widgets::button(i18n::tr("Cancel").data()) || pressed(ImGuiKey_Escape))
            close = true;
        if (submit && !busy && !prompt.password.empty()) {
            UnlockRun run;
            run.entry_ids = prompt.entry_ids;
            run.password = prompt.password;
            std::vector<UnlockTarget> targets = unlock_targets(state, run.entry_ids);
            run.tried = targets.size();
            // Opening encrypted files can take a while: the checks run on a worker and the
            // prompt waits for them.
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
                prompt.submitted = 1;
                prompt.error.reset();
                state.unlocking = std::move(run);
            } else {
                app.set_status_tr("Couldn't start unlocking. Please try again.");
            }
        }
        if (close)
            ImGui::CloseCurrentPopup();
        widgets::end_popup();
    }
    if (close)
        state.unlock_prompt.reset();
}

void unreadable_prompt(App& app) {
    CombineState& state = app.combine;
    if (!state.confirm_unreadable)
        return;
    const char* popup = "##combine-unreadable";
    if (!ImGui::IsPopupOpen(popup))
        ImGui::OpenPopup(popup);
    bool combine_rest = false;
    bool close = false;
    if (widgets::begin_popup_modal(
            popup, nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoTitleBar)) {
        widgets::label(i18n::tr("Leave out files that can't be read?"));
        widgets::label(
            i18n::tr("These files can't be read, so they won't be in the combined PDF:"));
        for (const auto& [name, problem] : unreadable_files(state))
            widgets::label(name + ": " + problem);
        if (widgets::button(i18n::tr("Combine the rest").data()))
            combine_rest = true;
        ImGui::SameLine();
        if (widgets::button(i18n::tr("Cancel").data()) || pressed(ImGuiKey_Escape))
            close = true;
        if (combine_rest || close)
            ImGui::CloseCurrentPopup();
        widgets::end_popup();
    }
    if (combine_rest || close)
        state.confirm_unreadable = false;
    if (combine_rest)
        files::run_combine(app);
}

// The card size asked for this frame takes effect from the next one; never while a card is
// dragged, nor in the list, which has no cards.
void apply_zoom_request(App& app, const Frame& frame) {
    if (!frame.zoom_request || app.settings.combine_list_view) return;
    const ImGuiPayload* payload = ImGui::GetDragDropPayload();
    if (payload && (payload->IsDataType(kFileDrag) || payload->IsDataType(kPageDrag))) return;
    const float size = requested_page_size(app.settings.combine_zoom, *frame.zoom_request);
    if (size == app.settings.combine_zoom) return;
    app.settings.combine_zoom = size;
    if (app.wake) app.wake();

    // One card stays where it was: the one of a quick series of steps, else the one under the
    // pointer, else the first in view.
    CombineState& state = app.combine;
    const double now = ImGui::GetTime();
    std::optional<std::pair<std::size_t, float>> anchor;
    if (state.zoom_anchor && now - state.zoom_anchor->time < 0.5 &&
        state.zoom_anchor->card < frame.grid_cards)
        anchor = std::pair{state.zoom_anchor->card, state.zoom_anchor->offset};
    else
        anchor = frame.pointer_card ? frame.pointer_card : frame.first_visible;
    if (!anchor) {
        state.zoom_anchor.reset();
        return;
    }
    state.zoom_anchor = CombineState::ZoomAnchor{anchor->first, anchor->second, now};
    const float z = grid_zoom(size);
    const float cell_width = 132 * z + 52;
    const float cell_height = 172 * z + 90;
    const auto columns = static_cast<std::size_t>(std::max(1.0f, std::floor(frame.grid_width / cell_width)));
    state.grid_scroll = std::max(
        0.0f, static_cast<float>(anchor->first / columns) * cell_height - anchor->second);
}

bool has_keyboard(const App& app) {
    const CombineState& state = app.combine;
    return !state.files.empty() && !state.unlock_prompt && !state.confirm_unreadable &&
           !ImGui::GetIO().WantTextInput && !ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId);
}

void keys(App& app, Frame& frame) {
    if (!has_keyboard(app) || frame.action)
        return;
    const CombineState& state = app.combine;
    const ImGuiIO& io = ImGui::GetIO();
    const bool any = !state.selected.empty() || !state.selected_pages.empty();
    const bool plain = !io.KeyCtrl && !io.KeyAlt && !io.KeySuper;
    if (io.KeyCtrl && pressed(ImGuiKey_A)) {
        frame.action = action::SelectAll{};
    } else if (any && plain && !io.KeyShift && pressed(ImGuiKey_Space)) {
        frame.action = action::PreviewCurrent{};
    } else if (any && io.KeyAlt && pressed(ImGuiKey_UpArrow)) {
        frame.action = action::MoveSelectedEarlier{};
    } else if (any && io.KeyAlt && pressed(ImGuiKey_DownArrow)) {
        frame.action = action::MoveSelectedLater{};
    } else if (any && (pressed(ImGuiKey_Delete) || pressed(ImGuiKey_Backspace))) {
        frame.action = action::RemoveSelected{};
    } else if (io.KeyCtrl && !io.KeyAlt && !app.settings.combine_list_view) {
        const ZoomKeys zoom{ImGui::IsKeyPressed(GLFW_KEY_0) || ImGui::IsKeyPressed(GLFW_KEY_KP_0),
                            ImGui::IsKeyPressed(GLFW_KEY_EQUAL) ||
                                ImGui::IsKeyPressed(GLFW_KEY_KP_ADD),
                            ImGui::IsKeyPressed(GLFW_KEY_MINUS) ||
                                ImGui::IsKeyPressed(GLFW_KEY_KP_SUBTRACT)};
        if (const auto size = page_size_for_keys(app.settings.combine_zoom, zoom))
            frame.zoom_request = *size;
    } else if (plain) {
        const bool grid = !app.settings.combine_list_view;
        const std::uint64_t columns = grid ? frame.columns : 1;
        if (pressed(ImGuiKey_UpArrow))
            frame.action = action::MoveCursor{false, io.KeyShift, columns};
        else if (pressed(ImGuiKey_DownArrow))
            frame.action = action::MoveCursor{true, io.KeyShift, columns};
        else if (grid && pressed(ImGuiKey_LeftArrow))
            frame.action = action::MoveCursor{false, io.KeyShift, 1};
        else if (grid && pressed(ImGuiKey_RightArrow))
            frame.action = action::MoveCursor{true, io.KeyShift, 1};
    }
}

}  // namespace

void combine_view(App& app, float width, float height) {
    CombineState& state = app.combine;
    // Ids the list no longer has leave the selection; folded or unreadable cards keep no pages.
    std::erase_if(state.selected, [&](std::uint64_t id) { return !state.find(id); });
    std::erase_if(state.expanded, [&](std::uint64_t id) {
        const CombineEntry* entry = state.find(id);
        return !entry || !card_pages(state.card_pages_cache, *entry);
    });
    if (app.settings.combine_list_view)
        state.selected_pages.clear();
    if (state.selected_pages.empty())
        state.page_anchor.reset();

    Frame frame;
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(28, 20));
    widgets::begin_child("##combine-workspace", ImVec2(width, height), false,
                         ImGuiWindowFlags_AlwaysUseWindowPadding);
    toolbar(app, frame);
    ImGui::Separator();
    const std::vector<bool> duplicates = duplicate_marks(state.files);
    const std::vector<FieldCollisions>& collisions =
        field_collisions(state.field_collisions, state.files);
    if (state.files.empty()) {
        widgets::label(i18n::tr("Add PDFs, images or text files to combine them into one PDF."));
        ImGui::Dummy(ImVec2(0, std::max(ImGui::GetContentRegionAvail().y - 56, 0.0f)));
    } else if (app.settings.combine_list_view) {
        list_view(app, frame, duplicates, collisions);
    } else {
        card_grid(app, frame, duplicates, collisions);
    }
    state.footer_top = ImGui::GetCursorScreenPos().y;
    ImGui::Separator();
    const std::optional<std::string> blocked = blocking_message(state);
    if (blocked) {
        widgets::label(*blocked);
        ImGui::SameLine();
    }
    if (widgets::button(i18n::tr("Combine").data(), !blocked))
        frame.combine_clicked = true;
    keys(app, frame);
    apply_zoom_request(app, frame);
    unlock_prompt(app);
    unreadable_prompt(app);
    page_preview(state, canvas::max_texture_side());
    widgets::end_child();
    ImGui::PopStyleVar();

    if (frame.action)
        apply_list_action(state, *frame.action);
    if (frame.combine_clicked && !blocked) {
        if (!unreadable_files(state).empty()) {
            state.confirm_unreadable = true;
        } else {
            files::run_combine(app);
        }
    }
}

void schedule_combine_thumbnails(App& app, double now, WindowCommands& commands) {
    canvas::WindowTextureSink sink(now);
    if (const auto after = schedule_thumbnails(app.combine, files::combine_showing(app),
                                               make_thumbnail_renderer, sink))
        commands.request_repaint_after(*after);
    if (sink.repaint_requested())
        commands.repaint = true;
}

}  // namespace folionix::ui::combine
