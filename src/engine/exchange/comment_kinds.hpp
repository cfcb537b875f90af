#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

// The comment kinds and flag names form data files carry, shared by the writer and the reader.
namespace folionix::engine::exchange {

// PDF subtype and XFDF element name of each comment kind exchanged.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 17> kCommentKinds{{
    {"Text", "text"},           {"FreeText", "freetext"},   {"Line", "line"},
    {"Square", "square"},       {"Circle", "circle"},       {"Polygon", "polygon"},
    {"PolyLine", "polyline"},   {"Highlight", "highlight"}, {"Underline", "underline"},
    {"Squiggly", "squiggly"},   {"StrikeOut", "strikeout"}, {"Stamp", "stamp"},
    {"Caret", "caret"},         {"Ink", "ink"},             {"FileAttachment", "fileattachment"},
    {"Sound", "sound"},         {"Redact", "redact"},
}};

// The annotation flag bits by their XFDF names, lowest bit first.
inline constexpr std::array<std::pair<std::string_view, std::int64_t>, 9> kCommentFlags{{
    {"invisible", 1}, {"hidden", 2},    {"print", 4},     {"nozoom", 8},       {"norotate", 16},
    {"noview", 32},   {"readonly", 64}, {"locked", 128},  {"togglenoview", 256},
}};

}  // namespace folionix::engine::exchange
