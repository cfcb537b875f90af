/*
 * Checks how the interface's font set is put together: which faces each family lists and in what
 * order, and which bytes, vertical offset, snapping and coverage each face carries. Most tests
 * fill a Fallbacks value with small fixture fonts, pass it to font_definitions and inspect the
 * families and fonts that come back. Others add single faces to a base set, or ask which code
 * points of a coverage a font file maps. Two tests use the machine's installed fonts, and there
 * the order matters because the process keeps the fallbacks it has found.
 */
#include "ui_services/interface_font_set.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "sfnt_bytes.hpp"
#include "ui_services/builtin_interface_fonts.hpp"
#include "ui_services/interface_font.hpp"

namespace folionix::ui::fonts {
namespace {

using Names = std::vector<std::string>;
using system_fonts::FontEntry;
using system_fonts::SharedFont;

// The entry shares ownership of the file's bytes, so a test can compare data pointers to see
// whether a font set copied them. The face number picks one font inside a collection file.
SharedFont fixture(const char* name, unsigned face = 0) {
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(
        testing_support::read_bytes(std::string("tests/data/fonts/") + name));
    return std::make_shared<const FontEntry>(FontEntry{std::move(bytes), face});
}

// An empty Inter means the program's own faces were left out of the build. Tests that need its
// metrics as the reference line skip themselves or leave out those checks.
bool builtin_faces_compiled_in() {
    return !builtin_interface_fonts().inter_regular.empty();
}

TEST(InterfaceFontSet, BuiltInFamiliesPutTheProgramsFacesBeforeTheToolkitDefault) {
    if (!builtin_faces_compiled_in())
        GTEST_SKIP() << "built without the interface fonts";
    const FontSet set = font_definitions({});
    // The names run from first choice to last, so Inter stands behind each special face and the
    // toolkit's font comes at the end. The map has the same comparator as the set's own, which
    // lets the two be compared whole.
    const std::map<std::string, Names, std::less<>> expected = {
        {"proportional", {"Inter", "toolkit-default"}},
        {"monospace", {"JetBrainsMono", "Inter", "toolkit-default"}},
        {"medium", {"Inter-Medium", "Inter", "toolkit-default"}},
        {"semibold", {"Inter-SemiBold", "Inter", "toolkit-default"}},
    };
    EXPECT_EQ(set.families, expected);
    for (const auto& [name, font] : set.fonts) {
        EXPECT_EQ(font.vertical_offset, 0.0f) << name;
        // The toolkit's own font is listed by name only and has no bytes here; each other entry
        // must bring its data.
        EXPECT_EQ(font.bytes.empty(), name == "toolkit-default") << name;
    }
}

TEST(InterfaceFontSet, FallbacksGoBehindEveryFamilyInScriptOrderCentredOnInter) {
    Fallbacks fallbacks;
    const auto tamil = fixture("tamil-ka.ttf");
    const auto collection = fixture("latin-then-tamil.ttc", 1);
    const auto unreadable = std::make_shared<const FontEntry>(
        FontEntry{std::make_shared<const std::vector<std::uint8_t>>(3, 7), 0});
    // The four entries cover the cases a slot can be in: no font found, a file of three
    // meaningless bytes, the second face of a collection, and a plain font file.
    fallbacks.script_fonts = {{"system-devanagari-fallback", nullptr},
                              {"system-telugu-fallback", unreadable},
                              {"system-sinhala-fallback", collection},
                              {"system-tamil-fallback", tamil}};
    fallbacks.general = fixture("arabic-alef.ttf");
    const FontSet set = font_definitions(fallbacks);

    // Devanagari is missing because its entry is null, while the unreadable Telugu font keeps its
    // place. The general face follows all the script faces.
    const Names tail = {"system-telugu-fallback", "system-sinhala-fallback",
                        "system-tamil-fallback", "system-fallback"};
    for (const auto& [family, names] : set.families) {
        ASSERT_GE(names.size(), tail.size()) << family;
        EXPECT_EQ(Names(names.end() - 4, names.end()), tail) << family;
        EXPECT_EQ(names[names.size() - 5], "toolkit-default") << family;
    }
    EXPECT_FALSE(set.fonts.contains("system-devanagari-fallback"));

    // The bytes are the loaded file's, shared rather than copied.
    const FontData& tamil_data = set.fonts.at("system-tamil-fallback");
    EXPECT_EQ(tamil_data.bytes.data(), tamil->bytes->data());
    EXPECT_EQ(set.fonts.at("system-sinhala-fallback").face, 1u);
    EXPECT_EQ(set.fonts.at("system-fallback").coverage, Coverage::General);
    // The unreadable font has no metrics to centre by, so it stays at offset zero rather than
    // being dropped.
    EXPECT_EQ(set.fonts.at("system-telugu-fallback").vertical_offset, 0.0f);
    if (builtin_faces_compiled_in()) {
        // Works out the expected offset from the Tamil file against Inter. The Sinhala entry must
        // get the same value, which it does only if the offset is taken from face 1 of the
        // collection and not from the Latin face before it.
        const float centred =
            theme::interface_font_placement("fallback", *tamil->bytes,
                                            builtin_interface_fonts().inter_regular, true)
                .offset_factor;
        EXPECT_NE(centred, 0.0f);
        EXPECT_FLOAT_EQ(tamil_data.vertical_offset, centred);
        EXPECT_FLOAT_EQ(set.fonts.at("system-sinhala-fallback").vertical_offset, centred);
    }

    // The same general font file now gets the Chinese coverage, because the fallback choice and
    // not the file decides which characters are asked of it.
    fallbacks.choice = system_fonts::FallbackChoice::TraditionalChinese;
    EXPECT_EQ(font_definitions(fallbacks).fonts.at("system-fallback").coverage, Coverage::Chinese);
}

// A Chinese interface's general face has no Hebrew or Arabic; file names in those scripts still
// need faces, which come after the general one so they never replace its characters.
// A face added under a name takes that name's entry; the built-in names keep their line and
// only the monospace one takes the caller's snapping.
TEST(InterfaceFontSet, AnAddedFaceReplacesItsNamesEntryAndSitsOnTheBuiltInLine) {
    if (!builtin_faces_compiled_in())
        GTEST_SKIP() << "built without the interface fonts";
    const SharedFont tamil = fixture("tamil-ka.ttf");
    const SharedFont latin = fixture("latin-a.ttf");
    const std::span<const std::uint8_t> inter = builtin_interface_fonts().inter_regular;
    const float centred =
        theme::interface_font_placement("x", *tamil->bytes, inter, true).offset_factor;
    ASSERT_NE(centred, 0.0f);
    const std::vector<std::uint8_t> junk = {1, 2, 3};
    // Each row gives the name, bytes and snapping passed in, then the offset and snapping
    // expected. The Tamil bytes would be shifted under an ordinary name, so an offset of 0 under
    // "Inter-Medium" or "JetBrainsMono" shows that the name decides. Only the two "JetBrainsMono"
    // rows let the snap argument through; "Added" passes false and still comes out snapped.
    const struct {
        const char* name;
        std::span<const std::uint8_t> bytes;
        bool snap;
        float offset;
        bool snapped;
    } cases[] = {
        {"Added", *tamil->bytes, false, centred, true},
        {"Inter-Medium", *tamil->bytes, false, 0, true},
        {"JetBrainsMono", *tamil->bytes, false, 0, false},
        {"JetBrainsMono", *tamil->bytes, true, 0, true},
        {"Unreadable", junk, true, 0, true},
    };
    for (const auto& c : cases) {
        FontSet set = base_font_definitions();
        // Puts a Latin face under "Added" first, so the "Added" row really replaces an entry: its
        // bytes and coverage must be those of the second call.
        add_interface_font(set, "Added", *latin->bytes, latin, 0, Coverage::General);
        // No owner is passed with these bytes, and the set points straight at them, so the fonts
        // and the junk vector are declared outside the loop to outlive each set.
        add_interface_font(set, c.name, c.bytes, nullptr, 0, Coverage::Symbols, c.snap);
        const FontData& data = set.fonts.at(c.name);
        EXPECT_EQ(data.bytes.data(), c.bytes.data()) << c.name;
        EXPECT_FLOAT_EQ(data.vertical_offset, c.offset) << c.name;
        EXPECT_EQ(data.pixel_snap, c.snapped) << c.name;
        EXPECT_EQ(data.coverage, Coverage::Symbols) << c.name;
    }
}

TEST(InterfaceFontSet, HebrewAndArabicFacesFollowTheGeneralOneUnderEveryLanguage) {
    Fallbacks fallbacks;
    fallbacks.general = fixture("arabic-alef.ttf");
    fallbacks.choice = system_fonts::FallbackChoice::SimplifiedChinese;
    // The missing Hebrew face is skipped without leaving a gap, so the Arabic one comes directly
    // after the general face.
    fallbacks.after_general = {{"system-hebrew-fallback", nullptr},
                               {"system-arabic-fallback", fixture("arabic-alef.ttf")}};
    const FontSet set = font_definitions(fallbacks);
    for (const auto& [family, names] : set.families) {
        ASSERT_GE(names.size(), 2u) << family;
        EXPECT_EQ(Names(names.end() - 2, names.end()),
                  (Names{"system-fallback", "system-arabic-fallback"}))
            << family;
    }
    EXPECT_EQ(set.fonts.at("system-arabic-fallback").coverage, Coverage::Arabic);
    const auto alef = testing_support::read_bytes("tests/data/fonts/arabic-alef.ttf");
    // The fixture maps a single Arabic letter, so the whole Arabic coverage shrinks to one range
    // whose first and last are both U+0627.
    EXPECT_EQ(covered_ranges(alef, 0, coverage_blocks(Coverage::Arabic)),
              (std::vector<CodeRange>{{0x0627, 0x0627}}));
    EXPECT_TRUE(covered_ranges(alef, 0, coverage_blocks(Coverage::Hebrew)).empty());
}

// Signs and the ideographs of names go behind every family, the ideographs baked with the Chinese
// faces' rule (the common characters and the interface's own).
TEST(InterfaceFontSet, SymbolAndNameIdeographFacesGoBehindEveryFamily) {
    Fallbacks fallbacks;
    fallbacks.after_general = {{"system-symbol-fallback", fixture("latin-a.ttf")},
                               {"system-symbol2-fallback", nullptr}};
    fallbacks.names_cjk = fixture("tamil-ka.ttf");
    const FontSet set = font_definitions(fallbacks);
    // The CJK face comes last in every family: bold headings show CJK names as the regular
    // text does.
    for (const auto& [family, names] : set.families) {
        ASSERT_GE(names.size(), 3u) << family;
        EXPECT_EQ(names.back(), "system-cjk-fallback") << family;
        EXPECT_EQ(names[names.size() - 2], "system-symbol-fallback") << family;
    }
    EXPECT_EQ(set.fonts.at("system-symbol-fallback").coverage, Coverage::Symbols);
    EXPECT_EQ(set.fonts.at("system-cjk-fallback").coverage, Coverage::Chinese);
    EXPECT_FALSE(set.fonts.contains("system-symbol2-fallback"));
    // Both ends of a range belong to it. This looks at the coverage's blocks alone, without asking
    // whether a font maps the character.
    const auto within = [](Coverage coverage, char32_t c) {
        return std::ranges::any_of(coverage_blocks(coverage),
                                   [c](CodeRange r) { return r.first <= c && c <= r.last; });
    };
    for (const char32_t c : {U'\u2230', U'\u244A', U'\u2734', U'\u25A0'})
        EXPECT_TRUE(within(Coverage::Symbols, c)) << static_cast<std::uint32_t>(c);
    for (const char32_t c : {U'\u3250', U'\u5165', U'\u30A2'})
        EXPECT_TRUE(within(Coverage::Chinese, c)) << static_cast<std::uint32_t>(c);
}

// With the switch at "0" the process's fallback cells stay empty whatever is installed, which is
// what keeps the other interface tests independent of the machine's fonts.
TEST(InterfaceFontSet, TheOffSwitchLeavesEveryFallbackOut) {
    ::setenv("FOLIONIX_SYSTEM_FONTS", "0", 1);
    for (auto choice :
         {system_fonts::FallbackChoice::General, system_fonts::FallbackChoice::SimplifiedChinese,
          system_fonts::FallbackChoice::TraditionalChinese}) {
        const FontSet set = font_definitions(installed_fallbacks(choice));
        for (const auto& [name, font] : set.fonts) {
            // The fallback faces' names start with "system-", while the built-in faces and
            // "toolkit-default" do not contain it, so the name alone shows that a fallback got in.
            EXPECT_EQ(name.find("system-"), std::string::npos) << name;
        }
    }
    ::unsetenv("FOLIONIX_SYSTEM_FONTS");
}

TEST(InterfaceFontSet, RangesAreTheScriptsBlocksThatTheFaceMaps) {
    const auto tamil = testing_support::read_bytes("tests/data/fonts/tamil-ka.ttf");
    const auto collection = testing_support::read_bytes("tests/data/fonts/latin-then-tamil.ttc");
    // One mapped letter gives one range of length one. Face 1 of the collection gives the same
    // answer as the single Tamil file, and face 0, the Latin one, gives none.
    const std::vector<CodeRange> ka = {{0x0B95, 0x0B95}};
    EXPECT_EQ(covered_ranges(tamil, 0, coverage_blocks(Coverage::Tamil)), ka);
    EXPECT_EQ(covered_ranges(collection, 1, coverage_blocks(Coverage::Tamil)), ka);
    EXPECT_TRUE(covered_ranges(collection, 0, coverage_blocks(Coverage::Tamil)).empty());
    EXPECT_TRUE(covered_ranges(tamil, 0, coverage_blocks(Coverage::Devanagari)).empty());
    // Bytes that are not a font give an empty list instead of an error.
    EXPECT_TRUE(
        covered_ranges(std::vector<std::uint8_t>{1, 2, 3}, 0, coverage_blocks(Coverage::Tamil))
            .empty());
    if (builtin_faces_compiled_in()) {
        // Neighbouring code points merge into one range.
        const auto latin = covered_ranges(builtin_interface_fonts().inter_regular, 0,
                                          coverage_blocks(Coverage::Interface));
        ASSERT_FALSE(latin.empty());
        // The 95 printable ASCII characters come back as one range, which ends at 0x7E because
        // 0x7F is not part of it.
        EXPECT_EQ(latin.front(), (CodeRange{0x20, 0x7E}));
        // Every letter of a value such as "salad πʬ" is baked, phonetic letters included.
        for (const char32_t c : {U'a', U'é', U'ɐ', U'ʬ', U'ʰ', U'π', U'ж'}) {
            EXPECT_TRUE(std::ranges::any_of(latin, [c](CodeRange r) {
                return r.first <= c && c <= r.last;
            })) << static_cast<std::uint32_t>(c);
        }
    }
}

// The process keeps the fallbacks it found, so this runs after the off-switch test and only judges
// a set that holds installed faces at all.
TEST(InterfaceFontSet, InstalledFacesShowHebrewArabicAndThaiUnderEveryLanguage) {
    for (auto choice : {system_fonts::FallbackChoice::General,
                        system_fonts::FallbackChoice::SimplifiedChinese}) {
        const FontSet installed = font_definitions(installed_fallbacks(choice));
        const bool any_installed = std::ranges::any_of(
            installed.fonts, [](const auto& font) { return font.first.starts_with("system-"); });
        // With no installed face in the set, because the switch was off when the fallbacks were
        // looked up or the machine has none, there is nothing to judge for this choice.
        if (!any_installed) continue;
        for (char32_t probe : {U'\u05D0', U'\u0627', U'\u0E01'}) {
            // Asks whether the machine has a font for this very character. Without one the probe
            // is not judged, so the test does not depend on which fonts are installed.
            const bool have_installed = !system_fonts::installed_candidates(
                                       {system_fonts::Script::Arabic, "", probe, 32ull << 20})
                                       .empty();
            bool mapped = false;
            for (const auto& [name, font] : installed.fonts) {
                // Counts a face only within the blocks of its own coverage: a font that has the
                // glyph but is listed under a coverage without that block does not show the
                // character.
                for (CodeRange r : covered_ranges(font.bytes, font.face, coverage_blocks(font.coverage))) {
                    mapped = mapped || (probe >= r.first && probe <= r.last);
                }
            }
            if (have_installed) {
                EXPECT_TRUE(mapped) << "U+" << std::hex << static_cast<unsigned>(probe);
            }
        }
    }
}

}  // namespace
}  // namespace folionix::ui::fonts
