/*
 * Draws the font family and font size lists and checks what a choice writes back to the text
 * style. The family list works on five values held by the fixture: custom font bytes, a standard
 * font's number, two style flags, and the installed fonts once they are known. Custom bytes take
 * precedence over the standard number, so choosing from one group has to undo the other. The last
 * test covers how single font files are gathered into families, without drawing anything.
 */
#include "ui/panels/font_choice_lists.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "bar_frames.hpp"

namespace folionix::ui::panels {
namespace {

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// URW's faces are not under a licence we accept for embedding.
constexpr const char* kNimbus = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";

class FontChoiceLists : public folionix::testing::BarFrames {
  protected:
    FontChoiceLists() {
        body = [this] { font_family_list(custom, standard, bold, italic, installed); };
    }
    engine::SharedBytes custom;
    std::uint8_t standard = 0;
    bool bold = true;
    bool italic = true;
    // Empty until the discovery has finished, which is different from a finished discovery that
    // found no fonts.
    std::optional<std::vector<engine::FontFile>> installed;
};

TEST_F(FontChoiceLists, StandardFontsDropTheCustomFont) {
    // The content does not matter here, only that custom bytes are present. The standard number is
    // already that of "Times", so the checks below show that the bytes alone keep it from being
    // marked.
    custom = engine::share_bytes({1, 2, 3});
    standard = 1;
    const ui::WidgetTree tree = frame();
    for (const char* name : {"Helvetica", "Times", "Courier"}) {
        ASSERT_NE(node(tree, name), nullptr) << name;
        EXPECT_EQ(node(tree, name)->selected, false) << "a custom font marks no standard font";
    }
    click("Times");
    // Choosing "Times" leaves its number as it was; dropping the custom bytes is what makes it the
    // selected font.
    EXPECT_FALSE(custom);
    EXPECT_EQ(standard, 1);
    EXPECT_TRUE(bold && italic) << "the style flags stay";
    EXPECT_EQ(node(frame(), "Times")->selected, true);
}

TEST_F(FontChoiceLists, InstalledFontsAfterTheDiscoveryWithCountAndSearch) {
    EXPECT_NE(node(frame(), "Loading fonts…"), nullptr);
    installed = std::vector<engine::FontFile>{{kDejaVu, "DejaVu Sans", "DejaVuSans"},
                                              {kNimbus, "Nimbus Sans", "NimbusSans-Regular"}};
    ui::WidgetTree tree = frame();
    EXPECT_EQ(node(tree, "Loading fonts…"), nullptr);
    EXPECT_NE(node(tree, "2 fonts"), nullptr);
    EXPECT_NE(node(tree, "Nimbus Sans"), nullptr) << "listed under the family's name";
    // The checks above need only the list of names. From here on the clicks load the files
    // themselves, so the test stops on systems that lack them.
    if (!std::filesystem::exists(kDejaVu) || !std::filesystem::exists(kNimbus))
        GTEST_SKIP() << "Debian's fonts not installed";
    // A font whose licence forbids embedding changes nothing.
    click("Nimbus Sans");
    EXPECT_FALSE(custom);
    EXPECT_TRUE(bold && italic);
    click("DejaVu Sans");
    ASSERT_TRUE(custom);
    // The bytes are those of the whole font file, so their size tells a real load from a
    // placeholder.
    EXPECT_GT(custom->size(), 100000u);
    EXPECT_FALSE(bold || italic) << "a custom font clears the style flags";
    tree = frame();
    for (const char* name : {"Helvetica", "Times", "Courier"}) {
        EXPECT_EQ(node(tree, name)->selected, false);
    }
}

TEST_F(FontChoiceLists, TheCountIsOfAllInstalledFontsWhateverTheSearchLeaves) {
    // The third entry borrows the path of the first. That does no harm, because nothing is clicked
    // and only the names and the count matter.
    installed = std::vector<engine::FontFile>{{kDejaVu, "DejaVu Sans", "DejaVuSans"},
                                              {kNimbus, "Nimbus Sans", "NimbusSans-Regular"},
                                              {kDejaVu, "DejaVu Serif", "DejaVuSerif"}};
    const ui::WidgetTree tree = frame();
    const auto field = std::ranges::find_if(
        tree.nodes, [](const auto& entry) { return entry.second.role == "TextInput"; });
    ASSERT_NE(field, tree.nodes.end());
    // The search typed here stays for the list's next opening; no later test opens it.
    frame({{ui::WidgetAction::Focus, field->second.id}});
    // The focus has to settle before the text is sent, since ImGui hands typed characters to the
    // active field. One more frame after typing lets the list take up the new search.
    frame();
    ImGui::GetIO().AddInputCharactersUTF8("nimbus");
    frame();
    const ui::WidgetTree searched = frame();
    // Shows first that the search is in effect; otherwise a count of 3 would prove nothing.
    ASSERT_EQ(node(searched, "DejaVu Sans"), nullptr) << "the search leaves one font listed";
    EXPECT_NE(node(searched, "Nimbus Sans"), nullptr);
    EXPECT_NE(node(searched, "3 fonts"), nullptr);
    EXPECT_EQ(node(searched, "1 fonts"), nullptr);
}

TEST(FontSizeList, FourteenPresetsInPoints) {
    // Whole sizes are written without decimals and fractions keep theirs.
    EXPECT_EQ(font_size_label(8), "8 pt");
    EXPECT_EQ(font_size_label(10.5), "10.5 pt");
    EXPECT_EQ(preset_font_sizes.size(), 14u);
    EXPECT_EQ(std::ranges::count(preset_font_sizes, 32), 0);
}

class FontSizeFrames : public folionix::testing::BarFrames {
  protected:
    FontSizeFrames() {
        body = [this] { font_size_list(size); };
    }
    // Not one of the presets, so no entry may be marked at the start.
    double size = 13;
};

TEST_F(FontSizeFrames, NonPresetMarksNothingAndAPresetIsSetExactly) {
    const ui::WidgetTree tree = frame();
    for (const double preset : preset_font_sizes) {
        const ui::WidgetNode* entry = node(tree, font_size_label(preset));
        ASSERT_NE(entry, nullptr) << preset;
        EXPECT_EQ(entry->selected, false);
    }
    click("72 pt");
    EXPECT_EQ(size, 72.0);
    EXPECT_EQ(node(frame(), "72 pt")->selected, true);
}

// The paragraph font box offers families: four faces of one family are one row, taken from its
// plain face wherever that was found; a family without a plain face keeps its first face.
TEST(InstalledFamilies, EachFamilyOnceByItsPlainFace) {
    // Amiri's bold face comes first and gives way to the regular one found after it. DejaVu Sans
    // has no regular face here, so the oblique one found first stays, and the later bold one does
    // not replace it.
    const std::vector<engine::FontFile> found = {
        {"/f/Amiri-Bold.ttf", "Amiri", "Amiri-Bold", "Bold"},
        {"/f/Amiri-Regular.ttf", "Amiri", "Amiri-Regular", "Regular"},
        {"/f/DejaVuSans-Oblique.ttf", "DejaVu Sans", "DejaVuSans-Oblique", "Oblique"},
        {"/f/Amiri-Italic.ttf", "Amiri", "Amiri-Italic", "Italic"},
        {"/f/DejaVuSans-Bold.ttf", "DejaVu Sans", "DejaVuSans-Bold", "Bold"},
        {"/f/Amiri-BoldItalic.ttf", "Amiri", "Amiri-BoldItalic", "Bold Italic"},
    };
    const std::vector<widgets::InstalledFont> families = installed_family_entries(found);
    ASSERT_EQ(families.size(), 2u);
    EXPECT_EQ(families[0].display, "Amiri");
    EXPECT_EQ(families[0].path, "/f/Amiri-Regular.ttf");
    EXPECT_EQ(families[1].display, "DejaVu Sans");
    EXPECT_EQ(families[1].path, "/f/DejaVuSans-Oblique.ttf");
}

}  // namespace
}  // namespace folionix::ui::panels
