/*
 * Both trims only move the ends of the view, so nothing is copied and the result lives as long as
 * the caller's text.
 */
#include "ui/text/text_trims.hpp"

namespace folionix::ui {

namespace {


bool is_angle_bracket(char c) {
    return c == '<' || c == '>';
}

}  // namespace

std::string_view trim_angle_brackets(std::string_view text) {
    // Testing for empty first keeps front() defined when the text is nothing but brackets.
    while (!text.empty() && is_angle_bracket(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_angle_bracket(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view trim_percent_suffix(std::string_view text) {
    while (!text.empty() && text.back() == '%')
        text.remove_suffix(1);
    return text;
}

}  // namespace folionix::ui
