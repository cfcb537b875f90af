/*
 * Builds the edit that adds a new comment, choosing its starting look from whichever alternative
 * the geometry variant holds. new_comment_edit() asks look_of() for colour, width and fill, then
 * moves the given parts into the comment. For stamps, look_of() goes on to
 * standard_stamp_colour(), which can also be called by itself. Nothing is kept between calls.
 */
#include "ui/fill_sign/new_comment_edit.hpp"

#include <array>
#include <variant>

namespace folionix::ui::fill_sign {

namespace {

namespace tool = engine::comment_tool;

constexpr engine::Colour kBlack{0, 0, 0};
constexpr engine::Colour kRed{0.89, 0.13, 0.13};
constexpr engine::Colour kBlue{0.0, 0.47, 0.84};
constexpr engine::Colour kGreenStamp{0.13, 0.55, 0.13};
constexpr engine::Colour kRedStamp{0.8, 0.1, 0.1};
constexpr engine::Colour kBlueStamp{0.1, 0.3, 0.7};
constexpr engine::Colour kOrangeStamp{0.85, 0.35, 0.05};

// Highlight, underline, strikethrough, squiggly.
constexpr std::array<engine::Colour, 4> kMarkupColours{
    {{1.0, 0.94, 0.0}, kBlue, kRed, {0.18, 0.62, 0.36}}};

// Indexed by stamp number, so the order carries meaning: 2 is red, 3 is blue. Moving an entry
// recolours a stamp.
constexpr std::array<engine::Colour, 21> kStampColours{
    kGreenStamp,  kGreenStamp,  kRedStamp,  kBlueStamp, kGreenStamp, kBlueStamp, kBlueStamp,
    kBlueStamp,   kRedStamp,    kRedStamp,  kBlueStamp, kRedStamp,   kGreenStamp, kOrangeStamp,
    kRedStamp,    kOrangeStamp, kOrangeStamp, kGreenStamp, kRedStamp, kGreenStamp, kGreenStamp};

struct Look {
    engine::Colour colour;
    double width;
    std::optional<engine::Colour> fill;
};

// Markup and stamps are matched by type because their colour also depends on a value inside them.
// The rest go by the variant's index, so reordering or inserting alternatives in Geometry shifts
// these cases without a compile error.
Look look_of(const engine::NewComment::Geometry& shape) {
    // A style past the table takes the last colour: 7 becomes min(7, 3) = 3, so at() can't throw.
    if (const auto* markup = std::get_if<tool::TextMarkup>(&shape))
        return {kMarkupColours.at(std::min<std::size_t>(markup->style, kMarkupColours.size() - 1)), 1, {}};
    if (const auto* stamp = std::get_if<tool::Stamp>(&shape))
        return {standard_stamp_colour(stamp->stamp), 2, {}};
    switch (shape.index()) {
    case 0: return {{1.0, 0.82, 0.0}, 1, {}};  // sticky note
    case 2: case 3: case 4: case 14: case 15: return {kRed, 2, {}};  // shapes and lines
    case 5: return {{0.0, 0.4, 0.87}, 2, {}};  // drawing
    case 8: case 9: return {kBlack, 1.5, {}};  // Fill & Sign marks, drawn signature
    case 13: return {kRed, 1, kBlack};  // redaction mark
    case 16: return {kBlack, 1, {}};  // callout
    case 17: case 18: return {kBlue, 1, {}};  // inserted text, file attachment
    default: return {kBlack, 0, {}};  // text box, Fill & Sign text, typed signature, picture
    }
}

}  // namespace

engine::Colour standard_stamp_colour(std::uint8_t stamp) {
    return stamp < kStampColours.size() ? kStampColours[stamp] : kBlueStamp;
}

engine::EditOp new_comment_edit(std::uint64_t page, engine::NewComment::Geometry shape,
                                std::string contents, std::string_view author) {
    // Has to run before `shape` is moved into the comment below, since a moved-from geometry may
    // no longer hold its values.
    const Look look = look_of(shape);
    engine::NewComment comment;
    comment.style.colour = look.colour;
    comment.style.width = look.width;
    comment.style.fill = look.fill;
    comment.style.opacity = 1;
    comment.page = page;
    comment.contents = std::move(contents);
    comment.author = std::string(author);
    comment.geometry = std::move(shape);
    return engine::EditOp{engine::EditOp::AddComment{std::move(comment)}};
}

}  // namespace folionix::ui::fill_sign
