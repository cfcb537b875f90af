#pragma once

#include <concepts>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/gcc_uninitialized.hpp"
#include "cos/byte_buffer.hpp"
#include "cos/object_id.hpp"
#include "cos/renumber_map.hpp"

namespace folionix::filters {
struct Filter;
}

namespace folionix::cos {

class Object;
struct DictEntry;
class Error;

struct Null {
    bool operator==(const Null&) const = default;
};

// A PDF string: any bytes, no implied encoding. `hex` records the <...> form.
struct String {
    std::string bytes;
    bool hex = false;

    bool operator==(const String&) const = default;
};

// A PDF name: its bytes without the slash, #xx escapes already resolved.
struct Name {
    std::string bytes;

    bool operator==(const Name&) const = default;
};

using Array = std::vector<Object>;

// Insertion-ordered dictionary. Keys are compared as exact bytes and every lookup sees the first
// entry with a key; `set` keeps keys unique, but a dictionary built from a list may repeat one.
class Dictionary {
public:
    Dictionary() = default;
    explicit Dictionary(std::vector<DictEntry> entries);
    Dictionary(std::initializer_list<DictEntry> entries);
    // Defined after DictEntry: some compilers instantiate the vector's members here, where
    // DictEntry is still incomplete.
    Dictionary(const Dictionary&);
    Dictionary(Dictionary&&) noexcept;
    Dictionary& operator=(const Dictionary&);
    Dictionary& operator=(Dictionary&&) noexcept;
    ~Dictionary();

    const Object* get(std::string_view key) const;
    Object* get_mut(std::string_view key);
    // Integer, or a finite whole Real converted with saturation; nothing else.
    std::optional<std::int64_t> get_integer(std::string_view key) const;
    std::optional<std::string_view> get_name(std::string_view key) const;
    std::optional<ObjectId> get_reference(std::string_view key) const;
    bool contains_key(std::string_view key) const;

    // Replaces the value of the first entry with the key in place, or appends a new entry.
    void set(std::string_view key, Object value);
    // Removes the first entry with the key and returns its value; later entries keep their order.
    std::optional<Object> remove(std::string_view key);

    const std::vector<DictEntry>& entries() const { return entries_; }
    std::vector<DictEntry>& entries() { return entries_; }
    std::size_t size() const;
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    bool operator==(const Dictionary& other) const;

    // Appends the dictionary in PDF syntax, as the Dictionary kind of Object::write_to does.
    void write_to(Bytes& out) const;

private:
    std::vector<DictEntry> entries_;
};

// A PDF stream: its dictionary and the window [start, end) of a shared buffer holding the raw
// (still encoded, still encrypted) data. Made, copied, moved and destroyed in object.cpp: every
// file that destroys an Object reaches a stream's teardown, and written inline each of them
// compiled it again.
struct Stream {
    Dictionary dict;
    SharedBuffer buffer;
    std::uint64_t start = 0;
    std::uint64_t end = 0;

    Stream();
    Stream(Dictionary dict, SharedBuffer buffer, std::uint64_t start, std::uint64_t end);
    Stream(const Stream& other);
    Stream(Stream&& other) noexcept;
    Stream& operator=(const Stream& other);
    Stream& operator=(Stream&& other) noexcept;
    ~Stream();

    // Takes both over; the window covers all the bytes. The dictionary is left as it is.
    static Stream make(Dictionary dict, Bytes bytes);

    // The bytes of the window, or nothing when the window does not fit the buffer.
    ByteView raw_data() const;
    // Equal raw data; the same buffer and window compare equal without reading bytes.
    bool data_eq(const Stream& other) const;

    // Stream data (cos/stream_data.hpp has the limit and the complete types).
    // A stream of `bytes` compressed with FlateDecode; /Filter is set, /DecodeParms dropped.
    static Stream new_flate(Dictionary dict, ByteView bytes);
    // The filters of /Filter with their /DecodeParms, Crypt left out; references are not followed.
    std::vector<filters::Filter> filter_chain() const;
    // The decoded data, at most `limit` bytes (never above 1 GiB); damaged data gives what could
    // be decoded before the damage.
    std::expected<Bytes, Error> decode(std::uint64_t limit) const;
    // The decoded data under the 1 GiB cap; any damage fails.
    std::expected<Bytes, Error> decode_strict() const;
    // The output of the first filter alone, strictly.
    std::expected<Bytes, Error> decode_first_filter(std::uint64_t limit) const;

    bool operator==(const Stream& other) const { return dict == other.dict && data_eq(other); }
};

enum class Kind : std::uint8_t {
    Null,
    Boolean,
    Integer,
    Real,
    String,
    Name,
    Array,
    Dictionary,
    Stream,
    Reference,
};

// Holds a stream out of line so that an Object stays small; copying copies the stream
// (dictionary cloned, buffer shared).
class StreamBox {
public:
    explicit StreamBox(Stream stream) : stream_(std::make_unique<Stream>(std::move(stream))) {}
    StreamBox(const StreamBox& other) : stream_(std::make_unique<Stream>(*other.stream_)) {}
    StreamBox(StreamBox&&) noexcept = default;
    StreamBox& operator=(const StreamBox& other) {
        stream_ = std::make_unique<Stream>(*other.stream_);
        return *this;
    }
    StreamBox& operator=(StreamBox&&) noexcept = default;

    const Stream& get() const { return *stream_; }
    Stream& get() { return *stream_; }
    bool operator==(const StreamBox& other) const { return *stream_ == *other.stream_; }

private:
    std::unique_ptr<Stream> stream_;
};

// One PDF value of exactly one of ten kinds. Copying an Object is a deep copy, except that stream
// data stays shared. Equality is strict: kinds must match, Integer 1 differs from Real 1.0.
// The implicit copies and moves, inlined into a caller's loop, draw GCC's false report on the
// alternatives not held.
FOLIONIX_GCC_MAYBE_UNINITIALIZED_OFF
class Object {
FOLIONIX_GCC_MAYBE_UNINITIALIZED_ON
public:
    using Value = std::variant<Null, bool, std::int64_t, double, String, Name, Array, Dictionary,
                               StreamBox, ObjectId>;

    Object() = default;
    Object(Null) {}
    Object(bool b) : value_(b) {}
    template <std::integral I>
        requires(!std::same_as<I, bool>)
    Object(I i) : value_(static_cast<std::int64_t>(i)) {}
    Object(double d) : value_(d) {}
    Object(String s) : value_(std::move(s)) {}
    Object(Name n) : value_(std::move(n)) {}
    Object(Array a) : value_(std::move(a)) {}
    Object(Dictionary d) : value_(std::move(d)) {}
    Object(Stream s) : value_(StreamBox(std::move(s))) {}
    Object(ObjectId id) : value_(id) {}
    // Guards against a string literal turning silently into a Boolean.
    Object(const char*) = delete;

    static Object name(std::string_view bytes) { return Name{std::string(bytes)}; }
    static Object string(std::string_view bytes, bool hex = false) {
        return String{std::string(bytes), hex};
    }

    Object clone() const { return *this; }

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    const Value& value() const { return value_; }

    bool is_null() const { return kind() == Kind::Null; }
    bool is_name(std::string_view bytes) const {
        auto n = as_name();
        return n && *n == bytes;
    }

    std::optional<bool> as_bool() const;
    std::optional<std::int64_t> as_integer() const;
    std::optional<double> as_real() const;
    // Integer or Real, as a double.
    std::optional<double> as_number() const;
    // An Integer, or a finite Real without fraction converted with saturation.
    std::optional<std::int64_t> as_whole_number() const;
    const String* as_string() const { return std::get_if<String>(&value_); }
    String* as_string() { return std::get_if<String>(&value_); }
    std::optional<std::string_view> as_name() const;
    const Array* as_array() const { return std::get_if<Array>(&value_); }
    Array* as_array() { return std::get_if<Array>(&value_); }
    const Dictionary* as_dict() const { return std::get_if<Dictionary>(&value_); }
    Dictionary* as_dict() { return std::get_if<Dictionary>(&value_); }
    const Stream* as_stream() const;
    Stream* as_stream();
    std::optional<ObjectId> as_reference() const;

    bool operator==(const Object& other) const;

    // Appends the object in PDF syntax, with no white space around it (cos/writer.cpp).
    void write_to(Bytes& out) const;
    // A copy whose references follow `map`; references the map lacks become Null
    // (cos/renumber.cpp).
    Object renumber(const RenumberMap& map) const;

private:
    Value value_;
};

FOLIONIX_GCC_MAYBE_UNINITIALIZED_OFF
struct DictEntry {
FOLIONIX_GCC_MAYBE_UNINITIALIZED_ON
    std::string key;
    Object value;

    bool operator==(const DictEntry&) const = default;
};

inline Dictionary::Dictionary(const Dictionary&) = default;
inline Dictionary::Dictionary(Dictionary&&) noexcept = default;
inline Dictionary& Dictionary::operator=(const Dictionary&) = default;
inline Dictionary& Dictionary::operator=(Dictionary&&) noexcept = default;
inline Dictionary::~Dictionary() = default;
inline std::size_t Dictionary::size() const { return entries_.size(); }

// An immutable object shared between the document's caches and its readers; identity is the
// allocation. Nobody changes an object behind this handle.
using SharedObject = std::shared_ptr<const Object>;

inline SharedObject share(Object object) {
    return std::make_shared<const Object>(std::move(object));
}

}  // namespace folionix::cos
