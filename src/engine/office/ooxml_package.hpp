#pragma once

#include <string>
#include <string_view>

#include "engine/office/office_model.hpp"
#include "engine/office/zip_writer.hpp"

namespace folionix::engine::office {

// The package relationships and core properties every Office Open XML file carries: the
// relationship to `main_part` (e.g. "word/document.xml") and to the properties naming `title`.
void add_package_parts(ZipWriter& zip, std::string_view main_part, std::string_view title);

// The flipH and flipV attributes of a picture's a:xfrm (each with its leading space), empty for
// a picture placed the right way round.
std::string ooxml_flips(const PageImage& image);

}  // namespace folionix::engine::office
