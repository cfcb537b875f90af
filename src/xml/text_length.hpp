#pragma once

#include <cstddef>
#include <string_view>

namespace folionix::xml {

// Whether some element of `text` holds more than `bound` bytes of direct text (character data
// and CDATA with references resolved, as a parse gives it; text inside child elements is the
// child's), or some attribute a value longer than that. The text is read as the readers read it,
// ill-formed UTF-8 as U+FFFD, but in pieces, so finding out costs little memory whatever the
// size of the text. A text the readers would refuse (malformed, a document type, too deep or of
// too many nodes) answers false: the reader's own refusal says more. With `within`, only text
// and attributes inside an element of that local name (at any depth, itself included) count.
bool has_text_longer_than(std::string_view text, std::size_t bound, std::string_view within = {});

}  // namespace folionix::xml
