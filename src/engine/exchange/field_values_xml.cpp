// Form data as plain XML: one element per field under the root, named after the field where XML
// allows it; the real name rides along in xfdf:original whenever the element name differs.
#include <expat.h>
#include <fmt/format.h>
#include <unicode/uchar.h>

#include <string_view>
#include <vector>

#include "base/try.hpp"
#include "base/utf8.hpp"
#include "xml/expat_reader.hpp"
#include "engine/exchange/field_data.hpp"
#include "xml/depth.hpp"

namespace folionix::engine::exchange {
namespace {

bool xml_name_start(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= 0xC0 && c <= 0xD6) ||
           (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
           (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
           (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) ||
           (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
           (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool xml_name_char(char32_t c) {
    return xml_name_start(c) || (c >= U'0' && c <= U'9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

bool alphabetic(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC); }

bool letter_or_digit(char32_t c) {
    const auto type = u_charType(static_cast<UChar32>(c));
    return alphabetic(c) || type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER ||
           type == U_OTHER_NUMBER;
}

std::string value_text(const FieldData& field) {
    if (field.values.empty()) return field.is_state ? "Off" : "";
    std::string out;
    for (const std::string& value : field.values) {
        if (!out.empty()) out += ", ";
        out += value;
    }
    return out;
}

// Reads plain XML back: each child element of the root is one field, its direct text the value
// and its name the element's local name, unless an `original` attribute (any prefix) keeps the
// real one. Elements below a field's carry nothing of ours; their text is not the field's.
struct FieldValuesXmlReader : xml::ExpatReader {
    std::vector<FieldData> out;
    std::size_t depth = 0;
    bool is_xfdf = false;

    static bool is_original(std::string_view attribute) {
        // A namespace declaration (xmlns:original) is not an attribute of the element.
        return xml::local_name(attribute) == "original" && !attribute.starts_with("xmlns:");
    }

    void start(const XML_Char* element, const XML_Char** attributes) {
        ++depth;
        if (depth == 1) {
            // The XFDF reader takes a root named xfdf from here.
            is_xfdf = xml::local_name(element) == "xfdf";
            if (is_xfdf) XML_StopParser(parser, XML_FALSE);
            return;
        }
        if (depth != 2) return;
        if (out.size() >= kMaxDataFields) return stop("it names too many fields");
        FieldData field{std::string(xml::local_name(element)), {std::string()}, false};
        for (std::size_t i = 0; attributes[i] != nullptr; i += 2)
            if (is_original(attributes[i])) {
                field.name = attributes[i + 1];
                break;
            }
        out.push_back(std::move(field));
    }

    void end(const XML_Char*) { --depth; }

    void text(const XML_Char* text, int length) {
        if (depth == 2) out.back().values.front().append(text, static_cast<std::size_t>(length));
    }
};

}  // namespace

Result<std::vector<FieldData>> read_field_values_xml(std::string_view text) {
    FOLIONIX_TRY_VOID(check_data_depth(text));
    const xml::ExpatParser parser = xml::make_expat_parser();
    if (!parser) return std::unexpected(unreadable_data("out of memory"));
    FieldValuesXmlReader reader;
    const XML_Status status = xml::parse_with(parser.get(), reader, text);
    if (reader.is_xfdf) return read_xfdf(text);
    if (const auto why = xml::parse_failure(parser.get(), reader, status))
        return std::unexpected(unreadable_data(*why));
    return std::move(reader.out);
}

std::string xml_element_name(std::string_view full_name) {
    std::string out;
    for (std::size_t pos = 0; pos < full_name.size();) {
        const base::Utf8Step step = base::next_utf8(full_name, pos);
        const std::string_view bytes = full_name.substr(pos, step.length);
        pos += step.length;
        const char32_t c = step.code_point;
        if (step.valid && (c == U'-' || c == U'.' || c == U'_' ||
                           (letter_or_digit(c) && xml_name_char(c))))
            out += bytes;
        else
            out += '_';
    }
    const base::Utf8Step first =
        out.empty() ? base::Utf8Step{0, 0, false} : base::next_utf8(out, 0);
    if (out.empty() ||
        !(first.code_point == U'_' || (alphabetic(first.code_point) && xml_name_start(first.code_point))))
        out.insert(out.begin(), '_');
    return out;
}

cos::Bytes write_field_values_xml(const std::vector<FieldData>& fields) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<fields xmlns:xfdf=\"http://ns.adobe.com/xfdf-transition/\">\n";
    for (const FieldData& field : fields) {
        const std::string element = xml_element_name(field.name);
        out += '<' + element;
        if (element != field.name) out += " xfdf:original=\"" + xfdf_escape(field.name) + '"';
        out += '>' + xfdf_escape(value_text(field)) + "</" + element + ">\n";
    }
    out += "</fields>\n";
    return {out.begin(), out.end()};
}

}  // namespace folionix::engine::exchange
