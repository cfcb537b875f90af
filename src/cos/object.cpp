/*
 * Holds the behaviour of PDF values: dictionaries as ordered entry lists, streams as windows into
 * a buffer, and typed access to the variant inside an object. The typed dictionary getters look
 * the key up and then ask the value for its type, so an absent key and a value of another type
 * both give nothing. References are handed back as ids and not followed here, so a caller that
 * expects an indirect value must load it first.
 */
#include "cos/object.hpp"

#include <algorithm>
#include <type_traits>
#include <utility>

#include "base/numeric.hpp"

namespace folionix::cos {

// Entries are taken as given, repeated keys included; get, set and remove then act on the first
// one with the key.
Dictionary::Dictionary(std::vector<DictEntry> entries) : entries_(std::move(entries)) {}

Dictionary::Dictionary(std::initializer_list<DictEntry> entries) : entries_(entries) {}

// A linear search in entry order. The pointer leads into the entry list, so adding or removing
// entries can leave it dangling.
const Object* Dictionary::get(std::string_view key) const {
    for (const auto& e : entries_) {
        if (e.key == key) {
            return &e.value;
        }
    }
    return nullptr;
}

Object* Dictionary::get_mut(std::string_view key) {
    // The cast is sound because this method is not const, so the entry found is not const either.
    return const_cast<Object*>(std::as_const(*this).get(key));
}

std::optional<std::int64_t> Dictionary::get_integer(std::string_view key) const {
    const Object* v = get(key);
    return v ? v->as_whole_number() : std::nullopt;
}

std::optional<std::string_view> Dictionary::get_name(std::string_view key) const {
    const Object* v = get(key);
    return v ? v->as_name() : std::nullopt;
}

std::optional<ObjectId> Dictionary::get_reference(std::string_view key) const {
    const Object* v = get(key);
    return v ? v->as_reference() : std::nullopt;
}

bool Dictionary::contains_key(std::string_view key) const {
    return get(key) != nullptr;
}

// An existing key keeps its place and a new one goes to the end, so the order of entries survives
// an edit.
void Dictionary::set(std::string_view key, Object value) {
    if (Object* existing = get_mut(key)) {
        *existing = std::move(value);
        return;
    }
    entries_.push_back(DictEntry{std::string(key), std::move(value)});
}

std::optional<Object> Dictionary::remove(std::string_view key) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const DictEntry& e) { return e.key == key; });
    if (it == entries_.end()) {
        return std::nullopt;
    }
    // The value is moved out first because erase destroys the entry. If the key was repeated, the
    // next entry with it becomes visible to get.
    Object value = std::move(it->value);
    entries_.erase(it);
    return value;
}

// Order counts: the same entries in another order compare unequal.
bool Dictionary::operator==(const Dictionary& other) const {
    return entries_ == other.entries_;
}

Stream::Stream() = default;
Stream::Stream(Dictionary dict, SharedBuffer buffer, std::uint64_t start, std::uint64_t end)
    : dict(std::move(dict)), buffer(std::move(buffer)), start(start), end(end) {}
Stream::Stream(const Stream& other) = default;
Stream::Stream(Stream&& other) noexcept = default;
Stream& Stream::operator=(const Stream& other) = default;
Stream& Stream::operator=(Stream&& other) noexcept = default;
Stream::~Stream() = default;

// Declared by hand, the members keep what the compiler gave: copies, and moves that never throw
// (containers of streams then move them rather than copy).
static_assert(std::is_nothrow_move_constructible_v<Stream>);
static_assert(std::is_nothrow_move_assignable_v<Stream>);
static_assert(std::is_copy_constructible_v<Stream> && std::is_copy_assignable_v<Stream>);

Stream Stream::make(Dictionary dict, Bytes bytes) {
    // The size is taken before the move, since the braces below evaluate left to right and bytes
    // would already be moved from when the end is set.
    const auto size = bytes.size();
    return Stream{std::move(dict), make_buffer(std::move(bytes)), 0, size};
}

ByteView Stream::raw_data() const {
    // The constructor accepts any range, so the window is checked at each read: no buffer, a start
    // after the end or an end past the buffer all give empty data.
    if (!buffer || start > end || end > buffer->size()) {
        return {};
    }
    return buffer->bytes().subspan(start, end - start);
}

bool Stream::data_eq(const Stream& other) const {
    // The same window of the same buffer needs no byte comparison. Otherwise the contents decide,
    // wherever they are stored; the dictionaries are not compared.
    if (buffer == other.buffer && start == other.start && end == other.end) {
        return true;
    }
    return std::ranges::equal(raw_data(), other.raw_data());
}

std::optional<bool> Object::as_bool() const {
    if (auto p = std::get_if<bool>(&value_)) {
        return *p;
    }
    return std::nullopt;
}

std::optional<std::int64_t> Object::as_integer() const {
    if (auto p = std::get_if<std::int64_t>(&value_)) {
        return *p;
    }
    return std::nullopt;
}

std::optional<double> Object::as_real() const {
    if (auto p = std::get_if<double>(&value_)) {
        return *p;
    }
    return std::nullopt;
}

std::optional<double> Object::as_number() const {
    if (auto p = std::get_if<std::int64_t>(&value_)) {
        // Integers beyond 2^53 may be rounded here; as_integer gives the exact value.
        return static_cast<double>(*p);
    }
    return as_real();
}

std::optional<std::int64_t> Object::as_whole_number() const {
    // An Integer is returned before any conversion to double, so large values stay exact. A whole
    // Real such as 12.0 gives 12, while 12.5 gives nothing.
    if (auto i = as_integer()) {
        return i;
    }
    if (auto r = as_real(); r && base::is_whole(*r)) {
        return base::saturating_i64(*r);
    }
    return std::nullopt;
}

std::optional<std::string_view> Object::as_name() const {
    if (auto p = std::get_if<Name>(&value_)) {
        // The view points into this object's own name, so it must not outlive the object or a
        // change of its value.
        return std::string_view(p->bytes);
    }
    return std::nullopt;
}

const Stream* Object::as_stream() const {
    auto p = std::get_if<StreamBox>(&value_);
    return p ? &p->get() : nullptr;
}

Stream* Object::as_stream() {
    auto p = std::get_if<StreamBox>(&value_);
    return p ? &p->get() : nullptr;
}

std::optional<ObjectId> Object::as_reference() const {
    if (auto p = std::get_if<ObjectId>(&value_)) {
        return *p;
    }
    return std::nullopt;
}

bool Object::operator==(const Object& other) const {
    // std::variant's == compares the index first, then the payloads with their own ==; double uses
    // IEEE comparison (NaN != NaN, 0.0 == -0.0), as required.
    return value_ == other.value_;
}

}  // namespace folionix::cos
