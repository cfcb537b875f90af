#pragma once

#include "cos/document.hpp"
#include "print/layout.hpp"
#include "print/print_error.hpp"

namespace folionix::print {

// The print-ready PDF of a layout: one page per planned sheet side, each drawing its pages as
// forms (a page shown several times is stored once), with its page borders and cut marks. The
// file is written anew, unencrypted, without the document information, with a classic
// cross-reference table. The document is only read.
Result<cos::Bytes> impose(const cos::Document& document, const Layout& layout);

}  // namespace folionix::print
