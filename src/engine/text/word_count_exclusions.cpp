#include "engine/text/word_count_exclusions.hpp"

#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "cos/document.hpp"
#include "pages/page.hpp"

namespace folionix::engine {
namespace {

struct WorkItem {
    cos::Object object;
    std::optional<cos::ObjectId> page;
    bool excluded = false;
    std::size_t depth = 0;
};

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

// Follows the role map from a structure type to a standard one; custom roles may chain, and a
// cycle stops at the step limit with the last name reached.
std::string map_role(const cos::Document& doc, const cos::Dictionary& role_map, std::string name,
                     std::size_t max_steps) {
    for (std::size_t step = 0; step < max_steps; ++step) {
        const auto* value = role_map.get(name);
        if (value == nullptr)
            break;
        const auto resolved = doc.resolve(*value);
        const auto next = resolved->as_name();
        if (!next || *next == name)
            break;
        name = std::string(*next);
    }
    return name;
}

// An MCID as an integer, also when written as a whole real.
std::optional<std::int64_t> mcid_value(const cos::Object& object) {
    if (auto i = object.as_integer())
        return i;
    if (auto r = object.as_real();
        r && std::isfinite(*r) && std::trunc(*r) == *r && std::fabs(*r) < 9.0e18) {
        return static_cast<std::int64_t>(*r);
    }
    return std::nullopt;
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
    std::optional<cos::Dictionary> tree_root;
    if (const auto root_id = doc.trailer.get_reference("Root")) {
        const auto catalog = doc.get_object(root_id->number);
        if (const auto* dict = catalog->as_dict()) {
            if (const auto* entry = dict->get("StructTreeRoot"))
                tree_root = doc.resolve_dict(*entry);
        }
    }
    if (!tree_root) {
        // Untagged tables and code stay counted, which the dialog must say; untagged figures
        // carry no text of their own to leave out.
        result.unclassified_kept = options.exclude_tables || options.exclude_code;
        return result;
    }
    cos::Dictionary role_map;
    if (const auto* entry = tree_root->get("RoleMap")) {
        if (auto dict = doc.resolve_dict(*entry))
            role_map = std::move(*dict);
    }
    const auto pages = pages::catalog_pages(doc);
    std::unordered_map<cos::ObjectId, std::size_t> page_index;
    for (std::size_t i = 0; i < pages.size(); ++i)
        page_index[pages[i].id] = i;

    const auto record = [&](const WorkItem& item, std::int64_t mcid) {
        if (!item.excluded)
            return;
        const auto page = item.page ? page_index.find(*item.page) : page_index.end();
        if (page == page_index.end() || mcid < 0 ||
            mcid > std::numeric_limits<std::int32_t>::max()) {
            result.unclassified_kept = true;
            return;
        }
        result.pages[page->second].insert(static_cast<std::int32_t>(mcid));
    };

    std::vector<WorkItem> stack;
    if (const auto* kids = tree_root->get("K"))
        stack.push_back({*kids, std::nullopt, false, 0});
    std::unordered_set<std::uint32_t> visited;
    std::size_t visits = 0;
    while (!stack.empty()) {
        WorkItem item = std::move(stack.back());
        stack.pop_back();
        if (visits >= limits.max_visits || item.depth > limits.max_depth) {
            result.unclassified_kept = true;
            continue;
        }
        ++visits;
        cos::SharedObject loaded;
        const cos::Object* object = &item.object;
        if (const auto ref = item.object.as_reference()) {
            if (!visited.insert(ref->number).second) {
                result.unclassified_kept = true;
                continue;
            }
            loaded = doc.get_object(ref->number);
            object = loaded.get();
        }
        if (const auto mcid = object->as_integer()) {
            record(item, *mcid);
            continue;
        }
        if (const auto* array = object->as_array()) {
            if (stack.size() + array->size() > limits.max_waiting) {
                result.unclassified_kept = true;
                continue;
            }
            // Pushed in order: the walk takes the last one first; the order of MCIDs in a set
            // does not matter.
            for (const auto& element : *array) {
                stack.push_back({element, item.page, item.excluded, item.depth + 1});
            }
            continue;
        }
        const cos::Dictionary* dict = object->as_dict();
        if (const auto* stream = object->as_stream())
            dict = &stream->dict;
        if (dict == nullptr)
            continue;
        auto page = item.page;
        if (const auto pg = dict->get_reference("Pg"))
            page = *pg;
        if (dict->contains_key("Stm")) {
            // Marked content of another content stream can't be matched to page text.
            result.unclassified_kept = true;
            continue;
        }
        if (const auto* mcid_entry = dict->get("MCID")) {
            if (const auto mcid = mcid_value(*mcid_entry)) {
                record({cos::Object(), page, item.excluded, item.depth}, *mcid);
                continue;
            }
        }
        const auto* kids = dict->get("K");
        if (kids == nullptr)
            continue;
        bool excluded = item.excluded;
        if (!excluded) {
            if (const auto role = dict->get_name("S")) {
                excluded = is_excluded_role(
                    map_role(doc, role_map, std::string(*role), limits.max_role_steps), options);
            }
        }
        stack.push_back({*kids, page, excluded, item.depth + 1});
    }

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
