#include "ui/fill_sign/signature_editor.hpp"

#include <algorithm>

#include "base/utf8.hpp"
#include "base/white_space.hpp"

namespace folionix::ui::fill_sign {

namespace {

// The first character of every word, words split at Unicode white space.
std::string word_initials(std::string_view name) {
    std::string out;
    bool at_word_start = true;
    for (std::size_t i = 0; i < name.size();) {
        const base::Utf8Step step = base::next_utf8(name, i);
        const std::size_t length = std::max<std::size_t>(step.length, 1);
        const bool space = step.valid && base::is_white_space(step.code_point);
        if (!space && at_word_start) out.append(name.substr(i, length));
        at_word_start = space;
        i += length;
    }
    return out;
}

}  // namespace

SignatureEditor SignatureEditor::from_saved(const settings::SavedSignature& saved, Kind kind) {
    return SignatureEditor{kind, saved, true};
}

SignatureEditor SignatureEditor::for_name(std::string_view name, Kind kind) {
    const std::string_view trimmed = base::trim_white_space(name);
    std::string text = kind == Kind::Initials ? word_initials(trimmed) : std::string(trimmed);
    return SignatureEditor{kind, settings::Typed{std::move(text)}, false};
}

SignatureEditor SignatureEditor::open(const std::optional<settings::SavedSignature>& saved,
                                      Kind kind, std::string_view user_name) {
    return saved ? from_saved(*saved, kind) : for_name(user_name, kind);
}

}  // namespace folionix::ui::fill_sign
