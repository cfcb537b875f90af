#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <utility>


#include "i18n/language.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "settings/settings_json.hpp"
#include "ui/canvas/comment_composer.hpp"
#include "ui/dialogs/modal.hpp"
#include "ui/docking/dock_style.hpp"
#include "ui/docking/inspector_area.hpp"
#include "ui/theme/motion.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/row_layouts.hpp"
#include "ui/widgets/side_panel_choice.hpp"
#include "ui/widgets/status_message.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app.hpp"
#include "ui/window/combine/workspace.hpp"
#include "ui/window/commands/camera_enhance.hpp"
#include "ui/window/commands/view_requests.hpp"
#include "ui/window/dialogs/view_requests.hpp"
#include "ui/window/docking/dock_area.hpp"
#include "ui/window/docking/panel_frame.hpp"
#include "ui/window/docking/side_panel_contents.hpp"
#include "ui/window/dialogs/prompts.hpp"
#include "ui/window/editing/edit_worker.hpp"
#include "ui/window/files/combine_files.hpp"
#include "ui/window/files/file_actions.hpp"
#include "ui/window/files/save_job.hpp"
#include "ui/window/frame/job_cards.hpp"
#include "ui/window/frame/palette_window.hpp"
#include "ui/window/files/view_requests.hpp"
#include "ui/window/frame/frame_steps.hpp"
#include "ui/window/frame/status_history_view.hpp"
#include "ui/window/frame/title_area.hpp"
#include "ui/window/frame/toasts.hpp"
#include "ui/window/frame/job_progress_overlay.hpp"
#include "ui/window/frame/window_chrome.hpp"
#include "ui/window/frame/window_layout.hpp"
#include "ui/window/menus/side_rail.hpp"
#include "ui/window/menus/small_buttons.hpp"
#include "ui/window/menus/tool_list_view.hpp"
#include "ui/window/menus/view_toolbar.hpp"
#include "ui/window/page_view/compare_view.hpp"
#include "ui/window/page_view/document_view.hpp"
#include "ui/window/page_view/tab_tool.hpp"
#include "ui/window/prefs/preferences_window.hpp"
#include "ui/window/widgets/icon_button.hpp"

namespace folionix::ui {

namespace chrome {

// The first title row: the document tab strip in `palette`, its icon buttons `icon_button_side`
// and its tabs `tab_height` points high, in a row centred across the title bar's height. The
// window buttons show only while the window draws its own frame. Its empty parts move the
// window, so the drag is judged inside the row.
void title_bar(App& app, const theme::Palette& palette, float icon_button_side, float tab_height,
               App::ContentArea) {
    const bool own_frame = draws_own_frame(app);
    const std::string_view left = own_frame ? app.custom_frame->first : std::string_view{};
    const std::string_view right = own_frame ? app.custom_frame->second : std::string_view{};
    widgets::centered_row("##title_row", [&] {
        title_bar_tabs(app, app.combine, palette, left, right, icon_button_side, tab_height);
        title_area_drag(app);
    });
}

}  // namespace chrome

namespace {

constexpr ImGuiWindowFlags region_flags = ImGuiWindowFlags_NoScrollbar |
                                          ImGuiWindowFlags_NoScrollWithMouse;

using Rect = App::ContentArea;

// The side rail of the current document tab; the frame reads what it shows of the document.
void panel_rail(App& app, const theme::Palette& p, Rect area) {
    const engine::OpenDocument* doc = app.current_document();
    if (doc == nullptr || !app.active_tab) return;
    const chrome::RailState state{
        .app = app,
        .tab = *app.active_tab,
        .accent = p.accent,
        .badges = app.side_panels.switcher_badges.of(*doc),
        .checker_report = a11y_ui::report_of(app.tool_records.checker_state, doc->id) != nullptr,
        .pages = doc->pages,
    };
    chrome::side_rail(state, area);
}

// Dragging the strip along the panel's left edge moves that edge: wider to the left.
void right_panel_grip(float& width, float height) {
    ImGui::SetCursorPos(ImVec2(0, 0));
    ImGui::InvisibleButton("##right_panel_grip", ImVec2(right_panel_grip_width, height));
    if (ImGui::IsItemActive()) {
        width = std::clamp(width - ImGui::GetIO().MouseDelta.x, right_panel_min_width,
                           right_panel_max_width);
    }
    if (ImGui::IsItemHovered() || ImGui::IsItemActive())
        ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeEW);
}

// Draws `body` inside a child region at `r` of the main window, filled with `fill`.
template <typename Body>
void region(const char* id, Rect r, std::uint32_t fill, Body&& body) {
    if (r.w <= 0 || r.h <= 0) return;
    ImGui::SetCursorPos(ImVec2(r.x, r.y));
    ImGui::PushStyleColor(ImGuiCol_ChildBg, ImGui::ColorConvertU32ToFloat4(theme::packed(fill)));
    widgets::begin_child(id, ImVec2(r.w, r.h), false, region_flags);
    body(r);
    widgets::end_child();
    ImGui::PopStyleColor();
}


// The second title row, closed by a hairline in the divider colour.
void menu_bar(App& app, Rect r) {
    const std::uint32_t divider = theme::packed(theme::palette().separator);
    chrome::main_menu_row(app, divider);
    const ImVec2 origin = ImGui::GetWindowPos();
    ImGui::GetWindowDrawList()->AddLine(ImVec2(origin.x, origin.y + r.h - 0.5f),
                                        ImVec2(origin.x + r.w, origin.y + r.h - 0.5f), divider, 1);
}

// The body of a docked panel without content of its own: its name and the document's page count.
void side_panel_body(App& app, tolvo_ui::docking::PanelId panel) {
    ImGui::SetCursorPos(ImVec2(14, 12));
    const bool page = panel == tolvo_ui::docking::PanelId::Inspector && app.settings.docking_right;
    const std::string title = page ? std::string(i18n::tr(widgets::side_panel_label(*app.settings.docking_right)))
                                   : std::string(docking::panel_title(panel));
    widgets::label(title);
    const engine::OpenDocument* doc = app.current_document();
    if (panel != tolvo_ui::docking::PanelId::Inspector || doc == nullptr) return;
    ImGui::PushStyleColor(ImGuiCol_Text,
                          ImGui::ColorConvertU32ToFloat4(theme::packed(theme::palette().text_muted)));
    ImGui::SetCursorPosX(14);
    widgets::label(i18n::tr_plural(i18n::current_language(), doc->page_count(), "{n} page",
                                   "{n} pages"));
    ImGui::PopStyleColor();
}

// The lowest the notice, centred on `centre_x`, may reach so that it keeps clear of the open
// comment composer (drawn before it this frame): above the composer where they would meet, as
// a composer opened near the bottom edge has its buttons where the notice stands.
float notice_bottom_clear_of_composer(const App& app, float centre_x, float bottom) {
    const engine::OpenDocument* doc = app.current_document();
    if (doc == nullptr)
        return bottom;
    const ImGuiWindow* composer =
        ImGui::FindWindowByName(canvas::composer_window_name(doc->id).c_str());
    const ImGuiWindow* notice = ImGui::FindWindowByName("##status_notice");
    if (composer == nullptr || !composer->Active || notice == nullptr)
        return bottom;
    constexpr float gap = 10;
    const ImRect shown(centre_x - notice->Size.x / 2, bottom - notice->Size.y,
                       centre_x + notice->Size.x / 2, bottom);
    const ImRect clear(composer->Pos.x - gap, composer->Pos.y - gap,
                       composer->Pos.x + composer->Size.x + gap,
                       composer->Pos.y + composer->Size.y + gap);
    return shown.Overlaps(clear) ? clear.Min.y : bottom;
}

void status_display(App& app, const FrameInput& input, WindowCommands& commands) {
    const std::optional<double> left = widgets::advance_status_message(
        app.status_text, app.status_since, input.time, app.status_kind,
        frame_has_user_action(input));
    if (!left)
        return;
    // An idle window sleeps until the next event: keep asking for frames while the notice is up,
    // so that it disappears on time even when nothing else happens.
    commands.request_repaint_after(widgets::status_repaint_seconds);
    const bool error = app.status_kind == widgets::StatusKind::Error;
    const ImGuiViewport& view = *ImGui::GetMainViewport();
    const widgets::StatusNoticePlacement at = widgets::status_notice_placement(
        view.WorkPos.x, view.WorkPos.y, view.WorkSize.x, view.WorkSize.y,
        toasts::progress_toast_height());
    // Over the combine workspace the notice keeps clear of its Combine row and what it says.
    float bottom = at.bottom;
    if (files::combine_showing(app) && app.combine.footer_top)
        bottom = std::min(bottom, *app.combine.footer_top - 10);
    bottom = notice_bottom_clear_of_composer(app, at.centre_x, bottom);
    const bool dark = theme::palette().dark;
    ImGui::SetNextWindowPos(ImVec2(at.centre_x, bottom), ImGuiCond_Always, ImVec2(0.5f, 1));
    // A window of the tooltip layer takes the popup colours.
    // An error takes a red ground, so that it reads as one while it waits to be read.
    const ImU32 ground = error  ? (dark ? IM_COL32(0xf2, 0xb8, 0xb5, 0xff)
                                        : IM_COL32(0xb3, 0x26, 0x1e, 0xff))
                         : dark ? IM_COL32(0xec, 0xec, 0xef, 0xff)
                                : IM_COL32(0x2a, 0x2a, 0x2f, 0xff);
    ImGui::PushStyleColor(ImGuiCol_PopupBg, ground);
    ImGui::PushStyleColor(ImGuiCol_Text, dark ? IM_COL32(0x22, 0x22, 0x26, 0xff)
                                              : IM_COL32(0xff, 0xff, 0xff, 0xff));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(16, 10));
    ImGui::PushStyleVar(ImGuiStyleVar_PopupRounding, 8);
    ImGui::PushStyleVar(ImGuiStyleVar_PopupBorderSize, 0);
    // The tooltip layer keeps the notice above every window and popup.
    constexpr ImGuiWindowFlags flags =
        ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
        ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoNav |
        ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_Tooltip;
    if (ImGui::Begin("##status_notice", nullptr, flags))
        toasts::notice_message(view.WorkSize.x, *app.status_text, theme::palette());
    ImGui::End();
    ImGui::PopStyleVar(3);
    ImGui::PopStyleColor(2);
}

}  // namespace

// The central panel in full-screen reading: the active tab's document (or its comparison).
void App::fullscreen_content(FrameInput& input, ContentArea a) {
    compare::page_area(*this, compare, input, a.w, a.h);
}

// The right side panel of the classic layout: the panel chosen for the active document.
void App::right_panel_content(FrameInput& input, ContentArea r) {
    panels::right_panel(*this, input, r.w, r.h);
}

// The central panel otherwise: the docking area, or the classic layout's one view.
void App::central_content(FrameInput& input, ContentArea r, std::uint32_t fill) {
    App& app = *this;
    const bool tab = app.view() == ViewKind::Tab && app.current_document() != nullptr;
    if (!files::combine_showing(app))
        combine::hand_back_grip_cursor();
    // Reading keeps the classic layout without docked panels, on the Home screen too.
    if (app.mode == settings::WorkspaceMode::Read) {
        region("##central", r, fill, [&](Rect a) {
            if (tab) {
                compare::page_area(app, app.compare, input, a.w, a.h);
            } else if (files::combine_showing(app)) {
                combine::combine_view(app, app.combine, a.w, a.h);
            } else {
                widgets::panel_frame(app, a.w, a.h);
            }
        });
        return;
    }
    const auto content = [&](tolvo_ui::docking::PanelId panel, const tolvo_ui::docking::Box& box) {
        if (panel == tolvo_ui::docking::PanelId::Inspector) docking::store_inspector_area(box);
        if (panel == tolvo_ui::docking::PanelId::Inspector && tab && app.settings.docking_right &&
            panels::draws_side_panel(*app.settings.docking_right)) {
            panels::right_panel(app, input, box.width(), box.height());
            return;
        }
        if (panel == tolvo_ui::docking::PanelId::Tools) {
            panels::tools_panel_body(app, input, box.width(), box.height());
            return;
        }
        if (panel != tolvo_ui::docking::PanelId::Canvas) {
            side_panel_body(app, panel);
            return;
        }
        ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(box.min_x, box.min_y),
                                                  ImVec2(box.max_x, box.max_y), theme::packed(fill));
        if (tab) {
            compare::page_area(app, app.compare, input, box.width(), box.height());
        } else if (files::combine_showing(app)) {
            ImGui::SetCursorScreenPos(ImVec2(box.min_x, box.min_y));
            combine::combine_view(app, app.combine, box.width(), box.height());
        } else {
            ImGui::SetCursorScreenPos(ImVec2(box.min_x, box.min_y));
            widgets::panel_frame(app, box.width(), box.height());
        }
    };
    region("##dock_area", r, fill, [&](Rect) { docking::dock_area(app, content); });
}

void App::ui(FrameInput& input, WindowCommands& commands) {
    install_language(settings.language);
    chrome::begin_window_frame(*this, input);
    theme::apply_animation_effects(theme.animations_on);
    if (!frame_ready) {
        commands.repaint = true;
        return;
    }
    // A tab chosen during the logic step brings its own tool before its page is drawn.
    follow_front_tab_tool(*this, tool, tool_before_space);
    const std::string title = window_title_for(*this);
    if (title != window_title) {
        commands.title = title;
        window_title = title;
    }

    const ImVec2 size = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(size);
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(6, 6));
    // The main window is the frame itself, not a dialog: square and without an outline.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    // Nor has it padding; but what opens from it (menus, pop-ups, tips) keeps the style's, so a
    // pop-up's labels never touch its outline.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    widgets::begin_window("##main", nullptr,
                          ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                              ImGuiWindowFlags_NoBringToFrontOnFocus | region_flags);
    ImGui::PopStyleVar();
    const theme::Palette p = theme::palette();
    const bool tab = view() == ViewKind::Tab;

    if (full_screen && tab) {
        const std::uint32_t fill = p.dark ? theme::rgba(p.canvas_bg) : 0x202020ff;
        region("##central", {0, 0, size.x, size.y}, fill,
               [&](Rect a) { fullscreen_content(input, a); });
    } else {
        if (custom_frame) {
            const bool s = settings.system_title_bar;
            const std::uint8_t wanted = s ? 0 : 1;
            if ((decorations_applied == 2 && s) || (decorations_applied != 2 && decorations_applied != wanted)) {
                commands.decorations = s;
            }
            decorations_applied = wanted;
        }
        Rect free{0, 0, size.x, size.y};
        region("##title_bar", {0, 0, size.x, title_bar_height}, theme::rgba(p.chrome_bg),
               [&](Rect r) {
                   chrome::title_bar(*this, p, 28, 30, r);
               });
        region("##menu_bar", {0, title_bar_height, size.x, menu_bar_height},
               theme::rgba(p.panel_bg), [&](Rect r) { menu_bar(*this, r); });
        free.y = title_bar_height + menu_bar_height;
        free.h = std::max(0.0f, size.y - free.y);
        if (tab && current_document() != nullptr) {
            free.w -= panel_rail_width;
            region("##panel_rail", {free.w, free.y, panel_rail_width, free.h},
                   theme::rgba(p.panel_bg), [&](Rect r) { panel_rail(*this, p, r); });
            if (mode == settings::WorkspaceMode::Read && settings.docking_right) {
                right_panel_width =
                    std::clamp(right_panel_width, right_panel_min_width, right_panel_max_width);
                const float w = right_panel_width;
                free.w -= w;
                region("##right_panel", {free.w, free.y, w, free.h}, theme::rgba(p.panel_bg),
                       [&](Rect r) {
                           // The grip comes first, so the panel's own rows can't take its hover.
                           right_panel_grip(right_panel_width, r.h);
                           ImGui::SetCursorPos(ImVec2(0, 0));
                           right_panel_content(input, r);
                       });
            }
        }
        // The camera frame starts on the sheet's corners when they can be found in the picture.
        if (active_tab && quick_tool.kind == settings::QuickTool::Kind::EnhanceCamera)
            camera::propose_frame(*this, *active_tab);
        central_content(input, free, theme::rgba(p.canvas_bg));
    }
    widgets::end_window();
    ImGui::PopStyleVar(3);
    if (!(full_screen && tab) && palette_open) {
        draw_palette(*this, palette, palette_area);
    } else {
        palette_area.reset();
    }
    // What the page view asked of the parts above it while it was drawn.
    commands::carry_out_requests(*this, tool_records);
    files::carry_out_requests(*this);
    dialogs::carry_out_requests(*this, page_tools);


    // Fades and scrolls that are half-way want the next frame without waiting for input.
    if (theme::take_animation_pending() || chrome::take_frame_request() ||
        std::exchange(side_panels.frame_wanted, false))
        commands.repaint = true;
    // A save, else an edit on a worker: the document waits for either, and either's Cancel
    // gives it up.
    std::optional<toasts::ToastJob> held_card = toasts::save_toast(files::shown_save(*this));
    const bool saving = held_card.has_value();
    if (!held_card)
        held_card = toasts::edit_toast(editing::running_edit_title(*this),
                                       editing::running_edit_fraction(*this));
    toasts::job_toasts(exports, tool_records, theme.animations_on, input.time,
                       std::move(held_card), [this, saving] {
                           if (saving) files::cancel_save(*this);
                           else editing::cancel_running_edit(*this);
                       });
    prompt_frame(*this, commands);
    widgets::job_progress_overlay(*this, input.time, commands);
    prefs::draw_preferences(*this, date_pattern_edit, input);
    if (dialogs::take_footer_click())
        commands.repaint = true;
    status_display(*this, input, commands);
    keep_popups_inside();
    combine::schedule_combine_thumbnails(*this, combine, input.time, commands);
    canvas::schedule_renders(*this, input.time, commands);
    trim_memory_when_settled(memory_trim, engine, tab_views, input.time, commands);
    chrome::resize_grips(*this);
    chrome::end_window_frame(*this, commands);
}

void App::save(settings::AppStorage& storage, bool minimised) {
    if (minimised) {
        if (window_size_fix.text) {
            storage.set(settings::kWindowKey, *window_size_fix.text);
        } else {
            storage.remove(settings::kWindowKey);
        }
    } else {
        window_size_fix.text = storage.get(settings::kWindowKey);
    }
    storage.set(settings::kSettingsKey, settings_json());
}

}  // namespace folionix::ui
