/*
 * Builds the checker's messages and fills their placeholders. A message keeps its English template
 * and arguments beside the finished English text, so render() can redo the filling in another
 * language later. Both ways replace {what} first and the other placeholders after it, which lets
 * the problem text carry placeholders of its own.
 */
#include "a11y/message.hpp"

#include <fmt/format.h>

#include "base/utf8.hpp"

namespace folionix::a11y {

std::string fill_placeholders(std::string_view template_text, const MessageArgs& args) {
    std::string out;
    out.reserve(template_text.size() + 16);
    std::string_view rest = template_text;
    while (true) {
        const std::size_t open = rest.find('{');
        if (open == std::string_view::npos) {
            out.append(rest);
            return out;
        }
        out.append(rest.substr(0, open));
        const std::size_t close = rest.find('}', open);
        if (close == std::string_view::npos) {
            out.append(rest.substr(open));
            return out;
        }
        // The key is compared with its braces. In `{a{p}` the candidate runs from the first `{` to
        // the `}`, so it is copied unchanged and the {p} within is not filled.
        const std::string_view candidate = rest.substr(open, close - open + 1);
        const MessageArg* match = nullptr;
        for (const MessageArg& arg : args) {
            if (arg.first.size() == candidate.size() && arg.first == candidate) {
                match = &arg;
                break;
            }
        }
        out.append(match != nullptr ? std::string_view(match->second) : candidate);
        rest.remove_prefix(close + 1);
    }
}

// `from` must not be empty, or `pos` would never advance. Text put in by a replacement is not
// searched again.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    std::size_t pos = 0;
    while (true) {
        const std::size_t at = text.find(from, pos);
        if (at == std::string_view::npos) break;
        out.append(text.substr(pos, at - pos));
        out.append(to);
        pos = at + from.size();
    }
    out.append(text.substr(pos));
    return out;
}

std::string Message::render(const Translator& translate) const {
    std::string translated = translate(template_text);
    for (const MessageArg& arg : args) {
        if (arg.first == "{what}") {
            // Done before the filling: fill_placeholders does not scan values again, so a
            // placeholder inside the problem text would otherwise stay as it is.
            translated = replace_all(translated, "{what}", translate(arg.second));
            break;
        }
    }
    return fill_placeholders(translated, args);
}

Message Message::with_what(std::optional<std::uint64_t> page, std::string_view template_text,
                           std::string_view what, MessageArgs args) {
    Message message;
    message.page = page;
    message.text = fill_placeholders(replace_all(template_text, "{what}", what), args);
    args.emplace_back("{what}", std::string(what));
    message.args = std::move(args);
    // Only a view is kept, as with the argument keys, so the template must outlive the message.
    message.template_text = template_text;
    return message;
}

Message Message::plain(std::string_view template_text, MessageArgs args) {
    Message message;
    message.text = fill_placeholders(template_text, args);
    message.args = std::move(args);
    message.template_text = template_text;
    return message;
}

}  // namespace folionix::a11y

namespace folionix::a11y::checker {

Message element_message(std::optional<std::uint64_t> page, std::string_view type_name,
                        std::optional<cos::ObjectId> id, std::string_view what, MessageArgs args) {
    // Appended after the caller's arguments, and the first match wins, so a {ty} passed in by the
    // caller takes precedence.
    args.emplace_back("{ty}", base::to_valid_utf8(type_name));
    std::string_view template_text = "{ty} element: {what}";
    if (page) {
        // Page indices start at 0 and the text counts from 1: index 4 reads as page 5.
        args.emplace_back("{p}", fmt::format("{}", *page + 1));
        template_text = "{ty} element on page {p}: {what}";
    }
    Message message = Message::with_what(page, template_text, what, std::move(args));
    message.element = id;
    return message;
}

std::vector<Message> single_finding(std::string_view text) {
    std::vector<Message> list;
    list.push_back(Message::plain(text, {}));
    return list;
}

}  // namespace folionix::a11y::checker
