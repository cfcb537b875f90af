#include "ui/text/collapse_whitespace.hpp"

#include <string_view>

#include "base/utf8.hpp"
#include "base/white_space.hpp"

namespace folionix::ui {

std::string collapse_whitespace(std::string text) {
    const std::string_view in(text);
    std::string out;
    out.reserve(in.size());
    bool gap = false;  // white space since the last word
    std::size_t pos = 0;
    while (pos < in.size()) {
        const base::Utf8Step step = base::next_utf8(in, pos);
        // A broken sequence is not white space; its bytes are kept as they are.
        const std::size_t length = step.length == 0 ? 1 : step.length;
        if (step.valid && base::is_white_space(step.code_point)) {
            gap = true;
        } else {
            if (gap && !out.empty())
                out.push_back(' ');
            gap = false;
            out.append(in.substr(pos, length));
        }
        pos += length;
    }
    return out;
}

}  // namespace folionix::ui
