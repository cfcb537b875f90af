#pragma once

#include <optional>
#include <string_view>

#include "cos/document.hpp"
#include "create/error.hpp"

namespace folionix::create {

// The text set like `layout_text_pages` does, but in installed faces that draw its characters
// (sans-serif first): one face for the whole text, or, when none draws it all, one for its East
// Asian letters and one for the rest; each embedded as one subset every page shares. None when
// the installed faces don't cover the text; an error when a face can't be embedded.
std::optional<Result<cos::Document>> layout_text_pages_in_installed_face(
    std::string_view title, std::string_view text, double width, double height, double size);

}  // namespace folionix::create
