// SOM expressions resolved against the arena: the form and data prefixes, "..", "parent",
// [n], [*] and the upward search of a first step.
#include <charconv>
#include <unordered_set>

#include "base/white_space.hpp"
#include "js/xfa/dom.hpp"

namespace folionix::js::xfa {
namespace {

// Caps the steps taken: from the 65th step on, the rest of the expression is not read and the
// nodes reached so far are the answer.
constexpr unsigned kMaxSomSteps = 64;
constexpr unsigned kMaxAncestors = 64;

// An opening that picks where the steps begin: node 0, the arena's root, when `from_root` is set,
// otherwise the node the caller passed.
struct Prefix {
    std::string_view text;
    bool from_root;
};
// The order of entries does not matter, since a prefix must end at a step boundary: "$" does not
// take "$form.a", because "f" follows it.
constexpr Prefix kPrefixes[] = {
    {"$form", true},  {"xfa.form", true}, {"$record", true}, {"xfa.datasets.data", true},
    {"xfa.record", true}, {"$", false},    {"this", false},
};

// The position an index text selects among `count` matches: none for anything but digits with
// an optional leading "+".
std::optional<std::uint64_t> index_position(std::string_view text) {
    // The sign is dropped, not applied as an offset: "+2" and "2" both select position 2.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    for (const char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too large for 64 bits is refused here, so it selects nothing rather than wrapping
    // to a small position.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::vector<std::size_t> Dom::resolve_som(std::size_t start, std::string_view som) const {
    std::string_view rest = base::trim_white_space(som);
    if (start >= nodes_.size()) return {};
    // An empty or blank expression names the starting node itself.
    if (rest.empty()) return {start};
    std::size_t from = start;
    for (const Prefix& prefix : kPrefixes) {
        if (!rest.starts_with(prefix.text)) continue;
        const std::string_view after = rest.substr(prefix.text.size());
        // The prefix has to be a whole step. "this.a" loses its prefix, while "thisField" stays
        // intact and is looked up as a name.
        if (!after.empty() && after.front() != '.' && after.front() != '[') continue;
        from = prefix.from_root ? 0 : start;
        rest = after;
        break;
    }
    std::vector<std::size_t> current{from};
    for (unsigned step = 0; !rest.empty() && step < kMaxSomSteps; ++step) {
        // Must be tested before the dots are stripped below. In "a..b" the second step sees "..b"
        // and searches all depths under a; in "a.b" it looks at the children only.
        const bool descendants = rest.starts_with("..");
        while (!rest.empty() && rest.front() == '.') rest.remove_prefix(1);
        const std::size_t name_end = rest.find_first_of("[.");
        const std::string_view name = base::trim_white_space(rest.substr(0, name_end));
        std::optional<std::string_view> index;
        rest = name_end == std::string_view::npos ? std::string_view() : rest.substr(name_end);
        // Without a closing bracket the index runs to the end of the text and ends the expression:
        // "a[2" reads as "a[2]".
        if (!rest.empty() && rest.front() == '[') {
            const std::size_t close = rest.find(']');
            index = base::trim_white_space(rest.substr(1, close == std::string_view::npos ? rest.npos : close - 1));
            rest = close == std::string_view::npos ? std::string_view() : rest.substr(close + 1);
        }
        std::vector<std::size_t> next;
        // Several current nodes can lead to the same one, as siblings do through "parent". It is
        // kept once, at the place where it was first found, so later steps do not double their
        // results.
        std::unordered_set<std::size_t> seen;
        const auto keep = [&](std::size_t position) {
            if (seen.insert(position).second) next.push_back(position);
        };
        for (const std::size_t node : current) {
            // An empty name, as after the dot in "a.", matches nothing, so the whole expression
            // yields no nodes.
            if (name.empty()) continue;
            // Taken as the step upwards before any child lookup; an index written after it has no
            // effect. A node without a parent adds nothing.
            if (name == "parent") {
                if (const auto parent = nodes_[node].facts.parent) keep(*parent);
                continue;
            }
            std::vector<std::size_t> matches;
            if (descendants) {
                matches = find_descendants(node, name);
            } else {
                matches = children_named(node, name);
                std::optional<std::size_t> up = nodes_[node].facts.parent;
                // Only the first step climbs: while nothing matches, the children of the parent
                // are tried, then those of its parent, for at most 64 levels. The nearest level
                // with a match hides those further up. Later steps stay below the nodes already
                // found.
                for (unsigned n = 0; matches.empty() && step == 0 && up && n < kMaxAncestors; ++n) {
                    matches = children_named(*up, name);
                    up = nodes_[*up].facts.parent;
                }
            }
            // Indexes count from 0 within the matches of each current node, not over all of them.
            // "row[*].price[1]" gives the second price of every row that has one, and "row.price"
            // the first price of the first row. A position past the end adds nothing.
            if (!index) {
                if (!matches.empty()) keep(matches.front());
            } else if (*index == "*") {
                for (const std::size_t match : matches) keep(match);
            } else if (const auto position = index_position(*index);
                       position && *position < matches.size()) {
                keep(matches[*position]);
            }
        }
        if (next.empty()) return {};
        current = std::move(next);
    }
    return current;
}

}  // namespace folionix::js::xfa
