#include "cos/dictionary_skim.hpp"

#include "cos/lexer.hpp"

namespace folionix::cos::parser {
namespace {

// Well inside the parser's own limit, so a skimmed value never reaches it.
constexpr std::uint32_t kSkimDepth = 32;
// Eighteen digits always fit the parser's whole numbers.
constexpr std::uint64_t kMostDigits = 18;
constexpr std::uint64_t kObjectNumberLimit = std::uint64_t{1} << 32;

// A cursor that answers false wherever the general reading has a choice to make (comments, stray
// bytes, damaged numbers): the caller then reads the dictionary the general way.
class Skim {
public:
    Skim(ByteView bytes, std::uint64_t position)
        : p_(bytes.data()), n_(bytes.size()), i_(position) {}

    std::uint64_t position() const { return i_; }

    // After "<<": entries up to and including ">>".
    bool dictionary(std::uint32_t depth) {
        while (true) {
            if (!spaces()) return false;
            if (i_ + 1 < n_ && p_[i_] == '>' && p_[i_ + 1] == '>') {
                i_ += 2;
                return true;
            }
            if (i_ >= n_ || p_[i_] != '/') return false;
            ++i_;
            regular_run();
            if (!spaces()) return false;
            // A key without a value before ">>" is read as one; the loop then ends.
            if (i_ + 1 < n_ && p_[i_] == '>' && p_[i_ + 1] == '>') continue;
            if (!value(depth + 1)) return false;
        }
    }

private:
    // White space up to the next byte; false at a comment, where the general reading decides.
    // The loops run on locals: a byte read could alias the cursor's own fields, which would
    // otherwise be stored and loaded again for every byte.
    bool spaces() {
        const std::uint8_t* const p = p_;
        const std::uint64_t n = n_;
        std::uint64_t i = i_;
        while (i < n && is_whitespace(p[i])) ++i;
        i_ = i;
        return i >= n || p[i] != '%';
    }

    void regular_run() {
        const std::uint8_t* const p = p_;
        const std::uint64_t n = n_;
        std::uint64_t i = i_;
        while (i < n && is_regular(p[i])) ++i;
        i_ = i;
    }

    bool value(std::uint32_t depth) {
        if (depth > kSkimDepth || i_ >= n_) return false;
        const std::uint8_t b = p_[i_];
        if (b == '/') {
            ++i_;
            regular_run();
            return true;
        }
        if (is_digit(b) || b == '-' || b == '.' || b == '+') return number();
        if (b == '(') return literal_string();
        if (b == '[') {
            ++i_;
            return array(depth);
        }
        if (b == '<') {
            ++i_;
            if (i_ < n_ && p_[i_] == '<') {
                ++i_;
                return dictionary(depth);
            }
            return hex_string();
        }
        return keyword();
    }

    bool array(std::uint32_t depth) {
        while (true) {
            if (!spaces() || i_ >= n_) return false;
            if (p_[i_] == ']') {
                ++i_;
                return true;
            }
            if (!value(depth + 1)) return false;
        }
    }

    bool keyword() {
        const std::uint64_t start = i_;
        regular_run();
        const std::uint64_t size = i_ - start;
        const auto is = [&](const char* word, std::uint64_t length) {
            if (size != length) return false;
            for (std::uint64_t k = 0; k < length; ++k)
                if (p_[start + k] != static_cast<std::uint8_t>(word[k])) return false;
            return true;
        };
        return is("true", 4) || is("false", 5) || is("null", 4);
    }

    // A number token, and the " G R" that makes a whole non-negative one a reference.
    bool number() {
        const std::uint8_t* const p = p_;
        const std::uint64_t n = n_;
        const std::uint64_t start = i_;
        std::uint64_t i = start;
        std::uint64_t value = 0;
        while (i < n && is_digit(p[i])) value = value * 10 + (p[i++] - '0');
        const std::uint64_t digits = i - start;
        if (i >= n || !is_regular(p[i])) {
            i_ = i;
            if (digits == 0 || digits > kMostDigits) return false;
            reference_tail(value);
            return true;
        }
        // Any token with a point reads as a real, whatever else it holds; a sign is left to the
        // general reading, which makes some signed numbers references ("-0 0 R", "+5 0 R").
        bool point = false;
        while (i < n && is_regular(p[i])) {
            const std::uint8_t b = p[i++];
            if (b == '.') {
                point = true;
            } else if (!is_digit(b) && b != '-' && b != '+') {
                return false;
            }
        }
        i_ = i;
        return point;
    }

    // After a whole number: passes " G R" when it follows, else stays. A comment on the way,
    // which the general reading steps over, is never passed: the skim stops at it next.
    void reference_tail(std::uint64_t number) {
        std::uint64_t k = i_;
        while (k < n_ && is_whitespace(p_[k])) ++k;
        if (k >= n_ || !is_digit(p_[k])) return;
        while (k < n_ && is_digit(p_[k])) ++k;
        if (k < n_ && is_regular(p_[k])) return;  // "0x": a word of its own
        while (k < n_ && is_whitespace(p_[k])) ++k;
        if (k < n_ && p_[k] == 'R' && (k + 1 >= n_ || !is_regular(p_[k + 1])) &&
            number < kObjectNumberLimit) {
            i_ = k + 1;
        }
    }

    // Balanced parentheses; a backslash takes the byte after it, which never counts for them.
    bool literal_string() {
        const std::uint8_t* const p = p_;
        const std::uint64_t n = n_;
        std::uint64_t i = i_ + 1;
        std::uint32_t open = 1;
        while (i < n) {
            const std::uint8_t b = p[i++];
            if (b == '\\') {
                if (i >= n) return false;
                ++i;
            } else if (b == '(') {
                ++open;
            } else if (b == ')' && --open == 0) {
                i_ = i;
                return true;
            }
        }
        return false;
    }

    bool hex_string() {
        const std::uint8_t* const p = p_;
        const std::uint64_t n = n_;
        std::uint64_t i = i_;
        while (i < n) {
            const std::uint8_t b = p[i++];
            if (b == '>') {
                i_ = i;
                return true;
            }
            if (!is_whitespace(b) && hex_digit_value(b) < 0) return false;
        }
        return false;
    }

    const std::uint8_t* p_;
    std::uint64_t n_;
    std::uint64_t i_;
};

}  // namespace

std::optional<std::uint64_t> skim_plain_dictionary(ByteView bytes, std::uint64_t after_open) {
    Skim skim(bytes, after_open);
    if (!skim.dictionary(0)) return std::nullopt;
    return skim.position();
}

}  // namespace folionix::cos::parser
