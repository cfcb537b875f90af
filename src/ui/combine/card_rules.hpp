#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/matching_rules.hpp"
#include "ui/combine/combine_entry.hpp"
#include "ui/combine/thumbnails.hpp"

// The measures of a combine card's page picture and name, apart from drawing them.
namespace folionix::ui::combine {

inline constexpr std::pair<float, float> kLetterPage{612.0f, 792.0f};
// Thumbnails are never rendered larger than this on their longer side.
inline constexpr float kThumbnailLongestSide = 768;

// The page's size in points from the entry's size list; none past the list, for a size that is
// not positive and finite, or one whose fit into the box overflows.
std::optional<std::pair<float, float>> card_page_size(const CombineEntry& entry,
                                                      std::uint64_t page, float box_width,
                                                      float box_height);

// The page fitted into a box: its size in points (the box itself when the fit scale is not a
// finite number).
std::pair<float, float> fitted_size(std::pair<float, float> page, float box_width,
                                    float box_height);

// The render scale (pixels per page point) and the picture's pixel size, each side rounded up to
// a multiple of 16, for a page drawn `drawn_width` × `drawn_height` points at `pixels_per_point`,
// never past `longest_side` pixels. None when the scale is not a positive finite number.
struct PictureSize {
    float scale = 0;
    PixelSize pixels;
};
std::optional<PictureSize> picture_size(std::pair<float, float> page, float drawn_width,
                                        float drawn_height, float pixels_per_point,
                                        float longest_side);

// The name when it fits `fits`, else its longest fitting beginning, "…", and its extension (a
// last "." past the first byte whose tail, dot included, is under 7 bytes); "…" ends a name
// without such an extension.
// A card's second line: "Page {p} of {n}" for a page card, the file's page count otherwise,
// in the language's own plural form.
std::string card_subtitle(bool page_card, std::uint64_t page, std::uint64_t page_count);

std::string shortened_name(std::string_view name, const std::function<bool(std::string_view)>& fits);

// What the grid's card rules (`settings::card_can_expand` and its kin) read of an entry: its
// lock, its problem and how many pages its cached page-range reading selects.
settings::CombineCard card_facts(const CombineEntry& entry, const CachedSelection& selection);
// The facts of every entry, in list order; reading the page ranges fills their caches.
std::vector<settings::CombineCard> grid_card_facts(std::vector<CombineEntry>& files);

}  // namespace folionix::ui::combine
