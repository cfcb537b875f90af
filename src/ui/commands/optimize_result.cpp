/*
 * Makes the texts that go with a reduced or optimized copy and supplies one fixed settings form,
 * which is the state shared between calls.
 */
#include "ui/commands/optimize_result.hpp"

#include <fmt/format.h>

#include "i18n/language.hpp"
#include "i18n/lookup.hpp"

namespace folionix::ui::optimize {

std::string optimized_copy_name(std::string_view file_name, bool advanced) {
    const auto dot = file_name.rfind('.');
    // Cutting at the last dot keeps earlier ones: "a.b.pdf" with advanced false gives "a.b
    // (reduced).pdf".
    const std::string_view stem =
        dot == std::string_view::npos ? file_name : file_name.substr(0, dot);
    return fmt::format("{} ({}).pdf", stem, advanced ? "optimized" : "reduced");
}

std::string size_text(std::uint64_t bytes) {
    if (bytes < 1024)
        return i18n::tr_plural(i18n::current_language(), bytes, "{n} byte", "{n} bytes");
    if (bytes < 1024 * 1024)
        return fmt::format("{:.1f} KB", static_cast<double>(bytes) / 1024.0);
    return fmt::format("{:.1f} MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
}

std::string percent_smaller(std::uint64_t before, std::uint64_t after) {
    if (before == 0)
        return "0";
    const double ratio = static_cast<double>(after) / static_cast<double>(before);
    // 200 bytes before and 150 after give "25"; a copy larger than the original gives a negative
    // number.
    return fmt::format("{:.0f}", (1.0 - ratio) * 100.0);
}

const OptimizerForm& quick_reduction_preset() {
    // Built on the first call, then the same object is returned, so the reference stays valid
    // between calls.
    static const OptimizerForm preset = [] {
        OptimizerForm form;
        form.remove_kinds.clear();
        form.color_images = kStandardImages;
        form.gray_images = kStandardImages;
        form.flags = Flags{};
        return form;
    }();
    return preset;
}

}  // namespace folionix::ui::optimize
