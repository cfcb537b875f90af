#include "ui/window/page_view/object_nudge_keys.hpp"

#include <GLFW/glfw3.h>

#include <algorithm>

#include "engine/document/document_facts.hpp"
#include "engine/session/page_objects.hpp"
#include "ui/canvas/page_layout.hpp"
#include "ui/canvas/page_tools.hpp"
#include "ui/canvas/tools/object_nudge.hpp"
#include "ui/canvas/tab_view.hpp"
#include "ui/window/app_core.hpp"

namespace folionix::ui {

namespace {

// Each arrow once, Shift first: Left and Up step back, Right and Down forward, so opposite keys
// pressed in one frame cancel.
canvas::ScreenPoint nudge_keys_step(FrameInput& input) {
    const auto take = [&](int key) {
        if (input.consume_key(key, ModShift)) return canvas::nudge_shift_step;
        if (input.consume_key(key, 0)) return canvas::nudge_step;
        return 0.0f;
    };
    canvas::ScreenPoint step;
    step.x -= take(GLFW_KEY_LEFT);
    step.x += take(GLFW_KEY_RIGHT);
    step.y -= take(GLFW_KEY_UP);
    step.y += take(GLFW_KEY_DOWN);
    return step;
}

bool edit_waiting(const canvas::TabView& view) {
    const DocumentTab& tab = view.tab;
    return tab.pending_operation || tab.tools.text_boxes.box || view.text_edit || view.fill_text ||
           view.field_editor.editor;
}

// The page as the view laid it out last; a page not drawn yet stands at its shown size, which
// gives the same directions.
canvas::LaidOutPage laid_out(const DocumentTab& tab, const engine::PageInfo& page,
                             std::uint64_t index) {
    canvas::LaidOutPage out;
    out.width = page.width;
    out.height = page.height;
    out.rotation = tab.view_rotation;
    const auto drawn =
        std::ranges::find_if(tab.page_rects, [&](const auto& e) { return e.first == index; });
    if (drawn != tab.page_rects.end()) {
        out.rect = drawn->second;
    } else {
        const canvas::PageSize size = canvas::turned_size(page, tab.view_rotation);
        out.rect = {{0, 0}, {size.width, size.height}};
    }
    return out;
}

}  // namespace

bool nudge_selected_objects(AppCore& app, FrameInput& input) {
    if (app.quick_tool.kind != settings::QuickTool::Kind::EditText || app.tool != 0) return false;
    if (input.text_input_focused) return false;
    const settings::DocumentTab* stored = app.current_tab();
    if (stored == nullptr) return false;
    const engine::OpenDocument* doc = app.engine.find(stored->document_id);
    const auto found = app.tab_views.find(stored->document_id);
    if (doc == nullptr || found == app.tab_views.end() || !engine::can_modify(*doc)) return false;
    canvas::TabView& view = *found->second;
    canvas::CanvasTools& tools = view.tab.tools;
    // The page grid shows no objects to move; its arrows are its own.
    if (edit_waiting(view) || view.tab.organize_view) return false;
    const std::optional<std::uint64_t> page = canvas::nudge_page(tools);
    if (!page || *page >= doc->pages.size()) return false;
    const canvas::ScreenPoint step = nudge_keys_step(input);
    if (step.x == 0 && step.y == 0) return false;
    // The selected image is moved from where it lies now, not where the last frame read it.
    tools.images.images_of(*page, doc->revision(), [doc](std::uint64_t p) {
        auto listed = engine::page_images(*doc, p);
        return listed ? canvas::page_images_of(std::move(*listed)) : canvas::PageImages{};
    });
    const engine::PageInfo& geometry = doc->pages[*page];
    const auto delta =
        canvas::nudge_delta(laid_out(view.tab, geometry, *page), geometry, step.x, step.y);
    if (!delta) return false;
    std::optional<engine::EditOp> edit = canvas::nudge_edit(tools, *delta);
    return edit && canvas::queue_edit(view.tab, std::move(*edit));
}

}  // namespace folionix::ui
