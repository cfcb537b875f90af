#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <imgui.h>

#include "i18n/language.hpp"
#include "i18n/locale.hpp"
#include "support/headless_toolkit.hpp"
#include "ui/combine/card_rules.hpp"
#include "ui/combine/input_check.hpp"
#include "ui/combine/label_fits.hpp"

namespace folionix::ui::combine {
namespace {

TEST(CombineCardRules, PageSizesThatCanBeDrawn) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    CombineEntry entry;
    entry.page_sizes = std::make_shared<const std::vector<std::pair<float, float>>>(
        std::vector<std::pair<float, float>>{
            {612, 792}, {0, 792}, {-1, 10}, {inf, 10}, {nan, 10}, {1e-45f, 1e-45f}});
    EXPECT_EQ(card_page_size(entry, 0, 132, 172), (std::pair{612.0f, 792.0f}));
    for (std::uint64_t page = 1; page <= 6; ++page)
        EXPECT_FALSE(card_page_size(entry, page, 132, 172)) << page;  // 6 lies past the list

    // A landscape page is as wide as the box; one whose fit overflows fills the box.
    const auto [w, h] = fitted_size({792, 612}, 132, 172);
    EXPECT_FLOAT_EQ(w, 132);
    EXPECT_FLOAT_EQ(h, 102);
    EXPECT_EQ(fitted_size({0, 0}, 132, 172), (std::pair{132.0f, 172.0f}));
}

TEST(CombineCardRules, PictureSizesRoundUpToSixteenAndStopAtTheLongestSide) {
    struct Case {
        std::pair<float, float> page;
        float drawn_w, drawn_h, ppp, longest;
        float scale;
        PixelSize pixels;
    };
    const Case cases[] = {
        // Letter at 132 × 170.8 points, one pixel per point: 132 × 171 pixels, keyed 144 × 176.
        {{612, 792}, 132, 170.8f, 1, 768, 132.0f / 612, {144, 176}},
        // Twice the pixels per point.
        {{612, 792}, 132, 170.8f, 2, 768, 264.0f / 612, {272, 352}},
        // A large drawing stops at the longest side (here the page's own size).
        {{612, 792}, 2000, 2600, 1, 792, 1.0f, {624, 800}},
        // A tiny page still gets a whole block.
        {{1, 1}, 0.01f, 0.01f, 1, 768, 0.01f, {16, 16}},
    };
    for (const Case& c : cases) {
        const auto size = picture_size(c.page, c.drawn_w, c.drawn_h, c.ppp, c.longest);
        ASSERT_TRUE(size);
        EXPECT_NEAR(size->scale, c.scale, 1e-4);
        EXPECT_EQ(size->pixels, c.pixels) << c.drawn_w << " " << c.ppp;
    }
    EXPECT_FALSE(picture_size({612, 792}, 0, 0, 1, 768));
}

TEST(CombineCardRules, SubtitlesCountInTheLanguagesPluralForms) {
    EXPECT_EQ(card_subtitle(false, 0, 1), "1 page");
    EXPECT_EQ(card_subtitle(false, 0, 12), "12 pages");
    EXPECT_EQ(card_subtitle(true, 2, 12), "Page 3 of 12");
    i18n::set_current_language(*i18n::find_language("ru"));
    EXPECT_EQ(card_subtitle(false, 0, 1), "1 страница");
    EXPECT_EQ(card_subtitle(false, 0, 5), "5 страниц");
    i18n::set_current_language(i18n::english());
}

TEST(CombineCardRules, ShortNamesKeepTheirExtension) {
    // Eight bytes of room: a name fits when it has at most eight characters.
    const auto fits = [](std::string_view text) {
        std::size_t characters = 0;
        for (const char c : text) characters += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
        return characters <= 8;
    };
    const std::pair<const char*, const char*> cases[] = {
        {"a.pdf", "a.pdf"},
        {"quarterly.pdf", "qua\u2026.pdf"},
        {"résumé-long.pdf", "rés\u2026.pdf"},
        {"report.backup", "report.\u2026"},  // a tail of 7 bytes is not an extension
        {".hiddenfile", ".hidden\u2026"},    // nor is a name's leading dot
        {"abcdefghijk", "abcdefg\u2026"},
        {"x.abcdefghijklmn", "x.abcde\u2026"},
    };
    for (const auto& [name, shown] : cases) EXPECT_EQ(shortened_name(name, fits), shown) << name;
}

TEST(CombineCardRules, WhichFilesExpand) {
    CombineEntry entry;
    entry.id = 7;
    const auto expands = [&](const CachedSelection& selection) {
        return settings::card_can_expand(std::array{card_facts(entry, selection)}, entry.id);
    };
    const std::pair<CachedSelection, bool> cases[] = {
        {SelectionSummary{1, 0}, false},   {SelectionSummary{2, 0}, true},
        {SelectionSummary{2000, 0}, true}, {SelectionSummary{2001, 0}, false},
        {std::string("No pages selected"), false},
    };
    for (const auto& [selection, expected] : cases) EXPECT_EQ(expands(selection), expected);
    // Both kinds of lock keep a card whole, and so does a file that can't be read.
    for (const LockState lock : {LockState::NeedsOpenPassword, LockState::NeedsPermissionsPassword}) {
        entry.lock = lock;
        EXPECT_FALSE(expands(SelectionSummary{3, 0}));
    }
    entry.lock = LockState::Open;
    entry.problem = "Can't be read: damaged";
    EXPECT_FALSE(expands(SelectionSummary{3, 0}));
}

TEST(CombineCardRules, UnreadableFilesAndLabelFits) {
    const InputCheck check = unreadable_security("not a PDF");
    EXPECT_EQ(check.problem, "Can't be read: not a PDF");
    EXPECT_TRUE(check.warnings.empty());
    EXPECT_EQ(check.page_count, 0u);
    ASSERT_TRUE(check.page_sizes);
    EXPECT_TRUE(check.page_sizes->empty());

    folionix::testing::create_headless_toolkit(ImVec2(800, 600));
    ImFont& font = *ImGui::GetIO().Fonts->Fonts[0];
    const float width = font.CalcTextSizeA(11.5f, FLT_MAX, 0, "combined.pdf").x;
    EXPECT_TRUE(combine_grid::label_fits("", font, 11.5f, 0));
    EXPECT_TRUE(combine_grid::label_fits("combined.pdf", font, 11.5f, width));
    EXPECT_FALSE(combine_grid::label_fits("combined.pdf", font, 11.5f, width - 1));
    // Measured at the size it is drawn at, not the size the font was made for: drawn larger than
    // that, a name that fits the font's own size can run past its card.
    EXPECT_FALSE(combine_grid::label_fits("combined.pdf", font, 14, width));
    ImGui::DestroyContext();
}

}  // namespace
}  // namespace folionix::ui::combine
