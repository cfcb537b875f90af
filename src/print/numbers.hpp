#pragma once

#include <string>

namespace folionix::print {

// A number as the PDF writer writes a real: non-finite as 0, whole values below 1e15 as
// integers, else the shortest decimal that reads back the same. Placement matrices use it.
std::string pdf_number(double value);

// A number of generated marks and appearance placements: four decimals, trailing zeros and a
// trailing point dropped, "-0" written "0".
std::string mark_number(double value);

}  // namespace folionix::print
