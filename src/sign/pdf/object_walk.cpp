/*
 * Follows references through a document's objects, recording the ids it meets in a map the caller
 * owns, and copies selected dictionary entries for comparison. resolve_and_mark and mark_reachable
 * are meant to share that map: the first takes a single step, the second walks everything below a
 * value.
 */
#include "sign/pdf/object_walk.hpp"

#include <algorithm>
#include <array>

#include "platform/siphash.hpp"
#include "sign/pdf/validation_cache.hpp"

namespace folionix::sign::pdf {

RandomKeyedIdHash::RandomKeyedIdHash() {
    const CacheKeyHash drawn = CacheKeyHash::with_random_keys();
    k0 = drawn.k0;
    k1 = drawn.k1;
}

std::size_t RandomKeyedIdHash::operator()(const cos::ObjectId& id) const {
    // Widened to 64 bits before the shift so that no high bits of the number are lost; number 5,
    // generation 2 gives 5 * 65536 + 2 = 327682.
    return platform::siphash13_u64({k0, k1}, (std::uint64_t{id.number} << 16) | id.generation);
}

std::size_t RandomKeyedIdHash::operator()(std::uint32_t number) const {
    return platform::siphash13_u64({k0, k1}, number);
}

cos::SharedObject resolve_and_mark(const cos::Document& document, const cos::Object& value,
                                   ReachMap& reach) {
    if (const auto id = value.as_reference()) {
        // try_emplace leaves an existing entry alone, so a flag that mark_reachable has cleared
        // stays clear.
        reach.try_emplace(*id, true);
        return document.get_object(id->number);
    }
    return cos::share(value.clone());
}

void mark_reachable(const cos::Document& document, const cos::Object& value, unsigned depth,
                    const SkipSet& skip, ReachMap& reach) {
    // Depth 32 is still walked, 33 is not. After either limit has stopped a walk, an id absent
    // from the map may still be reachable.
    if (depth > kMaxWalkDepth || reach.size() >= kMaxReachedObjects) {
        return;
    }
    // Owns the loaded object while `current` points into it, through the whole recursion below.
    cos::SharedObject loaded;
    const cos::Object* current = &value;
    if (const auto id = value.as_reference()) {
        if (skip.contains(*id)) {
            return;
        }
        // A known id only has its flag cleared; its contents are not walked from here, even if
        // resolve_and_mark recorded it.
        if (const auto known = reach.find(*id); known != reach.end()) {
            known->second = false;
            return;
        }
        // Recorded before descending, so that a cycle such as /Parent and /Kids ends when it comes
        // back to this id.
        reach.emplace(*id, false);
        loaded = document.get_object(id->number);
        current = loaded.get();
    }
    const cos::Dictionary* dictionary = current->as_dict();
    if (const cos::Stream* stream = current->as_stream()) {
        dictionary = &stream->dict;
    }
    if (const cos::Array* items = current->as_array()) {
        for (const cos::Object& item : *items) {
            mark_reachable(document, item, depth + 1, skip, reach);
        }
    } else if (dictionary != nullptr) {
        for (const cos::DictEntry& entry : *dictionary) {
            mark_reachable(document, entry.value, depth + 1, skip, reach);
        }
    }
}

std::optional<cos::DictEntry> entries_except(std::span<const cos::DictEntry>& entries,
                                             std::span<const std::string_view> excluded) {
    // The caller's span shrinks with each call. Excluding /Fields and /SigFlags from /Fields, /DA,
    // /SigFlags, the first call returns /DA and the second uses up /SigFlags and returns nothing.
    while (!entries.empty()) {
        const cos::DictEntry& entry = entries.front();
        entries = entries.subspan(1);
        if (std::find(excluded.begin(), excluded.end(), entry.key) == excluded.end()) {
            return cos::DictEntry{entry.key, entry.value.clone()};
        }
    }
    return std::nullopt;
}

std::vector<cos::DictEntry> comparable_form_entries(std::span<const cos::DictEntry> entries) {
    static constexpr std::array<std::string_view, 2> kSigningKeys = {"SigFlags", "Fields"};
    std::vector<cos::DictEntry> out;
    while (auto entry = entries_except(entries, kSigningKeys)) {
        out.push_back(std::move(*entry));
    }
    // std::string compares as unsigned bytes (char_traits<char>::compare), prefixes first.
    std::stable_sort(out.begin(), out.end(), [](const cos::DictEntry& a, const cos::DictEntry& b) {
        return a.key < b.key;
    });
    return out;
}

}  // namespace folionix::sign::pdf
