#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cos/document.hpp"

// What a document declares of itself: its PDF/A part and level and PDF/UA part from the XMP
// packet, and its output intents' conditions. Nothing here judges whether the claim is true.
namespace folionix::preflight {

struct DeclaredConformance {
    std::vector<std::string> output_conditions;  // one per output intent, empty text for none
    std::optional<std::pair<std::uint8_t, std::string>> pdfa;  // part, conformance upper-cased
    std::optional<std::uint8_t> pdfua;
    bool operator==(const DeclaredConformance&) const = default;
};

// Reads only the catalog, the metadata and the output intents: cheap enough for every frame.
DeclaredConformance declared_conformance(const cos::Document& document);

}  // namespace folionix::preflight
