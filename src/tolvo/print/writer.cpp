#include "tolvo/print/writer.hpp"

#include <fmt/format.h>

#include <cmath>

namespace folionix::tolvo_print {

std::string format_number(double value) {
    if (!std::isfinite(value))
        return "0";
    std::string text = fmt::format("{:.4f}", value);
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    while (!text.empty() && text.back() == '.')
        text.pop_back();
    if (text.empty() || text == "-" || text == "-0")
        return "0";
    return text;
}

void write_name(std::string_view bytes, std::vector<std::uint8_t>& out) {
    out.push_back('/');
    constexpr std::string_view kEscaped = "#%()/<>[]{}";
    for (const char c : bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte < 0x21 || byte > 0x7E || kEscaped.find(c) != std::string_view::npos)
            append_text(out, fmt::format("#{:02X}", byte));
        else
            out.push_back(byte);
    }
}

void write_dictionary(const Dictionary& dict, std::vector<std::uint8_t>& out) {
    append_text(out, "<<");
    for (const Entry& entry : dict.entries()) {
        write_name(entry.key, out);
        out.push_back(' ');
        write_object(entry.value, out);
    }
    append_text(out, ">>");
}

void write_object(const Object& object, std::vector<std::uint8_t>& out) {
    struct Write {
        std::vector<std::uint8_t>& out;
        void operator()(std::monostate) const { append_text(out, "null"); }
        void operator()(bool b) const { append_text(out, b ? "true" : "false"); }
        void operator()(const Number& n) const { append_text(out, n.token); }
        void operator()(const Name& n) const { write_name(n.bytes, out); }
        void operator()(const StringToken& s) const { append_text(out, s.token); }
        void operator()(const Array& array) const {
            out.push_back('[');
            for (std::size_t i = 0; i < array.size(); ++i) {
                if (i > 0)
                    out.push_back(' ');
                write_object(array[i], out);
            }
            out.push_back(']');
        }
        void operator()(const Dictionary& d) const { write_dictionary(d, out); }
        void operator()(const Reference& r) const {
            append_text(out, fmt::format("{} {} R", r.number, r.generation));
        }
    };
    std::visit(Write{out}, object.value());
}

}  // namespace folionix::tolvo_print
