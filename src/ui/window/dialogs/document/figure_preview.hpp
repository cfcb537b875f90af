#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/session/open_document.hpp"
#include "render/page_engine.hpp"
#include "render/render_result.hpp"
#include "render/render_settings.hpp"
#include "ui/canvas/render_cache.hpp"
#include "ui/dialogs/alt_text.hpp"
#include "ui/theme/theme.hpp"

// The Set Alternate Text dialog's picture of the shown figure and the row that steps through
// the figures.
namespace folionix::ui::dialogs {

// What renders a figure's part of its page: the document's current bytes with its render
// settings, and the job that cuts the figure out. Made on the window's thread from the document;
// owns all it reads, so a worker can run it after the document closed.
struct FigureRender {
    std::shared_ptr<render::PageEngine> engine;
    cos::SharedBuffer bytes;
    render::RenderSettings settings;
    render::PageJob job;

    // None when parsing or rendering fails or `cancel` was set.
    std::optional<render::RenderResult> operator()(const render::SharedCancel& cancel) const;
};

// None when the figure has no page or bounds, its page is gone, or the document has no bytes.
// Never waits for the document: bytes whose comments are still being drawn are taken as they are.
std::optional<FigureRender> figure_render(const engine::OpenDocument& doc,
                                          const alt::Figure& figure, float pixels_per_point);

// Once a frame. Makes the preview anew when it was made for another figure (or never): the
// render runs on a worker that calls `wake` once its pixels are there, and a later frame turns
// them into the texture "alt-figure"; meanwhile, and when there is no picture, none. A job of
// a figure no longer shown is dropped, and so is every job when the document is gone (null).
void refresh_figure_preview(alt::AltTextState& state, const engine::OpenDocument* doc,
                            float pixels_per_point, const std::function<void()>& wake);

// 380 x 220 points: the picture scaled to fit (at most twice its pixel size) and centred, or
// "No preview".
void figure_preview(const canvas::TextureRef& texture, const theme::Palette& palette);

// "Previous figure" and "Next figure" at the left, "Save & Close" and "Cancel" at the right.
struct FigureRowClicks {
    bool save = false;
    bool cancel = false;
};
FigureRowClicks figure_navigation_row(std::uint64_t& index, std::uint64_t count);

// The row's 28-pt step buttons, "chevron-left" / "chevron-right" with the hover texts
// "Previous figure" / "Next figure"; greyed and inert when `enabled` is false. True when clicked.
bool previous_figure_button(bool enabled);
bool next_figure_button(bool enabled);

// The dialog's own buttons in the figure row: "Save & Close", then "Cancel"; which was clicked.
FigureRowClicks alt_text_buttons();
// The one button under "This document has no tagged figures.": true when "Close" was clicked.
bool alt_text_close_button();

}  // namespace folionix::ui::dialogs

namespace folionix::ui::a11y_ui {

// "Alternate text" over a field 380 points wide and three lines high, hinted "Describe the
// figure", editing the text at `index`; greyed out and deaf to input unless enabled.
void alt_text_field(bool enabled, std::vector<std::string>& texts, std::size_t index);

}  // namespace folionix::ui::a11y_ui
