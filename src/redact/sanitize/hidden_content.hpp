#pragma once

#include <cstdint>
#include <set>

#include "cos/document.hpp"
#include "redact/error.hpp"

namespace folionix::redact::sanitize {

struct HiddenPass {
    bool hidden_text = false;
    bool hidden_layers = false;
    bool apply = false;  // false: count only, on a document the caller may throw away
};

struct HiddenPassResult {
    std::uint64_t count = 0;
    // Off groups that visible content still depends on: they must stay listed.
    std::set<cos::ObjectId> kept_groups;
};

// Hidden text (drawn invisibly or wholly outside the crop box) and hidden layers over every
// page, counted, and removed when applying: each rewritten stream is stored anew, the page's
// resources become its own first, and forms cleaned into copies replace the originals wherever
// the page tree's resources still name them. Counting passes over a page it cannot read;
// applying refuses it. Pages done before a failure stay rewritten.
Result<HiddenPassResult> remove_hidden_content(cos::Document& document, HiddenPass pass);

}  // namespace folionix::redact::sanitize
