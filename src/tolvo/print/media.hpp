#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace folionix::tolvo_print {

// One paper the printer offers, in hundredths of a millimetre as the print server gives it.
struct MediaSize {
    std::string name;  // the server's media name ("iso_a4_210x297mm")
    int width = 0;
    int length = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
    int top = 0;
    std::optional<std::string> display_name = std::nullopt;  // as people see it ("A4")
};

// A standard paper: its sides in points and the names drivers are known to list it by.
struct StandardPaper {
    double short_side;
    double long_side;
    std::array<std::string_view, 3> names;  // unused slots empty
};
extern const std::array<StandardPaper, 18> STANDARD_PAPERS;

// Paper entries count as the same size within this many hundredths of a millimetre (250 µm).
inline constexpr int kMediaTolerance = 25;

// Points to hundredths of a millimetre, rounded half away from zero.
int points_to_media_units(double points);

// Whether a display name begins with one of `names` (ASCII letters in any case) and ends there
// or goes on with a character that is neither a letter nor a digit of any script.
bool media_name_matches(std::string_view display_name, std::span<const std::string_view> names);

// Whether a media name is a public, self-describing one ("iso_a4_210x297mm"), not one of a
// driver's own ("A4", "custom_…").
bool is_keyword_media_name(std::string_view name);

// The printer's entry for the job's paper (either way round): among the entries within 250 µm
// on both sides, the first whose display name is one of the paper's standard names, then the
// first with a public name, then the nearest (the sum of both sides' differences); ties keep
// the printer's order. None for a side that is not a positive finite number of at most 14400
// points.
std::optional<MediaSize> choose_media(std::span<const MediaSize> sizes, double width_points,
                                      double height_points);

// The widest unprintable margin of the paper, in points.
double imageable_margin(const MediaSize& size);

}  // namespace folionix::tolvo_print
