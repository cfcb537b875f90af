/*
 * Supplies the stamp list with looks, categories, order and row colours, all derived from a
 * stamp's kind number. The kind is both the index into the look table and the value whose range
 * decides the category, so the table order and the ranges must change together. Nothing is stored
 * between calls.
 */
#include "ui/panels/stamp_picker.hpp"

#include <algorithm>

#include "ui/frame/colour_mix.hpp"

namespace folionix::ui::panels {

namespace {

constexpr std::uint32_t green = 0x218c21, red = 0xcc1919, blue = 0x194cb2, orange = 0xd8590c;

// Position is the kind, so entries can't be reordered. Labels repeat on purpose of the categories:
// "APPROVED" is kind 0 as a business stamp and kind 17 as a dynamic one.
constexpr std::array<StampLook, stamp_kind_count> looks{{
    {"APPROVED", green},          {"COMPLETED", green},
    {"CONFIDENTIAL", red},        {"DRAFT", blue},
    {"FINAL", green},             {"FOR COMMENT", blue},
    {"FOR PUBLIC RELEASE", blue}, {"INFORMATION ONLY", blue},
    {"NOT APPROVED", red},        {"NOT FOR PUBLIC RELEASE", red},
    {"PRELIMINARY RESULTS", blue}, {"VOID", red},
    {"ACCEPTED", green},          {"INITIAL HERE", orange},
    {"REJECTED", red},            {"SIGN HERE", orange},
    {"WITNESS", orange},          {"APPROVED", green},
    {"CONFIDENTIAL", red},        {"RECEIVED", green},
    {"REVIEWED", green},          {"REVISED", blue},
}};

}  // namespace

StampLook stamp_look(std::uint8_t kind) {
    return looks[std::min<std::size_t>(kind, looks.size() - 1)];
}

StampCategory stamp_category(std::uint8_t kind) {
    if (kind >= 12 && kind <= 16)
        return StampCategory::SignHere;
    if (kind >= 17 && kind <= 21)
        return StampCategory::Dynamic;
    return StampCategory::StandardBusiness;
}

std::vector<std::uint8_t> stamps_in(StampCategory category) {
    // One listing order for every category: dynamic, then signing, then business stamps.
    std::vector<std::uint8_t> order;
    for (std::uint8_t k = 17; k <= 21; ++k) order.push_back(k);
    for (std::uint8_t k = 12; k <= 16; ++k) order.push_back(k);
    for (std::uint8_t k = 0; k <= 11; ++k) order.push_back(k);
    // Filtering through stamp_category keeps the ranges' relative order; SignHere, for example,
    // leaves 12 to 16.
    std::erase_if(order, [&](std::uint8_t k) { return stamp_category(k) != category; });
    return order;
}

theme::Color stamp_row_fill(const theme::Palette& palette, bool selected, float hover, float press) {
    // Press is mixed in last in both branches, so it acts on the already hovered colour.
    if (!selected)
        return frame::mix(frame::fade(palette.hover_bg, hover), palette.pressed_bg, press);
    const theme::Color leaning = frame::mix(palette.selection_bg, palette.accent, 0.16f);
    return frame::mix(frame::mix(palette.selection_bg, leaning, hover), palette.accent_soft, press);
}

}  // namespace folionix::ui::panels
