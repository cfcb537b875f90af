#include "ui/field_props/da_readers.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>

#include "base/utf8.hpp"
#include "base/white_space.hpp"

namespace folionix::ui::field_props {

namespace {

// Calls `at_tf(before_size, size)` at every "Tf" token with the two tokens before it (absent at
// the start of the text).
template <typename AtTf>
void each_tf(std::string_view da, AtTf&& at_tf) {
    std::array<std::optional<std::string_view>, 2> before{};  // two back, one back
    std::size_t pos = 0;
    constexpr std::size_t none = std::string_view::npos;
    std::size_t token_start = none;
    const auto finish = [&](std::size_t end) {
        if (token_start == none)
            return;
        const std::string_view token = da.substr(token_start, end - token_start);
        token_start = none;
        if (token == "Tf")
            at_tf(before[0], before[1]);
        before[0] = before[1];
        before[1] = token;
    };
    while (pos < da.size()) {
        const base::Utf8Step step = base::next_utf8(da, pos);
        const std::size_t length = step.length > 0 ? step.length : 1;
        if (step.valid && base::is_white_space(step.code_point)) {
            finish(pos);
        } else if (token_start == none) {
            token_start = pos;
        }
        pos += length;
    }
    finish(da.size());
}

}  // namespace

std::string_view da_font_name(std::string_view da) {
    std::string_view name = "Helv";
    each_tf(da, [&](std::optional<std::string_view> font, std::optional<std::string_view>) {
        std::string_view found = font.value_or(std::string_view());
        while (found.starts_with('/'))
            found.remove_prefix(1);
        name = found;
    });
    return name;
}

double da_font_size(std::string_view da) {
    double size = 0;
    each_tf(da, [&](std::optional<std::string_view>, std::optional<std::string_view> operand) {
        size = 0;
        if (!operand)
            return;
        std::string_view text = *operand;
        // The parser refuses a leading plus sign that PDF numbers may carry.
        if (text.starts_with('+') && !text.substr(1).starts_with('-'))
            text.remove_prefix(1);
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size())
            return;
        if (std::isfinite(value) && value >= 0)
            size = value;
    });
    return size;
}

}  // namespace folionix::ui::field_props
