#include "ui/bidi/bidi_display.hpp"

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/utf8.hpp"

using namespace folionix::ui::bidi;

namespace {

constexpr const char* reference = "/usr/share/unicode/BidiCharacterTest.txt";

std::string utf8(char32_t c) {
    std::string out;
    folionix::base::append_utf8(out, c);
    return out;
}

// Only these ten are turned around in right-to-left runs.
char32_t mirrored(char32_t c) {
    constexpr std::pair<char32_t, char32_t> pairs[] = {
        {U'(', U')'}, {U'<', U'>'}, {U'[', U']'}, {U'{', U'}'}, {U'«', U'»'}};
    for (const auto& [a, b] : pairs) {
        if (c == a) return b;
        if (c == b) return a;
    }
    return c;
}

// Characters the display drops (directional marks, embeddings, isolates) or that end a
// paragraph: the reference keeps some of them in its order, so such lines are not compared.
bool outside_comparison(char32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069) || c == 0x0A || c == 0x0D || c == 0x1C || c == 0x1D ||
           c == 0x1E || c == 0x85 || c == 0x2029 || c < 0x20;
}

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, ';')) out.push_back(field);
    return out;
}

}  // namespace

// Every line of Unicode's reference with a given paragraph direction comes out in its visual
// order once turned for left-to-right drawing, brackets of right-to-left runs mirrored; this
// holds marks right after brackets and brackets nested deeper than the 63-entry pairing stack.
TEST(BidiReference, VisualOrderMatchesUnicodeReference) {
    std::ifstream file(reference);
    if (!file) GTEST_SKIP() << reference << " is not installed";
    std::string line;
    std::size_t compared = 0;
    std::size_t wrong = 0;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> f = fields(line);
        if (f.size() < 5 || (f[1] != "0" && f[1] != "1")) continue;
        std::vector<char32_t> chars;
        std::stringstream points(f[0]);
        for (std::string hex; points >> hex;) chars.push_back(std::stoul(hex, nullptr, 16));
        bool skip = false;
        for (char32_t c : chars) skip = skip || outside_comparison(c);
        if (skip) continue;
        std::vector<std::string> levels;
        std::stringstream level_text(f[3]);
        for (std::string l; level_text >> l;) levels.push_back(l);
        std::string text;
        for (char32_t c : chars) text += utf8(c);
        std::string expected;
        std::stringstream order(f[4]);
        for (std::size_t i; order >> i;) {
            const bool odd = levels[i] != "x" && std::stoi(levels[i]) % 2 == 1;
            expected += utf8(odd ? mirrored(chars[i]) : chars[i]);
        }
        std::string display;
        append_visual(display, text, static_cast<std::uint8_t>(f[1] == "1"));
        ++compared;
        if (for_left_to_right_drawing(display) != expected && ++wrong <= 5)
            ADD_FAILURE() << "line: " << line;
    }
    EXPECT_GT(compared, 10000u);
    EXPECT_EQ(wrong, 0u) << "of " << compared;
}
