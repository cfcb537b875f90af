#pragma once

#include <cstdint>
#include <optional>

#include "engine/session/open_document.hpp"
#include "render/render_result.hpp"
#include "ui/canvas/render_cache.hpp"
#include "ui/dialogs/alt_text.hpp"
#include "ui/theme/theme.hpp"

// The Set Alternate Text dialog's picture of the shown figure and the row that steps through
// the figures.
namespace folionix::ui::dialogs {

// The figure's part of its page, rendered from the document's current bytes; none when the
// figure has no page or bounds, its page is gone, or rendering fails.
std::optional<render::RenderResult> render_figure(const engine::OpenDocument& doc,
                                                  const alt::Figure& figure,
                                                  float pixels_per_point);

// Makes the preview anew when it was made for another figure (or never): the texture
// "alt-figure", or none.
void refresh_figure_preview(alt::AltTextState& state, const engine::OpenDocument& doc,
                            float pixels_per_point);

// 380 x 220 points: the picture scaled to fit (at most twice its pixel size) and centred, or
// "No preview".
void figure_preview(const canvas::TextureRef& texture, const theme::Palette& palette);

// "Previous figure" and "Next figure" at the left, "Save & Close" and "Cancel" at the right.
struct FigureRowClicks {
    bool save = false;
    bool cancel = false;
};
FigureRowClicks figure_navigation_row(std::uint64_t& index, std::uint64_t count);

}  // namespace folionix::ui::dialogs
