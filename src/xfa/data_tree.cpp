/*
 * Holds the form's data as a tree of DataElement and finds places in it by paths of name and index
 * steps. An index counts the same-named siblings from zero, and the functions that build, look up
 * or extend paths all keep to that. template_ref_to_data_path bridges the two sides of a form: it
 * walks the template along a reference, applies the bind rules it meets and gives the data path,
 * which data_value_at and its siblings can then follow.
 */
#include "xfa/data_tree.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <unordered_map>

#include "base/white_space.hpp"
#include "xfa/packets.hpp"
#include "xfa/xml_text.hpp"
#include "xml/depth.hpp"

namespace folionix::xfa {
namespace {

constexpr unsigned kMaxDataDepth = 64;
constexpr std::size_t kMaxValues = 1000;
constexpr std::uint32_t kMaxEnsuredIndex = 9999;

// The short circuit counts only children with the step's name: among a, b, a the step a[1] is the
// third child. Null when there are too few.
const DataElement* nth_child(const DataElement& element, const SomSegment& step) {
    std::uint32_t seen = 0;
    for (const DataElement& child : element.children)
        if (child.name == step.name && seen++ == step.index) return &child;
    return nullptr;
}

}  // namespace

// Copies an element and its descendants down to kMaxDataDepth. Names are kept for each element,
// but text only for those that end up without children.
DataElement DataElement::from_node(const xml::Document& doc, std::size_t element, unsigned depth) {
    DataElement out;
    const xml::Node& node = doc.node(element);
    out.name = node.name;
    if (depth < kMaxDataDepth)
        for (const std::size_t c : node.children)
            if (doc.node(c).kind == xml::NodeKind::Element)
                out.children.push_back(from_node(doc, c, depth + 1));
    // Text between child elements, such as indentation, is dropped here.
    if (!out.children.empty()) return out;
    for (const std::size_t c : node.children) {
        const xml::Node& child = doc.node(c);
        if (child.kind == xml::NodeKind::Text) {
            out.text += child.text;
        } else if (child.kind == xml::NodeKind::Element && !child.children.empty()) {
            // Only at the depth limit can an element child get this far, since above it the child
            // would have been copied and the function left. The leading text of such a child is
            // folded into this element.
            const xml::Node& first = doc.node(child.children.front());
            if (first.kind == xml::NodeKind::Text) out.text += first.text;
        }
    }
    return out;
}

// Walks the path and creates what is missing on the way. An empty path gives the element itself.
// The returned pointer lies in a children vector, so adding or erasing siblings later can
// invalidate it.
DataElement* DataElement::ensure_path(DataElement& element, const std::vector<SomSegment>& path) {
    DataElement* current = &element;
    for (const SomSegment& step : path) {
        // Bounds how many siblings one step can create. Elements made for earlier steps stay in
        // the tree when a later step is refused.
        if (step.index > kMaxEnsuredIndex) return nullptr;
        std::uint32_t count = 0;
        for (const DataElement& child : current->children) count += child.name == step.name;
        // Fills up to the wanted index: with one item present, a step item[2] appends two more.
        for (; count <= step.index; ++count) current->children.push_back(DataElement{step.name, {}, {}});
        // Looked up only after the appends, because push_back may move the children. The cast is
        // sound since the tree was passed in as non-const.
        current = const_cast<DataElement*>(nth_child(*current, step));
    }
    return current;
}

// Gives the data element's tree from the first datasets element in the text. When that one has no
// data child the result is none, and no later datasets is tried.
std::optional<DataElement> parse_xml(std::string_view text) {
    if (xml_max_depth(text) > xml::kMaxDepth) return std::nullopt;
    const auto doc = xml::parse(text);
    if (!doc) return std::nullopt;
    for (std::size_t i = 0; i < doc->nodes().size(); ++i) {
        const xml::Node& node = doc->node(i);
        if (node.kind != xml::NodeKind::Element || node.name != "datasets") continue;
        const auto data = doc->first_child(i, "data");
        if (!data) return std::nullopt;
        return DataElement::from_node(*doc, *data, 0);
    }
    return std::nullopt;
}

// Returns the data tree found in the packets' text, not the template. Unreadable packets, a
// document without XFA and text without data all end as none.
std::optional<DataElement> read_template_xml(const cos::Document& document) {
    const auto packets = read_packets(document);
    if (!packets || !*packets) return std::nullopt;
    return parse_xml((*packets)->text);
}

// An empty path gives root itself. The result points into root and lives no longer than it.
const DataElement* data_element_at(const DataElement& root, const std::vector<SomSegment>& path) {
    const DataElement* current = &root;
    for (const SomSegment& step : path) {
        current = nth_child(*current, step);
        if (current == nullptr) return nullptr;
    }
    return current;
}

// Reads one value, or several as lines of one string when the element's children are all named
// value. None means the path leads nowhere; an element without text gives an empty string.
std::optional<std::string> data_value_at(const DataElement& element,
                                         const std::vector<SomSegment>& path) {
    const DataElement* current = data_element_at(element, path);
    if (current == nullptr) return std::nullopt;
    // The empty test is needed because all_of holds for an empty range, which would send each
    // plain leaf down the joining route and lose its text.
    const bool values = !current->children.empty() &&
                        std::all_of(current->children.begin(), current->children.end(),
                                    [](const DataElement& c) { return c.name == "value"; });
    if (!values) return current->text;
    std::string out;
    std::size_t taken = 0;
    for (const DataElement& child : current->children) {
        const std::string_view t = base::trim_white_space(child.text);
        if (t.empty()) continue;
        // Blank entries are skipped before this count, so the limit applies to the values actually
        // joined.
        if (taken++ == kMaxValues) break;
        if (!out.empty()) out += '\n';
        out += t;
    }
    return out;
}

// Searches inside unnamed subforms and areas, which a reference passes over without a step of its
// own. The given items are not compared themselves, so callers check them first. Each unnamed
// container has its direct children tested before its nested ones, and is finished before the next
// container begins.
const TemplateItem* find_in_unnamed(const std::vector<TemplateItem>& items, std::string_view name,
                                    unsigned depth) {
    if (depth + 1 > kMaxContainerDepth) return nullptr;
    for (const TemplateItem& item : items) {
        const std::vector<TemplateItem>* children = nullptr;
        if (const auto* subform = std::get_if<base::Boxed<Subform>>(&item))
            children = (*subform)->common.name ? nullptr : &(*subform)->items;
        else if (const auto* area = std::get_if<base::Boxed<Area>>(&item))
            children = (*area)->common.name ? nullptr : &(*area)->items;
        if (children == nullptr) continue;
        for (const TemplateItem& child : *children)
            if (common_of(child).name == name) return &child;
        if (const TemplateItem* found = find_in_unnamed(*children, name, depth + 1)) return found;
    }
    return nullptr;
}

namespace {

// The path a dataRef expression names, from the data path of the container's parent: "$" and a
// bare name start there, "$record" at the record (the path's first step), "$data" above it.
// None for a reference this reader does not follow (data descriptions, other packets).
std::optional<std::vector<SomSegment>> data_ref_path(const std::vector<SomSegment>& parent,
                                                     std::string_view ref) {
    std::vector<SomSegment> out;
    std::string_view rest = ref;
    const std::string_view head = rest.substr(0, rest.find('.'));
    if (head == "$") {
        out = parent;
    } else if (head == "$record") {
        if (!parent.empty()) out.push_back(parent.front());
    } else if (head == "$data") {
        // The steps start at the data element itself.
    } else if (head.starts_with('$') || head.starts_with('!') || head.starts_with('#')) {
        // None tells the caller to bind by name instead.
        return std::nullopt;
    } else {
        out = parent;
    }
    for (SomSegment& step : split_som(rest)) out.push_back(std::move(step));
    return out;
}

// The first element named `name` below `element`, depth first, as a path appended to `path`.
bool find_named(const DataElement& element, std::string_view name, std::vector<SomSegment>& path,
                unsigned depth) {
    if (depth > kMaxDataDepth) return false;
    std::unordered_map<std::string_view, std::uint32_t> seen;
    for (const DataElement& child : element.children) {
        // Counted per name, so the path built here resolves to the same child through nth_child.
        const std::uint32_t index = seen[child.name]++;
        path.push_back(SomSegment{child.name, index});
        // On a match the steps stay in path; otherwise each is popped again, so a failed search
        // hands path back as it came.
        if (child.name == name || find_named(child, name, path, depth + 1)) return true;
        path.pop_back();
    }
    return false;
}

}  // namespace

// Keeps out as the data path of the container reached so far and current as the template items to
// search next. Once current is null the template can no longer guide the walk, and the remaining
// steps are copied as they stand.
std::vector<SomSegment> template_ref_to_data_path(const Subform& root, std::string_view som,
                                                  const DataElement* data) {
    std::vector<SomSegment> out;
    const std::vector<TemplateItem>* current = nullptr;
    bool first = true;
    for (SomSegment& step : split_som(som)) {
        if (current == nullptr) {
            // Only the first step may open the template. Without the flag, a later step that
            // happens to bear the root's name would restart the walk from the top.
            if (first && root.common.name == step.name) current = &root.items;
            first = false;
            out.push_back(std::move(step));
            continue;
        }
        const TemplateItem* found = nullptr;
        for (const TemplateItem& item : *current)
            if (common_of(item).name == step.name) {
                found = &item;
                break;
            }
        // A direct item wins over one of the same name inside an unnamed container.
        if (found == nullptr) found = find_in_unnamed(*current, step.name, 0);
        // Cleared before the cases below, so that only a subform or an area lets the walk go on.
        current = nullptr;
        if (found == nullptr) {
            out.push_back(std::move(step));
            continue;
        }
        const Bind& bind = common_of(*found).bind;
        const auto* subform = std::get_if<base::Boxed<Subform>>(found);
        if (subform != nullptr) {
            current = &(*subform)->items;
        } else if (const auto* area = std::get_if<base::Boxed<Area>>(found)) {
            current = &(*area)->items;
            continue;  // an area has no data element
        }
        if (bind.match == BindMatch::None) {
            // A subform bound to nothing leaves its children to its parent's data; any other
            // container bound to nothing has no data at all.
            if (subform != nullptr) continue;
            // The empty path stands for no data. data_element_at would take it for the root, so a
            // caller has to test for it.
            return {};
        }
        if (bind.match == BindMatch::DataRef) {
            // The referenced path replaces out instead of extending it, as it already starts from
            // the parent where the reference is relative. A reference that cannot be followed
            // drops through to binding by name.
            if (auto path = data_ref_path(out, bind.ref)) {
                out = std::move(*path);
                continue;
            }
        }
        if (bind.match == BindMatch::Global && subform == nullptr && data != nullptr && !out.empty()) {
            // Where the parent's data lacks the node, the first one of that name in the record.
            std::vector<SomSegment> here = out;
            here.push_back(step);
            // The search is held to the record named by the first step, and out being non-empty is
            // what makes front() valid.
            const DataElement* record = data_element_at(*data, {out.front()});
            std::vector<SomSegment> anywhere{out.front()};
            if (data_element_at(*data, here) == nullptr && record != nullptr &&
                find_named(*record, step.name, anywhere, 0)) {
                // For example, with out at form1.page2 and a step name that exists only under
                // page1, the result is form1.page1.name.
                out = std::move(anywhere);
                continue;
            }
        }
        // The ordinary case: the data element has the container's name and index below its
        // parent's path. A global field found nowhere in the record ends here too.
        out.push_back(std::move(step));
    }
    return out;
}

// Finds the field a reference names in the template, with the same order of search as
// template_ref_to_data_path. The first step has to be the root subform, and the result points into
// root.
const Field* find_template_field(const Subform& root, std::string_view som) {
    const std::vector<SomSegment> steps = split_som(som);
    if (steps.empty() || root.common.name != steps.front().name) return nullptr;
    const std::vector<TemplateItem>* current = &root.items;
    for (std::size_t i = 1; i < steps.size(); ++i) {
        // Occurrences of one container share its template, so the index does not matter here.
        const TemplateItem* found = nullptr;
        for (const TemplateItem& item : *current)
            if (common_of(item).name == steps[i].name) {
                found = &item;
                break;
            }
        if (found == nullptr) found = find_in_unnamed(*current, steps[i].name, 0);
        if (found == nullptr) return nullptr;
        // A last step that names something other than a field gives null.
        if (i + 1 == steps.size()) return std::get_if<Field>(found);
        if (const auto* subform = std::get_if<base::Boxed<Subform>>(found)) current = &(*subform)->items;
        else if (const auto* area = std::get_if<base::Boxed<Area>>(found)) current = &(*area)->items;
        else return nullptr;
    }
    // Reached when the reference names the root alone, which is a subform and no field.
    return nullptr;
}

std::string som_text(const std::vector<SomSegment>& path) {
    std::string out;
    for (const std::string& step : path_segment_texts(path)) {
        if (!out.empty()) out += '.';
        out += step;
    }
    return out;
}

// Gives the stored text alone, without the joining of value children that data_value_at does.
std::optional<std::string> data_text_at(const DataElement& data, const std::vector<SomSegment>& path) {
    const DataElement* current = data_element_at(data, path);
    if (current == nullptr) return std::nullopt;
    return current->text;
}

// Counts direct children only, and a path that leads nowhere counts as zero instances.
std::uint64_t data_instance_count(const DataElement& data, const std::vector<SomSegment>& path,
                                  std::string_view name) {
    const DataElement* current = data_element_at(data, path);
    if (current == nullptr) return 0;
    return static_cast<std::uint64_t>(std::count_if(
        current->children.begin(), current->children.end(),
        [&](const DataElement& child) { return child.name == name; }));
}

}  // namespace folionix::xfa
