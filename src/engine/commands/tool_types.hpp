#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace folionix::engine {

// Whether a tool works now, is announced for a later milestone, or needs an outside provider.
struct ToolStatus {
    enum class Kind : std::uint8_t { Available, Planned, Optional };

    Kind kind = Kind::Available;
    std::string_view milestone;  // "M4" … "M13" for planned tools, else empty

    static constexpr ToolStatus available() { return {Kind::Available, {}}; }
    static constexpr ToolStatus planned(std::string_view milestone) {
        return {Kind::Planned, milestone};
    }
    static constexpr ToolStatus optional() { return {Kind::Optional, {}}; }

    constexpr bool is_available() const { return kind == Kind::Available; }
    constexpr bool operator==(const ToolStatus&) const = default;
};

struct ToolEntry {
    ToolStatus status;
    std::string_view label;  // English
    std::string_view icon;
    std::string_view command;  // the command id the tool runs
    // Further commands offered with the tool (its add, update and remove variants).
    std::span<const std::string_view> related;
};

struct ToolSection {
    std::string_view title;
    std::span<const ToolEntry> tools;
};

struct ToolGroup {
    ToolStatus status;
    std::string_view id;  // lower case with underscores, e.g. "print_production"
    std::string_view title;
    std::string_view icon;
    std::span<const ToolSection> sections;
    std::optional<std::string_view> badge;
    std::uint32_t accent = 0;  // 0xRRGGBB of the group's tile
};

}  // namespace folionix::engine
