/*
 * Renders a finding from an English template and its argument, once in English on construction and
 * again through a translator on demand. Each rendering translates the template first and then
 * fills its slots.
 */
#include "sign/message.hpp"

namespace folionix::sign {
namespace {

constexpr std::string_view kSlot = "{}";

}  // namespace

// Replaces one slot only, and a "{}" inside the argument is not filled in turn.
std::string Message::fill_slot(std::string text, std::string_view argument) {
    const std::size_t at = text.find(kSlot);
    if (at == std::string::npos) {
        return text;
    }
    text.replace(at, kSlot.size(), argument);
    return text;
}

std::string identity_translator(std::string_view english) { return std::string(english); }

Message::Message(std::string_view templ) : Message(templ, MessageArg{}) {}

// The template is kept as a view and read again by later renderings, so its characters must
// outlive the message.
Message::Message(std::string_view templ, MessageArg argument)
    : template_(templ), argument_(std::move(argument)) {
    text_ = render(identity_translator);
}

std::string Message::render(const Translator& translate) const {
    std::string translated = translate(template_);
    const auto& value = argument_.value;
    if (const auto* list = std::get_if<MessageArg::List>(&value)) {
        std::string joined;
        for (std::size_t i = 0; i < list->items.size(); ++i) {
            if (i > 0) {
                joined += ", ";
            }
            joined += translate(list->items[i]);
        }
        return fill_slot(std::move(translated), joined);
    }
    if (const auto* text = std::get_if<MessageArg::Text>(&value)) {
        return fill_slot(std::move(translated), text->text);
    }
    if (const auto* pair = std::get_if<MessageArg::Pair>(&value)) {
        // Both slots are found before anything is inserted, so a "{}" in the first value cannot
        // pass for the second slot. In "{} of {}" they sit at 0 and 6, and the 4 characters
        // between them are copied.
        const std::size_t first = translated.find(kSlot);
        if (first == std::string::npos) {
            return translated;
        }
        const std::size_t second = translated.find(kSlot, first + kSlot.size());
        if (second == std::string::npos) {
            return translated;
        }
        std::string out = translated.substr(0, first);
        out += pair->first;
        out.append(translated, first + kSlot.size(), second - first - kSlot.size());
        out += pair->second;
        out.append(translated, second + kSlot.size());
        return out;
    }
    return translated;
}

}  // namespace folionix::sign
