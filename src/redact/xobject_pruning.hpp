#pragma once

#include <span>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "cos/object.hpp"
#include "redact/interp/context.hpp"

namespace folionix::redact {

// Removes from an XObject dictionary each listed name that no Do of the content paints any
// more, so a removed image is no longer reachable from the page and a full rewrite drops it.
void drop_uninvoked_xobjects(cos::Dictionary& xobjects, std::span<const std::string> names,
                             std::span<const cos::Bytes> contents);

// The resources after an interpretation: the XObject names it dropped removed where `contents`
// no longer paints them, and the redacted copies it added entered. Unchanged without either.
cos::Dictionary with_xobject_changes(const cos::Document& document, cos::Dictionary resources,
                                     const interp::ContentOutcome& outcome,
                                     std::span<const cos::Bytes> contents);
inline cos::Dictionary with_xobject_changes(const cos::Document& document, cos::Dictionary resources,
                                            const interp::ContentOutcome& outcome,
                                            const cos::Bytes& content) {
    return with_xobject_changes(document, std::move(resources), outcome,
                                std::span<const cos::Bytes>(&content, 1));
}

}  // namespace folionix::redact
