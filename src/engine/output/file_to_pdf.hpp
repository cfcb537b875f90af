#pragma once

#include <cstdint>
#include <string_view>

#include "cos/byte_buffer.hpp"
#include "engine/error.hpp"
#include "engine/session/clock.hpp"

namespace folionix::engine {

// A file handed over by the user as PDF bytes; `converted` is false when it already was a PDF.
struct FilePdf {
    bool converted = false;
    cos::SharedBuffer bytes;
};

// A PDF passes through unchanged, a picture becomes a page per picture, a .txt file pages of
// 11-point text on US Letter (refused when it holds a character the font can't draw); any other
// file is "{name}: this file type can't be converted; use a PDF, an image or a .txt file".
Result<FilePdf> file_to_pdf(std::string_view name, cos::SharedBuffer bytes, const Clock& clock);

// The PDF bytes of a file going into a combined document: as file_to_pdf, except that a file of
// no known kind named "….pdf" is taken as the PDF it claims to be (its check then says what is
// wrong with it). A picture or text file that cannot be converted stays refused, whatever its
// name, so that the user reads the conversion's own reason.
Result<cos::SharedBuffer> combine_input_pdf(std::string_view name, cos::SharedBuffer bytes,
                                            const Clock& clock);

// Text a user gave (a text file's or the clipboard's), set as by file_to_pdf under the title.
Result<cos::SharedBuffer> user_text_pdf(std::string_view title, std::string_view text,
                                        const Clock& clock);

// A new file of empty pages: sides of 3 to 14400 points, 1 to 10000 pages.
Result<cos::SharedBuffer> blank_pdf(double width, double height, std::uint32_t count,
                                    const Clock& clock);

}  // namespace folionix::engine
