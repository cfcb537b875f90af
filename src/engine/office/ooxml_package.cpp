/*
 * Builds the parts common to both packaged formats and numbers their pictures, handing out 1-based
 * numbers with 0 for a refusal.
 */
#include "engine/office/ooxml_package.hpp"

#include <fmt/format.h>

#include "engine/office/office_model.hpp"
#include "engine/office/ooxml_names.hpp"

namespace folionix::engine::office {

std::size_t PackagePictures::admit(const PageImage& image) {
    if (!image.data || image.data->empty()) return 0;
    // Keyed by the address of the shared data, so equal bytes held in two vectors count twice.
    // Looked up before the limits, so a full package still finds a picture it holds.
    if (auto known = numbers.find(image.data.get()); known != numbers.end()) return known->second;
    if (admitted.size() >= kMaxPackagePictures) return 0;
    const std::uint64_t total = bytes + image.data->size();
    // The first test catches a wrapped sum. A refusal leaves `bytes` alone: at 500,000,000 a
    // picture of 40,000,000 is refused, yet a later one of 30,000,000 fits.
    if (total < bytes || total > kMaxPackagePictureBytes) return 0;
    bytes = total;
    // Keeps a pointer to the caller's image, which must stay in place while this is used.
    admitted.emplace_back(fmt::format("image{}.{}", admitted.size() + 1, image.format), &image);
    numbers.emplace(image.data.get(), admitted.size());
    return admitted.size();
}

void add_package_parts(ZipWriter& zip, std::string_view main_part, std::string_view title) {
    // `main_part` goes in unescaped, unlike the title below.
    zip.add_entry("_rels/.rels",
                  fmt::format("{}<Relationships xmlns=\"{}\"><Relationship Id=\"rId1\" "
                              "Type=\"{}\" Target=\"{}\"/><Relationship "
                              "Id=\"rId2\" Type=\"{}\" Target=\"docProps/core.xml\"/>"
                              "</Relationships>",
                              ooxml::kDecl, ooxml::kRelationships, ooxml::kTypeOffice, main_part,
                              ooxml::kTypeCore),
                  true);
    zip.add_entry("docProps/core.xml",
                  fmt::format("{}<cp:coreProperties xmlns:cp=\"{}\" xmlns:dc=\"{}\"><dc:title>{}"
                              "</dc:title></cp:coreProperties>",
                              ooxml::kDecl, ooxml::kCoreProperties, ooxml::kDublinCore,
                              escape_xml(title)),
                  true);
}

std::string ooxml_flips(const PageImage& image) {
    std::string attributes;
    if (image.flip_h) attributes += " flipH=\"1\"";
    if (image.flip_v) attributes += " flipV=\"1\"";
    return attributes;
}

}  // namespace folionix::engine::office
