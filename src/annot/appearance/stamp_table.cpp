/*
 * Holds the fixed table of standard stamps and answers questions about it, and reads quarter-turn
 * entries from annotation dictionaries. A stamp's index is simply its position in the table: the
 * name lookup returns that position, and the entry and size lookups take it back. The three
 * rotation readers differ only in their key and share one reduction.
 */
#include "annot/appearance/stamp_table.hpp"

#include <array>

#include "fonts/text_width.hpp"

namespace folionix::annot {
namespace {

constexpr Rgb kGreen{0.13, 0.55, 0.13};
constexpr Rgb kRed{0.8, 0.1, 0.1};
constexpr Rgb kBlue{0.1, 0.3, 0.7};
constexpr Rgb kOrange{0.85, 0.35, 0.05};

// The order defines the StandardStamp values, so moving a row changes what an index means. Labels
// repeat (APPROVED is both Plain and Dynamic), so only the name identifies a row.
constexpr std::array<StampInfo, kStandardStampCount> kStamps = {{
    {"Approved", "APPROVED", StampKind::Plain, kGreen},
    {"FXCompleted", "COMPLETED", StampKind::Plain, kGreen},
    {"Confidential", "CONFIDENTIAL", StampKind::Plain, kRed},
    {"Draft", "DRAFT", StampKind::Plain, kBlue},
    {"Final", "FINAL", StampKind::Plain, kGreen},
    {"ForComment", "FOR COMMENT", StampKind::Plain, kBlue},
    {"ForPublicRelease", "FOR PUBLIC RELEASE", StampKind::Plain, kBlue},
    {"FXInformationOnly", "INFORMATION ONLY", StampKind::Plain, kBlue},
    {"NotApproved", "NOT APPROVED", StampKind::Plain, kRed},
    {"NotForPublicRelease", "NOT FOR PUBLIC RELEASE", StampKind::Plain, kRed},
    {"FXPreliminaryResults", "PRELIMINARY RESULTS", StampKind::Plain, kBlue},
    {"FXVoid", "VOID", StampKind::Plain, kRed},
    {"FXAccepted", "ACCEPTED", StampKind::SignHere, kGreen},
    {"FXInitialHere", "INITIAL HERE", StampKind::SignHere, kOrange},
    {"FXRejected", "REJECTED", StampKind::SignHere, kRed},
    {"FXSignHere", "SIGN HERE", StampKind::SignHere, kOrange},
    {"FXWitness", "WITNESS", StampKind::SignHere, kOrange},
    {"FXDynApproved", "APPROVED", StampKind::Dynamic, kGreen},
    {"FXDynConfidential", "CONFIDENTIAL", StampKind::Dynamic, kRed},
    {"FXDynReceived", "RECEIVED", StampKind::Dynamic, kGreen},
    {"FXDynReviewed", "REVIEWED", StampKind::Dynamic, kGreen},
    {"FXDynRevised", "REVISED", StampKind::Dynamic, kBlue},
}};

constexpr double kNewStampLabelSize = 16;
constexpr double kNewStampMinWidth = 80;

QuarterTurn read_quarter_turn(const cos::Dictionary& annotation, std::string_view key) {
    const cos::Object* value = annotation.get(key);
    const auto degrees = value ? value->as_whole_number() : std::nullopt;
    if (!degrees)
        return {};
    // The remainder keeps the sign of the dividend, so negative angles are lifted into 0..359
    // before the division: -90 becomes 270. The division then drops the rest: 135 gives one turn,
    // 90 degrees.
    std::int64_t reduced = *degrees % 360;
    if (reduced < 0)
        reduced += 360;
    const int turns = static_cast<int>(reduced / 90);
    return {turns * 90, turns};
}

}  // namespace

const StampInfo& stamp_info(StandardStamp stamp) {
    // at() throws std::out_of_range for an index past the table, including kNoStandardStamp, so
    // check the result of a name lookup first.
    return kStamps.at(stamp);
}

StandardStamp stamp_label(std::string_view name) {
    for (std::size_t i = 0; i < kStamps.size(); ++i) {
        if (kStamps[i].name == name)
            return static_cast<StandardStamp>(i);
    }
    return kNoStandardStamp;
}

StampSize stamp_label_width(StandardStamp stamp) {
    const StampInfo& info = stamp_info(stamp);
    // A label measuring 100 gives 100 * 1.12 + 24 = 136, or 150 for a sign-here stamp. The minimum
    // width applies after both margins are added.
    double width =
        fonts::helvetica_text_width(info.label, kNewStampLabelSize) * kStampLabelWidthFactor + 24;
    if (info.kind == StampKind::SignHere)
        width += 14;  // room for the pointed end
    return {std::max(width, kNewStampMinWidth), info.kind == StampKind::Dynamic ? 42.0 : 30.0};
}

QuarterTurn stamp_rotation(const cos::Dictionary& annotation) {
    return read_quarter_turn(annotation, "FXStampRotate");
}

QuarterTurn picture_rotation(const cos::Dictionary& annotation) {
    return read_quarter_turn(annotation, "FXPictureRotate");
}

QuarterTurn text_rotation(const cos::Dictionary& annotation) {
    return read_quarter_turn(annotation, "FXTextRotate");
}

}  // namespace folionix::annot
