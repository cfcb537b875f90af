#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace folionix::crypt {

// The characters of UTF-8 text. Each maximal ill-formed subpart becomes one U+FFFD, as Unicode
// recommends, so that bytes which are not text still give a definite result.
std::u32string decode_utf8_lossy(std::string_view text);

// The same text re-encoded as valid UTF-8 (for showing names from a file in messages).
std::string utf8_lossy(std::string_view text);

}  // namespace folionix::crypt
