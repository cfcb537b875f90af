#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace folionix::sign {

// Turns an English text into the text to show; the interface passes its translation lookup.
using Translator = std::function<std::string(std::string_view)>;

// Returns the English text unchanged.
std::string identity_translator(std::string_view english);

// What fills a message's "{}" slots.
struct MessageArg {
    struct None {};
    // Fixed English texts, each translated and joined with ", " into the first slot.
    struct List {
        std::vector<std::string_view> items;
    };
    // Inserted as it is into the first slot, never translated.
    struct Text {
        std::string text;
    };
    // Inserted as they are into the first two slots.
    struct Pair {
        std::string first;
        std::string second;
    };

    std::variant<None, List, Text, Pair> value;
};

// A finding of validation: an English template with its argument, rendered in English when made
// and in the reader's language when shown.
class Message {
public:
    explicit Message(std::string_view templ);
    Message(std::string_view templ, MessageArg argument);

    // The message rendered in English.
    const std::string& text() const { return text_; }
    std::string_view templ() const { return template_; }
    const MessageArg& argument() const { return argument_; }

    // The message in the reader's language; a translation that lost a slot shows without its
    // argument.
    std::string render(const Translator& translate) const;

    bool operator==(const Message& other) const { return text_ == other.text_; }

    // The text with its first "{}" replaced by the argument; a text without one unchanged.
    static std::string fill_slot(std::string text, std::string_view argument);

private:
    std::string_view template_;
    MessageArg argument_;
    std::string text_;
};

}  // namespace folionix::sign
