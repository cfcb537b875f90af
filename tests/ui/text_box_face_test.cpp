/*
 * Checks which on-screen face is chosen for a text box from the bytes of its font file. The real
 * fonts are read from the system's DejaVu folder, so the test is skipped where they are missing.
 */
#include "ui/canvas/overlays/text_box_face.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "support/corpus.hpp"

namespace folionix::ui::canvas {
namespace {

TEST(TextBoxFace, FollowsTheNamesOfTheBoxsFontFile) {
    const std::filesystem::path dejavu = "/usr/share/fonts/truetype/dejavu";
    if (!std::filesystem::exists(dejavu / "DejaVuSansMono.ttf")) GTEST_SKIP() << "DejaVu is missing";
    const auto font = [&](const char* name) -> engine::SharedBytes {
        return std::make_shared<const std::vector<std::uint8_t>>(
            folionix::testing::read_file_bytes(dejavu / name));
    };
    struct Case {
        engine::SharedBytes font;
        TextBoxFace face;
    };
    // A null pointer is a box without a font file. The last case is four zero bytes, which are no
    // font, and it falls back to the proportional face in the same way.
    const Case cases[] = {
        {nullptr, TextBoxFace::Proportional},  // the standard face
        {font("DejaVuSans.ttf"), TextBoxFace::Proportional},
        {font("DejaVuSans-Bold.ttf"), TextBoxFace::Semibold},
        {font("DejaVuSansMono-Bold.ttf"), TextBoxFace::Monospace},  // monospaced wins over bold
        {std::make_shared<const std::vector<std::uint8_t>>(4, 0), TextBoxFace::Proportional},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(text_box_face(cases[i].font), cases[i].face) << "case " << i;
    }
}

}  // namespace
}  // namespace folionix::ui::canvas
