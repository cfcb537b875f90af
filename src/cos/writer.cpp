#include "cos/writer.hpp"

#include "cos/lexer.hpp"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <variant>

#include "cos/number_format.hpp"

namespace folionix::cos {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// The bytes of one write, gathered in room of its own and appended to the output vector a few
// kilobytes at a time: each byte a value writes is one store, without the vector's capacity check
// and growth path for every byte and every short piece.
class Sink {
public:
    explicit Sink(Bytes& out) : out_(out) {}
    Sink(const Sink&) = delete;
    Sink& operator=(const Sink&) = delete;
    ~Sink() { flush(); }

    // The most room that can be asked for at once.
    static constexpr std::size_t kRoom = 8192;

    // A place with at least `size` bytes of room (at most kRoom); done() takes the end of what
    // was written there.
    std::uint8_t* room(std::size_t size) {
        if (static_cast<std::size_t>(end_ - at_) < size) flush();
        return at_;
    }
    void done(std::uint8_t* end) { at_ = end; }

    void put(std::uint8_t byte) {
        if (at_ == end_) flush();
        *at_++ = byte;
    }
    void put(std::string_view text) { put(as_bytes(text)); }
    // Large runs (stream data) go to the output directly.
    void put(ByteView bytes) {
        // An empty view may have no data at all, which memcpy must not be given.
        if (bytes.empty()) return;
        if (bytes.size() > static_cast<std::size_t>(end_ - at_)) {
            flush();
            if (bytes.size() > kRoom / 2) {
                out_.insert(out_.end(), bytes.begin(), bytes.end());
                return;
            }
        }
        std::memcpy(at_, bytes.data(), bytes.size());
        at_ += bytes.size();
    }

private:
    void flush() {
        out_.insert(out_.end(), buffer_, at_);
        at_ = buffer_;
    }

    Bytes& out_;
    std::uint8_t buffer_[kRoom];
    std::uint8_t* at_ = buffer_;
    std::uint8_t* const end_ = buffer_ + kRoom;
};

std::uint8_t* put_hex_byte(std::uint8_t* at, std::uint8_t byte) {
    at[0] = static_cast<std::uint8_t>(kHexDigits[byte >> 4]);
    at[1] = static_cast<std::uint8_t>(kHexDigits[byte & 0x0F]);
    return at + 2;
}

void put_integer(Sink& out, std::int64_t value) {
    out.done(format_integer(value, out.room(kNumberRoom)));
}

// Tab, line feed and carriage return are text; the rest of the control bytes and everything
// outside ASCII is not.
bool is_unprintable(std::uint8_t byte) {
    if (byte == '\t' || byte == '\n' || byte == '\r') {
        return false;
    }
    return byte < 0x20 || byte > 0x7E;
}

// Hexadecimal when more than a quarter of the bytes would need escapes in literal form, which
// keeps binary strings (keys, identifiers, UTF-16) compact and text strings readable.
bool wants_hex(const String& s) {
    if (s.hex) {
        return true;
    }
    std::size_t unprintable = 0;
    for (char c : s.bytes) {
        unprintable += is_unprintable(static_cast<std::uint8_t>(c)) ? 1 : 0;
    }
    const std::size_t n = s.bytes.empty() ? 1 : s.bytes.size();
    return 4 * unprintable > n;
}

// One byte of a literal string; at most four bytes of room.
std::uint8_t* put_string_byte(std::uint8_t* at, std::uint8_t byte) {
    const auto escaped = [&](char c) {
        at[0] = '\\';
        at[1] = static_cast<std::uint8_t>(c);
        return at + 2;
    };
    switch (byte) {
        case 0x08: return escaped('b');
        case 0x09: return escaped('t');
        case 0x0A: return escaped('n');
        case 0x0C: return escaped('f');
        case 0x0D: return escaped('r');
        // Escaping every parenthesis means an unbalanced one cannot end the string early.
        case '(':
        case ')':
        case '\\':
            return escaped(static_cast<char>(byte));
        default:
            if (byte < 0x20 || byte > 0x7E) {
                at[0] = '\\';
                at[1] = static_cast<std::uint8_t>('0' + ((byte >> 6) & 0x3));
                at[2] = static_cast<std::uint8_t>('0' + ((byte >> 3) & 0x7));
                at[3] = static_cast<std::uint8_t>('0' + (byte & 0x7));
                return at + 4;
            }
            *at = byte;
            return at + 1;
    }
}

// The string's bytes, `most` bytes of room at most for each, in pieces that fit the sink's room.
template <typename PutByte>
void put_bytes_each(Sink& out, std::string_view bytes, std::size_t most, PutByte put_byte) {
    const std::size_t per_piece = Sink::kRoom / most;
    for (std::size_t first = 0; first < bytes.size(); first += per_piece) {
        const std::size_t count = std::min(per_piece, bytes.size() - first);
        std::uint8_t* at = out.room(count * most);
        for (std::size_t i = first; i < first + count; ++i) {
            at = put_byte(at, static_cast<std::uint8_t>(bytes[i]));
        }
        out.done(at);
    }
}

void write_string(const String& s, Sink& out) {
    if (wants_hex(s)) {
        out.put('<');
        put_bytes_each(out, s.bytes, 2, [](std::uint8_t* at, std::uint8_t byte) {
            return put_hex_byte(at, byte);
        });
        out.put('>');
        return;
    }
    out.put('(');
    put_bytes_each(out, s.bytes, 4, put_string_byte);
    out.put(')');
}

// Bytes a name must escape besides white space: the delimiters and the escape sign itself.
bool is_name_delimiter(std::uint8_t byte) {
    return byte == '#' || parser::is_delimiter(byte);
}

std::uint8_t* put_name_byte(std::uint8_t* at, std::uint8_t byte) {
    if (byte >= 0x21 && byte <= 0x7E && !is_name_delimiter(byte)) {
        *at = byte;
        return at + 1;
    }
    *at = '#';
    return put_hex_byte(at + 1, byte);
}

void put_name(std::string_view name, Sink& out) {
    out.put('/');
    put_bytes_each(out, name, 3, put_name_byte);
}

void write_reference(ObjectId id, Sink& out) {
    std::uint8_t* at = out.room(2 * kNumberRoom + 3);
    at = format_integer(id.number, at);
    *at++ = ' ';
    at = format_integer(id.generation, at);
    at[0] = ' ';
    at[1] = 'R';
    out.done(at + 2);
}

void write_value(const Object& object, Sink& out, const RenumberMap* renumber);

void write_array(const Array& array, Sink& out, const RenumberMap* renumber) {
    out.put('[');
    bool first = true;
    for (const Object& element : array) {
        if (!first) {
            out.put(' ');
        }
        first = false;
        write_value(element, out, renumber);
    }
    out.put(']');
}

void write_entry(std::string_view key, const Object& value, Sink& out,
                 const RenumberMap* renumber) {
    put_name(key, out);
    out.put(' ');
    write_value(value, out, renumber);
}

// Calls `write(key, value)` for each entry as written. Renumbering also makes the keys unique,
// as rebuilding the dictionary through set would: a repeated key is written once, at its first
// place, with its last value.
bool has_repeated_key(const std::vector<DictEntry>& entries) {
    for (std::size_t i = 1; i < entries.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (entries[j].key == entries[i].key) return true;
        }
    }
    return false;
}

template <typename Write>
void for_each_written_entry(const Dictionary& dict, const RenumberMap* renumber, Write write) {
    const auto& entries = dict.entries();
    // Dictionaries read from a file never repeat a key: one look at every pair settles it.
    const bool unique = !renumber || !has_repeated_key(entries);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const DictEntry& entry = entries[i];
        if (unique) {
            write(entry.key, entry.value);
            continue;
        }
        bool repeated = false;
        for (std::size_t j = 0; j < i && !repeated; ++j) {
            repeated = entries[j].key == entry.key;
        }
        if (repeated) {
            continue;
        }
        const Object* value = &entry.value;
        for (std::size_t j = i + 1; j < entries.size(); ++j) {
            if (entries[j].key == entry.key) {
                value = &entries[j].value;
            }
        }
        write(entry.key, *value);
    }
}

void write_dictionary(const Dictionary& dict, Sink& out, const RenumberMap* renumber) {
    out.put("<<");
    for_each_written_entry(dict, renumber, [&](std::string_view key, const Object& value) {
        write_entry(key, value, out, renumber);
    });
    out.put(">>");
}

// /Length always states the data actually written, whatever the dictionary held (often a
// reference to a length object of the source file). Writing the entries with the first /Length
// replaced gives the same bytes as setting it in a copy, without copying the dictionary.
void write_stream(const Stream& stream, Sink& out, const RenumberMap* renumber) {
    const ByteView data = stream.raw_data();
    const Object length(static_cast<std::int64_t>(data.size()));

    out.put("<<");
    bool length_written = false;
    for_each_written_entry(stream.dict, renumber, [&](std::string_view key, const Object& value) {
        if (!length_written && key == "Length") {
            write_entry(key, length, out, nullptr);
            length_written = true;
        } else {
            write_entry(key, value, out, renumber);
        }
    });
    if (!length_written) {
        write_entry("Length", length, out, nullptr);
    }
    out.put(">>\nstream\n");
    out.put(data);
    out.put("\nendstream");
}

void write_value(const Object& object, Sink& out, const RenumberMap* renumber) {
    struct Visitor {
        Sink& out;
        const RenumberMap* renumber;
        void operator()(const Null&) const { out.put("null"); }
        void operator()(bool b) const { out.put(b ? "true" : "false"); }
        void operator()(std::int64_t i) const { put_integer(out, i); }
        void operator()(double d) const { out.done(format_real(d, out.room(kNumberRoom))); }
        void operator()(const String& s) const { write_string(s, out); }
        void operator()(const Name& n) const { put_name(n.bytes, out); }
        void operator()(const Array& a) const { write_array(a, out, renumber); }
        void operator()(const Dictionary& d) const { write_dictionary(d, out, renumber); }
        void operator()(const StreamBox& s) const { write_stream(s.get(), out, renumber); }
        void operator()(ObjectId id) const {
            if (!renumber) {
                write_reference(id, out);
                return;
            }
            // A link to an object the rewrite drops would dangle; it becomes Null instead.
            const auto found = renumber->find(id);
            if (found == renumber->end()) {
                out.put("null");
            } else {
                write_reference(ObjectId{found->second, 0}, out);
            }
        }
    };
    std::visit(Visitor{out, renumber}, object.value());
}

// "N G obj", a line feed, the object, a line feed, "endobj" and a line feed.
void write_framed(std::uint32_t number, std::uint16_t generation, const Object& object,
                  const RenumberMap* renumber, Bytes& bytes) {
    Sink out(bytes);
    put_integer(out, number);
    out.put(' ');
    put_integer(out, generation);
    out.put(" obj\n");
    write_value(object, out, renumber);
    out.put("\nendobj\n");
}

}  // namespace

void write_name(std::string_view name, Bytes& bytes) {
    Sink out(bytes);
    put_name(name, out);
}

void write_indirect_object(std::uint32_t number, std::uint16_t generation, const Object& object,
                           Bytes& out) {
    write_framed(number, generation, object, nullptr, out);
}

void Dictionary::write_to(Bytes& bytes) const {
    Sink out(bytes);
    write_dictionary(*this, out, nullptr);
}

void Object::write_to(Bytes& bytes) const {
    Sink out(bytes);
    write_value(*this, out, nullptr);
}

void write_renumbered(const Object& object, const RenumberMap& map, Bytes& bytes) {
    Sink out(bytes);
    write_value(object, out, &map);
}

void write_indirect_renumbered(std::uint32_t number, const Object& object, const RenumberMap& map,
                               Bytes& out) {
    write_framed(number, 0, object, &map, out);
}

}  // namespace folionix::cos
