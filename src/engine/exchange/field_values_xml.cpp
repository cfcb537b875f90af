// Form data as plain XML: one element per field under <fields>, named after the field where XML
// allows it; the real name rides along in xfdf:original whenever the element name differs.
#include <expat.h>
#include <fmt/format.h>
#include <unicode/uchar.h>

#include <limits>
#include <memory>
#include <optional>

#include "base/utf8.hpp"
#include "engine/exchange/expat_parser.hpp"
#include "engine/exchange/field_data.hpp"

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

// Reads <fields> back: each child element is one field, its text the value and its name the
// element's, unless an `original` attribute (any prefix) keeps the real one. Elements below a
// field's carry nothing of ours and are skipped, text and all.
struct FieldValuesXmlReader : ExpatReader {
    std::vector<FieldData> out;
    std::optional<FieldData> open;  // the field element being read
    std::size_t depth = 0;
    bool is_xfdf = false;
    bool other_root = false;

    void start(const XML_Char* element, const XML_Char** attributes) {
        ++depth;
        const std::string_view name = xml_local_name(element);
        if (depth == 1) {
            // The same extension also carries XFDF; that reader takes it from here.
            is_xfdf = name == "xfdf";
            other_root = name != "fields";
            if (other_root) XML_StopParser(parser, XML_FALSE);
            return;
        }
        if (depth > kMaxFieldDepth) return stop("its elements are nested too deeply");
        if (depth != 2) return;
        if (out.size() >= kMaxDataFields) return stop("it names too many fields");
        open = FieldData{std::string(element), {}, false};
        for (std::size_t i = 0; attributes[i] != nullptr; i += 2) {
            const std::string_view attribute(attributes[i]);
            if (attribute == "original" || attribute.ends_with(":original"))
                open->name = attributes[i + 1];
        }
        open->values.emplace_back();
    }

    void end(const XML_Char*) {
        if (depth-- != 2 || !open) return;
        // An empty element is a field without a value: it clears the field it names.
        if (open->values.front().empty()) open->values.clear();
        if (!open->name.empty()) out.push_back(std::move(*open));
        open.reset();
    }

    void text(const XML_Char* text, int length) {
        if (depth == 2 && open)
            open->values.front().append(text, static_cast<std::size_t>(length));
    }
};

Error values_xml_unreadable(std::string_view why) {
    return Error::wrapped(Error::Kind::FormData,
                          fmt::format("the XML file could not be read: {}", why));
}

}  // namespace

Result<std::vector<FieldData>> read_field_values_xml(cos::ByteView bytes) {
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return std::unexpected(values_xml_unreadable("it is too large"));
    const ExpatParser parser = make_expat_parser();
    if (!parser) return std::unexpected(values_xml_unreadable("out of memory"));
    FieldValuesXmlReader reader;
    const XML_Status status = parse_with(
        parser.get(), reader,
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (reader.is_xfdf) return read_xfdf(bytes);
    if (reader.other_root)
        return std::unexpected(Error::message("this file isn't XFDF, FDF, XML or text form data"));
    if (reader.failed) return std::unexpected(values_xml_unreadable(*reader.failed));
    if (status != XML_STATUS_OK)
        return std::unexpected(values_xml_unreadable(expat_failure(parser.get())));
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
