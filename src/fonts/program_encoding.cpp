#include "fonts/program_encoding.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H

#include <fmt/format.h>

#include <cstring>
#include <map>

#include "fonts/freetype_face.hpp"
#include "fonts/standard_font_tables.hpp"

namespace folionix::fonts {
namespace {

// Which of the program's character maps gave a code its glyph.
enum class CodeMap { Symbol, Macintosh, Unicode };

struct CodeGlyph {
    FT_UInt gid = 0;
    CodeMap map = CodeMap::Symbol;
};

// The glyph of a code: through the symbol map (the code, or the code in U+F0xx), else the
// Macintosh map, else, for a program that has only a Unicode map, the code read as U+00xx.
CodeGlyph glyph_of_code(FT_Face face, FT_ULong code) {
    if (FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL) == 0) {
        for (const FT_ULong c : {code, 0xF000 + code}) {
            if (const FT_UInt gid = FT_Get_Char_Index(face, c))
                return {gid, CodeMap::Symbol};
        }
    }
    if (FT_Select_Charmap(face, FT_ENCODING_APPLE_ROMAN) == 0)
        return {FT_Get_Char_Index(face, code), CodeMap::Macintosh};
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0)
        return {FT_Get_Char_Index(face, code), CodeMap::Unicode};
    return {};
}

}  // namespace

std::array<std::string, 256> truetype_code_names(std::span<const std::uint8_t> program) {
    std::array<std::string, 256> names{};
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return names;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, program.data(), static_cast<FT_Long>(program.size()), 0,
                           &face) == 0) {
        if (FT_IS_SFNT(face)) {
            // A subsetter may drop 'post' names: the Unicode map then names the glyph.
            std::map<FT_UInt, FT_ULong> character_of;
            if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0) {
                FT_UInt gid = 0;
                for (FT_ULong c = FT_Get_First_Char(face, &gid); gid != 0;
                     c = FT_Get_Next_Char(face, c, &gid))
                    character_of.try_emplace(gid, c);
            }
            for (FT_ULong code = 0; code < names.size(); ++code) {
                const CodeGlyph found = glyph_of_code(face, code);
                const FT_UInt gid = found.gid;
                if (gid == 0)
                    continue;
                char name[64] = {};
                if (FT_HAS_GLYPH_NAMES(face) && FT_Get_Glyph_Name(face, gid, name, sizeof name) == 0 &&
                    name[0] != '\0' && std::string_view(name) != ".notdef") {
                    names[code] = name;
                } else if (const auto c = character_of.find(gid); c != character_of.end()) {
                    names[code] = fmt::format("uni{:04X}", c->second);
                } else if (found.map == CodeMap::Macintosh && *kMacRomanEncoding[code] != '\0') {
                    // Without names, the Macintosh map's code is itself a Mac OS Roman letter.
                    names[code] = kMacRomanEncoding[code];
                }
            }
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return names;
}

std::array<std::string, 256> type1_code_names(std::span<const std::uint8_t> program) {
    std::array<std::string, 256> names{};
    const auto opened = open_memory_face(program);
    if (!opened)
        return names;
    FT_Face face = opened->face.get();
    if (std::strcmp(FT_Get_Font_Format(face), "Type 1") != 0 || !FT_HAS_GLYPH_NAMES(face))
        return names;
    // FreeType gives the program's encoding array as an Adobe character map of codes.
    bool selected = false;
    for (const FT_Encoding map : {FT_ENCODING_ADOBE_CUSTOM, FT_ENCODING_ADOBE_STANDARD,
                                  FT_ENCODING_ADOBE_EXPERT, FT_ENCODING_ADOBE_LATIN_1})
        if (!selected && FT_Select_Charmap(face, map) == 0)
            selected = true;
    if (!selected)
        return names;
    for (FT_ULong code = 0; code < names.size(); ++code) {
        const FT_UInt gid = FT_Get_Char_Index(face, code);
        char name[64] = {};
        if (gid != 0 && FT_Get_Glyph_Name(face, gid, name, sizeof name) == 0 &&
            name[0] != '\0' && std::string_view(name) != ".notdef")
            names[code] = name;
    }
    return names;
}

}  // namespace folionix::fonts
