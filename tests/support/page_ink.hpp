#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "support/command_output.hpp"

// How much ink poppler and mutool put in a box of a page, to show that both draw it alike.
namespace folionix::testing {

// Dark pixels inside a box of the first page (points, origin bottom left) of a 72 dpi grey
// drawing in PGM form.
inline std::size_t dark_pixels(const std::string& pgm, std::array<double, 4> box,
                               double page_height) {
    int width = 0, height = 0, maxval = 0, consumed = 0;
    if (std::sscanf(pgm.c_str(), "P5 %d %d %d%n", &width, &height, &maxval, &consumed) != 3)
        return 0;
    const std::string_view pixels =
        std::string_view(pgm).substr(static_cast<std::size_t>(consumed) + 1);
    if (pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return 0;
    std::size_t dark = 0;
    for (int y = static_cast<int>(page_height - box[3]); y < static_cast<int>(page_height - box[1]); ++y)
        for (int x = static_cast<int>(box[0]); x < static_cast<int>(box[2]); ++x)
            if (x >= 0 && y >= 0 && x < width && y < height &&
                static_cast<unsigned char>(pixels[static_cast<std::size_t>(y * width + x)]) < 160)
                ++dark;
    return dark;
}

struct BoxInk {
    std::size_t poppler = 0;
    std::size_t mutool = 0;
};

// The dark pixels pdftoppm and mutool draw in the box on page 1 of the file.
inline BoxInk box_ink(const std::string& path, std::array<double, 4> box, double page_height) {
    return {dark_pixels(command_output("pdftoppm -r 72 -gray -f 1 -l 1 '" + path + "' 2>/dev/null"),
                        box, page_height),
            dark_pixels(command_output("mutool draw -q -r 72 -c gray -F pgm -o - '" + path +
                                       "' 1 2>/dev/null"),
                        box, page_height)};
}

}  // namespace folionix::testing
