/*
 * Parses XML into a flat vector of nodes that refer to each other by index, and answers lookups on
 * it. parse checks the depth, then lets expat drive TreeBuilder, whose stack of open elements
 * gives each new node its parent. Ranges are byte offsets into the parsed text and are read from
 * expat inside the handler, while its event is still current. The lookups take node indexes
 * without checking them, so an index must come from the same document.
 */
#include "xml/tree.hpp"

#include <algorithm>

#include "xml/depth.hpp"
#include "xml/expat_reader.hpp"

namespace folionix::xml {

// Builds the node vector from expat's events; positions come from the event each handler sees.
struct TreeBuilder : ExpatReader {
    Document doc;
    // Indexes of the elements not yet ended, innermost last. Pointers would not do, because the
    // node vector reallocates as it grows.
    std::vector<std::size_t> open;
    std::vector<Namespace> pending;  // declarations that arrive before their element
    // The text node that further character data extends, since expat may deliver one run in
    // several calls; kNoNode once markup other than CDATA interrupts it.
    std::size_t open_text = kNoNode;
    // Offset of a CDATA opening mark until its first text arrives, so that the new node's range
    // covers the mark.
    std::optional<std::size_t> cdata_begin;
    std::optional<Error::Kind> kind;

    std::size_t at() const { return static_cast<std::size_t>(XML_GetCurrentByteIndex(parser)); }
    std::size_t event_end() const {
        return at() + static_cast<std::size_t>(XML_GetCurrentByteCount(parser));
    }

    std::size_t add(Node node) {
        node.parent = open.empty() ? kNoNode : open.back();
        const std::size_t index = doc.nodes_.size();
        if (node.parent != kNoNode) doc.nodes_[node.parent].children.push_back(index);
        doc.nodes_.push_back(std::move(node));
        return index;
    }

    // Splits expat's "uri|local|prefix" (or "local").
    static void split(std::string_view full, std::string& uri, std::string& local,
                      std::string& prefix) {
        // "urn:a|b|p" gives all three parts. "urn:a|b", an element in a default namespace, leaves
        // prefix empty, and a bare "b" leaves uri empty too.
        const std::size_t first = full.find('|');
        if (first == std::string_view::npos) {
            local = full;
            return;
        }
        uri = full.substr(0, first);
        const std::string_view rest = full.substr(first + 1);
        const std::size_t second = rest.find('|');
        local = rest.substr(0, second);
        if (second != std::string_view::npos) prefix = rest.substr(second + 1);
    }

    void start(const XML_Char* name, const XML_Char** attributes) {
        open_text = kNoNode;
        Node node;
        split(name, node.uri, node.name, node.prefix);
        for (std::size_t i = 0; attributes[i] != nullptr; i += 2) {
            Attribute a;
            split(attributes[i], a.uri, a.name, a.prefix);
            a.value = attributes[i + 1];
            node.attributes.push_back(std::move(a));
        }
        node.declared = std::move(pending);
        // A moved-from vector has unspecified contents, so it is cleared before the next element's
        // declarations arrive.
        pending.clear();
        node.range = {at(), event_end()};
        // Empty for now, and stays so for <e/>. For <a>hi</a> content starts as {3, 3}; end makes
        // it {3, 5} and the range {0, 9}.
        node.content = {node.range.end, node.range.end};
        // Must come before the push below, or the element would become its own parent.
        const std::size_t index = add(std::move(node));
        if (open.empty()) doc.root_ = index;
        open.push_back(index);
    }

    void end(const XML_Char*) {
        open_text = kNoNode;
        // The stack is not empty here: start is skipped only once the reader has failed, and then
        // end is skipped as well.
        Node& node = doc.nodes_[open.back()];
        open.pop_back();
        if (XML_GetCurrentByteCount(parser) == 0) {  // "<e/>": its end comes with no bytes
            node.empty_tag = true;
            return;
        }
        node.content.end = at();
        node.range.end = event_end();
    }

    void text(const XML_Char* chars, int length) {
        if (open.empty()) return;  // white space outside the root is not content
        const std::size_t begin = cdata_begin.value_or(at());
        cdata_begin.reset();
        if (open_text == kNoNode) {
            Node node;
            node.kind = NodeKind::Text;
            node.range = {begin, begin};
            open_text = add(std::move(node));
        }
        Node& node = doc.nodes_[open_text];
        node.text.append(chars, static_cast<std::size_t>(length));
        node.range.end = event_end();
    }

    void cdata(bool starts) {
        if (starts) {
            if (open_text == kNoNode) cdata_begin = at();
        } else {
            // An empty section delivers no text, so its offset is dropped here; otherwise the next
            // text would begin too early. In <a><![CDATA[x]]></a> the text node's range grows from
            // {3, 13} to {3, 16} to take in the closing mark.
            cdata_begin.reset();
            if (open_text != kNoNode) doc.nodes_[open_text].range.end = event_end();
        }
    }

    void comment(const XML_Char* data) { leaf(NodeKind::Comment, {}, data); }
    void instruction(const XML_Char* target, const XML_Char* data) {
        leaf(NodeKind::Instruction, target, data);
    }
    void leaf(NodeKind kind, std::string_view name, std::string_view data) {
        // Text after a comment or instruction starts a new node instead of joining the text before
        // it.
        open_text = kNoNode;
        Node node;
        node.kind = kind;
        node.name = name;
        node.text = data;
        node.range = {at(), event_end()};
        add(std::move(node));
    }

    void namespace_start(const XML_Char* prefix, const XML_Char* uri) {
        // Expat passes a null prefix for a default namespace and a null URI for xmlns="", which is
        // kept as an empty URI.
        pending.push_back({prefix ? prefix : "", uri ? uri : ""});
    }
};

std::expected<Document, Error> parse(std::string_view text) { return parse(text, kMaxNodes); }

std::expected<Document, Error> parse(std::string_view text, std::size_t max_nodes) {
    if (auto depth = check_depth(text); !depth) return std::unexpected(depth.error());
    const ExpatParser parser = make_namespace_parser();
    if (!parser) return std::unexpected(Error(Error::Kind::OutOfMemory, "out of memory"));
    TreeBuilder builder;
    // A caller can lower the limit but not raise it.
    builder.max_nodes = std::min(max_nodes, kMaxNodes);
    const XML_Status status = parse_with(parser.get(), builder, text);
    // Looked at before the status, because stopping the parser also makes expat report an error,
    // and its generic message would hide the real reason.
    if (builder.failed) {
        const std::string& why = *builder.failed;
        const Error::Kind kind = why == kDoctypeRefused ? Error::Kind::Doctype
                                 : why == kTooLarge     ? Error::Kind::TooLarge
                                                        : Error::Kind::TooManyNodes;
        return std::unexpected(Error(kind, why));
    }
    if (status != XML_STATUS_OK)
        return std::unexpected(Error(Error::Kind::Malformed,
                                     XML_ErrorString(XML_GetErrorCode(parser.get())),
                                     XML_GetCurrentLineNumber(parser.get())));
    // The move is explicit because a member of a local object is not moved from implicitly on
    // return.
    return std::move(builder.doc);
}

const std::string* Document::attribute(std::size_t element, std::string_view name,
                                       std::string_view uri) const {
    for (const Attribute& a : nodes_[element].attributes)
        if (a.name == name && a.uri == uri) return &a.value;
    return nullptr;
}

std::vector<std::size_t> Document::child_elements(std::size_t element) const {
    std::vector<std::size_t> out;
    for (const std::size_t child : nodes_[element].children)
        if (nodes_[child].kind == NodeKind::Element) out.push_back(child);
    return out;
}

std::optional<std::size_t> Document::first_child(std::size_t element, std::string_view name,
                                                 std::optional<std::string_view> uri) const {
    for (const std::size_t child : nodes_[element].children) {
        const Node& n = nodes_[child];
        if (n.kind == NodeKind::Element && n.name == name && (!uri || n.uri == *uri)) return child;
    }
    return std::nullopt;
}

// Joins text split by comments but leaves out that of child elements: <a>x<!--c-->y<b>z</b></a>
// gives "xy".
std::string Document::direct_text(std::size_t element) const {
    std::string out;
    for (const std::size_t child : nodes_[element].children)
        if (nodes_[child].kind == NodeKind::Text) out += nodes_[child].text;
    return out;
}

std::vector<Namespace> Document::namespaces_in_scope(std::size_t element) const {
    std::vector<Namespace> out;
    // Walks outward from the element, so the nearest declaration of a prefix is kept and outer
    // ones are skipped. An xmlns="" therefore appears with an empty URI and hides an outer default
    // namespace.
    for (std::size_t at = element; at != kNoNode; at = nodes_[at].parent)
        for (const Namespace& ns : nodes_[at].declared)
            if (std::none_of(out.begin(), out.end(),
                             [&](const Namespace& seen) { return seen.prefix == ns.prefix; }))
                out.push_back(ns);
    return out;
}

}  // namespace folionix::xml
