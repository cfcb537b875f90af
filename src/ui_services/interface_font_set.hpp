#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui_services/system_fonts.hpp"

// The interface's font set: which faces exist and, per family, the order in which a character is
// looked for in them. It holds no toolkit object; the window turns it into the toolkit's fonts.
namespace folionix::ui::fonts {

// Inclusive range of code points.
struct CodeRange {
    char32_t first;
    char32_t last;
    constexpr bool operator==(const CodeRange&) const = default;
};

// The blocks a face is asked for: the built-in faces cover the interface's Latin, Greek and
// Cyrillic texts and the symbols of its labels; each fallback only its own script, so it never
// replaces a character of the faces before it and the atlas stays small.
enum class Coverage : std::uint8_t {
    Interface,
    Devanagari,
    Telugu,
    Sinhala,
    Tamil,
    Thai,
    General,  // right-to-left scripts: Arabic and Hebrew
    Hebrew,
    Arabic,
    Chinese,
    Symbols,  // mathematical and technical signs, dingbats and the other symbol blocks
    ToolkitDefault,  // the toolkit's own ranges
};

std::span<const CodeRange> coverage_blocks(Coverage coverage);

struct FontData {
    std::span<const std::uint8_t> bytes;
    std::shared_ptr<const void> owner;  // keeps the bytes alive; none for compiled-in faces
    unsigned face = 0;
    // Fraction of the font size, positive downwards, that centres the face on Inter's line.
    float vertical_offset = 0;
    Coverage coverage = Coverage::Interface;
    // Whether the face's glyphs are placed on whole pixels across.
    bool pixel_snap = true;
    // When not empty, the face is asked for these characters alone instead of its coverage's
    // blocks: a font name drawn in its own face needs no more of it in the atlas.
    std::vector<CodeRange> only = {};
};

// The families that show a font's name in its own face are named by this prefix and the name.
inline constexpr std::string_view preview_family_prefix = "quib-preview-";

// The name that stands for the toolkit's own default font in a family's list.
inline constexpr std::string_view toolkit_default = "toolkit-default";

inline constexpr std::string_view proportional = "proportional";
inline constexpr std::string_view monospace = "monospace";
inline constexpr std::string_view medium = "medium";
inline constexpr std::string_view semibold = "semibold";

struct FontSet {
    std::map<std::string, FontData, std::less<>> fonts;
    std::map<std::string, std::vector<std::string>, std::less<>> families;
};

// The installed fallbacks to append, in the order they are tried; a null entry is left out.
struct Fallbacks {
    std::vector<std::pair<std::string, system_fonts::SharedFont>> script_fonts;
    system_fonts::SharedFont general;
    // Script faces tried after the general one.
    std::vector<std::pair<std::string, system_fonts::SharedFont>> after_general;
    system_fonts::FallbackChoice choice = system_fonts::FallbackChoice::General;
    // Ideographs in documents' names (layers, bookmarks, files) under an interface language whose
    // own fallback isn't Chinese: behind the proportional family only, where those names are
    // drawn, so the other families' atlases stay small.
    system_fonts::SharedFont names_cjk;
};

// The compiled-in faces and the four families; a face missing from the build is left out.
// Adds a face to the set under its name, replacing an entry of that name. The built-in families
// keep their own place on the line (the monospace one takes the caller's snapping, the others
// snap); any other face is shifted so that it sits where the built-in regular face would, and
// snaps. The bytes are not copied: `owner` keeps them alive (none for compiled-in faces).
void add_interface_font(FontSet& set, const std::string& name, std::span<const std::uint8_t> bytes,
                        std::shared_ptr<const void> owner, unsigned face, Coverage coverage,
                        bool pixel_snap = true);

FontSet base_font_definitions();

// The base set with the given fallbacks appended to every family.
FontSet font_definitions(const Fallbacks& fallbacks);

// The process's fallbacks for the interface language's Chinese variant: the first call of each
// looks for it, later calls reuse what was found.
Fallbacks installed_fallbacks(system_fonts::FallbackChoice choice);

// The parts of the blocks that the face's character map covers, merged and in order; empty when
// the face can't be read.
std::vector<CodeRange> covered_ranges(std::span<const std::uint8_t> font, unsigned face,
                                      std::span<const CodeRange> blocks);

}  // namespace folionix::ui::fonts
