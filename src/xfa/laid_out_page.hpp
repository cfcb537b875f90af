#pragma once

// What the layout places on a page, in page coordinates: points from the top-left corner, y
// growing downward.

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "xfa/placed_field.hpp"
#include "xfa/template_model.hpp"
#include "xfa/text_layout.hpp"

namespace folionix::xfa {

struct FillItem {
    double x = 0, y = 0, w = 0, h = 0;
    Rgb colour;
};

struct LineItem {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double width = 1;
    Rgb colour;
    bool dashed = false;
};

// A picture's encoded bytes, shared so one picture on many pages is held once.
struct PictureItem {
    std::string name;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    double x = 0, y = 0, w = 0, h = 0;
};

// Fields are not drawn: the page writer hands them to its widget writer.
using PageItem = std::variant<FillItem, LineItem, TextItem, PictureItem, PlacedField>;

struct LaidOutPage {
    std::vector<PageItem> items;  // in drawing order
    double width = 612;
    double height = 792;
};

}  // namespace folionix::xfa
