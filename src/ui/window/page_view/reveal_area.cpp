#include "ui/window/page_view/reveal_area.hpp"

#include "ui/canvas/destination_view.hpp"

namespace folionix::ui::canvas {

namespace {

// Room left above a revealed area, in page points.
constexpr float kRevealMargin = 36;

}  // namespace

void go_to_area(DocumentTab& tab, const engine::OpenDocument& doc, std::uint64_t page,
                std::optional<float> top) {
    if (!top) {
        tab.go_to_page(page);
        return;
    }
    if (page != tab.current_page)
        tab.go_to_page(page);
    tab.go_to_destination(page, DestXyz{std::nullopt, *top + kRevealMargin, std::nullopt},
                          doc.pages);
}

}  // namespace folionix::ui::canvas
