#pragma once

#include <filesystem>
#include <string>

namespace folionix::jobs {

// A picked path as UTF-8 text for routines that take text and for messages: every byte sequence
// that is not well-formed UTF-8 becomes U+FFFD, one per maximal ill-formed part.
std::string path_text(const std::filesystem::path& path);

// The file name part as text; empty when the path has none.
std::string file_name_text(const std::filesystem::path& path);

}  // namespace folionix::jobs
