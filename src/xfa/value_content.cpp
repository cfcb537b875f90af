/*
 * Turns the value element of a draw, field or caption into Content: plain text, a line, a
 * rectangle, a picture or rich text, with std::monostate for no content. read_value_content
 * chooses the reader from the child elements, and pictures take the longer path through
 * read_image, which gathers the text, decodes it and checks its size. A picture that fails a step
 * appends a note and gives empty content, so the caller can carry on with the form.
 */
#include "xfa/value_content.hpp"

#include "base/base64.hpp"
#include "xfa/rich_text.hpp"
#include "xfa/template_properties.hpp"

namespace folionix::xfa {
namespace {

// About the base64 length of kMaxPictureBytes: text beyond it cannot fit.
constexpr std::size_t kMaxPictureText = 44'739'244;
constexpr const char* kPictureTooLarge = "an image is larger than 32 MB; it is left out";
constexpr const char* kPictureUndecodable =
    "an image's base64 data could not be decoded; it is left out";

bool is_xml_space(char c) {
    return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

// The text below the element without white space; false once it passes kMaxPictureText.
bool picture_text(const xml::Document& doc, std::size_t at, std::string& out) {
    for (const std::size_t c : doc.node(at).children) {
        const xml::Node& n = doc.node(c);
        if (n.kind == xml::NodeKind::Text) {
            for (const char ch : n.text)
                if (!is_xml_space(ch)) out += ch;
            // Checked after each text node, so `out` passes the limit by at most one node's text
            // before the whole walk stops.
            if (out.size() > kMaxPictureText) return false;
        } else if (n.kind == xml::NodeKind::Element && !picture_text(doc, c, out)) {
            return false;
        }
    }
    return true;
}

Content read_image(const Element& image, std::vector<std::string>& notes) {
    std::string text;
    if (!picture_text(image.doc(), image.index(), text)) {
        notes.emplace_back(kPictureTooLarge);
        return std::monostate{};
    }
    ImageContent picture;
    const std::string* encoding = image.attr("transferEncoding");
    if (encoding == nullptr || *encoding == "base64") {
        auto bytes = base::base64_decode(text);
        if (!bytes) {
            notes.emplace_back(kPictureUndecodable);
            return std::monostate{};
        }
        picture.data = std::move(*bytes);
    } else {
        picture.data.assign(text.begin(), text.end());
    }
    // The check on the text is not exact: 44,739,244 base64 characters without padding decode to
    // 44,739,244 / 4 × 3 = 33,554,433 bytes, one too many. Text in another encoding does not
    // shrink at all, so it needs this check even more.
    if (picture.data.size() > kMaxPictureBytes) {
        notes.emplace_back(kPictureTooLarge);
        return std::monostate{};
    }
    if (const std::string* type = image.attr("contentType")) picture.content_type = *type;
    return picture;
}

}  // namespace

Content read_value_content(const std::optional<Element>& value, std::vector<std::string>& notes) {
    if (!value) return std::monostate{};
    // The first child with a known name decides and later ones are not read; children with other
    // names are passed over.
    for (const Element& child : value->children()) {
        const std::string& name = child.name();
        if (name == "text" || name == "date" || name == "time" || name == "dateTime" ||
            name == "float" || name == "integer" || name == "decimal" || name == "boolean")
            return element_text(child);
        if (name == "line") {
            LineContent line;
            const std::string* slope = child.attr("slope");
            line.rising = slope != nullptr && *slope == "/";
            if (const auto edge = child.child("edge")) line.edge = read_edge(*edge);
            return line;
        }
        if (name == "rectangle") return *read_border(child);
        if (name == "image") return read_image(child, notes);
        if (name == "exData") {
            // Either sign of markup is enough: a type such as "text/html", or a body child
            // whatever the type. Without a body the exData element itself is read as rich text.
            const std::string* type = child.attr("contentType");
            const auto body = child.child("body");
            if ((type != nullptr && type->find("html") != std::string::npos) || body)
                return read_rich_text(body.value_or(child));
            return element_text(child);
        }
    }
    return std::monostate{};
}

}  // namespace folionix::xfa
