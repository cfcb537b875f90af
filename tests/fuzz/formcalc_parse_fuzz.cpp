// Parses arbitrary bytes as a FormCalc script and runs what parses against a small form with
// tight budgets: nothing may crash, recurse without bound or run past its limits, whatever the
// nesting, operators, string literals, loops or built-in calls hold.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "js/formcalc/interp.hpp"
#include "js/formcalc/parser.hpp"
#include "../js/formcalc_form_double.hpp"

using namespace folionix;
using namespace folionix::js::formcalc;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    const auto block = parse_script(source);
    if (!block) {
        return 0;
    }
    testing::FormDouble form;
    const std::size_t page = form.add(0, "page", NodeClass::Subform);
    const std::size_t row = form.add(page, "row", NodeClass::Subform);
    form.at(row).max_occur = 8;
    form.add(row, "a", NodeClass::Field, "1");
    form.add(page, "total", NodeClass::Field);
    form.set_current(row + 1);
    Interp interp(form);
    interp.loop_budget = 10'000;
    interp.max_depth = 64;
    interp.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    (void)run_script(interp, *block);
    return 0;
}
