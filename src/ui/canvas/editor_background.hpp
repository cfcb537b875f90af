#pragma once

#include <imgui.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/canvas/page_coordinates.hpp"
#include "ui/canvas/render_cache.hpp"

// While a paragraph or an added text box is typed into in place, or an added item is dragged,
// the page under it comes from a rendering of its own made without that paragraph or item, so the
// old text never shows through the live one and whatever lies behind it (a tint, a picture) stays
// visible. This is that rendering's record and its step each frame; the renderer is private to
// the record, never the page view's, so it can't take the view's page images.
namespace folionix::ui::canvas {

class TabRenderer;

inline constexpr const char* text_editor_background_id = "text-editor-background";
inline constexpr const char* move_background_id = "added-content-move-background";
// The longest page side such a rendering is drawn at, in device pixels: the text editors want a
// sharp page around the typed text; a dragged item's page only needs to look right while it moves.
inline constexpr float text_editor_background_side = 4096;
inline constexpr float move_background_side = 2048;
// How soon another frame is wanted while a rendering is awaited.
inline constexpr float editor_background_poll_seconds = 0.016f;

// What the page is drawn without.
enum class EditedThing : std::uint8_t { Paragraph, AddedItem };

struct EditorBackgroundKey {
    std::uint64_t revision = 0;
    std::uint64_t page = 0;
    EditedThing thing = EditedThing::Paragraph;
    std::uint64_t item = 0;  // the paragraph's or the added item's number on the page
    bool operator==(const EditorBackgroundKey&) const = default;
};

struct EditorBackground {
    std::optional<EditorBackgroundKey> key;
    std::shared_ptr<TabRenderer> renderer;
    std::optional<std::uint64_t> requested;  // scale keys, in thousandths
    std::optional<std::uint64_t> shown;
    TextureRef texture;
};

// The frame's wish: which page without what, and the scale the view draws at.
struct EditorBackgroundFrame {
    std::optional<EditorBackgroundKey> key;
    float display_scale = 1;
    float page_width = 0;
    float page_height = 0;
    std::uint32_t max_texture_side = 4096;
    float longest_side = text_editor_background_side;
    const char* texture_name = text_editor_background_id;
};

// What the step needs of the window: a renderer of the page without the edited thing (none when
// it can't be made), and textures.
struct EditorBackgroundServices {
    std::function<std::shared_ptr<TabRenderer>(const EditorBackgroundKey&)> start;
    std::function<TextureRef(const std::string& name, std::vector<std::uint32_t> pixels,
                             std::uint32_t width, std::uint32_t height)>
        make_texture;
};

// Brings the record in step with the frame: a new key drops the old rendering and starts a new
// renderer (once per key, also when starting fails, so a failure is not retried every frame);
// one request per scale; results taken. True while the shown rendering is not the one asked for.
bool step_editor_background(EditorBackground& background, const EditorBackgroundFrame& frame,
                            const EditorBackgroundServices& services);

// Paints the rendering over the part of the page inside `clip`; false when there is none yet.
bool paint_editor_background(ImDrawList& draw, const EditorBackground& background,
                             const PagePlacement& placement, const ScreenRect& clip);

// Where a screen point of the placed page lies in the page's texture (0..1 each way), whatever
// the view's turn.
ImVec2 page_texture_uv(const PagePlacement& placement, ScreenPoint p);

// The part of the page image under `from` painted at `to`: a dragged item shown at its new place
// before the page is drawn again.
void paint_moved_page_part(ImDrawList& draw, ImTextureID page_texture, const PagePlacement& placement,
                           const ScreenRect& from, const ScreenRect& to);

}  // namespace folionix::ui::canvas
