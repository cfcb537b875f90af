// XFDF: the same field tree as FDF, written as nested <field name> elements with <value>
// children. Read with expat, which refuses external entities and bounds entity expansion.
#include <expat.h>
#include <fmt/format.h>

#include <memory>
#include <string_view>

#include "engine/exchange/expat_parser.hpp"
#include "engine/exchange/field_data.hpp"
#include "engine/exchange/field_tree.hpp"

namespace folionix::engine::exchange {
namespace {

void put(cos::Bytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

// XML 1.0 cannot carry most control characters at all; a carriage return would be read back as
// a line feed unless escaped.
void put_escaped(cos::Bytes& out, std::string_view text, bool attribute) {
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        switch (c) {
            case '&': put(out, "&amp;"); break;
            case '<': put(out, "&lt;"); break;
            case '>': put(out, "&gt;"); break;
            case '"': put(out, "&quot;"); break;
            case '\r': put(out, "&#13;"); break;
            case '\n': put(out, attribute ? "&#10;" : "\n"); break;
            case '\t': put(out, attribute ? "&#9;" : "\t"); break;
            default:
                if (b >= 0x20 || b >= 0x80) out.push_back(b);
        }
    }
}

void put_field(cos::Bytes& out, const FieldNode& node) {
    put(out, "<field name=\"");
    put_escaped(out, node.part, true);
    put(out, "\">");
    if (node.data != nullptr)
        for (const std::string& value : node.data->values) {
            put(out, "<value>");
            put_escaped(out, value, false);
            put(out, "</value>");
        }
    for (const auto& child : node.children) put_field(out, *child);
    put(out, "</field>\n");
}

struct XfdfReader : ExpatReader {
    std::vector<FieldData> out;
    std::vector<std::string> names;  // full names of the open <field> elements
    std::vector<std::vector<std::string>> values;
    std::optional<std::string> value_text;  // inside <value>
    std::size_t depth = 0;
    bool saw_root = false;

    void start(const XML_Char* element, const XML_Char** attributes) {
        ++depth;
        const std::string_view name = xml_local_name(element);
        if (depth == 1) {
            if (name != "xfdf") return stop("its root element is not <xfdf>");
            saw_root = true;
            return;
        }
        if (name == "field") {
            if (names.size() >= kMaxFieldDepth) return stop("its fields are nested too deeply");
            std::string part;
            for (std::size_t i = 0; attributes[i] != nullptr; i += 2)
                if (std::string_view(attributes[i]) == "name") part = attributes[i + 1];
            const std::string full =
                names.empty() ? part : (part.empty() ? names.back() : names.back() + "." + part);
            names.push_back(full);
            values.emplace_back();
        } else if (name == "value" && !names.empty()) {
            value_text = std::string();
        }
    }

    void end(const XML_Char* element) {
        --depth;
        const std::string_view name = xml_local_name(element);
        if (name == "value" && value_text && !values.empty()) {
            values.back().push_back(std::move(*value_text));
            value_text.reset();
        } else if (name == "field" && !names.empty()) {
            if (!values.back().empty() && !names.back().empty()) {
                if (out.size() >= kMaxDataFields) return stop("it names too many fields");
                out.push_back({names.back(), std::move(values.back()), false});
            }
            names.pop_back();
            values.pop_back();
        }
    }

    void text(const XML_Char* chars, int length) {
        if (value_text) value_text->append(chars, static_cast<std::size_t>(length));
    }
};

Error unreadable(std::string_view why) {
    return Error::wrapped(Error::Kind::FormData,
                          fmt::format("the XFDF file could not be read: {}", why));
}

}  // namespace

cos::Bytes write_xfdf(const std::vector<FieldData>& fields, std::string_view pdf_name) {
    cos::Bytes out;
    put(out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    put(out, "<xfdf xmlns=\"http://ns.adobe.com/xfdf/\" xml:space=\"preserve\">\n");
    if (!pdf_name.empty()) {
        put(out, "<f href=\"");
        put_escaped(out, pdf_name, true);
        put(out, "\"/>\n");
    }
    put(out, "<fields>\n");
    const FieldNode tree = field_tree(fields);
    for (const auto& child : tree.children) put_field(out, *child);
    put(out, "</fields>\n</xfdf>\n");
    return out;
}

Result<std::vector<FieldData>> read_xfdf(cos::ByteView bytes) {
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return std::unexpected(unreadable("it is too large"));
    const ExpatParser parser = make_expat_parser();
    if (!parser) return std::unexpected(unreadable("out of memory"));
    XfdfReader reader;
    const XML_Status status = parse_with(
        parser.get(), reader,
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (reader.failed) return std::unexpected(unreadable(*reader.failed));
    if (status != XML_STATUS_OK)
        return std::unexpected(unreadable(expat_failure(parser.get())));
    if (!reader.saw_root)
        return std::unexpected(Error::message("this file isn't XFDF, FDF, XML or text form data"));
    return std::move(reader.out);
}

}  // namespace folionix::engine::exchange
