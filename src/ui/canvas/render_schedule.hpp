#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/document/page_info.hpp"
#include "ui/canvas/document_tab.hpp"
#include "ui/canvas/render_intake.hpp"

// The per-frame step between the page views and their documents' renderers: what each tab on
// screen wants goes to its renderer when it changed, finished results come back; tabs off screen
// give their textures and queued renders up. Rendering is polled, never waited for.
namespace folionix::ui::canvas {

// While renders are outstanding the window repaints this often instead of continuously.
inline constexpr double outstanding_repaint_seconds = 0.030;

// A document's renderer as the scheduler drives it.
class TabRenderer : public RenderResultSource {
  public:
    // The complete wanted list, most wanted first; an empty list cancels every queued job.
    virtual void sync_requests(std::vector<RenderRequest> wanted) = 0;
};

// A tab that left the screen: textures released, queued renders cancelled and their results
// drained (not with an inline renderer, which would render them here). Texts and error marks
// stay for when it comes back.
void release_offscreen_tab(DocumentTab& tab, TabRenderer& renderer);
// One frame of a tab off the screen: released on its first such frame; afterwards the results
// of jobs that were still running when it left are drained as they finish, so none waits in the
// renderer for the tab's return. `released` is the view's mark, cleared when it is drawn again.
void keep_offscreen_tab(DocumentTab& tab, TabRenderer& renderer, bool& released);

enum class RepaintWish { None, Now, Soon };

// One visible tab's frame: after a document change only cancels and asks for a repaint at once;
// otherwise hands over the wanted list when it changed and takes results.
RepaintWish schedule_visible_tab(DocumentTab& tab, TabRenderer& renderer,
                                 std::span<const engine::PageInfo> pages, float pixels_per_point,
                                 TextureSink& sink);

}  // namespace folionix::ui::canvas
