// Arbitrary bytes through the script host's own readers of script text: the source check, the
// util.printf, util.printd and util.printx pictures, and the number a field value reads as.
// Nothing may crash, loop or grow past the printf output limit.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "js/check_source.hpp"
#include "js/field_values.hpp"
#include "js/util_format.hpp"

using namespace folionix::js;

namespace {

// Values alternate between a number and a text, as scripts pass either.
class FixedValues final : public PrintfValues {
  public:
    std::expected<double, Thrown> number(std::size_t index) override {
        return index % 2 ? -1234567.891 : 1e300;
    }
    std::expected<std::string, Thrown> text(std::size_t index) override {
        return index % 3 ? std::string("\xc3\xa9t\xc3\xa9") : std::string();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    (void)check_source(input);
    FixedValues values;
    if (const auto printed = util_printf(input, values); printed && printed->size() > kMaxPrintfOutput) {
        __builtin_trap();
    }
    (void)util_printd(input, DateParts{2024, 2, 5, 2, 14, 30, 5});
    const std::size_t half = size / 2;
    (void)util_printx(input.substr(0, half), input.substr(half));
    (void)value_number(input);
    return 0;
}
