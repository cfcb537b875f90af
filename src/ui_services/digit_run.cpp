#include "ui_services/digit_run.hpp"

namespace folionix::ui::combine {

std::string take_digit_run(std::string_view& rest) {
    std::string digits;
    while (!rest.empty() && rest.front() >= '0' && rest.front() <= '9') {
        if (!(digits.empty() && rest.front() == '0')) {
            digits.push_back(rest.front());
        }
        rest.remove_prefix(1);
    }
    return digits;
}

}  // namespace folionix::ui::combine
