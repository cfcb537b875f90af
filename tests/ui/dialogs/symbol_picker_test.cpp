#include "ui/dialogs/symbol_picker.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace folionix::ui::dialogs {
namespace {

std::vector<std::string_view> symbol_names(std::string_view search) {
    std::vector<std::string_view> names;
    for (const icons::IconSource& icon : symbol_matches(icons::ICON_TABLE, search))
        names.push_back(icon.name);
    return names;
}

TEST(SymbolPicker, TheGridShowsTheMatchingIconsInTableOrder) {
    using Names = std::vector<std::string_view>;
    const Names all = symbol_names("");
    ASSERT_EQ(all.size(), 186u);
    EXPECT_EQ(Names(all.begin(), all.begin() + 6),
              (Names{"accessibility", "align-center", "align-justify", "file-spreadsheet",
                     "file-code", "square-terminal"}));

    struct Case {
        std::string_view search;
        Names shown;
    };
    const Case cases[] = {
        {"lock", {"clock", "clock-3", "file-lock-2", "lock", "lock-open"}},
        // Lowered before the test, since every name is lower case.
        {"ARROW", {"arrow-left-right", "arrow-up-down", "arrow-up-right"}},
        {"X",
         {"circle-x", "code-xml", "external-link", "file-text", "file-x", "grid-3x3", "maximize",
          "maximize-2", "message-square-text", "scan-text", "text-cursor-input", "text-select",
          "x"}},
        // No name holds a space, and a text longer than every name matches none.
        {"lock ", {}},
        {"square-dashed-mouse-pointer-x", {}},
        {"square-dashed-mouse-pointer", {"square-dashed-mouse-pointer"}},
    };
    for (const Case& c : cases) EXPECT_EQ(symbol_names(c.search), c.shown) << c.search;

    // "2" shows exactly the names holding the digit.
    std::size_t with_two = 0;
    for (const icons::IconSource& icon : icons::ICON_TABLE)
        with_two += icon.name.find('2') != std::string_view::npos;
    const Names twos = symbol_names("2");
    EXPECT_EQ(twos.size(), with_two);
    for (const std::string_view name : twos) EXPECT_NE(name.find('2'), std::string_view::npos);
}

TEST(SymbolPicker, ThePictureTakesTheChosenColour) {
    struct Case {
        SymbolColour colour;
        std::string_view text;
    };
    const Case cases[] = {
        {symbol_default_colour, "#000000"},
        {{0x1b, 0x63, 0xe0, 255}, "#1b63e0"},
        // The opacity is carried into the channels, itself left out.
        {{255, 0, 10, 128}, "#800005"},
    };
    for (const Case& c : cases) EXPECT_EQ(symbol_colour_text(c.colour), c.text);

    // Every "currentColor" of the stored drawing, with its 2-unit lines kept.
    const std::string svg = symbol_svg(icons::find_icon("palette")->svg, {0x1b, 0x63, 0xe0, 255});
    EXPECT_EQ(svg.find("currentColor"), std::string::npos);
    std::size_t blues = 0;
    for (std::size_t at = svg.find("#1b63e0"); at != std::string::npos;
         at = svg.find("#1b63e0", at + 1))
        ++blues;
    EXPECT_EQ(blues, 5u);
    EXPECT_NE(svg.find(R"(stroke-width="2")"), std::string::npos);
}

}  // namespace
}  // namespace folionix::ui::dialogs
