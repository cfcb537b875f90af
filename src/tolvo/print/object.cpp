/*
 * Looks up and edits dictionary entries, and reads number tokens as values on demand. Entries are
 * scanned in order, and a number's token is never changed by reading it: as_integer and as_real
 * each parse it anew and give nothing when it isn't of their form.
 */
#include "tolvo/print/object.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace folionix::tolvo_print {

// The pointer is into the entry list, so appending or removing entries can leave it dangling.
const Object* Dictionary::get(std::string_view key) const {
    for (const Entry& entry : entries_)
        if (entry.key == key)
            return &entry.value;
    return nullptr;
}

// The key isn't checked for a duplicate: get() would go on finding the earlier entry.
void Dictionary::append(std::string key, Object value) {
    entries_.push_back(Entry{std::move(key), std::move(value)});
}

void Dictionary::remove(std::string_view key) {
    std::erase_if(entries_, [&](const Entry& entry) { return entry.key == key; });
}

std::optional<std::int64_t> Object::as_integer() const {
    const Number* number = as_number();
    if (!number)
        return std::nullopt;
    std::string_view text = number->token;
    // One sign at most, then digits only; from_chars takes a minus but no plus.
    const bool plus = text.starts_with('+');
    const std::string_view digits = plus || text.starts_with('-') ? text.substr(1) : text;
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    // Dropped only after the check above, or "+-5" would reach from_chars as "-5" and pass. A
    // minus stays in, so that the lowest 64-bit value can be read.
    if (plus)
        text = digits;
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<double> Object::as_real() const {
    const Number* number = as_number();
    if (!number)
        return std::nullopt;
    std::string_view text = number->token;
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // At least one digit is required, so "." is refused, and a second sign fails as a foreign
    // character.
    if (std::count(text.begin(), text.end(), '.') > 1 ||
        text.find_first_not_of("0123456789.") != std::string_view::npos ||
        text.find_first_of("0123456789") == std::string_view::npos)
        return std::nullopt;
    // from_chars takes neither a sign nor a lone leading point.
    std::string digits = text.starts_with('.') ? "0" + std::string(text) : std::string(text);
    double value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                           std::chars_format::fixed);
    // A number too large for a double ends here as none, not as infinity.
    if (ec != std::errc{} || end != digits.data() + digits.size() || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

}  // namespace folionix::tolvo_print
