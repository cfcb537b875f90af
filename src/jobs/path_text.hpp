#pragma once

#include <filesystem>
#include <string>

namespace folionix::jobs {

// A picked path as UTF-8 text for routines that take text and for messages: every byte sequence
// that is not well-formed UTF-8 becomes U+FFFD, one per maximal ill-formed part.
std::string path_text(const std::filesystem::path& path);

// The file name part as text; empty when the path has none.
std::string file_name_text(const std::filesystem::path& path);

// The name proposed when saving a document elsewhere: the file name, with ".pdf" appended unless
// it already ends so in any letter case.
std::string proposed_pdf_name(const std::string& file_name);

}  // namespace folionix::jobs
