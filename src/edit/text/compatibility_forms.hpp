#pragma once

#include <vector>

namespace folionix::edit {

// The characters whose compatibility decomposition is the ideograph alone: its Kangxi and
// supplementary radicals and its compatibility ideographs. A producer may map an ideograph's
// glyph to one of them and give the ideograph itself only as the span's ActualText.
const std::vector<char32_t>& compatibility_forms(char32_t ideograph);

}  // namespace folionix::edit
