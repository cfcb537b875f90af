/*
 * Holds the icon drawings of notes and attachments as ready PDF path text. The two path functions
 * write colours, line width, joins and caps first and then append one constant, which sets none of
 * these itself and ends with its own painting operator.
 */
#include "annot/appearance/note_icons.hpp"

#include <array>

namespace folionix::annot {
namespace {

// Same order as NoteIcon::Value, since parse returns the index.
constexpr std::array<std::string_view, 7> kNoteIconNames = {
    "Comment", "Note", "Help", "Insert", "Key", "NewParagraph", "Paragraph"};

// The balloon is filled and outlined by B. The text lines are a second path with S, as they
// enclose no area.
constexpr std::string_view kSpeechBubble =
    "3 18.5 m 17 18.5 l 18.5 18.5 18.5 17 18.5 17 c 18.5 8 l 18.5 6.5 17 6.5 17 6.5 c 9.5 6.5 l "
    "5 2 l 5.5 6.5 l 3 6.5 l 1.5 6.5 1.5 8 1.5 8 c 1.5 17 l 1.5 18.5 3 18.5 3 18.5 c h B\n"
    "4.5 15 m 15.5 15 l 4.5 12.5 m 15.5 12.5 l 4.5 10 m 11.5 10 l S\n";

constexpr std::string_view kFoldedPage =
    "3 19 m 13 19 l 17 15 l 17 1 l 3 1 l h B\n13 19 m 13 15 l 17 15 l S\n"
    "5.5 12 m 14.5 12 l 5.5 9 m 14.5 9 l 5.5 6 m 11.5 6 l S\n";

constexpr std::string_view kGraph =
    "3 3 m 3 17 l 3 3 m 17 3 l S\n5 3 3 6 re 9 3 3 10 re 13 3 3 13 re f\n";

constexpr std::string_view kPaperclip =
    "8 4 m 8 15 l 8 18 13 18 13 15 c 13 6 l 13 3 10 3 10 6 c 10 14 l S\n";

constexpr std::string_view kTag =
    "3 10 m 8 15 l 17 15 l 17 5 l 8 5 l h S\n7.3 10 m 7.3 10.7 6.7 11.3 6 11.3 c 5.3 11.3 4.7 "
    "10.7 4.7 10 c 4.7 9.3 5.3 8.7 6 8.7 c 6.7 8.7 7.3 9.3 7.3 10 c f\n";

constexpr std::string_view kPushPin =
    "10 2 m 10 9 l S\n6 9 m 14 9 l 14 11 l 12 12 l 12 16 l 13.5 17 l 13.5 18.5 l 6.5 18.5 l "
    "6.5 17 l 8 16 l 8 12 l 6 11 l h f\n";

}  // namespace

std::uint8_t NoteIcon::parse(std::string_view name) {
    for (std::size_t i = 0; i < kNoteIconNames.size(); ++i) {
        if (name == kNoteIconNames[i])
            return static_cast<std::uint8_t>(i);
    }
    return kUnknown;
}

std::string_view default_note_icon() {
    return "Note";
}

// No branch of attachment_icon_path tests for this name; it reaches the push pin through the final
// else.
std::string_view default_attachment_icon() {
    return "PushPin";
}

std::string note_icon_path(std::string_view name, Rgb fill) {
    std::string content = write_fill_rgb(fill) + "0.25 0.25 0.25 RG 0.8 w 1 j 1 J\n";
    content += name == "Comment" ? kSpeechBubble : kFoldedPage;
    return content;
}

std::string attachment_icon_path(std::string_view name, Rgb colour) {
    // Fill and stroke get the same colour because icons mix both: the graph strokes its axes and
    // fills its bars.
    std::string content = write_fill_rgb(colour) + write_stroke_rgb(colour) + "1.2 w 1 j 1 J\n";
    if (name == "Graph")
        content += kGraph;
    else if (name == "Paperclip")
        content += kPaperclip;
    else if (name == "Tag")
        content += kTag;
    else
        content += kPushPin;
    return content;
}

}  // namespace folionix::annot
