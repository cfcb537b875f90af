/*
 * Resolves short tool names to a tool kind with a sub-number or index, and command identifiers to
 * positions in fixed name tables. parse_quick_tool tries exact names and the measure and
 * custom-stamp prefixes first, then stamps, fields and fill tools. Field and fill names are
 * rebuilt as command identifiers, so both spellings go through one table. A name that none of
 * these claims is tried last as a comment tool. Nothing is stored between calls, and a failure
 * comes back as text.
 */
#include "settings/quick_tool.hpp"

#include "settings/option_parser.hpp"
#include "settings/text_parse.hpp"

#include <fmt/format.h>

namespace folionix::settings {

namespace {

using Kind = QuickTool::Kind;

constexpr std::array<std::string_view, 4> kMeasureKinds = {"distance", "perimeter", "area",
                                                           "calibrate"};
constexpr std::array<std::string_view, 9> kFieldTools = {
    "form.add.text",   "form.add.checkbox", "form.add.radio", "form.add.combo",    "form.add.list",
    "form.add.button", "form.add.image",    "form.add.date",  "form.add.signature"};
constexpr std::array<std::string_view, 8> kFillTools = {
    "sign.fill.text", "sign.fill.check", "sign.fill.cross",     "sign.fill.dot",
    "sign.fill.line", "sign.fill.date",  "sign.fill.signature", "sign.fill.initials"};

// The position found is the result, so reordering a table renumbers its tools. Matching is exact,
// including case, and the narrowing cast holds because the tables searched here have at most nine
// names.
template <std::size_t N>
std::optional<std::uint8_t> index_of(const std::array<std::string_view, N>& names,
                                     std::string_view name) {
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == name) return static_cast<std::uint8_t>(i);
    }
    return std::nullopt;
}

// Lets a stamp be named without the prefix its PDF name carries: "FXVoid" is compared as "Void",
// "FXDynRevised" as "DynRevised".
std::string_view strip_fx(std::string_view name) {
    while (name.starts_with("FX")) name.remove_prefix(2);
    return name;
}

QuickToolChoice plain(Kind kind, std::uint8_t sub = 0) {
    return QuickToolChoice{QuickTool{kind, sub, 0}, std::nullopt};
}

}  // namespace

std::optional<std::uint8_t> parse_measure_tool(std::string_view word) {
    return index_of(kMeasureKinds, word);
}

// The tables give positions 0 to 8, so 255 can't be mistaken for a field tool.
std::uint8_t field_tool_kind(std::string_view command_id) {
    return index_of(kFieldTools, command_id).value_or(kNoFieldTool);
}

std::optional<std::uint8_t> find_standard_stamp(std::string_view tool_id,
                                                std::span<const std::uint8_t> order) {
    // Six is the length of "stamp-", which is cut off without being checked: "stamp-draft" leaves
    // "draft" and finds 3. A shorter identifier leaves an empty word, which matches no stamp.
    const auto wanted = tool_id.size() >= 6 ? tool_id.substr(6) : std::string_view{};
    // Each number in the order indexes kStandardStamps unchecked, so it must be below 22.
    for (auto n : order) {
        if (text::equals_ignore_ascii_case(strip_fx(kStandardStamps[n]), wanted)) return n;
    }
    return std::nullopt;
}

std::expected<QuickToolChoice, std::string> parse_quick_tool(std::string_view v,
                                                             std::size_t custom_stamps) {
    const auto unknown_tool = [&] { return std::unexpected(fmt::format("unknown tool {}", v)); };
    // A six-letter name never reaches the fixed table below, so a new tool with a name of that
    // length has to be tested here. Other six-letter names go on to the later prefixes and the
    // comment tools.
    if (v.size() == 6) {
        if (v == "select") return plain(Kind::Select);
        if (v == "redact") return plain(Kind::Redact);
    } else if (v.size() >= 8 && v.starts_with("measure-")) {
        if (auto m = parse_measure_tool(text::trim_measure_prefix(v)))
            return plain(Kind::Measure, *m);
        // A "measure-" name ends here even when its kind is unknown; it isn't tried as a comment
        // tool.
        return unknown_tool();
    } else {
        // "sign" and "certify" share one kind and differ only in the sub-number, 0 and 1.
        static constexpr std::pair<std::string_view, QuickTool> fixed[] = {
            {"hand", {Kind::Hand}},           {"crop", {Kind::Crop}},
            {"link", {Kind::Link}},           {"sign", {Kind::Sign, 0}},
            {"certify", {Kind::Sign, 1}},     {"add-text", {Kind::AddText}},
            {"snapshot", {Kind::Snapshot}},   {"edit-text", {Kind::EditText}},
            {"marquee-zoom", {Kind::MarqueeZoom}}, {"column-select", {Kind::ColumnSelect}},
            {"enhance-camera", {Kind::EnhanceCamera}}};
        for (const auto& [name, tool] : fixed) {
            if (v == name) return QuickToolChoice{tool, std::nullopt};
        }
        if (v.starts_with("custom-stamp-")) {
            auto n = text::parse_unsigned(v.substr(13));
            if (!n) return std::unexpected(fmt::format("bad stamp {}", v));
            // Stamps are counted from 0: with 2 custom stamps, "custom-stamp-1" is the last one
            // accepted.
            if (*n >= custom_stamps) {
                return std::unexpected(fmt::format("there are {} custom stamps", custom_stamps));
            }
            return QuickToolChoice{QuickTool{Kind::CustomStamp, 0, *n}, std::nullopt};
        }
    }
    if (v.starts_with("stamp-")) {
        if (auto n = find_standard_stamp(v, kStampSearchOrder)) return plain(Kind::Stamp, *n);
        return std::unexpected(fmt::format("unknown stamp {}", v));
    }
    // "field-date" becomes "form.add.date", which is position 7 in kFieldTools.
    if (v.starts_with("field-")) {
        if (const std::uint8_t t = field_tool_kind(fmt::format("form.add.{}", v.substr(6)));
            t != kNoFieldTool) {
            return plain(Kind::AddField, t);
        }
        return unknown_tool();
    }
    if (v.starts_with("fill-")) {
        if (auto t = fill_sign_tool_from_id(fmt::format("sign.fill.{}", v.substr(5)))) {
            return plain(Kind::FillSign, *t);
        }
        return unknown_tool();
    }
    // The comment kind is stored twice, as the sub-number and as the tool to remember; no other
    // branch fills remembered_comment.
    if (auto k = tool_from_identifier(fmt::format("comment.{}", v))) {
        return QuickToolChoice{QuickTool{Kind::Comment, static_cast<std::uint8_t>(*k), 0}, *k};
    }
    return unknown_tool();
}

std::optional<std::uint8_t> fill_sign_tool_from_id(std::string_view command_id) {
    return index_of(kFillTools, command_id);
}

}  // namespace folionix::settings
