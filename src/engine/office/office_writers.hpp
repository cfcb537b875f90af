#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/error.hpp"
#include "engine/office/office_model.hpp"

// The four office formats. Each writer takes every page of the document: whatever the pages
// hold becomes some file. The packaged formats fail only past what their archive can hold.
namespace folionix::engine::office {

std::vector<std::uint8_t> write_html(const std::vector<Page>& pages, std::string_view title);
std::vector<std::uint8_t> write_rtf(const std::vector<Page>& pages);
Result<std::vector<std::uint8_t>> write_docx(const std::vector<Page>& pages, std::string_view title);
Result<std::vector<std::uint8_t>> write_pptx(const std::vector<Page>& pages, std::string_view title);

// Text as 7-bit RTF: braces and backslashes escaped, everything past ASCII as \uN? escapes.
std::string rtf_escape(std::string_view text);

}  // namespace folionix::engine::office
