#pragma once

#include <cstddef>
#include <expected>
#include <string>

#include "render/mupdf/mupdf_document.hpp"
#include "render/page_text.hpp"
#include "render/render_settings.hpp"
#include "render/text_device.hpp"

namespace folionix::render::mupdf {

inline constexpr const char* unreadable_page_message = "the page could not be read";
inline constexpr const char* cancelled_message = "the job was cancelled";

// The text of one page in reading order. A failure MuPDF reports is thrown as a MupdfError, a
// failure of the capture's own code as any other exception, for the caller's crash guard.
std::expected<PageText, std::string> extract_page_text(const MupdfDocument& document,
                                                       std::size_t page,
                                                       const InterpreterSettings& settings,
                                                       TextExclusions exclusions);

}  // namespace folionix::render::mupdf
