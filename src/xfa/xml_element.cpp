/*
 * Gives the template and data readers a light view of a parsed XML tree: an Element is a document
 * pointer and a node index, so copying one is cheap, but the document must outlive it. Lookups see
 * direct children only, while element_text gathers text from all depths and limits its length.
 */
#include "xfa/xml_element.hpp"

#include "base/utf8.hpp"

namespace folionix::xfa {

// Null means the attribute is absent, which differs from an empty value. The pointer leads into
// the document.
const std::string* Element::attr(std::string_view name) const {
    for (const xml::Attribute& a : node().attributes)
        if (a.name == name) return &a.value;
    return nullptr;
}

std::optional<Element> Element::child(std::string_view name) const {
    for (const std::size_t c : node().children) {
        const xml::Node& n = doc_->node(c);
        if (n.kind == xml::NodeKind::Element && n.name == name) return Element(*doc_, c);
    }
    return std::nullopt;
}

std::vector<Element> Element::children() const {
    std::vector<Element> out;
    for (const std::size_t c : node().children)
        if (doc_->node(c).kind == xml::NodeKind::Element) out.emplace_back(*doc_, c);
    return out;
}

std::vector<Element> Element::children(std::string_view name) const {
    std::vector<Element> out;
    for (const std::size_t c : node().children) {
        const xml::Node& n = doc_->node(c);
        if (n.kind == xml::NodeKind::Element && n.name == name) out.emplace_back(*doc_, c);
    }
    return out;
}

// A character that straddles the limit is kept whole, so the result can be slightly longer: "aéb"
// with limit 2 becomes "aé", 3 bytes.
void cut_at_character(std::string& text, std::size_t limit) {
    if (text.size() <= limit) return;
    std::size_t pos = 0;
    while (pos < limit) pos += base::next_utf8(text, pos).length;
    text.resize(pos);
}

namespace {

// False stops the walk at every level; `out` is then too long and left for the caller to cut.
bool collect(const xml::Document& doc, std::size_t at, std::string& out) {
    for (const std::size_t c : doc.node(at).children) {
        const xml::Node& n = doc.node(c);
        if (n.kind == xml::NodeKind::Text) {
            out += n.text;
            if (out.size() > kMaxElementText) return false;
        } else if (n.kind == xml::NodeKind::Element && !collect(doc, c, out)) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string element_text(const Element& element) {
    std::string out;
    if (!collect(element.doc(), element.index(), out)) cut_at_character(out, kMaxElementText);
    return out;
}

}  // namespace folionix::xfa
