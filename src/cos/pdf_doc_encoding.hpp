#pragma once

#include <cstdint>

namespace folionix::cos {

// The code point of one PDFDocEncoding byte. Undefined codes other than 0x9F are not rejected:
// they pass through as the code point of the same number, so that text from careless producers
// survives. 0x9F has no sensible reading and becomes U+FFFD.
char32_t pdf_doc_to_unicode(std::uint8_t byte);

}  // namespace folionix::cos
