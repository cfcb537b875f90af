#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace folionix::print {

struct PaperSize {
    std::string_view name;
    double width = 0;  // the shorter side, points
    double height = 0;
};

// The papers the print dialog offers, in the order it stores them by index. ISO sizes are
// rounded to 0.01 pt.
inline constexpr std::array<PaperSize, 20> PAPER_SIZES{{
    {"US Letter", 612, 792},
    {"US Legal", 612, 1008},
    {"Tabloid", 792, 1224},
    {"A3", 841.89, 1190.55},
    {"A4", 595.28, 841.89},
    {"A5", 419.53, 595.28},
    {"A6", 297.64, 419.53},
    {"ARCH A (9 x 12 in)", 648, 864},
    {"ARCH B (12 x 18 in)", 864, 1296},
    {"ARCH C (18 x 24 in)", 1296, 1728},
    {"ARCH D (24 x 36 in)", 1728, 2592},
    {"ARCH E1 (30 x 42 in)", 2160, 3024},
    {"ARCH E (36 x 48 in)", 2592, 3456},
    {"ANSI C (17 x 22 in)", 1224, 1584},
    {"ANSI D (22 x 34 in)", 1584, 2448},
    {"ANSI E (34 x 44 in)", 2448, 3168},
    {"A2", 1190.55, 1683.78},
    {"A1", 1683.78, 2383.94},
    {"A0", 2383.94, 3370.39},
    {"4 x 6 in label (101.6 x 152.4 mm)", 288, 432},
}};

// The printer's name for a paper of the table ("Letter", "A4", "w288h432"), sent as "media";
// none for the rows printers know by size alone and for indices past the table.
std::optional<std::string_view> paper_form_name(std::size_t index);

}  // namespace folionix::print
