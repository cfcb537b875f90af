// Parses arbitrary bytes as a FormCalc script: nothing may crash, recurse without bound or take
// long, whatever the nesting, operators or string literals hold.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "js/formcalc/parser.hpp"

using namespace folionix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    (void)js::formcalc::parse_script(source);
    return 0;
}
