// Parses arbitrary bytes as XML into the node tree: nothing may crash, hang or grow without
// bound, and every node's range must lie inside the text with its content inside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "xml/tree.hpp"

using namespace folionix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto doc = xml::parse(text);
    if (!doc) return 0;
    for (const xml::Node& node : doc->nodes()) {
        if (node.range.begin > node.range.end || node.range.end > size) std::abort();
        if (node.kind == xml::NodeKind::Element &&
            (node.content.begin < node.range.begin || node.content.end > node.range.end ||
             node.content.begin > node.content.end))
            std::abort();
        for (const std::size_t child : node.children)
            if (child >= doc->nodes().size()) std::abort();
    }
    if (doc->root() != xml::kNoNode) (void)doc->namespaces_in_scope(doc->root());
    return 0;
}
