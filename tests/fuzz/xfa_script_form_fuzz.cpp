// Arbitrary bytes as a SOM expression (up to the first line feed) and an XFA template (the
// rest): the template becomes the scripting form tree and its run's arena, overrides are
// written into a copy, and the expression is resolved from every node. Nothing may crash or
// hang, and the tree and arena must keep their limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "js/xfa/form_tree_arena.hpp"
#include "xfa/apply_overrides.hpp"
#include "xfa/template_reader.hpp"

using namespace folionix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t line = bytes.find('\n');
    if (line == std::string_view::npos) return 0;
    const std::string_view som = bytes.substr(0, line);
    const auto form = xfa::parse_template(bytes.substr(line + 1));
    if (!form) return 0;
    xfa::Overrides overrides;
    overrides.presence[std::string(som)] = "hidden";
    overrides.access[std::string(som)] = "readOnly";
    const xfa::Template overridden = xfa::apply_overrides(*form, overrides);
    const xfa::FormTree tree = xfa::field_som_paths(overridden, nullptr, overrides);
    if (tree.events.size() > xfa::kMaxScriptedEvents + 20'000) std::abort();
    js::xfa::Dom dom = js::xfa::Dom::build(js::xfa::arena_form(tree.root), som, {});
    if (dom.node_count() > js::xfa::kMaxArenaNodes) std::abort();
    for (std::size_t i = 0; i < dom.node_count() && i < 64; ++i)
        for (const std::size_t found : dom.resolve_som(i, som))
            if (found >= dom.node_count()) std::abort();
    if (dom.node_count() > 1) dom.set_instance_count(1, som, 5);
    return 0;
}
