#pragma once

// A laid-out form stored as a static PDF form: new pages replace the page tree's, the placed
// fields become AcroForm fields, and the AcroForm gets the standard fonts and the FXXfaLayout
// marker. The XFA packets stay; removing them is another operation.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "xfa/error.hpp"
#include "xfa/layout/layout.hpp"

namespace folionix::xfa {

struct WriteOutcome {
    std::vector<std::string> notes;
    std::uint64_t pages = 0;
    std::uint64_t fields = 0;
};

// `accept_uri` decides which button addresses become URI actions.
Result<WriteOutcome> write_laid_out_form(cos::Document& document, const LayoutResult& layout,
                                         const std::function<bool(std::string_view)>& accept_uri);

}  // namespace folionix::xfa
