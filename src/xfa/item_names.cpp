/*
 * Numbers same-named siblings, turns choice-list values into their save texts and reads plain text
 * out of content. choice_value splits a value into lines and passes each kept line through
 * choice_export_value, which tries the save texts before the display texts.
 */
#include "xfa/item_names.hpp"

#include <algorithm>
#include <map>

#include "base/white_space.hpp"
#include "xfa/rich_text.hpp"

namespace folionix::xfa {

std::vector<std::uint64_t> sibling_indexes(const std::vector<TemplateItem>& items) {
    std::map<std::string_view, std::uint64_t> seen;
    std::vector<std::uint64_t> out;
    out.reserve(items.size());
    for (const TemplateItem& item : items) {
        const std::optional<std::string>& name = common_of(item).name;
        // The count is handed out before it is raised, so names a, b, a give 0, 0, 1.
        out.push_back(name ? seen[*name]++ : 0);
    }
    return out;
}

std::string choice_export_value(const Field& field, std::string_view text) {
    if (field.save_items.empty()) return std::string(text);
    // This search must finish before display texts are tried: with items A, B and save items B, C,
    // the text B stays B and does not become C.
    for (const std::string& save : field.save_items)
        if (save == text) return std::string(text);
    // The lists may differ in length; a display item without a save item at its position keeps its
    // own text.
    for (std::size_t i = 0; i < field.items.size() && i < field.save_items.size(); ++i)
        if (field.items[i] == text) return field.save_items[i];
    return std::string(text);
}

std::string choice_value(const Field& field, std::string_view text) {
    if (field.ui != UiKind::ChoiceList) return std::string(text);
    std::vector<std::string> chosen;
    // A list without display items still keeps one value.
    const std::size_t most = std::max<std::size_t>(field.items.size(), 1);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        line = base::trim_white_space(line);
        if (line.empty()) continue;
        std::string value = choice_export_value(field, line);
        if (!field.multi_select) return value;
        // Compared after conversion, so a display text and its own save text count as one
        // selection.
        if (std::find(chosen.begin(), chosen.end(), value) != chosen.end()) continue;
        chosen.push_back(std::move(value));
        if (chosen.size() >= most) break;
    }
    // With no line to choose, a single choice is the empty text in export form: a blank
    // display item may stand for a save value of its own.
    if (!field.multi_select) return choice_export_value(field, "");
    std::string joined;
    for (const std::string& value : chosen) {
        if (!joined.empty()) joined += '\n';
        joined += value;
    }
    return joined;
}

std::string content_text(const Content& content) {
    if (const auto* text = std::get_if<std::string>(&content)) return *text;
    if (const auto* rich = std::get_if<RichText>(&content)) return rich_text_plain(*rich);
    return {};
}

}  // namespace folionix::xfa
