#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "annot/curve_text.hpp"
#include "cos/object_id.hpp"

namespace folionix::annot {

using Rgb3 = std::array<double, 3>;
using Quad = std::array<double, 8>;  // four corners, in the order the caller gives them
using Stroke = std::vector<Point>;
using Corners = std::array<Point, 2>;

enum class MarkupKind : std::uint8_t { Highlight, Underline, StrikeOut, Squiggly };
enum class FillSignMark : std::uint8_t { Checkmark, Cross, Dot, Line };
enum class AttachmentIcon : std::uint8_t { PushPin, Paperclip, Graph, Tag };

// The kind of a new comment with the geometry of the gesture that made it. The alternatives'
// positions are the tool numbers the edit operations carry.
namespace tool {
struct Note {
    std::uint8_t icon = 0;
    Point at;
};  // icon: a NoteIcon value
struct TextMarkup {
    MarkupKind markup = MarkupKind::Highlight;
    std::vector<Quad> quads;
};
struct Rectangle {
    Corners corners;
};
struct Oval {
    Corners corners;
};
struct Line {
    std::uint8_t start = 0, end = 0;
    Point from, to;
};  // LineEnding values
struct Pencil {
    std::vector<Stroke> strokes;
};
struct TextBox {
    double font_size = 12;
    Corners corners;
};
struct Typewriter {
    double font_size = 12;
    Corners corners;
};
struct FillSign {
    FillSignMark mark = FillSignMark::Checkmark;
    Corners corners;
};
struct DrawnSignature {
    std::vector<Stroke> strokes;
};
struct Stamp {
    std::uint8_t stamp = 0;
    Corners corners;
    std::optional<std::string> by_line;
};
// Outlines are in the unit square of the box (0..1 across and up).
struct TypedSignature {
    Corners corners;
    std::vector<std::vector<Point>> outlines;
};
struct Picture {
    bool fill_sign_image = false;
    Corners corners;
    cos::ObjectId image;
    std::pair<double, double> size{0, 0};
    std::string label;
};
struct Redaction {
    double font_size = 0;
    Rgb3 text_colour{0, 0, 0};
    std::uint8_t align = 0;  // left, centre, right
    std::uint8_t font = 0;   // Helv, TiRo, Cour
    bool repeat = false;
    std::vector<Quad> quads;
    std::string overlay_text;
};
struct Polygon {
    bool cloudy = false;
    std::vector<Point> vertices;
};
struct Polyline {
    std::uint8_t start = 0, end = 0;
    std::vector<Point> vertices;
};
struct Callout {
    std::uint8_t ending = 0;
    Corners corners;
    Point knee, tip;
    double font_size = 12;
};
struct Caret {
    Corners corners;
};
struct FileAttachment {
    AttachmentIcon icon = AttachmentIcon::PushPin;
    Point at;
    std::string name;
    std::string data;
};
}  // namespace tool

using CommentTool =
    std::variant<tool::Note, tool::TextMarkup, tool::Rectangle, tool::Oval, tool::Line,
                 tool::Pencil, tool::TextBox, tool::Typewriter, tool::FillSign,
                 tool::DrawnSignature, tool::Stamp, tool::TypedSignature, tool::Picture,
                 tool::Redaction, tool::Polygon, tool::Polyline, tool::Callout, tool::Caret,
                 tool::FileAttachment>;

// One comment to create from a gesture.
struct NewComment {
    std::optional<Rgb3> fill;  // interior (IC), or a text box's background (C)
    Rgb3 colour{0, 0, 0};      // C; the text colour of free texts
    double opacity = 1;
    double border_width = 1;
    std::string contents;
    std::string author;
    CommentTool tool;
    std::uint64_t page = 0;
};

}  // namespace folionix::annot
