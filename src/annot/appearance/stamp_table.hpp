#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "annot/appearance/colour.hpp"
#include "cos/object.hpp"

namespace folionix::annot {

// The 22 standard stamps the system draws itself, by index 0..21 in a fixed order.
using StandardStamp = std::uint8_t;
inline constexpr std::uint8_t kStandardStampCount = 22;
inline constexpr std::uint8_t kNoStandardStamp = 255;

enum class StampKind : std::uint8_t { Plain, SignHere, Dynamic };

struct StampInfo {
    std::string_view name;   // the Name entry
    std::string_view label;  // the word drawn on it
    StampKind kind;
    Rgb colour;  // when the comment has no C
};

// The table entry of a stamp index (0..21).
const StampInfo& stamp_info(StandardStamp stamp);

// The stamp of an exact Name (case matters), or kNoStandardStamp.
StandardStamp stamp_label(std::string_view name);

// Stamp labels are drawn in Helvetica-Bold but measured with the regular Helvetica widths,
// widened by this factor (there is no bold width table).
inline constexpr double kStampLabelWidthFactor = 1.12;

struct StampSize {
    double width = 0;
    double height = 0;
};

// The size of a new stamp: its label's width in Helvetica at 16 (times 1.12, as the bold label is
// measured with the regular widths) plus margins, at least 80 wide; dynamic stamps are taller.
StampSize stamp_label_width(StandardStamp stamp);

struct QuarterTurn {
    int angle = 0;  // 0, 90, 180 or 270
    int turns = 0;  // angle / 90

    bool operator==(const QuarterTurn&) const = default;
};

// The quarter turn of FXStampRotate, FXPictureRotate or FXTextRotate: a whole number of degrees
// reduced to 0..359 and rounded down to a quarter turn; anything else gives no turn.
QuarterTurn stamp_rotation(const cos::Dictionary& annotation);
QuarterTurn picture_rotation(const cos::Dictionary& annotation);
QuarterTurn text_rotation(const cos::Dictionary& annotation);

}  // namespace folionix::annot
