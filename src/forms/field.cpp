#include "forms/field.hpp"

#include <fmt/format.h>

#include "forms/quoted.hpp"

namespace folionix::forms {

namespace {

std::string wrap(std::string_view variant, const std::vector<std::string>& items, bool pretty) {
    std::string out = fmt::format("{}(", variant);
    if (pretty && !items.empty()) {
        out += '\n';
        for (const std::string& item : items) {
            out += fmt::format("    {},\n", item);
        }
    } else {
        for (std::size_t i = 0; i < items.size(); ++i) {
            out += i ? ", " + items[i] : items[i];
        }
    }
    return out + ")";
}

}  // namespace

std::string debug_text(const FieldValue& value, bool pretty) {
    if (const auto* text = std::get_if<TextValue>(&value)) {
        return wrap("Text", {quoted(text->text)}, pretty);
    }
    if (const auto* check = std::get_if<CheckValue>(&value)) {
        return wrap("Check", {check->checked ? "true" : "false"}, pretty);
    }
    if (const auto* radio = std::get_if<RadioValue>(&value)) {
        return wrap("Radio",
                    {radio->export_value ? wrap("Some", {quoted(*radio->export_value)}, pretty)
                                         : std::string("None")},
                    pretty);
    }
    const auto& choice = std::get<ChoiceValue>(value);
    std::string list = "[";
    for (std::size_t i = 0; i < choice.selected.size(); ++i) {
        if (pretty) {
            list += fmt::format("\n        {},", quoted(choice.selected[i]));
        } else {
            list += (i ? ", " : "") + quoted(choice.selected[i]);
        }
    }
    list += pretty && !choice.selected.empty() ? "\n    ]" : "]";
    return wrap("Choice", {list}, pretty);
}

}  // namespace folionix::forms
