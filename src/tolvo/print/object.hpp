#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace folionix::tolvo_print {

class Object;
struct Entry;

// Entries in the order they stand; the parser never leaves a key twice.
class Dictionary {
  public:
    Dictionary() = default;
    Dictionary(const Dictionary&);
    Dictionary(Dictionary&&) noexcept;
    Dictionary& operator=(const Dictionary&);
    Dictionary& operator=(Dictionary&&) noexcept;
    ~Dictionary();

    // The value of the first entry whose key is these bytes.
    const Object* get(std::string_view key) const;
    void append(std::string key, Object value);
    // Removes every entry with the key.
    void remove(std::string_view key);

    const std::vector<Entry>& entries() const { return entries_; }
    std::vector<Entry>& entries() { return entries_; }

    bool operator==(const Dictionary&) const;

  private:
    std::vector<Entry> entries_;
};

// A number kept as the bytes of its token, so that it is written back exactly.
struct Number {
    std::string token;
    bool operator==(const Number&) const = default;
};

// A name's decoded bytes, without the slash.
struct Name {
    std::string bytes;
    bool operator==(const Name&) const = default;
};

// A string's raw token with its delimiters: "(...)" with its escapes as written, or "<...>".
struct StringToken {
    std::string token;
    bool operator==(const StringToken&) const = default;
};

struct Reference {
    std::uint32_t number = 0;
    std::uint16_t generation = 0;
    bool operator==(const Reference&) const = default;
};

using Array = std::vector<Object>;

class Object {
  public:
    using Value =
        std::variant<std::monostate, bool, Number, Name, StringToken, Array, Dictionary, Reference>;

    Object() = default;
    Object(bool b) : value_(b) {}
    Object(Number n) : value_(std::move(n)) {}
    Object(Name n) : value_(std::move(n)) {}
    Object(StringToken s) : value_(std::move(s)) {}
    Object(Array a) : value_(std::move(a)) {}
    Object(Dictionary d) : value_(std::move(d)) {}
    Object(Reference r) : value_(r) {}

    const Value& value() const { return value_; }
    bool is_null() const { return std::holds_alternative<std::monostate>(value_); }
    const bool* as_bool() const { return std::get_if<bool>(&value_); }
    const Number* as_number() const { return std::get_if<Number>(&value_); }
    const Name* as_name() const { return std::get_if<Name>(&value_); }
    const StringToken* as_string() const { return std::get_if<StringToken>(&value_); }
    const Array* as_array() const { return std::get_if<Array>(&value_); }
    const Dictionary* as_dict() const { return std::get_if<Dictionary>(&value_); }
    const Reference* as_reference() const { return std::get_if<Reference>(&value_); }
    bool is_name(std::string_view bytes) const {
        const Name* n = as_name();
        return n && n->bytes == bytes;
    }

    // A Number whose token is an optional sign and decimal digits, within 64 bits ("1.0" is not).
    std::optional<std::int64_t> as_integer() const;
    // A Number whose token is a finite decimal: an optional sign, digits with at most one point.
    std::optional<double> as_real() const;

    bool operator==(const Object&) const = default;

  private:
    Value value_;
};

struct Entry {
    std::string key;
    Object value;
    bool operator==(const Entry&) const = default;
};

inline Dictionary::Dictionary(const Dictionary&) = default;
inline Dictionary::Dictionary(Dictionary&&) noexcept = default;
inline Dictionary& Dictionary::operator=(const Dictionary&) = default;
inline Dictionary& Dictionary::operator=(Dictionary&&) noexcept = default;
inline Dictionary::~Dictionary() = default;
inline bool Dictionary::operator==(const Dictionary& other) const {
    return entries_ == other.entries_;
}

}  // namespace folionix::tolvo_print
