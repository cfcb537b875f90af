#pragma once

#include <optional>
#include <string>

namespace folionix::annot {

// What the document session hands to every comment edit: the new comment's unique name
// (possibly empty) and the date text of the change, when there is one.
struct EditContext {
    std::string name;
    std::optional<std::string> date;
};

}  // namespace folionix::annot
