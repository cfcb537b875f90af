/*
 * Works out which form nodes a script can reach by bare name. It first climbs from the current
 * node to list its ancestors, then goes through that list from the nearest outwards and gives each
 * name to the first child that bears it. Names that cannot stand as an identifier are passed over.
 */
#include "js/xfa/scope_names.hpp"

#include <array>
#include <set>

namespace folionix::js::xfa {
namespace {

constexpr unsigned kMaxScopeAncestors = 64;

// Plain ASCII ranges, independent of the locale; the bytes of a multi-byte UTF-8 letter fail the
// test, so such names are not bound.
bool ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

bool is_bindable_name(std::string_view name) {
    static constexpr std::array<std::string_view, 15> kRefused = {
        "if",    "var",   "let",    "for",    "new",      "else",     "null",     "true",
        "const", "while", "false",  "return", "typeof",   "function", "undefined"};
    if (name.empty()) return false;
    const char first = name.front();
    if (!ascii_letter(first) && first != '_' && first != '$') return false;
    for (const char c : name.substr(1))
        if (!ascii_letter(c) && !(c >= '0' && c <= '9') && c != '_' && c != '$') return false;
    // The comparison is exact, so "return" is refused while "Return" can be bound.
    for (const std::string_view word : kRefused)
        if (name == word) return false;
    return true;
}

std::vector<ScopeName> scope_names(const Dom& dom) {
    std::vector<std::size_t> chain{dom.current()};
    // The list starts with the current node itself, so it may grow to 65 entries: that node and 64
    // ancestors. The limit also ends the climb should the parent links form a loop.
    while (chain.size() <= kMaxScopeAncestors) {
        const auto node = dom.node(chain.back());
        if (!node || !node->parent || *node->parent >= dom.node_count()) break;
        chain.push_back(*node->parent);
    }
    std::vector<ScopeName> out;
    // Shared by all levels: a name bound near the current node hides the same name further out,
    // and the first of same-named siblings hides the others.
    std::set<std::string, std::less<>> bound;
    for (const std::size_t holder : chain) {
        const auto node = dom.node(holder);
        if (!node) continue;
        for (const std::size_t child : node->children) {
            const auto facts = dom.node(child);
            if (!facts || !is_bindable_name(facts->name) || bound.contains(facts->name)) continue;
            ScopeName name{facts->name, child, std::nullopt};
            // A removed node still takes its name, but gets no manager parent.
            if (dom.repeatable(child) && !facts->removed) name.manager_parent = holder;
            bound.insert(facts->name);
            out.push_back(std::move(name));
        }
    }
    return out;
}

}  // namespace folionix::js::xfa
