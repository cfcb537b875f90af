#pragma once

#include <cstdint>

namespace folionix::engine {

// The kinds of page marks: content the program itself added and can update or remove later.
enum class PageMarkKind : std::uint8_t {
    HeaderFooter,
    Watermark,
    Background,
};

}  // namespace folionix::engine
