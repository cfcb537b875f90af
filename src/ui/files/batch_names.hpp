#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

// Names of the PDFs a batch conversion writes into one folder.
namespace folionix::ui::files {

// The stem an input file's PDF is named after: its name before the first ".", cleaned as an
// output stem (white space at its start kept), "document" when nothing is left.
std::string batch_output_stem(std::string_view input_name);

// The first of "stem.pdf", "stem (2).pdf" ... "stem (9999).pdf" that no earlier output of the
// batch took (letter case aside) and, when `exists` is given, that names nothing in the folder;
// it is then marked as taken. None when all are taken.
std::optional<std::string> take_batch_output_name(
    std::string_view stem, std::unordered_set<std::string>& taken,
    const std::function<bool(std::string_view)>& exists);

}  // namespace folionix::ui::files
