#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "ui/combine/combine_entry.hpp"

// The line under the combine-files list: how much the combined file takes in, and how many files
// need the user's attention.
namespace folionix::ui::combine {

// "{n} files · {n} pages · {size}": files and their bytes counted once however split, pages as
// the ranges take them.
std::string totals_text(std::span<const CombineEntry> files,
                        std::span<const CachedSelection> selections);

// Files (counted once however split) with a problem or a range that does not read.
std::uint64_t files_needing_attention(std::span<const CombineEntry> files,
                                      std::span<const CachedSelection> selections);

// "1 file needs attention" or "{n} files need attention".
std::string attention_text(std::uint64_t count);

}  // namespace folionix::ui::combine
