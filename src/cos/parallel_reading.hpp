#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "cos/document.hpp"

namespace folionix::cos {

// Fewer objects than this per thread to parse from the file are read on the calling thread:
// below it, starting a thread and forking the document cost more than the parsing it takes over
// (page dictionaries of a large file parse in 2-4 us each; on a busy machine a thread may wait
// milliseconds before it runs).
inline constexpr std::size_t kParallelReadMinimum = 1024;
// Reading is bound by memory and the allocator beyond a few threads.
inline constexpr std::size_t kParallelReadThreads = 4;

// Reads the objects numbered `numbers` and hands each, with its index in `numbers`, to `take`,
// once per index. Each object equals what get_object gives (every failure read as Null).
// Changed and cached objects come from the document on the calling thread; the rest are parsed
// on up to kParallelReadThreads threads, each through its own fork, so the document's shared
// caches are neither contended nor churned by a bulk read. `take` runs on those threads at once
// for different indices. Reading throws nothing: an exception on a thread (from reading or from
// `take`) has that index read again on the calling thread, where only `take` may throw.
// With `keys`, an object read from the file keeps only the dictionary entries they name, as
// Document::load_object_entries reads it.
void read_objects(const Document& document, std::span<const std::uint32_t> numbers,
                  const std::function<void(std::size_t, SharedObject)>& take,
                  std::optional<parser::KeptKeys> keys = std::nullopt);

// The objects numbered `numbers`, in the same order, read as read_objects reads them.
std::vector<SharedObject> load_objects(const Document& document,
                                       std::span<const std::uint32_t> numbers,
                                       std::optional<parser::KeptKeys> keys = std::nullopt);

}  // namespace folionix::cos
