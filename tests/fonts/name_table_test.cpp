#include "fonts/name_table.hpp"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace folionix::fonts {
namespace {

using Program = std::vector<std::uint8_t>;

void put16(Program& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}
void put32(Program& out, std::uint32_t v) {
    put16(out, v >> 16);
    put16(out, v & 0xFFFF);
}

// A minimal sfnt holding only a name table with Windows English records (ASCII texts).
Program font_with_names(const std::map<std::uint16_t, std::string>& names) {
    Program storage;
    Program table;
    put16(table, 0);
    put16(table, static_cast<std::uint32_t>(names.size()));
    put16(table, static_cast<std::uint32_t>(6 + 12 * names.size()));
    for (const auto& [id, text] : names) {
        put16(table, 3);
        put16(table, 1);
        put16(table, 0x409);
        put16(table, id);
        put16(table, static_cast<std::uint32_t>(text.size() * 2));
        put16(table, static_cast<std::uint32_t>(storage.size()));
        for (char c : text) {
            put16(storage, static_cast<unsigned char>(c));
        }
    }
    table.insert(table.end(), storage.begin(), storage.end());
    Program font;
    put32(font, 0x00010000);
    put16(font, 1);
    put16(font, 16);
    put16(font, 0);
    put16(font, 0);
    put32(font, 0x6E616D65);
    put32(font, 0);
    put32(font, 12 + 16);
    put32(font, static_cast<std::uint32_t>(table.size()));
    font.insert(font.end(), table.begin(), table.end());
    return font;
}

TEST(FamilyName, FamilyAndPostScriptNames) {
    auto names = family_name(font_with_names({{1, "Open Sans"}, {6, "OpenSans-Regular"}}));
    ASSERT_TRUE(names);
    EXPECT_EQ(names->family, "Open Sans");
    EXPECT_EQ(names->postscript_name, "OpenSans-Regular");

    names = family_name(font_with_names({{1, "Open Sans"}}));
    ASSERT_TRUE(names);
    EXPECT_EQ(names->postscript_name, "OpenSans");

    for (const Program& bad : {font_with_names({{6, "X"}}), font_with_names({{1, ""}}), Program{},
                               Program{0, 1, 0, 0, 0, 9}}) {
        auto error = family_name(bad);
        ASSERT_FALSE(error);
        EXPECT_EQ(error.error().to_string(), "the font has no family name");
    }
}

TEST(CheckEmbeddable, AcceptsOpenLicencesOnly) {
    const std::pair<std::string, bool> licences[] = {
        {"This Font Software is licensed under the SIL Open Font License, Version 1.1.", true},
        {"Licensed under the Apache License, Version 2.0", true},
        {"https://scripts.sil.org/OFL", true},
        {"Bitstream Vera Fonts Copyright", true},
        {"Permission is hereby granted ... (MIT License)", true},
        {"This font may not be embedded or redistributed.", false},
        {"", false},
    };
    for (const auto& [licence, accepted] : licences) {
        const auto result = check_embeddable(font_with_names({{1, "Face"}, {13, licence}}));
        EXPECT_EQ(result.has_value(), accepted) << licence;
        if (accepted && result) {
            EXPECT_EQ(*result, "Face");
        }
    }
    // The licence URL alone is enough.
    EXPECT_TRUE(check_embeddable(font_with_names({{1, "Face"}, {14, "http://scripts.sil.org/OFL"}})));
}

TEST(CheckEmbeddable, RefusesUnreadableAndTruncatedPrograms) {
    Program font = font_with_names({{1, "Face"}, {13, "SIL Open Font License"}});
    font.resize(font.size() - 4);  // the name table runs past the end
    auto result = check_embeddable(font);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind(), Error::Kind::UnreadableFont);
    EXPECT_FALSE(check_embeddable(Program{'O', 'T', 'T', 'O'}));
}

}  // namespace
}  // namespace folionix::fonts
