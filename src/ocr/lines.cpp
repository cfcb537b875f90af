#include "ocr/lines.hpp"

#include <algorithm>

#include "base/white_space.hpp"

namespace folionix::ocr {
namespace {

bool white_space_only(std::string_view text) { return base::trim_white_space(text).empty(); }

}  // namespace

std::vector<OcrWord> line_words(std::span<const LineChar> chars) {
    std::vector<OcrWord> words;
    std::optional<OcrWord> current;
    std::array<std::int32_t, 4> box{};
    const auto finish = [&] {
        if (current && !white_space_only(current->text)) {
            current->bbox = {static_cast<float>(box[0]), static_cast<float>(box[1]),
                             static_cast<float>(box[2]), static_cast<float>(box[3])};
            words.push_back(std::move(*current));
        }
        current.reset();
    };
    for (const LineChar& c : chars) {
        if (c.text == " ") {
            finish();
            continue;
        }
        if (!current) {
            current = OcrWord{};
            box = c.box;
        } else {
            box = {std::min(box[0], c.box[0]), std::min(box[1], c.box[1]),
                   std::max(box[2], c.box[2]), std::max(box[3], c.box[3])};
        }
        current->text += c.text;
    }
    finish();
    return words;
}

OcrLines collect_lines(std::span<const EngineLine> lines) {
    OcrLines out;
    for (const EngineLine& line : lines) {
        if (!line) continue;
        std::vector<OcrWord> words = line_words(*line);
        if (!words.empty()) out.push_back(std::move(words));
    }
    return out;
}

}  // namespace folionix::ocr
