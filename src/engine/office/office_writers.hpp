#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/office/office_model.hpp"

// The four office formats. Each writer takes every page of the document and never fails:
// whatever the pages hold becomes some file.
namespace folionix::engine::office {

std::vector<std::uint8_t> write_html(const std::vector<Page>& pages, std::string_view title);
std::vector<std::uint8_t> write_rtf(const std::vector<Page>& pages);
std::vector<std::uint8_t> write_docx(const std::vector<Page>& pages, std::string_view title);
std::vector<std::uint8_t> write_pptx(const std::vector<Page>& pages, std::string_view title);

// Text as 7-bit RTF: braces and backslashes escaped, everything past ASCII as \uN? escapes.
std::string rtf_escape(std::string_view text);

}  // namespace folionix::engine::office
