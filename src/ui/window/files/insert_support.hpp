#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "ui/files/insert_as_pages.hpp"

namespace folionix::ui {

struct App;

// Inserts the files as pages of the current tab's document, before page `index` (none: after
// the selection or the current page), one undoable change per file; the new pages end selected.
void insert_files_as_pages(App& app, std::vector<files::FileToInsert> files,
                           std::optional<std::uint64_t> index);

}  // namespace folionix::ui
