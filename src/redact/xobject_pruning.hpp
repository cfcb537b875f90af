#pragma once

#include <span>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "cos/object.hpp"

namespace folionix::redact {

// Removes from an XObject dictionary each listed name that no Do of the content paints any
// more, so a removed image is no longer reachable from the page and a full rewrite drops it.
void drop_unpainted_xobjects(cos::Dictionary& xobjects, std::span<const std::string> names,
                             std::span<const cos::Bytes> contents);

// The resources with the listed XObject names dropped where the content no longer paints them;
// the XObject dictionary becomes a direct one of the resources' own.
cos::Dictionary resources_without_unpainted(const cos::Document& document, cos::Dictionary resources,
                                            std::span<const std::string> names,
                                            std::span<const cos::Bytes> contents);

}  // namespace folionix::redact
