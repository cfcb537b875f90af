/*
 * Builds a Template from XML text. parse_template checks the nesting depth, parses, finds the
 * template element and has read_subform turn its root subform into the model. It then lays the
 * state saved in a form element over that model, and last collects the fields that show page
 * numbers. The order matters, because saved state is matched against items already read and the
 * final walk needs the page set in place. Unreadable XML, a missing template or a missing root
 * subform is an error; missing saved state is not.
 */
#include "xfa/template_reader.hpp"

#include <fmt/format.h>

#include <map>
#include <utility>

#include "base/white_space.hpp"
#include "xfa/template_readers.hpp"
#include "xfa/template_values.hpp"
#include "xfa/xml_text.hpp"
#include "xml/depth.hpp"
#include "xml/tree.hpp"

namespace folionix::xfa {
namespace {

// The first element in document order below `root` (not itself) that `accept` takes.
template <typename Accept>
std::optional<Element> find_below(const xml::Document& doc, std::size_t root, Accept accept) {
    for (std::size_t i = root + 1; i < doc.nodes().size(); ++i) {
        const xml::Node& n = doc.node(i);
        // Nodes are in document order, so the root's descendants come right after it.
        if (n.range.begin >= doc.node(root).range.end && i > root) break;
        if (n.kind == xml::NodeKind::Element && accept(Element(doc, i))) return Element(doc, i);
    }
    return std::nullopt;
}

// The kinds that count when saved children are matched to template items. Another named child must
// not count, or it would shift the occurrence numbers of the items after it.
bool is_form_state_kind(std::string_view name) {
    return name == "area" || name == "draw" || name == "field" || name == "subform" ||
           name == "exclGroup" || name == "subformSet";
}

// The first ready or layoutReady event decides alone: if its script mentions neither the page nor
// the count, later events are not looked at. pageCount is tested first, so a script using both is
// taken as a count. A field without a name adds nothing.
void visit_page_number_field(const Field& field, std::vector<PageNumberField>& out) {
    for (const Script& event : field.events) {
        if (event.activity != "layoutReady" && event.activity != "ready") continue;
        bool is_count = false;
        if (event.text.find("pageCount") != std::string::npos)
            is_count = true;
        else if (event.text.find("layout.page(") == std::string::npos &&
                 event.text.find("layout.absPage(") == std::string::npos)
            return;
        if (field.common.name) out.push_back({*field.common.name, is_count});
        return;
    }
}

}  // namespace

const NodeCommon& common_of(const TemplateItem& item) {
    return std::visit(
        [](const auto& node) -> const NodeCommon& {
            // Boxed alternatives reach their record through ->, the plain ones through a dot; the
            // requires test picks the form at compile time for each alternative.
            if constexpr (requires { node->common; })
                return node->common;
            else
                return node.common;
        },
        item);
}

NodeCommon& common_of(TemplateItem& item) {
    // The cast only takes away the const that as_const added; the item itself came in as
    // non-const.
    return const_cast<NodeCommon&>(common_of(std::as_const(item)));
}

bool is_template_element(const Element& element) {
    if (element.node().kind != xml::NodeKind::Element || element.name() != "template") return false;
    // Without the expected namespace, a direct subform child is enough. With it, the subform is
    // not asked for here, so parse_template can report its absence as an error of its own.
    return element.uri().find("xfa-template") != std::string::npos ||
           element.child("subform").has_value();
}

void apply_form_state(std::vector<TemplateItem>& items, const Element& saved, unsigned depth) {
    if (depth > kMaxContainerDepth) return;
    std::map<std::string, std::size_t> seen;
    for (const Element& child : saved.children()) {
        if (!is_form_state_kind(child.name())) continue;
        const std::string* name = child.attr("name");
        if (name == nullptr || name->empty()) continue;
        // Pairs by name and occurrence: the second saved "row" goes to the second item called
        // "row", whatever the kind of either. The count goes up even if no item matches.
        const std::size_t k = seen[*name]++;
        TemplateItem* target = nullptr;
        std::size_t matched = 0;
        for (TemplateItem& item : items) {
            const auto& item_name = common_of(item).name;
            if (!item_name || *item_name != *name) continue;
            if (matched++ == k) {
                target = &item;
                break;
            }
        }
        // Saved occurrences beyond those in the template are dropped; nothing is added to the
        // model.
        if (target == nullptr) continue;
        // Without a saved presence the template's own value stays.
        if (const std::string* presence = child.attr("presence"))
            common_of(*target).presence = parse_presence(presence);
        switch (kind_of(*target)) {
            case ItemKind::Subform:
                // Only the subform's items are visited, so saved state does not reach the fields
                // of its page areas.
                apply_form_state(std::get<base::Boxed<Subform>>(*target)->items, child, depth + 1);
                break;
            case ItemKind::Area:
                apply_form_state(std::get<base::Boxed<Area>>(*target)->items, child, depth + 1);
                break;
            case ItemKind::Field: {
                Field& field = std::get<Field>(*target);
                if (const std::string* access = child.attr("access")) {
                    // An unknown access word leaves the template's access as it was.
                    if (*access == "open") field.access = Access::Open;
                    else if (*access == "readOnly") field.access = Access::ReadOnly;
                    else if (*access == "protected") field.access = Access::Protected;
                    else if (*access == "nonInteractive") field.access = Access::NonInteractive;
                }
                const auto caption = child.child("caption");
                const auto value = caption ? caption->child("value") : std::nullopt;
                const auto text = value ? value->child("text") : std::nullopt;
                // Saved text only replaces the value of a caption the template already has. The
                // break leaves the switch, and the loop goes on with the next saved child.
                if (!text || !field.caption) break;
                const xml::Node& node = text->node();
                if (node.children.empty()) break;
                const xml::Node& first = text->doc().node(node.children.front());
                // Assigning a string makes the caption plain text, even if it held rich text or an
                // image. An empty text element, or one that starts with another kind of node,
                // changes nothing.
                if (first.kind == xml::NodeKind::Text) field.caption->value = first.text;
                break;
            }
            case ItemKind::Draw:
            case ItemKind::ExclGroup: break;
        }
    }
}

void find_page_number_fields(const std::vector<TemplateItem>& items,
                             std::vector<PageNumberField>& out, unsigned depth) {
    if (depth > kMaxContainerDepth) return;
    for (const TemplateItem& item : items) {
        switch (kind_of(item)) {
            case ItemKind::Subform: {
                const Subform& subform = *std::get<base::Boxed<Subform>>(item);
                find_page_number_fields(subform.items, out, depth + 1);
                // Results follow the walk: fields among the items first, then those of the page
                // areas.
                if (subform.page_set)
                    for (const PageArea& page : *subform.page_set)
                        find_page_number_fields(page.items, out, depth + 1);
                break;
            }
            case ItemKind::Area:
                find_page_number_fields(std::get<base::Boxed<Area>>(item)->items, out, depth + 1);
                break;
            case ItemKind::Field: visit_page_number_field(std::get<Field>(item), out); break;
            case ItemKind::Draw:
            case ItemKind::ExclGroup: break;
        }
    }
}

Result<Template> parse_template(std::string_view text) {
    // Measured on the raw text before parsing, so input that is too deep is refused with both
    // numbers in the message and no tree is built for it.
    const std::size_t depth = xml_max_depth(text);
    if (depth > xml::kMaxDepth)
        return std::unexpected(XfaError::template_unreadable(
            fmt::format("the template nests XML elements {} deep, past the {} the reader accepts",
                        depth, xml::kMaxDepth)));
    const auto doc = xml::parse(text);
    if (!doc)
        return std::unexpected(
            XfaError::template_unreadable(fmt::format("template XML: {}", doc.error().message())));
    const Element root(*doc, doc->root());
    std::optional<Element> template_element;
    // find_below leaves out the element it starts from, so the document's root is tested on its
    // own first.
    if (is_template_element(root))
        template_element = root;
    else
        template_element = find_below(*doc, doc->root(), is_template_element);
    if (!template_element)
        return std::unexpected(XfaError::template_unreadable("no <template> element"));
    const auto root_subform = template_element->child("subform");
    if (!root_subform)
        return std::unexpected(XfaError::template_unreadable("the template has no root subform"));

    Template result;
    result.root = read_subform(*root_subform, result.notes, 0);
    // A pageSet directly below the template is only a fallback; one that came with the root
    // subform takes precedence.
    if (!result.root.page_set)
        if (const auto page_set = template_element->child("pageSet"))
            result.root.page_set = read_page_set(*page_set, result.notes, 0);

    // Searched from the document's root, since the form element may lie outside the template
    // element.
    const auto form = find_below(*doc, doc->root(), [](const Element& e) {
        return e.name() == "form" && !e.uri().empty() &&
               e.uri().find("xfa-form") != std::string::npos;
    });
    if (form)
        if (const auto saved = form->child("subform")) {
            // The root subform is in no item list, so its presence is set here. Its name is not
            // compared with the saved one.
            if (const std::string* presence = saved->attr("presence"))
                result.root.common.presence = parse_presence(presence);
            apply_form_state(result.root.items, *saved, 0);
        }

    // The root walked as the one item of a list at depth 0.
    find_page_number_fields(result.root.items, result.page_number_fields, 1);
    if (result.root.page_set)
        for (const PageArea& page : *result.root.page_set)
            find_page_number_fields(page.items, result.page_number_fields, 1);
    return result;
}

}  // namespace folionix::xfa
