#pragma once

#include <string>
#include <vector>

#include "cos/document.hpp"
#include "redact/sanitize/scan.hpp"

// The texts a document keeps outside what its pages draw, by the category of hidden information
// that removes them: where a redacted term may still be read after the pages lost it.
namespace folionix::redact::sanitize {

struct HiddenTextEntry {
    HiddenCategory category = HiddenCategory::Metadata;
    std::string text;  // UTF-8 for text strings; an attachment's body as its bytes stand
};

// The Info entries and XMP packets (Metadata), bookmark titles (Bookmarks), the texts of comments
// (Comments), attachment names, descriptions and bodies (FileAttachments), and the values of
// form fields, hidden or not (FormFields). The walks are
// bounded as the scan's are; an attachment body is read up to kMaxSearchedBodyBytes.
std::vector<HiddenTextEntry> texts_outside_pages(const cos::Document& document);

inline constexpr std::uint64_t kMaxSearchedBodyBytes = 16ull << 20;

}  // namespace folionix::redact::sanitize
