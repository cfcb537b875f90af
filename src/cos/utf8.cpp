#include "cos/utf8.hpp"

namespace folionix::cos::utf8 {

Step next(std::string_view bytes, std::size_t pos) {
    return base::next_utf8(bytes, pos);
}

bool is_valid(std::string_view bytes) {
    for (std::size_t pos = 0; pos < bytes.size();) {
        const Step step = next(bytes, pos);
        if (!step.valid) {
            return false;
        }
        pos += step.length;
    }
    return true;
}

std::string decode_lossy(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
        const Step step = next(bytes, pos);
        if (step.valid) {
            out.append(bytes.substr(pos, step.length));
        } else {
            append(out, kReplacement);
        }
        pos += step.length;
    }
    return out;
}

void append(std::string& out, char32_t cp) {
    base::append_utf8(out, cp);
}

}  // namespace folionix::cos::utf8
