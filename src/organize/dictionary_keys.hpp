#pragma once

#include <string_view>

#include "cos/object.hpp"

namespace folionix::organize {

// Readers take the first entry of a key, so a key written twice must not let a later copy
// resurface once the first is gone: removal takes every entry with the key.
void remove_every_entry(cos::Dictionary& dictionary, std::string_view key);

// Sets the first entry's value in place (or appends the key) and drops any later entries with
// the same key, so the stored dictionary says one thing.
void set_single_entry(cos::Dictionary& dictionary, std::string_view key, cos::Object value);

}  // namespace folionix::organize
