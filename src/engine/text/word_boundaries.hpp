#pragma once

#include <cstddef>
#include <string_view>

namespace folionix::engine {

// Splits UTF-8 text at the default word boundaries of UAX #29, with no tailoring and no
// dictionary: ICU's own word iterator groups Han and Kana runs by dictionary, which would make a
// word count depend on its word lists. Allocates nothing; ill-formed bytes count as U+FFFD.
class WordSegmenter {
  public:
    explicit WordSegmenter(std::string_view text) : text_(text) {}

    // The next segment, or an empty view once the text is used up.
    std::string_view next();

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace folionix::engine
