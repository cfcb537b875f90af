#include "ui_services/icon_set.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <thread>
#include <vector>

#include "ui_services/clock_origin.hpp"

namespace folionix::ui::icons {
namespace {

TEST(IconSet, PreparedWhiteWithFinerLinesAndUnknownNamesDrawTheFallback) {
    const IconSource table[] = {
        {"square", R"(<rect stroke="currentColor" stroke-width="2"/><path stroke-width="2"/>)"},
        {"dot", R"(<circle fill="currentColor" stroke-width="3"/>)"},
    };
    const IconSet set = build_icon_set(table);
    EXPECT_EQ(*set.get("square").svg,
              R"(<rect stroke="#ffffff" stroke-width="1.75"/><path stroke-width="1.75"/>)");
    EXPECT_EQ(*set.get("dot").svg, R"(<circle fill="#ffffff" stroke-width="3"/>)");
    EXPECT_EQ(set.get("dot").address, "bytes://icons/dot");

    // An unknown name shows the fallback under an address of its own, so an address never
    // names two pictures.
    const auto misspelt = set.get("sqaure");
    EXPECT_EQ(misspelt.svg, set.get("square").svg);
    EXPECT_EQ(misspelt.address, "bytes://icons/sqaure");
    EXPECT_EQ(set.get("").svg, set.get("square").svg);
    EXPECT_EQ(set.get("").address, "bytes://icons/");

    const IconSet empty = build_icon_set({});
    EXPECT_EQ(*empty.get("bell").svg, "");
}

TEST(IconSet, RecolouringWithoutAWidthAndLaterEntriesWinning) {
    const IconSource table[] = {
        {"a", R"(<path stroke="currentColor" stroke-width="2"/>)"},
        {"a", R"(<path stroke="currentColor" stroke-width="2.5"/>)"},
        {"b", R"(<path stroke="red" stroke-width="2"/>)"},
    };
    const IconSet kept = recolor_svg(table, "#123456", std::nullopt, "p/", "none");
    EXPECT_EQ(*kept.get("a").svg, R"(<path stroke="#123456" stroke-width="2.5"/>)");
    EXPECT_EQ(*kept.get("b").svg, R"(<path stroke="red" stroke-width="2"/>)");
    // Without the fallback in the set an unknown name gets an empty picture.
    EXPECT_EQ(*kept.get("c").svg, "");
    EXPECT_EQ(kept.get("c").address, "p/c");

    const IconSet thinner = recolor_svg(table, "#fff", "1.5", "p/", "a");
    EXPECT_EQ(*thinner.get("b").svg, R"(<path stroke="red" stroke-width="1.5"/>)");
}

// The built-in icons are white line drawings with the finer width, and the fallback exists.
TEST(IconSet, TheBuiltInIconsArePreparedForTinting) {
    const IconSet& set = icon_set();
    ASSERT_TRUE(set.icons.contains("square"));
    ASSERT_EQ(set.icons.size(), ICON_TABLE.size());
    for (const auto& [name, svg] : set.icons) {
        EXPECT_EQ(svg->find("currentColor"), std::string::npos) << name;
        EXPECT_NE(svg->find(R"(stroke="#ffffff")"), std::string::npos) << name;
        EXPECT_NE(svg->find(R"(stroke-width="1.75")"), std::string::npos) << name;
        EXPECT_EQ(svg->find(R"(stroke-width="2")"), std::string::npos) << name;
    }
    // The palette's four paint dots turn white with its outline.
    const std::string& palette = *set.get("palette").svg;
    std::size_t whites = 0;
    for (std::size_t at = palette.find("#ffffff"); at != std::string::npos;
         at = palette.find("#ffffff", at + 1))
        ++whites;
    EXPECT_EQ(whites, 5u);
}

std::size_t icon_count_of(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// The order is the names' own except for three entries moved up behind "align-justify"; the
// symbol picker shows the icons in this order.
TEST(IconTable, HoldsTheWholeSetInTableOrder) {
    ASSERT_EQ(ICON_TABLE.size(), 186u);
    EXPECT_EQ(ICON_TABLE.front().name, "accessibility");
    EXPECT_EQ(ICON_TABLE.back().name, "zoom-out");
    const std::string_view moved[] = {"file-spreadsheet", "file-code", "square-terminal"};
    EXPECT_EQ(ICON_TABLE[2].name, "align-justify");
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(ICON_TABLE[3 + i].name, moved[i]);
    std::vector<std::string_view> rest;
    for (std::size_t i = 0; i < ICON_TABLE.size(); ++i) {
        if (i < 3 || i > 5) rest.push_back(ICON_TABLE[i].name);
    }
    EXPECT_TRUE(std::is_sorted(rest.begin(), rest.end()));
    EXPECT_EQ(std::adjacent_find(rest.begin(), rest.end()), rest.end()) << "a name twice";
    for (const IconSource& icon : ICON_TABLE) {
        for (const char c : icon.name) {
            EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-') << icon.name;
        }
    }
}

TEST(IconTable, LooksNamesUpByteForByteFromTheStart) {
    struct Case {
        std::string_view name;
        std::optional<std::size_t> position;
    };
    const Case cases[] = {
        {"accessibility", 0}, {"file-code", 4}, {"square-terminal", 5}, {"zoom-out", 185},
        {"Zoom-out", std::nullopt}, {"zoom-out ", std::nullopt}, {"", std::nullopt},
        {"zoom", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto found = find_icon(c.name);
        ASSERT_EQ(found.has_value(), c.position.has_value()) << c.name;
        if (found) { EXPECT_EQ(found->svg.data(), ICON_TABLE[*c.position].svg.data()) << c.name; }
    }
    // The first of two equal names wins.
    const IconSource twice[] = {{"a", "first"}, {"a", "second"}};
    EXPECT_EQ(find_icon(twice, "a")->svg, "first");
}

// Every drawing has the one form the painters rely on: a 24-unit square of round 2-unit lines
// in the current colour, the width written once, on the root. The package's drawings carry its
// licence notice and class; ours carry neither.
TEST(IconTable, EveryDrawingHasTheSharedForm) {
    std::size_t from_package = 0;
    for (const IconSource& icon : ICON_TABLE) {
        const std::string_view svg = icon.svg;
        const std::size_t root_at = svg.find("<svg");
        ASSERT_NE(root_at, std::string_view::npos) << icon.name;
        const std::string_view root = svg.substr(root_at, svg.find('>', root_at) - root_at);
        for (const std::string_view attribute :
             {R"(xmlns="http://www.w3.org/2000/svg")", R"(width="24")", R"(height="24")",
              R"(viewBox="0 0 24 24")", R"(fill="none")", R"(stroke="currentColor")",
              R"(stroke-width="2")", R"(stroke-linecap="round")", R"(stroke-linejoin="round")"}) {
            EXPECT_NE(root.find(attribute), std::string_view::npos) << icon.name << " " << attribute;
        }
        EXPECT_EQ(icon_count_of(svg, R"(stroke-width="2")"), 1u) << icon.name;
        EXPECT_TRUE(svg.ends_with("</svg>\n")) << icon.name;
        const bool packaged = svg.starts_with("<!-- @license lucide-static");
        if (packaged) {
            ++from_package;
            EXPECT_NE(root.find(fmt::format(R"(class="lucide lucide-{}")", icon.name)),
                      std::string_view::npos)
                << icon.name;
        } else {
            EXPECT_EQ(root_at, 0u) << icon.name;
            EXPECT_EQ(root.find("class="), std::string_view::npos) << icon.name;
        }
        // Only the painter's colour: no drawing names one of its own.
        EXPECT_EQ(svg.find('#'), std::string_view::npos) << icon.name;
        const std::size_t colours = icon_count_of(svg, "currentColor");
        const std::size_t expected = icon.name == "palette" ? 5u : icon.name == "tag" ? 2u : 1u;
        EXPECT_EQ(colours, expected) << icon.name;
    }
    EXPECT_EQ(from_package, 114u);
}

// MuPDF's SVG reader takes line caps and joins only from the shape itself: the rasteriser's
// input carries the root's values on every shape, and a shape's own value stays.
TEST(IconTable, ShapesGetTheRootsCapsAndJoinsForTheRasteriser) {
    struct Case {
        std::string_view in;
        std::string_view out;
    };
    const Case cases[] = {
        {R"(<svg stroke-linecap="round" stroke-linejoin="round"><path d="M1 1"/><line x1="1"/></svg>)",
         R"(<svg stroke-linecap="round" stroke-linejoin="round"><path stroke-linecap="round" stroke-linejoin="round" d="M1 1"/><line stroke-linecap="round" stroke-linejoin="round" x1="1"/></svg>)"},
        // Attributes on separate lines, as the package writes them; a shape's own cap stays.
        {"<svg\n  stroke-linecap=\"round\"\n>\n  <rect stroke-linecap=\"square\" />\n  <circle r=\"1\" />\n</svg>\n",
         "<svg\n  stroke-linecap=\"round\"\n>\n  <rect stroke-linecap=\"square\" />\n  <circle stroke-linecap=\"round\" r=\"1\" />\n</svg>\n"},
        // Comments and non-shapes are left alone; without root values nothing changes.
        {R"(<!-- x --><svg stroke-linejoin="bevel"><g><polygon points="1 1"/></g></svg>)",
         R"(<!-- x --><svg stroke-linejoin="bevel"><g><polygon stroke-linejoin="bevel" points="1 1"/></g></svg>)"},
        {R"(<svg><path d="M1 1"/></svg>)", R"(<svg><path d="M1 1"/></svg>)"},
        {"not an svg", "not an svg"},
    };
    for (const Case& c : cases) EXPECT_EQ(with_shape_strokes(c.in), c.out) << c.in;
    // The stored drawings never change: the copy is made for the rasteriser only.
    const auto x = find_icon("x");
    ASSERT_TRUE(x);
    EXPECT_EQ(x->svg.find(R"(<path stroke-linecap)"), std::string_view::npos);
    EXPECT_EQ(icon_count_of(with_shape_strokes(x->svg), R"(stroke-linecap="round")"), 3u);
}

TEST(ClockOrigin, EveryThreadGetsTheOneInstant) {
    std::chrono::steady_clock::time_point seen[2];
    std::thread a([&] { seen[0] = clock_origin(); });
    std::thread b([&] { seen[1] = clock_origin(); });
    a.join();
    b.join();
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(clock_origin(), seen[0]);
    EXPECT_GE(elapsed_seconds(), 0.0);
}

}  // namespace
}  // namespace folionix::ui::icons
