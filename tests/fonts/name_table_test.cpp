/*
 * Builds tiny fonts and font collections in memory and checks which names are read from them and
 * whether they may be embedded. Table bodies are made first, then a directory is written with
 * their offsets, and the bodies are appended after it. Offsets are worked out before the bodies
 * are in place, so bodies must follow in exactly the order the directory lists them. The tests
 * vary one thing at a time: the name records, the embedding permissions, the face asked for or the
 * length of the program.
 */
#include "fonts/name_table.hpp"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace folionix::fonts {
namespace {

using Program = std::vector<std::uint8_t>;

// Font files are big-endian, so the high byte goes first: 0x409 is written as 04 09. Bits above
// the sixteenth are dropped by the casts.
void put16(Program& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}
void put32(Program& out, std::uint32_t v) {
    put16(out, v >> 16);
    put16(out, v & 0xFFFF);
}

// A name table with Windows English records (ASCII texts).
Program name_table(const std::map<std::uint16_t, std::string>& names) {
    // The texts gather in their own buffer because the records, which come first in the table,
    // need each text's offset.
    Program storage;
    Program table;
    put16(table, 0);
    put16(table, static_cast<std::uint32_t>(names.size()));
    // Where the texts start: a 6-byte header and 12 bytes a record, so 30 for two names.
    put16(table, static_cast<std::uint32_t>(6 + 12 * names.size()));
    // The map yields its ids in ascending order, which keeps the records sorted as the format
    // asks.
    for (const auto& [id, text] : names) {
        put16(table, 3);
        put16(table, 1);
        put16(table, 0x409);
        put16(table, id);
        // The length counts bytes of UTF-16, so "Face" gives 8.
        put16(table, static_cast<std::uint32_t>(text.size() * 2));
        // This must be read before the text is appended below: it is the offset of the text's
        // start within the storage. After "Face" at 0 the next text starts at 8.
        put16(table, static_cast<std::uint32_t>(storage.size()));
        for (char c : text) {
            // Without the cast to unsigned char, a byte from 0x80 on could be sign-extended and
            // spoil the high byte.
            put16(storage, static_cast<unsigned char>(c));
        }
    }
    table.insert(table.end(), storage.begin(), storage.end());
    return table;
}

// An OS/2 table as far as its fsType.
Program os2_table(std::uint16_t fs_type) {
    Program table;
    put16(table, 4);      // version
    put16(table, 500);    // xAvgCharWidth
    put16(table, 400);    // usWeightClass
    put16(table, 5);      // usWidthClass
    put16(table, fs_type);
    return table;
}

// A table directory for the tables, which follow at `base` onwards in the order given.
Program directory(const std::vector<std::pair<std::uint32_t, Program>>& tables, std::size_t base) {
    Program out;
    put32(out, 0x00010000);
    put16(out, static_cast<std::uint32_t>(tables.size()));
    put16(out, 16);
    put16(out, 0);
    put16(out, 0);
    // Offsets count from the start of the whole file, not from this directory, so the caller
    // passes the place where its first body will land.
    std::size_t at = base;
    for (const auto& [tag, table] : tables) {
        put32(out, tag);
        // The checksum stays zero, so these fonts are accepted only as long as the reader doesn't
        // verify it.
        put32(out, 0);
        put32(out, static_cast<std::uint32_t>(at));
        put32(out, static_cast<std::uint32_t>(table.size()));
        at += table.size();
    }
    return out;
}

// Table tags are four ASCII characters packed into a number, first character highest: "name" and
// "OS/2".
constexpr std::uint32_t kName = 0x6E616D65;
constexpr std::uint32_t kOs2 = 0x4F532F32;

Program sfnt(const std::vector<std::pair<std::uint32_t, Program>>& tables) {
    // The bodies start after a 12-byte header and 16 bytes a table: at 28 for one table, at 44 for
    // two.
    Program font = directory(tables, 12 + 16 * tables.size());
    for (const auto& table : tables) font.insert(font.end(), table.second.begin(), table.second.end());
    return font;
}

// A minimal sfnt holding only a name table.
Program font_with_names(const std::map<std::uint16_t, std::string>& names) {
    return sfnt({{kName, name_table(names)}});
}

// A collection ("ttcf") of faces given by their tables.
Program collection(const std::vector<std::vector<std::pair<std::uint32_t, Program>>>& faces) {
    Program out;
    put32(out, 0x74746366);
    put32(out, 0x00010000);
    put32(out, static_cast<std::uint32_t>(faces.size()));
    std::size_t at = 12 + 4 * faces.size();
    std::vector<Program> directories;
    // All directories come before all bodies, so their sizes are added up first. Faces with 1, 2
    // and 1 tables have a 24-byte header and 28 + 44 + 28 bytes of directories, which puts the
    // first body at 124.
    for (const auto& tables : faces) at += 12 + 16 * tables.size();
    for (const auto& tables : faces) {
        directories.push_back(directory(tables, at));
        for (const auto& table : tables) at += table.second.size();
    }
    // A second pass gives where each directory starts: 24, 52 and 96 in the same example.
    std::size_t offset = 12 + 4 * faces.size();
    for (const Program& d : directories) {
        put32(out, static_cast<std::uint32_t>(offset));
        offset += d.size();
    }
    for (const Program& d : directories) out.insert(out.end(), d.begin(), d.end());
    // Bodies are written face by face, matching the offsets above; a table that two faces use is
    // stored twice.
    for (const auto& tables : faces)
        for (const auto& table : tables) out.insert(out.end(), table.second.begin(), table.second.end());
    return out;
}

TEST(FamilyName, FamilyAndPostScriptNames) {
    auto names = family_name(font_with_names({{1, "Open Sans"}, {6, "OpenSans-Regular"}}));
    ASSERT_TRUE(names);
    EXPECT_EQ(names->family, "Open Sans");
    EXPECT_EQ(names->postscript_name, "OpenSans-Regular");

    // Without record 6 the PostScript name is made from the family name with its space removed.
    names = family_name(font_with_names({{1, "Open Sans"}}));
    ASSERT_TRUE(names);
    EXPECT_EQ(names->postscript_name, "OpenSans");

    // No family record, an empty family, an empty program and a header that promises nine tables
    // but ends there all give the same message.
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
        {"https://opensource.org/licenses/IPA/", true},
        {"IPA Font License Agreement v1.0", true},
        {"This work is released under the GUST Font License", true},
        {"This font may not be embedded or redistributed.", false},
        {"", false},
    };
    for (const auto& [licence, accepted] : licences) {
        const auto result = check_embeddable(font_with_names({{1, "Face"}, {13, licence}}));
        EXPECT_EQ(result.has_value(), accepted) << licence;
        // EXPECT_EQ doesn't stop the test, so the result is checked again before it is
        // dereferenced.
        if (accepted && result) {
            EXPECT_EQ(*result, "Face");
        }
    }
    // The licence URL alone is enough.
    EXPECT_TRUE(check_embeddable(font_with_names({{1, "Face"}, {14, "http://scripts.sil.org/OFL"}})));
    // Latin Modern names its licence only in its copyright notice.
    EXPECT_TRUE(check_embeddable(font_with_names(
        {{0, "Copyright 2009 B. Jackowski. This work is released under the GUST Font License -- "
             "see http://tug.org/fonts/licenses/GUST-FONT-LICENSE.txt"},
         {1, "LM Roman 10"}})));
    EXPECT_FALSE(check_embeddable(font_with_names({{0, "Copyright 2009 Someone"}, {1, "Face"}})));
}

// The font's own embedding permissions decide after its licence: only what lets a document
// carry a subset of its outlines is accepted.
TEST(CheckEmbeddable, FollowsTheFontsEmbeddingPermissions) {
    const std::pair<std::uint16_t, bool> permissions[] = {
        {0x0000, true},   // installable
        {0x0004, true},   // preview and print
        {0x0008, true},   // editable
        {0x0006, true},   // restricted, and preview and print: the less restrictive holds
        {0x0002, false},  // restricted licence embedding
        {0x0104, false},  // no subsetting
        {0x0200, false},  // bitmaps only
    };
    // The licence is an open one in every case, so only the permission bits can cause a refusal.
    // For instance 0x0004 passes alone but fails as 0x0104, once the no-subsetting bit joins it.
    const Program names = name_table({{1, "Face"}, {13, "SIL Open Font License"}});
    for (const auto& [fs_type, accepted] : permissions) {
        const auto result = check_embeddable(sfnt({{kOs2, os2_table(fs_type)}, {kName, names}}));
        EXPECT_EQ(result.has_value(), accepted) << std::hex << fs_type;
        if (!accepted && !result) {
            EXPECT_EQ(result.error().kind(), Error::Kind::NotEmbeddable);
        }
    }
}

// A collection's face is judged by its own tables, read in place.
TEST(CheckEmbeddable, JudgesTheCollectionsFaceAsked) {
    const Program open = name_table({{1, "Open Face"}, {13, "SIL Open Font License"}});
    const Program closed = name_table({{1, "Closed Face"}, {13, "All rights reserved"}});
    // Face 1 has the same names as face 0 and differs only by its restricted OS/2 table; face 2
    // fails by its licence.
    const Program font = collection({{{kName, open}},
                                     {{kName, open}, {kOs2, os2_table(0x0002)}},
                                     {{kName, closed}}});
    EXPECT_EQ(check_embeddable(font, 0).value_or(""), "Open Face");
    EXPECT_FALSE(check_embeddable(font, 1));
    EXPECT_FALSE(check_embeddable(font, 2));
    EXPECT_FALSE(check_embeddable(font, 3)) << "there is no fourth face";
    // Without an index the first face is judged.
    EXPECT_EQ(check_embeddable(font).value_or(""), "Open Face");
}

TEST(CheckEmbeddable, RefusesUnreadableAndTruncatedPrograms) {
    Program font = font_with_names({{1, "Face"}, {13, "SIL Open Font License"}});
    // The directory still records the old length, so the table now ends four bytes beyond the
    // data. That is reported as an unreadable font, not as a missing licence.
    font.resize(font.size() - 4);  // the name table runs past the end
    auto result = check_embeddable(font);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind(), Error::Kind::UnreadableFont);
    // A bare signature, with no table count after it, is refused too.
    EXPECT_FALSE(check_embeddable(Program{'O', 'T', 'T', 'O'}));
}

}  // namespace
}  // namespace folionix::fonts
