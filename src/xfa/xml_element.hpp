#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "xml/tree.hpp"

namespace folionix::xfa {

// An element of a parsed XML text, as the template and data readers walk it.
class Element {
public:
    Element(const xml::Document& doc, std::size_t index) : doc_(&doc), index_(index) {}

    const xml::Document& doc() const { return *doc_; }
    std::size_t index() const { return index_; }
    const xml::Node& node() const { return doc_->node(index_); }
    const std::string& name() const { return node().name; }
    const std::string& uri() const { return node().uri; }

    // The first attribute of that local name, in any namespace: a template element that
    // qualifies its attributes (t:name) means the same as one that does not.
    const std::string* attr(std::string_view name) const;
    // The first child element with the local name, in any namespace.
    std::optional<Element> child(std::string_view name) const;
    std::vector<Element> children() const;
    std::vector<Element> children(std::string_view name) const;

private:
    const xml::Document* doc_;
    std::size_t index_;
};

// Texts of template elements keep only the characters that begin within this many bytes.
inline constexpr std::size_t kMaxElementText = 1'048'576;

// The text of every text node below the element in document order, cut to kMaxElementText.
std::string element_text(const Element& element);

// Keeps the characters of `text` that begin within its first `limit` bytes.
void cut_at_character(std::string& text, std::size_t limit);

}  // namespace folionix::xfa
