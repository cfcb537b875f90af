#include "engine/commands/annotation_label.hpp"

#include <array>
#include <utility>

namespace folionix::engine {

std::string_view annotation_subtype_label(std::string_view subtype) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kLabels{{
        {"Ink", "Pencil"},
        {"Text", "Sticky Note"},
        {"FreeText", "Text Box"},
        {"Square", "Rectangle"},
        {"Circle", "Oval"},
        {"Caret", "Inserted Text"},
        {"Redact", "Redaction"},
        {"PolyLine", "Polygonal Line"},
        {"StrikeOut", "Strikethrough"},
        {"FileAttachment", "File Attachment"},
    }};
    for (const auto& [name, label] : kLabels) {
        if (name == subtype) return label;
    }
    return subtype;
}

}  // namespace folionix::engine
