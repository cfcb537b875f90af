#pragma once

#include <optional>
#include <span>
#include <string>

#include "cos/byte_buffer.hpp"
#include "engine/commands/edit_records.hpp"
#include "engine/error.hpp"
#include "engine/session/clock.hpp"

namespace folionix::engine {

struct ImageInput {
    std::string name;  // the file name, for messages
    SharedBytes bytes;
    std::optional<double> dpi = std::nullopt;  // this picture's own resolution, before the call's
};

// A new PDF file with one page per picture (PNG, JPEG, JPEG 2000, TIFF, GIF or BMP; a page per
// directory of a TIFF), each page the picture's size at its own `dpi` when it has one, else at
// `dpi` dots per inch (1 to 1200), or at the resolution the picture states (72 where it states
// none). A picture that can't be read fails the whole file, naming the picture.
Result<cos::SharedBuffer> pdf_from_images(std::span<const ImageInput> images,
                                          std::optional<double> dpi, const Clock& clock);

}  // namespace folionix::engine
