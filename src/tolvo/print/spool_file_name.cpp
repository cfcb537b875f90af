#include "tolvo/print/spool_file_name.hpp"

#include <algorithm>
#include <cctype>

#include <unicode/uchar.h>

#include "base/utf8.hpp"

namespace folionix::tolvo_print {

namespace {

constexpr std::size_t kMaxNameCharacters = 100;

bool reserved_stem(std::string stem) {
    for (char& c : stem)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL")
        return true;
    return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) &&
           std::isdigit(static_cast<unsigned char>(stem[3]));
}

// Letters and digits of any script (numbers written as such included: ², Ⅻ, ½), the few
// ASCII marks queue names read well with; any other character, even one a file name may hold
// (€, –, ’), shows in the queue as "_".
bool kept_character(const base::Utf8Step& step) {
    const char32_t c = step.code_point;
    if (!step.valid)
        return false;
    if (c < 0x80 && std::string_view(" ()-._").find(static_cast<char>(c)) != std::string_view::npos)
        return true;
    const auto u = static_cast<UChar32>(c);
    const int type = u_charType(u);
    return u_hasBinaryProperty(u, UCHAR_ALPHABETIC) || type == U_DECIMAL_DIGIT_NUMBER ||
           type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

}  // namespace

std::string spool_file_name(std::string_view title) {
    if (title.ends_with(".pdf") || title.ends_with(".PDF"))
        title.remove_suffix(4);
    std::string name;
    std::size_t characters = 0;
    for (std::size_t at = 0; at < title.size() && characters < kMaxNameCharacters; ++characters) {
        const base::Utf8Step step = base::next_utf8(title, at);
        const bool kept = kept_character(step);
        if (kept)
            name.append(title.substr(at, step.length));
        else
            name.push_back('_');
        at += step.length;
    }
    while (!name.empty() && (name.back() == '.' || name.back() == ' '))
        name.pop_back();
    const auto first = name.find_first_not_of(" \t\r\n");
    name = first == std::string::npos ? "" : name.substr(first);
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back())))
        name.pop_back();
    if (name.empty())
        return "Print.pdf";
    std::string stem = name.substr(0, name.find('.'));
    while (!stem.empty() && std::isspace(static_cast<unsigned char>(stem.back())))
        stem.pop_back();
    return reserved_stem(stem) ? "_" + name + ".pdf" : name + ".pdf";
}

}  // namespace folionix::tolvo_print
