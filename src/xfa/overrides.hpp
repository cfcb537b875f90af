#pragma once

// The presence and access that form scripts set, kept so that a later layout and later script
// runs see them: in the document, so a saved and reopened form still shows them.

#include <map>
#include <string>

#include "cos/document.hpp"
#include "xfa/error.hpp"

namespace folionix::xfa {

// At most this many entries of each map are stored or read.
inline constexpr std::size_t kMaxOverrides = 10'000;

// SOM expression of a node to the presence ("visible", "hidden", ...) or access ("open",
// "readOnly", ...) a script gave it, the texts as the script set them.
struct Overrides {
    std::map<std::string, std::string> presence;
    std::map<std::string, std::string> access;
    bool operator==(const Overrides&) const = default;
};

// Stores the maps in the AcroForm as changed objects (both empty: the entry goes). A document
// without a catalog or AcroForm is left alone. Fails only when the catalog must be rewritten
// and is no dictionary.
Result<void> write_overrides(cos::Document& document, const Overrides& overrides);

// The stored maps; empty ones when nothing usable is stored.
Overrides read_overrides(const cos::Document& document);

}  // namespace folionix::xfa
