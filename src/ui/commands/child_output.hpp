#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace folionix::ui::commands {

enum class ChildFailure : std::uint8_t { NotFound, Failed, TooLarge, TimedOut };

// The failure's text for the status line.
std::string_view child_failure_text(ChildFailure failure);

// Runs a program with exactly these arguments (never through a shell), its input empty, and
// answers what it wrote to its output when it ended successfully. Output beyond `max_bytes`, or
// a program still running after a few seconds, is stopped and refused.
std::expected<std::vector<std::uint8_t>, ChildFailure> child_output(
    const std::vector<std::string>& argv, std::size_t max_bytes);

}  // namespace folionix::ui::commands
