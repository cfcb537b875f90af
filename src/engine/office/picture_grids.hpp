#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/office/office_model.hpp"

// Grids of pictures on a page: the photos of a contact sheet, the tiles of a sampler. Written one
// paragraph a picture, a sheet of photos runs down dozens of pages in Word, so each grid is
// drawn as one figure, as the page composes it.
namespace folionix::engine::office {

// The boxes (x0, y0, x1, y1 on the displayed page) of the pictures linked by nearness (gaps under
// half the smaller one's side) that stand in at least three rows and three columns.
std::vector<std::array<double, 4>> picture_grids(std::span<const PageImage> pictures);

}  // namespace folionix::engine::office
