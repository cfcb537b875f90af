#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/byte_buffer.hpp"
#include "render/cancel_flag.hpp"

namespace folionix::render {

using SharedFlag = std::shared_ptr<std::atomic<bool>>;

inline SharedFlag make_flag(bool value) {
    return std::make_shared<std::atomic<bool>>(value);
}

// An optional-content group whose visibility the user changed.
struct LayerOverride {
    std::uint32_t number = 0;
    std::uint16_t generation = 0;
    bool visible = true;

    bool operator==(const LayerOverride&) const = default;
};

using ByteColor = std::array<std::uint8_t, 3>;

// Reading-mode recolouring as the settings record holds it.
struct ReadingColors {
    ByteColor text{};
    ByteColor background{};
    bool only_black = false;
    bool line_art = false;

    bool operator==(const ReadingColors&) const = default;
};

// The reading-mode setting by mode name: "off" gives no recolouring; the coloured presets
// ("black-on-white", "white-on-black", "yellow-on-black", "green-on-black") their colours;
// "custom" the text and background colours given, each written as #rrggbb. An absent only-black
// flag is false, an absent line-art flag true. Anything else gives the message saying why.
std::expected<std::optional<ReadingColors>, std::string> parse_reading_colors(
    std::string_view mode, std::optional<std::string_view> text = std::nullopt,
    std::optional<std::string_view> background = std::nullopt,
    std::optional<bool> only_black = std::nullopt, std::optional<bool> line_art = std::nullopt);

// What a document's owner decides for rendering.
// What the page interpreter may allocate for one page job: far more than any sound page needs,
// and a bound on what a damaged or hostile one can take from the machine.
inline constexpr std::uint64_t page_memory_limit = 1ull << 30;

struct RenderSettings {
    std::shared_ptr<const std::string> password;  // absent: the empty password
    std::uint64_t page_memory_limit = render::page_memory_limit;
    std::shared_ptr<const std::vector<LayerOverride>> layers;
    std::optional<ReadingColors> reading_colors;
    bool hide_comments = false;
    bool exact_scale = false;
    // Layers drawn as they print (each group's Print usage), not as they are shown.
    bool print_usage = false;
};

// What the interpreter reports while it draws a page.
enum class WarningKind : std::uint8_t { ContentUnreadable, Other };

// Warnings of one job, filled from the interpreter's callback.
struct WarningCollector {
    std::mutex mutex;
    std::vector<std::string> warnings;

    std::vector<std::string> take();
};

inline constexpr const char* content_warning =
    "part of the page content could not be read or decoded";

// The settings the page interpreter draws with.
struct InterpreterSettings {
    std::shared_ptr<const std::vector<LayerOverride>> layers;
    bool hide_comments = false;  // draw and read only link and form-field annotations
    std::uint8_t annotations = 1;
    bool print_usage = false;  // layers as they print
    std::shared_ptr<const std::function<void(WarningKind)>> warn;  // does nothing when absent
    SharedCancel cancel;                                            // none: not cancellable
    // Jobs of the same renderer queued behind this one when it started: a long queue is worth
    // another reading of the document, a short one is not.
    std::size_t backlog = 0;
    std::uint64_t memory_limit = page_memory_limit;  // bytes the interpreter may take for a job

    void warning(WarningKind kind) const {
        if (warn && *warn) (*warn)(kind);
    }
    bool cancelled() const { return cancel && cancel->load(); }
};

InterpreterSettings interpreter_settings(std::shared_ptr<const std::vector<LayerOverride>> layers,
                                         bool hide_comments);

// A copy of `settings` whose warnings go to `collector`: only the report that page content
// could not be read counts, once.
InterpreterSettings job_settings(const InterpreterSettings& settings,
                                 std::shared_ptr<WarningCollector> collector);

}  // namespace folionix::render
