#include "ui/canvas/overlays/wide_characters.hpp"

#include <string>

#include <gtest/gtest.h>
#include <imgui.h>

#include "base/utf8.hpp"

using namespace folionix::ui::canvas;

namespace {

// The code points of UTF-8 text, for messages that show what went wrong.
std::u32string code_points(std::string_view text) {
    std::u32string out;
    for (std::size_t at = 0; at < text.size();) {
        const auto step = folionix::base::next_utf8(text, at);
        out.push_back(step.code_point);
        at += step.length;
    }
    return out;
}

}  // namespace

// The field must hold only 16-bit characters, one for each of the text's, and give the text back.
TEST(WideCharacters, FieldTextHoldsOneSixteenBitCharacterForEachAndComesBack) {
    const char* cases[] = {
        "plain words stay as they are",
        "a face \xF0\x9F\x98\x80 in the middle",
        "\xF0\xA0\x80\x80 first, \xF0\x9F\x98\x80\xF0\x9F\x98\x80 twice, \xF0\xA0\x80\x80 again",
        "Cyrillic \xD0\xB4\xD0\xBE\xD0\xBC and a last \xF0\x9F\x98\x80",
    };
    for (const std::string text : cases) {
        const std::string field = to_field_text(text);
        const std::u32string in = code_points(text);
        const std::u32string held = code_points(field);
        ASSERT_EQ(held.size(), in.size()) << text;
        for (std::size_t i = 0; i < in.size(); ++i) {
            EXPECT_LE(held[i], 0xFFFFu) << text << " at " << i;
            if (in[i] <= 0xFFFF) {
                EXPECT_EQ(held[i], in[i]) << text << " at " << i;
            }
        }
        EXPECT_EQ(from_field_text(field), text);
        // With room for typing, which the field then writes into in place.
        EXPECT_GE(field.capacity(), text.size() + 64) << text;
    }
    // The same character keeps its stand-in, so an edit of the field's text comes back whole.
    EXPECT_EQ(field_character(U'\U0001F600'), field_character(U'\U0001F600'));
    EXPECT_NE(field_character(U'\U0001F600'), field_character(U'\U00020000'));
    const std::string typed = to_field_text("x") + to_field_text("\xF0\x9F\x98\x80");
    EXPECT_EQ(from_field_text(typed), "x\xF0\x9F\x98\x80");
}

// Typed into our open editor, a wide character reaches the toolkit's queue as its stand-in,
// whether it came as one code point, as UTF-8 or as the two halves of a surrogate pair.
TEST(WideCharacters, TypedWideCharactersQueueAsTheirStandIns) {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    welcome_wide_characters();
    queue_typed_character(io, U'\U0001F600');
    queue_typed_text(io, "a\xF0\xA0\x80\x80");
    queue_typed_character(io, 0xD83D);
    queue_typed_character(io, 0xDE00);
    std::string queued;
    for (const ImWchar c : io.InputQueueCharacters)
        folionix::base::append_utf8(queued, c);
    EXPECT_EQ(from_field_text(queued),
              "\xF0\x9F\x98\x80"
              "a\xF0\xA0\x80\x80\xF0\x9F\x98\x80");
    ImGui::DestroyContext();
}
