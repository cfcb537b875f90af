#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cos/object_id.hpp"

namespace folionix::a11y {

// A placeholder key with its braces ("{p}") and its value.
using MessageArg = std::pair<std::string_view, std::string>;
using MessageArgs = std::vector<MessageArg>;
// English text in, text to show out.
using Translator = std::function<std::string(std::string_view)>;

// One finding of the checker: the English template (the translation key), its arguments, the
// filled English text and the place it is about.
struct Message {
    std::optional<std::uint64_t> page;                 // index in the page list
    std::optional<std::array<double, 4>> area;         // left, bottom, right, top
    std::string text;
    MessageArgs args;
    std::string_view template_text;
    std::optional<cos::ObjectId> element;

    // The template translated, its "{what}" replaced by the translated problem text, then filled.
    std::string render(const Translator& translate) const;

    // A message whose "{what}" is an English problem text, itself possibly with placeholders.
    static Message with_what(std::optional<std::uint64_t> page, std::string_view template_text,
                             std::string_view what, MessageArgs args);
    // A message with arguments and nothing else.
    static Message plain(std::string_view template_text, MessageArgs args);
};

// One pass over the template: each "{...}" whose whole text is a key becomes the first such
// key's value; values are not scanned again, and a "{" without a later "}" ends the filling.
std::string fill_placeholders(std::string_view template_text, const MessageArgs& args);

// Every occurrence of `from` replaced by `to`.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to);

}  // namespace folionix::a11y

namespace folionix::a11y::checker {

// A finding about a structure element: "{ty} element on page {p}: {what}", or without a page
// "{ty} element: {what}".
Message element_message(std::optional<std::uint64_t> page, std::string_view type_name,
                        std::optional<cos::ObjectId> id, std::string_view what, MessageArgs args);

// A list of one message whose text is its template.
std::vector<Message> single_finding(std::string_view text);

}  // namespace folionix::a11y::checker
