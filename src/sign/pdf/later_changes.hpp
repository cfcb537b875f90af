#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "cos/document.hpp"

namespace folionix::sign::pdf {

enum class ChangeVerdict : std::uint8_t {
    Unchanged,     // nothing but white space follows the signed bytes (decided by the caller)
    Permitted,     // every change found is one the signature allows
    NotPermitted,  // some change is not allowed, or the signed version could not be read
};

// The kinds of change found after signing: the not-permitted ones when there are any, else the
// permitted ones; each once, in the order first found.
struct ChangeSummary {
    ChangeVerdict verdict = ChangeVerdict::Permitted;
    std::vector<std::string_view> categories;

    bool operator==(const ChangeSummary&) const = default;
};

// Compares the signed revision with the document as it is now, object by object, and judges
// each change against the signature: an approval signature allows form filling and comments, a
// certification with /P 1 neither, with /P 2 no comments. `signed_revision` is none when the
// signed bytes could not be opened.
ChangeSummary changes_after_signing(const cos::Document& current,
                                    const cos::Document* signed_revision, bool certified,
                                    std::uint8_t permission);

}  // namespace folionix::sign::pdf
