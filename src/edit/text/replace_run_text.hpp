#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/operation.hpp"
#include "cos/document.hpp"
#include "edit/error.hpp"
#include "edit/text/fallback_fonts.hpp"

namespace folionix::edit {

// Replaces the text of one run of a page, drawn where the run's first operation drew it: in the
// run's own font when it can show the text, else a standard font like it, else fallback fonts.
// The run's other operations and its duplicates go. All or nothing: the document changes only on
// success. Returns the name of the font added to the page ("Times-Bold", "IPAexGothic Type3"),
// none when the run's own font was used.
// A library function the program does not call; its tests keep it in working order.
Result<std::optional<std::string>> replace_run_text(cos::Document& document, std::size_t page_index,
                                                    std::size_t run_index,
                                                    std::string_view new_text);
// The same with the fallback faces given (tests, builds without built-in faces).
Result<std::optional<std::string>> replace_run_text(cos::Document& document, std::size_t page_index,
                                                    std::size_t run_index,
                                                    std::string_view new_text,
                                                    const FallbackFaces& faces);

// The size operand of the nearest Tf before an operation, when it is a number.
// A library function the program does not call; its tests keep it in working order.
std::optional<double> last_font_size_before(const std::vector<content::Operation>& operations,
                                            std::size_t index);

Error error_page_content_changed();

}  // namespace folionix::edit
