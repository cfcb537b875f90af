#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "annot/appearance/colour.hpp"

namespace folionix::annot {

// The icon of a sticky note (its Name).
struct NoteIcon {
    enum Value : std::uint8_t {
        Comment = 0,
        Note = 1,
        Help = 2,
        Insert = 3,
        Key = 4,
        NewParagraph = 5,
        Paragraph = 6,
    };
    static constexpr std::uint8_t kUnknown = 255;

    // The icon of an exact name, or kUnknown.
    static std::uint8_t parse(std::string_view name);
};

// The icons of notes and attachments without a Name.
std::string_view default_note_icon();
std::string_view default_attachment_icon();

// The drawing of a sticky note in a 20 by 20 box: a speech bubble for "Comment", a page with a
// folded corner for every other name; outlined in dark grey whatever the colour.
std::string note_icon_path(std::string_view name, Rgb fill);

// The drawing of a file attachment in a 20 by 20 box, stroked and filled in the colour: a graph,
// a paper clip, a tag, or the push pin for every other name.
std::string attachment_icon_path(std::string_view name, Rgb colour);

}  // namespace folionix::annot
