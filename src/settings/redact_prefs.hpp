#pragma once

#include "settings/json_value.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace folionix::settings {

using RealColor = std::array<double, 3>;  // red, green, blue, each 0 to 1

// A fixed list of reason codes to print over redacted areas.
struct RedactCodeSet {
    std::string_view id;
    std::string_view display_name;
    std::vector<std::string_view> codes;
};
const RedactCodeSet& foia_codes();
const RedactCodeSet& privacy_act_codes();

enum class RedactFont : std::uint8_t { Helvetica, Times, Courier };

// One quadrilateral of a marked area: four points in page space.
using Quad = std::array<std::array<double, 2>, 4>;

// The add-redaction-mark edit that a mark command hands to the edit path.
struct RedactMarkOp {
    std::optional<RealColor> fill;
    RealColor color{};
    double opacity = 1;
    double line_width = 1;
    std::string comment;
    std::string author;
    std::uint8_t redaction_kind = 13;
    double overlay_size = 0;
    RealColor overlay_color{};
    std::uint8_t align = 1;
    RedactFont font = RedactFont::Helvetica;
    bool repeat = false;
    std::vector<Quad> quads;
    std::string overlay_text;
    std::uint64_t page = 0;
};

// How new redaction marks look and what redacted areas show.
struct RedactPrefs {
    std::optional<RealColor> fill = RealColor{0, 0, 0};
    std::string overlay;
    std::vector<std::string_view> codes;  // always codes of code_set, in its order
    double size = 0;                      // 0: automatic
    RealColor color{1, 0, 0};
    std::uint8_t align = 1;
    RedactFont font = RedactFont::Helvetica;
    bool repeat = false;
    const RedactCodeSet* code_set = &foia_codes();
    RealColor outline{0.89, 0.13, 0.13};
    RealColor hover_fill{0.89, 0.13, 0.13};
    double opacity = 1;
    bool use_overlay = false;
    bool use_code = false;
    bool make_default = true;  // not stored

    Json to_value() const;
    // None when the value is not an object; unusable members keep their defaults.
    static std::optional<RedactPrefs> from_value(const Json& v);

    std::string overlay_text() const;
    RedactMarkOp mark_command(std::uint64_t page, std::vector<Quad> areas,
                              std::string_view author) const;
};

// Longest typed overlay text kept from a stored record, in Unicode scalar values.
inline constexpr std::size_t kMaxOverlayChars = 1000;
inline constexpr double kMaxOverlaySize = 400;

// The set's chosen codes in its own order joined by ", "; none when a chosen code is foreign.
std::optional<std::string> codes_overlay_text(const RedactCodeSet& set,
                                              const std::vector<std::string_view>& chosen);

Json real_color_to_value(const RealColor& c);

}  // namespace folionix::settings
