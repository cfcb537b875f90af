#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Names of the picture files written into the clipboard folder when an image is copied as a file.
namespace folionix::ui::clipboard {

// The document's file name before its last ".", with controls and \ / : * ? " < > | as "_", at
// most 80 characters, trimmed of white space and then of dots; "Quib" when nothing is left.
inline constexpr std::size_t kMaxCopiedStemChars = 80;
std::string copied_file_stem(std::string_view document_file_name);

// "{stem} p{page} img{image}.{extension}", page and image counted from 0 and shown from 1.
std::string copied_file_name(std::string_view stem, std::uint64_t page, std::uint64_t image,
                             std::string_view extension);

// Whether a name has the form copied_file_name gives (a non-empty stem, decimal numbers, "png" or
// "jpg" in lower case), so that clearing the folder removes this program's copies and only them.
bool is_copied_file_name(std::string_view name);

}  // namespace folionix::ui::clipboard
