#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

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
};

// Paper entries count as the same size within this many hundredths of a millimetre (250 µm).
inline constexpr int kMediaTolerance = 25;

// Points to hundredths of a millimetre, rounded half away from zero.
int points_to_media_units(double points);

// The first paper of the job's size (either way round).
std::optional<MediaSize> choose_media(std::span<const MediaSize> sizes, double width_points,
                                      double height_points);

// The widest unprintable margin of the paper, in points.
double imageable_margin(const MediaSize& size);

}  // namespace folionix::tolvo_print
