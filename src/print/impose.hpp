#pragma once

#include "cos/document.hpp"
#include "print/layout.hpp"
#include "print/print_error.hpp"

namespace folionix::print {

// The document's layers as they print: references to the groups shown and to those hidden.
// Empty lists keep the document's own configuration.
struct PrintLayers {
    cos::Array on;
    cos::Array off;
};

// The print-ready PDF of a layout: one page per planned sheet side, each drawing its pages as
// forms (a page shown several times is stored once), with its page borders and cut marks. The
// file is written anew, unencrypted, without the document information, with a classic
// cross-reference table. The document is only read. With `layers`, the sheets' default layer
// configuration shows and hides those groups and applies no events, so every reader draws
// what prints.
Result<cos::Bytes> impose(const cos::Document& document, const Layout& layout,
                          const PrintLayers& layers = {});

}  // namespace folionix::print
