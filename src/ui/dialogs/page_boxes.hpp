#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/commands/edit_op.hpp"
#include "organize/page_boxes_list.hpp"

// The Set Page Boxes dialog's choices and the edit its OK makes: one of the five page boxes of
// a range of pages, as margins inside each page's MediaBox.
namespace folionix::ui::dialogs {

enum class BoxKind : std::uint8_t { Media = 0, Crop = 1, Bleed = 2, Trim = 3, Art = 4 };
enum class BoxRange : std::uint8_t { All, Current, Range };

// Display units: the label and how many of them make one point.
struct BoxUnit {
    std::string_view label;
    double per_point = 1;
    float drag_speed = 0.5f;
};
// In the stored order: 0 in, 1 mm, 2 cm, 3 pt.
inline constexpr std::array<BoxUnit, 4> box_units{{{"in", 1.0 / 72, 0.01f},
                                                  {"mm", 25.4 / 72, 0.5f},
                                                  {"cm", 2.54 / 72, 0.01f},
                                                  {"pt", 1.0, 0.5f}}};

struct PageBoxChoices {
    BoxKind kind = BoxKind::Crop;
    std::uint8_t unit = 0;
    std::array<double, 4> margins{};  // left, bottom, right, top in points, each at least 0
    BoxRange range = BoxRange::All;
    std::uint64_t from = 1;
    std::uint64_t to = 1;
    std::uint64_t loaded_page = 0;
    std::uint8_t loaded_kind = 255;  // 255: read the margins again
};

// The box's margins inside the MediaBox, at least 0 and rounded to 0.01 point; all 0 for the
// MediaBox itself.
std::array<double, 4> box_margins(const organize::boxes::PageBoxes& boxes, BoxKind kind);

// The 0-based pages of the range: All, the current page (clipped to the last), or from..to.
std::vector<std::uint64_t> box_pages(const PageBoxChoices& choices, std::uint64_t current_page,
                                     std::uint64_t page_count);

// The edit OK makes. All-zero margins remove the box only where removing it leaves what the
// user saw: a removed Bleed, Trim or ArtBox falls back to the CropBox, not to the MediaBox the
// margins are measured from, so on pages whose CropBox is smaller the zeros are written as
// margins instead.
engine::EditOp page_boxes_edit(const PageBoxChoices& choices,
                               std::span<const organize::boxes::PageBoxes> boxes,
                               std::uint64_t current_page);

}  // namespace folionix::ui::dialogs
