#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/office/office_model.hpp"
#include "engine/office/zip_writer.hpp"

namespace folionix::engine::office {

// The package relationships and core properties every Office Open XML file carries: the
// relationship to `main_part` (e.g. "word/document.xml") and to the properties naming `title`.
void add_package_parts(ZipWriter& zip, std::string_view main_part, std::string_view title);

// A package takes at most this many pictures and this much picture data from one export, which
// keeps Word and PowerPoint files far inside what their archive can hold.
inline constexpr std::size_t kMaxPackagePictures = 1000;
inline constexpr std::uint64_t kMaxPackagePictureBytes = 536'870'912;

// The pictures a package holds: (file name "image{n}.{format}", image) in order of appearance,
// each picture once however many placements show it.
struct PackagePictures {
    std::vector<std::pair<std::string, const PageImage*>> admitted;
    std::unordered_map<const std::vector<std::uint8_t>*, std::size_t> numbers;
    std::uint64_t bytes = 0;
    std::size_t placements = 0;  // drawings made so far: each takes an id of its own

    // The picture's number (the same for every placement of one picture), or 0 when it is
    // empty or the package already holds as much as it may.
    std::size_t admit(const PageImage& image);
    // The file name of picture `number`.
    const std::string& file(std::size_t number) const { return admitted[number - 1].first; }
};

// The flipH and flipV attributes of a picture's a:xfrm (each with its leading space), empty for
// a picture placed the right way round.
std::string ooxml_flips(const PageImage& image);

}  // namespace folionix::engine::office
