/*
 * Edits the entry list of a dictionary directly, because the list can hold the same key more than
 * once.
 */
#include "organize/dictionary_keys.hpp"

#include <algorithm>

namespace folionix::organize {

void remove_every_entry(cos::Dictionary& dictionary, std::string_view key) {
    std::erase_if(dictionary.entries(),
                  [&](const cos::DictEntry& entry) { return entry.key == key; });
}

void set_single_entry(cos::Dictionary& dictionary, std::string_view key, cos::Object value) {
    auto& entries = dictionary.entries();
    auto first = std::find_if(entries.begin(), entries.end(),
                              [&](const cos::DictEntry& entry) { return entry.key == key; });
    if (first == entries.end()) {
        entries.push_back(cos::DictEntry{std::string(key), std::move(value)});
        return;
    }
    first->value = std::move(value);
    // The search for repeats starts one past the kept entry. With keys A, B, A, B and B being set,
    // the first match is at index 1, the offset is 2, and only the entry at index 3 is erased.
    const auto offset = first - entries.begin() + 1;
    entries.erase(std::remove_if(entries.begin() + offset, entries.end(),
                                 [&](const cos::DictEntry& entry) { return entry.key == key; }),
                  entries.end());
}

}  // namespace folionix::organize
