#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "ui/files/insert_as_pages.hpp"

namespace folionix::ui {

struct App;

// Inserts the files as pages of the current tab's document, before page `index` (none: after
// the selection or the current page), one undoable change per file; the new pages end selected.
void insert_files_as_pages(App& app, std::vector<files::FileToInsert> files,
                           std::optional<std::uint64_t> index);

// Picked files read whole before any is inserted: one that can't be read is reported ("Couldn't
// read {name}: {e}") and none is inserted, so a pick is never half applied.
void insert_picked_files(App& app, const std::vector<std::filesystem::path>& paths,
                         std::optional<std::uint64_t> index);

}  // namespace folionix::ui
