#include "engine/text/word_count_exclusions.hpp"

#include <array>
#include <limits>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "a11y/structure.hpp"
#include "a11y/tree/structure_tree_walk.hpp"
#include "cos/document.hpp"
#include "pages/page.hpp"

namespace folionix::engine {
namespace {

constexpr std::array<std::string_view, 1> kTreeKids{"K"};

bool is_excluded_role(std::string_view role, const WordCountOptions& options) {
    if (options.exclude_tables &&
        (role == "TD" || role == "TH" || role == "TR" || role == "TBody" || role == "TFoot" ||
         role == "THead" || role == "Table")) {
        return true;
    }
    if (options.exclude_code && role == "Code")
        return true;
    return options.exclude_figures && role == "Figure";
}

// The role an element's type comes to through the role map: followed while the map names
// another role, at most 32 steps (a cycle ends there), the last name reached being the role.
std::string mapped_role(const cos::Document& doc, const cos::Dictionary& role_map,
                        std::string_view type) {
    constexpr int kMaxSteps = 32;
    std::string current(type);
    for (int step = 0; step < kMaxSteps; ++step) {
        const cos::Object* entry = role_map.get(current);
        if (entry == nullptr)
            break;
        // The resolved object is held while its name is read: the name points into it.
        const auto resolved = doc.resolve(*entry);
        const std::optional<std::string_view> next = resolved->as_name();
        if (!next || *next == current)
            break;
        current = std::string(*next);
    }
    return current;
}

// What a walked element hands on to its kids.
struct Inherited {
    bool excluded = false;
    std::size_t depth = 0;       // the element's own nesting, arrays counted as a level
    std::size_t kids_depth = 0;  // that of what its K holds
};

// How deep the values a K entry holds sit below the entry's owner at `depth`: the K value is
// one level down, and an array of kids a further one.
std::size_t kids_depth(const cos::Document& doc, const cos::Object* kids, std::size_t depth) {
    if (kids == nullptr)
        return depth + 1;
    cos::SharedObject loaded;
    if (const auto id = kids->as_reference()) {
        loaded = doc.get_object(id->number);
        kids = loaded.get();
    }
    return depth + (kids != nullptr && kids->as_array() != nullptr ? 2 : 1);
}

bool has_form_xobject(const cos::Document& doc, const cos::Dictionary& page) {
    const auto* resources_entry = page.get("Resources");
    if (resources_entry == nullptr)
        return false;
    const auto resources = doc.resolve_dict(*resources_entry);
    if (!resources)
        return false;
    const auto* xobjects_entry = resources->get("XObject");
    if (xobjects_entry == nullptr)
        return false;
    const auto xobjects = doc.resolve_dict(*xobjects_entry);
    if (!xobjects)
        return false;
    for (const auto& entry : *xobjects) {
        const auto value = doc.resolve(entry.value);
        const auto* stream = value->as_stream();
        if (stream != nullptr && stream->dict.get_name("Subtype") == "Form")
            return true;
    }
    return false;
}

}  // namespace

std::expected<WordCountExclusions, std::string> word_count_exclusions(
    cos::SharedBuffer file_bytes, std::optional<std::string> password, WordCountOptions options,
    const StructWalkLimits& limits) {
    auto opened =
        cos::Document::open(std::move(file_bytes), cos::PasswordCredentials{std::move(password)},
                            cos::kFullDecodeLimit);
    if (!opened)
        return std::unexpected(opened.error().to_string());
    const cos::Document& doc = *opened;

    WordCountExclusions result;
    const std::optional<cos::Dictionary> tree_root = a11y::struct_tree_root(doc);
    if (!tree_root) {
        // Untagged tables and code stay counted, which the dialog must say; untagged figures
        // carry no text of their own to leave out.
        result.unclassified_kept = options.exclude_tables || options.exclude_code;
        return result;
    }
    const cos::Dictionary role_map = a11y::role_map_of(doc, *tree_root);
    const auto pages = pages::catalog_pages(doc);
    std::unordered_map<cos::ObjectId, std::size_t> page_index;
    for (std::size_t i = 0; i < pages.size(); ++i)
        page_index[pages[i].id] = i;

    const auto record = [&](const std::optional<cos::ObjectId>& page, std::int64_t mcid) {
        const auto found = page ? page_index.find(*page) : page_index.end();
        if (found == page_index.end() || mcid < 0 ||
            mcid > std::numeric_limits<std::int32_t>::max()) {
            result.unclassified_kept = true;
            return;
        }
        result.pages[found->second].insert(static_cast<std::int32_t>(mcid));
    };
    // An element listed twice would be counted by whichever parent came first.
    std::unordered_set<cos::ObjectId> kid_elements;
    const auto note_kids = [&](std::span<const cos::Object> kids) {
        for (const cos::Object& kid : kids) {
            if (const auto id = kid.as_reference(); id && !kid_elements.insert(*id).second)
                result.unclassified_kept = true;
        }
    };
    note_kids(a11y::element_kids(doc, *tree_root));

    std::vector<Inherited> inherited;
    // The root's K value is the first level: the elements of a K array sit one below it.
    Inherited top;
    top.kids_depth = kids_depth(doc, tree_root->get("K"), 0) - 1;
    std::size_t visits = 0;
    const a11y::ElementVisitor visit = [&](const a11y::WalkedElement& element) {
        if (++visits > limits.max_visits) {
            result.unclassified_kept = true;
            return false;
        }
        const Inherited above = element.parent ? inherited[*element.parent] : top;
        Inherited here{above.excluded, above.kids_depth, 0};
        here.kids_depth = kids_depth(doc, element.dict.get("K"), here.depth);
        // Past the depth limit nothing is classified, excluded or not, and all below it is
        // dropped as well (its depth only grows): the count keeps it and says so.
        if (here.depth > limits.max_depth) {
            inherited.push_back(here);
            result.unclassified_kept = true;
            return true;
        }
        if (!here.excluded) {
            if (const auto role = element.dict.get_name("S"))
                here.excluded = is_excluded_role(mapped_role(doc, role_map, *role), options);
        }
        inherited.push_back(here);
        note_kids(element.kids);
        if (!here.excluded)
            return true;
        const bool kids_too_deep = here.kids_depth > limits.max_depth;
        for (const cos::Object& kid : element.kids) {
            if (const auto mcid = kid.as_integer()) {
                if (kids_too_deep)
                    result.unclassified_kept = true;
                else
                    record(element.page, *mcid);
                continue;
            }
            cos::SharedObject loaded;
            const cos::Dictionary* dict = kid.as_dict();
            if (const auto id = kid.as_reference()) {
                loaded = doc.get_object(id->number);
                dict = a11y::dict_of(*loaded);
            }
            if (dict == nullptr || dict->contains_key("S"))
                continue;  // kid elements are walked on their own
            if (kids_too_deep) {
                result.unclassified_kept = true;
                continue;
            }
            if (dict->contains_key("Stm")) {
                // Marked content of another content stream can't be matched to page text.
                result.unclassified_kept = true;
                continue;
            }
            const cos::Object* mcid_entry = dict->get("MCID");
            if (const auto mcid = mcid_entry ? mcid_entry->as_whole_number() : std::nullopt) {
                const auto own = dict->get_reference("Pg");
                record(own ? own : element.page, *mcid);
            }
        }
        return true;
    };
    if (!a11y::walk_structure_tree(doc, *tree_root, {kTreeKids, true}, visit))
        result.unclassified_kept = true;

    // MCIDs inside form XObjects can't be told apart from the page's own.
    for (auto it = result.pages.begin(); it != result.pages.end();) {
        if (has_form_xobject(doc, pages[it->first].dict)) {
            it = result.pages.erase(it);
            result.unclassified_kept = true;
        } else {
            ++it;
        }
    }
    return result;
}

}  // namespace folionix::engine
