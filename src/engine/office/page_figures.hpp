#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "engine/document/page_info.hpp"
#include "engine/office/office_model.hpp"
#include "render/pdf_context.hpp"

// A page's vector drawings (a diagram, a plot) as pictures: office readers have no way to draw
// the page's paths, and without them a figure's labels float over nothing.
namespace folionix::engine::office {

// Pixels per point of a figure's picture: twice the page's own resolution, so thin lines stay
// sharp when the slide or document is zoomed.
inline constexpr float kFigureScale = 2;

// The page's figures, each the page as drawn over the box of one group of painted paths that is
// large enough and mostly free of text, on the page's white paper. The runs that lie inside a
// figure are taken out of `runs`: the picture shows them where they sit. A form's widgets (their
// boxes on the displayed page in `widgets`) are never part of a figure: the paths they meet are
// not drawings, and no figure's picture covers one, so that each field is written as its value.
// `painted` holds the boxes of the paths the page paints, on the displayed page. A figure
// mostly covered by the page's `pictures` (photos on mounts) is written as a JPEG.
std::vector<PageImage> page_figures(std::span<const std::array<double, 4>> painted,
                                    std::size_t page_index, const PageInfo& page,
                                    render::PdfContext& context,
                                    std::vector<TextRun>& runs,
                                    std::span<const PageImage> pictures = {},
                                    std::span<const std::array<double, 4>> widgets = {});

// Each picture drawn under the page's compositing (`composed`), replaced by the page as drawn
// over its box, blending and masks applied: a JPEG where the picture was one, else a PNG. A
// picture the renderer cannot draw keeps its own file.
void draw_composed_pictures(std::vector<PageImage>& pictures, std::size_t page_index,
                            const PageInfo& page, render::PdfContext& context);

// The pictures of `pictures` that the figures draw already, taken out: a picture lying mostly
// inside a figure's box (a shadow under a box of a diagram, a tile of a drawn grid) is shown by
// that figure as the page composes it, soft mask and blending applied, and written once.
void drop_pictures_in_figures(std::vector<PageImage>& pictures,
                              const std::vector<PageImage>& figures);

}  // namespace folionix::engine::office
