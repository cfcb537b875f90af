#pragma once

// Laid-out pages stored as PDF pages: one content stream drawing the boxes, lines, texts and
// pictures in twelve standard fonts (none embedded, WinAnsi only), with the page's widgets.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "xfa/laid_out_page.hpp"

namespace folionix::xfa {

// The most pictures one conversion remembers for sharing.
inline constexpr std::size_t kMaxSharedPictures = 1000;

// What one conversion shares among its pages.
struct WriteContext {
    cos::Document& document;
    std::vector<std::string> notes;
    // SHA-256 of picture bytes -> the image XObject holding them, so a picture is stored once.
    std::map<std::array<std::uint8_t, 32>, cos::ObjectId> digests;
};

// Writes a page's widget annotations given the page's object number; their ids in order.
using WidgetWriter = std::function<std::vector<cos::ObjectId>(std::uint32_t page_number)>;

// Stores the page (its object, content stream, fonts and pictures) under `parent` and returns
// its id. Never fails: a picture that cannot be used is left out with a note.
cos::ObjectId write_page(WriteContext& context, const LaidOutPage& page, cos::ObjectId parent,
                         const WidgetWriter& widgets = {});

// At most three decimals, no trailing zeros; tiny and non-finite values as "0".
std::string format_number(double value);

}  // namespace folionix::xfa
