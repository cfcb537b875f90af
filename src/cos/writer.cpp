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

void write_array(const Array& array, Bytes& out) {
    out.push_back('[');
    bool first = true;
    for (const Object& element : array) {
        if (!first) {
            out.push_back(' ');
        }
        first = false;
        element.write_to(out);
    }
    out.push_back(']');
}

void write_entry(std::string_view key, const Object& value, Bytes& out) {
    write_name(key, out);
    out.push_back(' ');
    value.write_to(out);
}

// /Length always states the data actually written, whatever the dictionary held (often a
// reference to a length object of the source file). Writing the entries with the first /Length
// replaced gives the same bytes as setting it in a copy, without copying the dictionary.
void write_stream(const Stream& stream, Bytes& out) {
    const ByteView data = stream.raw_data();
    const Object length(static_cast<std::int64_t>(data.size()));

    append(out, "<<");
    bool length_written = false;
    for (const DictEntry& entry : stream.dict) {
        if (!length_written && entry.key == "Length") {
            write_entry(entry.key, length, out);
            length_written = true;
        } else {
            write_entry(entry.key, entry.value, out);
        }
    }
    if (!length_written) {
        write_entry("Length", length, out);
    }
    append(out, ">>\nstream\n");
    out.insert(out.end(), data.begin(), data.end());
    append(out, "\nendstream");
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
    write_integer(number, out);
    out.push_back(' ');
    write_integer(generation, out);
    append(out, " obj\n");
    object.write_to(out);
    append(out, "\nendobj\n");
}

void Dictionary::write_to(Bytes& out) const {
    append(out, "<<");
    for (const DictEntry& entry : entries_) {
        write_entry(entry.key, entry.value, out);
    }
    append(out, ">>");
}

void Object::write_to(Bytes& out) const {
    struct Visitor {
        Bytes& out;
        void operator()(const Null&) const { append(out, "null"); }
        void operator()(bool b) const { append(out, b ? "true" : "false"); }
        void operator()(std::int64_t i) const { write_integer(i, out); }
        void operator()(double d) const { write_real(d, out); }
        void operator()(const String& s) const { write_string(s, out); }
        void operator()(const Name& n) const { write_name(n.bytes, out); }
        void operator()(const Array& a) const { write_array(a, out); }
        void operator()(const Dictionary& d) const { d.write_to(out); }
        void operator()(const StreamBox& s) const { write_stream(s.get(), out); }
        void operator()(ObjectId id) const { write_reference(id, out); }
    };
    std::visit(Visitor{out}, value_);
}

}  // namespace folionix::cos
