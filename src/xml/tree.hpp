#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "xml/error.hpp"

namespace folionix::xml {

// Where a node sits in the parsed text, as byte offsets [begin, end).
struct Range {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool operator==(const Range&) const = default;
};

enum class NodeKind : std::uint8_t { Element, Text, Comment, Instruction };

// A namespace declaration; an empty prefix is the default namespace, an empty uri undeclares it.
struct Namespace {
    std::string prefix;
    std::string uri;
    bool operator==(const Namespace&) const = default;
};

struct Attribute {
    std::string name;    // local name
    std::string uri;     // empty when unprefixed
    std::string prefix;  // as written, empty when unprefixed
    std::string value;   // references resolved
};

inline constexpr std::size_t kNoNode = static_cast<std::size_t>(-1);

// One node of a parsed text. Nodes live in the document's vector and name each other by index.
struct Node {
    NodeKind kind = NodeKind::Element;
    // Element: local name, namespace URI and prefix as written. Instruction: `name` is the target.
    std::string name;
    std::string uri;
    std::string prefix;
    // Text (references resolved, CDATA and neighbouring runs merged), comment or instruction data.
    std::string text;
    std::vector<Attribute> attributes;
    std::vector<Namespace> declared;  // the declarations written on this element
    std::size_t parent = kNoNode;
    std::vector<std::size_t> children;
    // The whole node: an element from "<" of its start tag to after ">" of its end tag.
    Range range;
    // An element's content between its tags; for an empty-element tag ("<e/>") both ends are
    // the end of that tag and `empty_tag` is set.
    Range content;
    bool empty_tag = false;
};

// A read-only tree of one XML text: nodes in document order, the root element among them.
class Document {
public:
    const std::vector<Node>& nodes() const { return nodes_; }
    const Node& node(std::size_t index) const { return nodes_[index]; }
    std::size_t root() const { return root_; }

    // The value of the attribute `name` without a namespace, or of `name` in `uri`.
    const std::string* attribute(std::size_t element, std::string_view name,
                                 std::string_view uri = {}) const;
    // Child elements in order, all of them or those with the local name (and URI when given).
    std::vector<std::size_t> child_elements(std::size_t element) const;
    std::optional<std::size_t> first_child(std::size_t element, std::string_view name,
                                           std::optional<std::string_view> uri = {}) const;
    // The element's direct text children joined.
    std::string direct_text(std::size_t element) const;
    // The namespaces declared on the element and its ancestors, the nearest declaration of each
    // prefix winning, innermost first.
    std::vector<Namespace> namespaces_in_scope(std::size_t element) const;

private:
    friend struct TreeBuilder;
    std::vector<Node> nodes_;
    std::size_t root_ = kNoNode;
};

// Parses UTF-8 `text` into a tree, whatever encoding its declaration names. Refused, each with
// its own text: nesting past kMaxDepth (before parsing), a document type declaration, more
// than kMaxNodes nodes, an undeclared prefix or any other malformed text (expat's reason).
std::expected<Document, Error> parse(std::string_view text);
// The same with a lower node limit than kMaxNodes, for texts that must stay smaller.
std::expected<Document, Error> parse(std::string_view text, std::size_t max_nodes);

}  // namespace folionix::xml
