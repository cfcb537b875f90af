#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "cos/document.hpp"

namespace folionix::sign::pdf {

// The walks stop below this nesting and once the reach map holds this many objects, so that a
// hostile or huge document cannot make the later-changes analysis walk the whole file or
// recurse without end.
inline constexpr unsigned kMaxWalkDepth = 32;
inline constexpr std::size_t kMaxReachedObjects = 50'000;

// Object ids (and bare object numbers) hashed with SipHash under keys drawn afresh for each set
// or map, so that whoever wrote the file cannot choose object numbers that all land in one
// bucket of the sets the later-changes analysis fills.
struct RandomKeyedIdHash {
    RandomKeyedIdHash();
    std::size_t operator()(const cos::ObjectId& id) const;
    std::size_t operator()(std::uint32_t number) const;

    std::uint64_t k0 = 0;
    std::uint64_t k1 = 0;
};

// The objects the walks reached: set when only resolve_and_mark recorded the object, clear once
// mark_reachable entered it.
using ReachMap = std::unordered_map<cos::ObjectId, bool, RandomKeyedIdHash>;
using IdSet = std::unordered_set<cos::ObjectId, RandomKeyedIdHash>;
// Objects the walk must not enter.
using SkipSet = IdSet;

// The value as a shared object, a reference resolved; a reference not yet in the map is
// recorded with its flag set.
cos::SharedObject resolve_and_mark(const cos::Document& document, const cos::Object& value,
                                   ReachMap& reach);

// Records every object reachable from the value through arrays, dictionaries and stream
// dictionaries (never stream data), entering each once. `depth` is the value's nesting:
// callers pass 0.
void mark_reachable(const cos::Document& document, const cos::Object& value, unsigned depth,
                    const SkipSet& skip, ReachMap& reach);

// One step over a dictionary's entries: a copy of the next entry whose key is none of
// `excluded`, the entries before it used up; nothing at the end.
std::optional<cos::DictEntry> entries_except(std::span<const cos::DictEntry>& entries,
                                             std::span<const std::string_view> excluded);

// The entries of an /AcroForm dictionary that signing must leave alone, /SigFlags and /Fields
// left out, copied and sorted by key byte by byte (stable): two revisions' lists are equal
// when the form changed in nothing else.
std::vector<cos::DictEntry> comparable_form_entries(std::span<const cos::DictEntry> entries);

}  // namespace folionix::sign::pdf
