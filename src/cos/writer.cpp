#include "cos/writer.hpp"

#include "cos/lexer.hpp"

#include <string_view>
#include <variant>

#include "cos/number_format.hpp"

namespace folionix::cos {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void append(Bytes& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

void append_hex_byte(Bytes& out, std::uint8_t byte) {
    out.push_back(static_cast<std::uint8_t>(kHexDigits[byte >> 4]));
    out.push_back(static_cast<std::uint8_t>(kHexDigits[byte & 0x0F]));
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

void write_string(const String& s, Bytes& out) {
    if (wants_hex(s)) {
        out.push_back('<');
        for (char c : s.bytes) {
            append_hex_byte(out, static_cast<std::uint8_t>(c));
        }
        out.push_back('>');
        return;
    }
    out.push_back('(');
    for (char c : s.bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        switch (byte) {
            case 0x08: append(out, "\\b"); break;
            case 0x09: append(out, "\\t"); break;
            case 0x0A: append(out, "\\n"); break;
            case 0x0C: append(out, "\\f"); break;
            case 0x0D: append(out, "\\r"); break;
            // Escaping every parenthesis means an unbalanced one cannot end the string early.
            case '(':
            case ')':
            case '\\':
                out.push_back('\\');
                out.push_back(byte);
                break;
            default:
                if (byte < 0x20 || byte > 0x7E) {
                    out.push_back('\\');
                    out.push_back(static_cast<std::uint8_t>('0' + ((byte >> 6) & 0x3)));
                    out.push_back(static_cast<std::uint8_t>('0' + ((byte >> 3) & 0x7)));
                    out.push_back(static_cast<std::uint8_t>('0' + (byte & 0x7)));
                } else {
                    out.push_back(byte);
                }
        }
    }
    out.push_back(')');
}

// Bytes a name must escape besides white space: the delimiters and the escape sign itself.
bool is_name_delimiter(std::uint8_t byte) {
    return byte == '#' || parser::is_delimiter(byte);
}

void write_reference(ObjectId id, Bytes& out) {
    write_integer(id.number, out);
    out.push_back(' ');
    write_integer(id.generation, out);
    append(out, " R");
}

void write_value(const Object& object, Bytes& out, const RenumberMap* renumber);

void write_array(const Array& array, Bytes& out, const RenumberMap* renumber) {
    out.push_back('[');
    bool first = true;
    for (const Object& element : array) {
        if (!first) {
            out.push_back(' ');
        }
        first = false;
        write_value(element, out, renumber);
    }
    out.push_back(']');
}

void write_entry(std::string_view key, const Object& value, Bytes& out,
                 const RenumberMap* renumber) {
    write_name(key, out);
    out.push_back(' ');
    write_value(value, out, renumber);
}

// Calls `write(key, value)` for each entry as written. Renumbering also makes the keys unique,
// as rebuilding the dictionary through set would: a repeated key is written once, at its first
// place, with its last value.
template <typename Write>
void for_each_written_entry(const Dictionary& dict, const RenumberMap* renumber, Write write) {
    const auto& entries = dict.entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const DictEntry& entry = entries[i];
        if (!renumber) {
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

void write_dictionary(const Dictionary& dict, Bytes& out, const RenumberMap* renumber) {
    append(out, "<<");
    for_each_written_entry(dict, renumber, [&](std::string_view key, const Object& value) {
        write_entry(key, value, out, renumber);
    });
    append(out, ">>");
}

// /Length always states the data actually written, whatever the dictionary held (often a
// reference to a length object of the source file). Writing the entries with the first /Length
// replaced gives the same bytes as setting it in a copy, without copying the dictionary.
void write_stream(const Stream& stream, Bytes& out, const RenumberMap* renumber) {
    const ByteView data = stream.raw_data();
    const Object length(static_cast<std::int64_t>(data.size()));

    append(out, "<<");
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
    append(out, ">>\nstream\n");
    out.insert(out.end(), data.begin(), data.end());
    append(out, "\nendstream");
}

void write_value(const Object& object, Bytes& out, const RenumberMap* renumber) {
    struct Visitor {
        Bytes& out;
        const RenumberMap* renumber;
        void operator()(const Null&) const { append(out, "null"); }
        void operator()(bool b) const { append(out, b ? "true" : "false"); }
        void operator()(std::int64_t i) const { write_integer(i, out); }
        void operator()(double d) const { write_real(d, out); }
        void operator()(const String& s) const { write_string(s, out); }
        void operator()(const Name& n) const { write_name(n.bytes, out); }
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
                append(out, "null");
            } else {
                write_reference(ObjectId{found->second, 0}, out);
            }
        }
    };
    std::visit(Visitor{out, renumber}, object.value());
}

// "N G obj", a line feed, the object, a line feed, "endobj" and a line feed.
void write_framed(std::uint32_t number, std::uint16_t generation, const Object& object,
                  const RenumberMap* renumber, Bytes& out) {
    write_integer(number, out);
    out.push_back(' ');
    write_integer(generation, out);
    append(out, " obj\n");
    write_value(object, out, renumber);
    append(out, "\nendobj\n");
}

}  // namespace

void write_name(std::string_view name, Bytes& out) {
    out.push_back('/');
    for (char c : name) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte >= 0x21 && byte <= 0x7E && !is_name_delimiter(byte)) {
            out.push_back(byte);
        } else {
            out.push_back('#');
            append_hex_byte(out, byte);
        }
    }
}

void write_indirect_object(std::uint32_t number, std::uint16_t generation, const Object& object,
                           Bytes& out) {
    write_framed(number, generation, object, nullptr, out);
}

void Dictionary::write_to(Bytes& out) const {
    write_dictionary(*this, out, nullptr);
}

void Object::write_to(Bytes& out) const {
    write_value(*this, out, nullptr);
}

void write_renumbered(const Object& object, const RenumberMap& map, Bytes& out) {
    write_value(object, out, &map);
}

void write_indirect_renumbered(std::uint32_t number, const Object& object, const RenumberMap& map,
                               Bytes& out) {
    write_framed(number, 0, object, &map, out);
}

}  // namespace folionix::cos
