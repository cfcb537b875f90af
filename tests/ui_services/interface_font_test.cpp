#include "ui_services/interface_font.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace folionix::ui::theme {
namespace {

std::vector<std::uint8_t> font(const char* name) {
    std::ifstream in(std::string("tests/data/fonts/") + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(InterfaceFont, OffsetCentresANewFontOnTheReferenceLine) {
    const auto reference = font("latin-a.ttf");  // hhea 1901 / -483 / 0 at 2048 units
    const auto tamil = font("tamil-ka.ttf");     // hhea 870 / -370 / 0 at 1000 units
    const auto placed = interface_font_placement("system-tamil-fallback", tamil, reference, false);
    EXPECT_NEAR(placed.offset_factor, -0.5 * (0.5 - 1418.0 / 2048), 1e-6);
    EXPECT_TRUE(placed.flag);
    EXPECT_EQ(interface_font_placement("same", reference, reference, false).offset_factor, 0.0f);
}

TEST(InterfaceFont, BuiltInFamiliesAndUnreadableFontsAreNotShifted) {
    const auto reference = font("latin-a.ttf"), tamil = font("tamil-ka.ttf");
    const std::vector<std::uint8_t> junk = {1, 2, 3};
    const struct {
        const char* name;
        std::span<const std::uint8_t> bytes;
        bool caller_flag, flag;
    } cases[] = {
        {"Inter", tamil, false, true},          {"Inter-SemiBold", tamil, false, true},
        {"JetBrainsMono", tamil, false, false}, {"JetBrainsMono", tamil, true, true},
        {"broken", junk, false, true},
    };
    for (const auto& c : cases) {
        const auto placed = interface_font_placement(c.name, c.bytes, reference, c.caller_flag);
        EXPECT_EQ(placed.offset_factor, 0.0f) << c.name;
        EXPECT_EQ(placed.flag, c.flag) << c.name;
    }
}

}  // namespace
}  // namespace folionix::ui::theme
