#pragma once

#include "settings/comment_tool.hpp"

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace folionix::settings {

// The add-field commands name a field tool, by the order of the field kinds; 255 for any other
// identifier. Kept here, with the tool names that launch options and automation parse.
inline constexpr std::uint8_t kNoFieldTool = 255;
std::uint8_t field_tool_kind(std::string_view command_id);

// The tool the page canvas works with, chosen by short names such as "hand" or "stamp-draft".
struct QuickTool {
    enum class Kind : std::uint8_t {
        Select, Hand, Comment, Measure, Crop, EnhanceCamera, FillSign, AddField, Redact, AddText,
        EditText, Stamp, CustomStamp, Link, Sign, MarqueeZoom, Snapshot, ColumnSelect
    };
    Kind kind = Kind::Select;
    std::uint8_t sub = 0;        // comment kind, measure kind, fill tool, field tool, stamp, certify
    std::uint64_t index = 0;     // custom stamp index
    bool operator==(const QuickTool&) const = default;
};

// Standard stamps by number with their PDF names.
inline constexpr std::array<std::string_view, 22> kStandardStamps = {
    "Approved", "FXCompleted", "Confidential", "Draft", "Final", "ForComment", "ForPublicRelease",
    "FXInformationOnly", "NotApproved", "NotForPublicRelease", "FXPreliminaryResults", "FXVoid",
    "FXAccepted", "FXInitialHere", "FXRejected", "FXSignHere", "FXWitness", "FXDynApproved",
    "FXDynConfidential", "FXDynReceived", "FXDynReviewed", "FXDynRevised"};

// The order in which the quick-tool names try the stamps: dynamic ones first.
inline constexpr std::array<std::uint8_t, 22> kStampSearchOrder = {
    17, 18, 19, 20, 21, 12, 13, 14, 15, 16, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

// The stamp a "stamp-..." tool identifier names, trying stamps in the given order.
std::optional<std::uint8_t> find_standard_stamp(std::string_view tool_id,
                                                std::span<const std::uint8_t> order);

// The Fill & Sign tool a command identifier names ("sign.fill.dot" gives 3, the canvas's tool
// numbering); nothing for every other identifier.
std::optional<std::uint8_t> fill_sign_tool_from_id(std::string_view command_id);

struct QuickToolChoice {
    QuickTool tool;
    std::optional<CommentToolKind> remembered_comment;  // the comment tool to remember
};

// Reads a quick-tool name; failure texts "unknown tool {v}", "bad stamp {v}",
// "there are {n} custom stamps", "unknown stamp {v}".
std::expected<QuickToolChoice, std::string> parse_quick_tool(std::string_view value,
                                                             std::size_t custom_stamp_count);

}  // namespace folionix::settings
