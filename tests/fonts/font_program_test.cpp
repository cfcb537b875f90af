/*
 * Checks which font programs are accepted for embedding and how text is measured in them. The
 * first test gives check_font_program made-up bytes and compares its messages; the second runs the
 * programs of the corpus through it and asks the accepted ones which characters they map and how
 * wide these are. font_maps_text and font_covers_text must agree on every character tried.
 */
#include "fonts/font_program.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "corpus_programs.hpp"

namespace folionix::fonts {
namespace {

TEST(CheckFontProgram, RefusesWhatIsNoSingleStaticFace) {
    // Each case gets past the checks before its own. The OTTO header has a good tag but a table
    // count of zero, so it fails on reading. The last is one byte over the limit and all zeros:
    // its message shows that the size is checked before the tag, which would be refused too.
    const std::pair<cos::Bytes, std::string> cases[] = {
        {cos::Bytes{}, "the font program is not a TrueType or OpenType font"},
        {cos::Bytes{'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, 1}, "font collections can't be embedded; choose a single font file"},
        {cos::Bytes{'O', 'T', 'T', 'O', 0, 0, 0, 0, 0, 0, 0, 0}, "the font program can't be read"},
        {cos::Bytes(kMaxFontProgram + 1, 0), "the font program is larger than 16 MiB"},
    };
    for (const auto& [program, message] : cases) {
        const auto result = check_font_program(program);
        ASSERT_FALSE(result) << message;
        EXPECT_EQ(result.error().to_string(), message);
    }
    EXPECT_FALSE(font_maps_text(cos::Bytes{}, "A"));
    // No value rather than a width of 0, so that a caller can tell an unusable program from an
    // empty text.
    EXPECT_EQ(font_covers_text(cos::Bytes{}, "A", 12), std::nullopt);
}

// The TrueType programs embedded in the corpus: read back, checked, and measured.
TEST(CheckFontProgram, EmbeddedCorpusPrograms) {
    if (!std::filesystem::exists(kCorpus / "fonts")) {
        GTEST_SKIP() << "shared corpus not found";
    }
    // The unfiltered list is used, so that programs found and programs accepted can be counted
    // apart.
    const std::vector<cos::Bytes> embedded = embedded_corpus_programs();
    const std::size_t programs = embedded.size();
    std::size_t accepted = 0;
    std::size_t mapped = 0;
    for (const cos::Bytes& program : embedded) {
        if (!check_font_program(program)) continue;
        ++accepted;
        EXPECT_TRUE(font_maps_text(program, "\r\n"));  // line breaks are skipped
        // Coverage and width agree: a mapped character has a positive advance that adds up.
        for (std::string_view c : {"A", "a", "e", "1", "\xE2\x82\xAC"}) {
            const auto one = font_covers_text(program, c, 10);
            // A width comes back exactly when the character is mapped; a missing glyph must not be
            // measured as zero.
            EXPECT_EQ(one.has_value(), font_maps_text(program, c));
            if (one) {
                mapped += 1;
                EXPECT_GT(*one, 0.0);
                // Widths are plain sums of advances, without kerning: if "A" is 6.5 wide at size
                // 10, "AA" has to be 13.
                EXPECT_DOUBLE_EQ(*font_covers_text(program, std::string(c) + std::string(c), 10),
                                 2 * *one);
            }
        }
    }
    // Keeps the loop from passing without having tested anything. The mapped count is of pairs of
    // program and character, at most five for each accepted program.
    EXPECT_GT(programs, 3u);
    EXPECT_GT(accepted, 0u);
    EXPECT_GT(mapped, 0u);
    std::printf("programs %zu, accepted %zu, mapped characters %zu\n", programs, accepted, mapped);
}

}  // namespace
}  // namespace folionix::fonts
