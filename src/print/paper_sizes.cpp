#include "print/paper_sizes.hpp"

namespace folionix::print {

std::optional<std::string_view> paper_form_name(std::size_t index) {
    constexpr std::array<std::string_view, 6> kForms{"Letter", "Legal", "Tabloid",
                                                     "A3",     "A4",    "A5"};
    if (index < kForms.size())
        return kForms[index];
    if (index == 19)
        return "w288h432";
    return std::nullopt;
}

}  // namespace folionix::print
