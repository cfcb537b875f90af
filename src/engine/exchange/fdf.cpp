// FDF is PDF object syntax around one catalogue: /FDF << /F (file) /Fields [...] >>. Reading
// scans the objects in file order rather than trusting a cross-reference table, since FDF
// writers rarely keep one correct.
#include <fmt/format.h>

#include <map>
#include <set>
#include <string_view>

#include "cos/parser.hpp"
#include "cos/text_string.hpp"
#include "cos/writer.hpp"
#include "engine/exchange/field_data.hpp"
#include "engine/exchange/field_tree.hpp"

namespace folionix::engine::exchange {
namespace {

void append(cos::Bytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

cos::Object fdf_value(const FieldData& data) {
    const auto one = [&](const std::string& text) -> cos::Object {
        if (data.is_state) return cos::Object::name(text);
        return cos::Object(cos::text_string(text));
    };
    if (data.values.size() == 1) return one(data.values.front());
    cos::Array values;
    for (const std::string& text : data.values) values.push_back(one(text));
    return values;
}

cos::Dictionary fdf_field(const FieldNode& node) {
    cos::Dictionary dict;
    dict.set("T", cos::Object(cos::text_string(node.part)));
    if (node.data != nullptr && !node.data->values.empty()) dict.set("V", fdf_value(*node.data));
    if (!node.children.empty()) {
        cos::Array kids;
        for (const auto& child : node.children) kids.push_back(fdf_field(*child));
        dict.set("Kids", std::move(kids));
    }
    return dict;
}

Error unreadable(std::string_view why) {
    return Error::wrapped(Error::Kind::FormData,
                          fmt::format("the FDF file could not be read: {}", why));
}

using ObjectMap = std::map<cos::ObjectId, cos::Object>;

bool all_digits(cos::ByteView token) {
    if (token.empty()) return false;
    for (std::uint8_t b : token)
        if (!cos::parser::is_digit(b)) return false;
    return true;
}

std::uint64_t number_of(cos::ByteView token) {
    std::uint64_t n = 0;
    for (std::uint8_t b : token) n = std::min<std::uint64_t>(n * 10 + (b - '0'), 1u << 30);
    return n;
}

// Moves past "endstream"; the stream data itself is never needed for field values.
void skip_stream_data(cos::parser::Lexer& lexer) {
    const cos::ByteView bytes = lexer.bytes();
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const std::size_t end = text.find("endstream", lexer.position());
    lexer.set_position(end == std::string_view::npos ? bytes.size() : end + 9);
}

struct Scanned {
    ObjectMap objects;
    std::optional<cos::Dictionary> trailer;
};

Scanned scan_objects(cos::ByteView bytes) {
    Scanned scanned;
    cos::parser::Lexer lexer(bytes);
    while (true) {
        lexer.skip_whitespace();
        if (lexer.at_end()) break;
        const std::uint64_t start = lexer.position();
        const cos::ByteView token = lexer.read_token();
        const std::string_view word(reinterpret_cast<const char*>(token.data()), token.size());
        if (word == "trailer") {
            if (auto trailer = cos::parser::parse_object(lexer, 0); trailer && trailer->as_dict())
                scanned.trailer = *trailer->as_dict();
            continue;
        }
        if (all_digits(token)) {
            lexer.skip_whitespace();
            const cos::ByteView generation = lexer.read_token();
            if (all_digits(generation) && lexer.expect_keyword("obj")) {
                auto object = cos::parser::parse_object(lexer, 0);
                if (object) {
                    if (lexer.expect_keyword("stream")) skip_stream_data(lexer);
                    lexer.expect_keyword("endobj");
                    const cos::ObjectId id{static_cast<std::uint32_t>(number_of(token)),
                                           static_cast<std::uint16_t>(number_of(generation))};
                    scanned.objects.insert_or_assign(id, std::move(*object));
                    continue;
                }
            }
            lexer.set_position(start + token.size());
            continue;
        }
        if (token.empty()) lexer.advance();
    }
    return scanned;
}

// Follows references through the scanned objects; a chain longer than the field depth limit is
// taken as a loop.
const cos::Object* resolved(const ObjectMap& objects, const cos::Object* object) {
    for (std::size_t step = 0; object != nullptr && step < kMaxFieldDepth; ++step) {
        const auto ref = object->as_reference();
        if (!ref) return object;
        const auto found = objects.find(*ref);
        object = found == objects.end() ? nullptr : &found->second;
    }
    return nullptr;
}

struct FieldWalk {
    const ObjectMap& objects;
    std::vector<FieldData> out;
    // Each field object is entered once, so kids that point back up or repeat themselves
    // cannot multiply the walk.
    std::set<cos::ObjectId> entered;
    std::optional<Error> failed;

    void value_texts(const cos::Object& value, FieldData& data) {
        if (const auto name = value.as_name()) {
            data.values.emplace_back(*name);
            data.is_state = true;
        } else if (const cos::String* text = value.as_string()) {
            data.values.push_back(cos::decode_text_string(text->bytes));
        }
    }

    void walk(const cos::Object& entry, const std::string& prefix, std::size_t depth) {
        if (failed) return;
        if (depth > kMaxFieldDepth || out.size() >= kMaxDataFields) {
            failed = unreadable("its fields are nested too deeply or are too many");
            return;
        }
        if (const auto ref = entry.as_reference(); ref && !entered.insert(*ref).second) return;
        const cos::Object* object = resolved(objects, &entry);
        const cos::Dictionary* dict = object ? object->as_dict() : nullptr;
        if (dict == nullptr) return;
        std::string name = prefix;
        if (const cos::Object* t = resolved(objects, dict->get("T")); t && t->as_string()) {
            const std::string part = cos::decode_text_string(t->as_string()->bytes);
            name = prefix.empty() ? part : prefix + "." + part;
        }
        if (const cos::Object* v = resolved(objects, dict->get("V")); v && !name.empty()) {
            FieldData data{name, {}, false};
            if (const cos::Array* many = v->as_array()) {
                for (const cos::Object& item : *many)
                    if (const cos::Object* one = resolved(objects, &item)) value_texts(*one, data);
            } else {
                value_texts(*v, data);
            }
            out.push_back(std::move(data));
        }
        if (const cos::Object* kids = resolved(objects, dict->get("Kids")); kids && kids->as_array())
            for (const cos::Object& kid : *kids->as_array()) walk(kid, name, depth + 1);
    }
};

const cos::Dictionary* fdf_catalogue(const Scanned& scanned) {
    const auto fdf_of = [&](const cos::Object* root) -> const cos::Dictionary* {
        root = resolved(scanned.objects, root);
        if (root == nullptr || root->as_dict() == nullptr) return nullptr;
        const cos::Object* fdf = resolved(scanned.objects, root->as_dict()->get("FDF"));
        return fdf ? fdf->as_dict() : nullptr;
    };
    if (scanned.trailer)
        if (const cos::Dictionary* found = fdf_of(scanned.trailer->get("Root"))) return found;
    for (const auto& [id, object] : scanned.objects)
        if (const cos::Dictionary* found = fdf_of(&object)) return found;
    return nullptr;
}

}  // namespace

cos::Bytes write_fdf(const std::vector<FieldData>& fields, std::string_view pdf_name) {
    cos::Bytes out;
    append(out, "%FDF-1.2\n%\xE2\xE3\xCF\xD3\n");
    const FieldNode tree = field_tree(fields);
    cos::Array entries;
    for (const auto& child : tree.children) entries.push_back(fdf_field(*child));
    cos::Dictionary fdf;
    if (!pdf_name.empty()) fdf.set("F", cos::Object(cos::text_string(pdf_name)));
    fdf.set("Fields", std::move(entries));
    cos::Dictionary catalogue;
    catalogue.set("FDF", std::move(fdf));
    const std::size_t offset = out.size();
    cos::write_indirect_object(1, 0, catalogue, out);
    // A cross-reference table lets PDF tools that insist on one read the file too.
    append(out, fmt::format("xref\n0 2\n0000000000 65535 f \n{:010} 00000 n \n", offset));
    append(out, "trailer\n<< /Size 2 /Root 1 0 R >>\n%%EOF\n");
    return out;
}

Result<std::vector<FieldData>> read_fdf(cos::ByteView bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()),
                                std::min<std::size_t>(bytes.size(), 1024));
    if (text.find("%FDF-") == std::string_view::npos)
        return std::unexpected(Error::message("this file isn't XFDF, FDF, XML or text form data"));
    const Scanned scanned = scan_objects(bytes);
    const cos::Dictionary* fdf = fdf_catalogue(scanned);
    if (fdf == nullptr) return std::unexpected(unreadable("it has no /FDF dictionary"));
    FieldWalk walk{scanned.objects, {}, {}, std::nullopt};
    if (const cos::Object* fields = resolved(scanned.objects, fdf->get("Fields"));
        fields && fields->as_array()) {
        for (const cos::Object& entry : *fields->as_array()) walk.walk(entry, "", 0);
    }
    if (walk.failed) return std::unexpected(*walk.failed);
    return std::move(walk.out);
}

}  // namespace folionix::engine::exchange
