/*
 * Runs the palette one frame at a time: input and command sources go to palette::run_frame, and
 * the rows it returns are drawn in an ImGui window. A row picked by click or Enter is held until
 * the window has ended, then activated. The open flag and query are copied from the app into the
 * palette state at the start and back at the end, while the window's rectangle is kept for the
 * next frame's input.
 */
#include <imgui.h>

#include "engine/commands/command_registry.hpp"
#include "i18n/language.hpp"
#include "i18n/lookup.hpp"
#include "render/search_fold.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/drawing.hpp"

// The command palette's box: a query field over at most twelve rows, drawn from the palette's
// own matching and ranking.
namespace folionix::ui {

namespace {

constexpr float palette_width = 560;
constexpr float row_height = 36;

// The enabled callback holds a plain pointer to the current document, so build the sources afresh
// for each frame instead of keeping them.
palette::Sources palette_sources(const App& app) {
    const engine::OpenDocument* doc = app.current_document();
    palette::Sources sources;
    sources.english_label = [](const engine::CommandSpec& spec) { return std::string(spec.label); };
    sources.enabled = [doc](const engine::CommandSpec& spec) {
        return engine::condition_holds(spec.condition, doc);
    };
    sources.translate = [](std::string_view english) { return std::string(i18n::tr(english)); };
    sources.fold = [](std::string_view text) { return render::fold_for_search(text); };
    sources.right_to_left = i18n::current_language().right_to_left;
    return sources;
}

palette::FrameInput palette_input(const App& app) {
    palette::FrameInput input;
    // Without key repeat, a held Escape counts as one press; the arrows below do repeat, so
    // holding one keeps stepping.
    input.escape = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false);
    input.arrow_down = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_DownArrow));
    input.arrow_up = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_UpArrow));
    input.primary_press = ImGui::IsMouseClicked(ImGuiMouseButton_Left);
    const ImVec2 pointer = ImGui::GetIO().MousePos;
    if (ImGui::IsMousePosValid(&pointer)) input.pointer = palette::Point{pointer.x, pointer.y};
    input.last_area = app.palette_area;
    return input;
}

}  // namespace

void draw_palette(App& app) {
    app.palette.open = app.palette_open;
    app.palette.query = app.palette_query;
    const palette::Frame frame = palette::run_frame(app.palette, palette_input(app), palette_sources(app));
    std::optional<palette::Entry> chosen;
    if (frame.show) {
        const ImVec2 display = ImGui::GetIO().DisplaySize;
        // The pivot (0.5, 0) centres the box and pins its top: on a display 1280 wide it spans x
        // 360 to 920.
        ImGui::SetNextWindowPos(ImVec2(display.x / 2, 96), ImGuiCond_Always, ImVec2(0.5f, 0));
        ImGui::SetNextWindowSize(ImVec2(palette_width, 0));
        widgets::begin_window("##command_palette", nullptr,
                              ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings |
                                  ImGuiWindowFlags_AlwaysAutoResize);
        // Applies to the next item, so it has to stay directly before the query field.
        if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
        ImGui::SetNextItemWidth(palette_width - 16);
        const bool entered = widgets::input_text("##palette_query", app.palette.query,
                                                 ImGuiInputTextFlags_EnterReturnsTrue);
        if (frame.entries.empty()) {
            widgets::label(i18n::tr("No matching tools"));
        }
        for (std::size_t i = 0; i < frame.entries.size(); ++i) {
            const palette::Entry& e = frame.entries[i];
            // The row index keeps the ids apart when two entries share a label.
            const std::string label = e.label + "##palette_row" + std::to_string(i);
            ImGui::BeginDisabled(!e.enabled);
            if (widgets::selectable(label.c_str(), i == frame.selected, 0, ImVec2(0, row_height))) {
                chosen = e;
            }
            if (!e.detail.empty()) {
                ImGui::SameLine(palette_width - 160);
                ImGui::TextDisabled("%s", e.detail.c_str());
            }
            ImGui::EndDisabled();
            if (ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        }
        // The disabled state above blocks clicks but not Enter in the field, so enabled is tested
        // again. The bounds test covers an empty list.
        if (entered && frame.selected < frame.entries.size() && frame.entries[frame.selected].enabled) {
            chosen = frame.entries[frame.selected];
        }
        // Has to be read before the window ends, while it is still ImGui's current one.
        const ImVec2 pos = ImGui::GetWindowPos();
        const ImVec2 size = ImGui::GetWindowSize();
        app.palette_area = palette::Rect{pos.x, pos.y, pos.x + size.x, pos.y + size.y};
        widgets::end_window();
    } else {
        app.palette_area.reset();
    }
    if (chosen) {
        const palette::Activation activation = palette::activate(app.palette, *chosen);
        if (activation.open_tool_group) app.open_tool_panel(*activation.open_tool_group);
        if (activation.invoke && app.run_command) app.run_command(app, *activation.invoke);
    }
    app.palette_open = app.palette.open;
    app.palette_query = app.palette.query;
}

}  // namespace folionix::ui
