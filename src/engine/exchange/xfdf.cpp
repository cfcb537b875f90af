// XFDF: the same field tree as FDF, written as nested <field name> elements with <value>
// children. Read with expat; a document type declaration is refused, so no entity is defined.
#include <expat.h>
#include <fmt/format.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "base/try.hpp"
#include "xml/expat_reader.hpp"
#include "engine/exchange/field_data.hpp"
#include "engine/exchange/field_tree.hpp"
#include "xml/depth.hpp"

namespace folionix::engine::exchange {
namespace {

void write_field_element(std::string& out, const FieldNode& node) {
    out += "<field name=\"" + xfdf_escape(node.part) + "\">";
    if (node.data != nullptr)
        for (const std::string& value : node.data->values)
            out += "<value>" + xfdf_escape(value) + "</value>";
    for (const auto& child : node.children) write_field_element(out, *child);
    out += "</field>\n";
}

// How deep <field> elements may nest below <fields>.
constexpr std::size_t kMaxXfdfFieldDepth = 64;

// The <field> elements under the first <fields> child of the root, in document order, a parent's
// entry before its children's. Only <field> children of <fields> or of a read field count; one
// without an unprefixed name is skipped with all it holds. A field's values are its <value>
// children's direct text, untrimmed.
struct XfdfReader : xml::ExpatReader {
    struct Open {
        std::size_t depth;   // element depth of the <field>
        std::size_t entry;   // its slot in `out`
        std::string name;    // full name, handed down as the children's prefix
    };
    std::vector<FieldData> out;
    std::vector<bool> has_values;  // per slot of `out`; slots without values are dropped
    std::vector<Open> fields;      // the <field> elements open around the parse
    std::size_t depth = 0;
    std::size_t fields_depth = 0;  // depth of the <fields> being read; 0 outside it
    bool fields_done = false;      // the first <fields> was read; later ones are not
    bool fields_anywhere = false;  // <fields> may stand at any depth, not only under the root
    std::size_t skip_below = 0;    // inside a skipped <field>: its depth
    std::size_t value_depth = 0;   // inside a <value>: its depth
    bool saw_root = false;

    bool refused_fields = false;   // stopped by a limit on the fields, not by the XML

    void refuse(std::string why) {
        refused_fields = true;
        stop(std::move(why));
    }

    std::size_t parent_depth() const { return fields.empty() ? fields_depth : fields.back().depth; }

    void start(const XML_Char* element, const XML_Char** attributes) {
        ++depth;
        const std::string_view name = xml::local_name(element);
        if (depth == 1) {
            if (name != "xfdf") return stop("its root element is not <xfdf>");
            saw_root = true;
            return;
        }
        if (skip_below != 0) return;
        if (name == "fields" && !fields_done && fields_depth == 0 &&
            (depth == 2 || fields_anywhere)) {
            fields_depth = depth;
            return;
        }
        if (fields_depth == 0 || depth != parent_depth() + 1) return;
        if (name == "value" && !fields.empty()) {
            value_depth = depth;
            out[fields.back().entry].values.emplace_back();
            has_values[fields.back().entry] = true;
            return;
        }
        if (name != "field") return;
        const char* part = nullptr;
        for (std::size_t i = 0; attributes[i] != nullptr; i += 2)
            if (std::string_view(attributes[i]) == "name") part = attributes[i + 1];
        if (part == nullptr) {
            skip_below = depth;
            return;
        }
        if (fields.size() >= kMaxXfdfFieldDepth)
            return refuse(fmt::format("XFDF fields nest more than {} deep", kMaxXfdfFieldDepth));
        if (out.size() >= kMaxDataFields) return refuse("it names too many fields");
        const std::string prefix = fields.empty() ? std::string() : fields.back().name;
        std::string full = prefix.empty() ? std::string(part) : prefix + "." + part;
        out.push_back({full, {}, false});
        has_values.push_back(false);
        fields.push_back({depth, out.size() - 1, std::move(full)});
    }

    void end(const XML_Char*) {
        if (skip_below == depth) skip_below = 0;
        if (value_depth == depth) value_depth = 0;
        if (!fields.empty() && fields.back().depth == depth) fields.pop_back();
        if (fields_depth == depth) {
            fields_depth = 0;
            fields_done = true;
        }
        --depth;
    }

    void text(const XML_Char* chars, int length) {
        if (value_depth != 0 && depth == value_depth)
            out[fields.back().entry].values.back().append(chars, static_cast<std::size_t>(length));
    }

    std::vector<FieldData> entries() && {
        std::vector<FieldData> kept;
        for (std::size_t i = 0; i < out.size(); ++i)
            if (has_values[i]) kept.push_back(std::move(out[i]));
        return kept;
    }
};

}  // namespace

std::string export_xfdf(const cos::Document& document, bool comments, bool fields,
                        std::string_view href) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<xfdf xmlns=\"http://ns.adobe.com/xfdf/\" xml:space=\"preserve\">\n";
    if (comments) {
        out += "<annots>\n";
        write_annotations(document, out);
        out += "</annots>\n";
    }
    if (fields) {
        out += "<fields>\n";
        const std::vector<FieldData> data = collect_field_data(document);
        const FieldNode tree = field_tree(data);
        for (const auto& child : tree.children) write_field_element(out, *child);
        out += "</fields>\n";
    }
    out += "<f href=\"" + xfdf_escape(href) + "\"/>\n</xfdf>\n";
    return out;
}

Result<std::vector<FieldData>> read_xfdf(std::string_view text, XfdfFields where) {
    FOLIONIX_TRY_VOID(check_data_depth(text));
    const xml::ExpatParser parser = xml::make_expat_parser();
    if (!parser) return std::unexpected(unreadable_data("out of memory"));
    XfdfReader reader;
    reader.fields_anywhere = where == XfdfFields::AnyDepth;
    const XML_Status status = xml::parse_with(parser.get(), reader, text);
    if (const auto why = xml::parse_failure(parser.get(), reader, status)) {
        // The merge asks only whether a file is XFDF it can use: XML it cannot parse is none.
        if (where == XfdfFields::AnyDepth && !reader.refused_fields)
            return std::unexpected(not_form_data());
        return std::unexpected(unreadable_data(*why));
    }
    if (!reader.saw_root) return std::unexpected(not_form_data());
    return std::move(reader).entries();
}

}  // namespace folionix::engine::exchange
