#pragma once

// The presence and access that form scripts set, kept so that a later layout and later script
// runs see them.

#include <map>
#include <string>

namespace folionix::xfa {

// SOM expression of a node to the presence ("visible", "hidden", ...) or access ("open",
// "readOnly", ...) a script gave it, the texts as the script set them.
struct Overrides {
    std::map<std::string, std::string> presence;
    std::map<std::string, std::string> access;
    bool operator==(const Overrides&) const = default;
};

}  // namespace folionix::xfa
