#pragma once

#include <stdexcept>

namespace folionix::render::mupdf {

// A failure MuPDF itself reported while it read or drew a page (a damaged page tree, a picture
// too wide to draw), carrying MuPDF's message. It is an ordinary failure of that page, unlike a
// fault of this program's own code while MuPDF ran, which is a crash.
class MupdfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace folionix::render::mupdf
