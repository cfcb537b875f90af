/*
 * Turns one data update into text edits on an XFA datasets text, leaving the bytes outside the
 * edits as they were. update_datasets_text parses the text, finds the datasets element and its
 * data child, and lets collect express the update as splices, byte ranges with replacement text. A
 * missing datasets or data element is built whole and appended instead. apply_splices then sorts
 * the splices, drops overlapping ones and applies the rest. Ranges are offsets into the exact text
 * that was parsed, so text and parsed document have to be used as a pair until the splices are
 * applied.
 */
#include "xfa/datasets_update.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "base/white_space.hpp"
#include "xfa/data_tree.hpp"
#include "xfa/xml_text.hpp"
#include "xml/depth.hpp"
#include "xml/tree.hpp"

namespace folionix::xfa {
namespace {

constexpr const char* kStructured =
    "XFA data not written for fields whose data node holds structured content";
constexpr const char* kDropped = "Characters XML can't hold were left out of the XFA data of";
constexpr const char* kTooDeep =
    "XFA data not written for fields whose data path is too deep or repeats too often";

// The parsed datasets and where its elements are.
class Datasets {
public:
    // Holds a view and a reference, not copies: the text and the document must outlive this
    // object, and the document must be parsed from this same text, since node ranges index into
    // it.
    Datasets(std::string_view text, const xml::Document& doc) : text_(text), doc_(doc) {}

    std::string_view text() const { return text_; }
    const xml::Document& doc() const { return doc_; }
    const xml::Node& node(std::size_t i) const { return doc_.node(i); }

    // The child elements named `name` of `element`, in order; built once per element.
    const std::vector<std::size_t>& children_named(std::size_t element, const std::string& name) {
        // try_emplace tells a first visit from a later one, so an element without children is
        // indexed once too, as an empty map.
        auto [it, fresh] = index_.try_emplace(element);
        if (fresh)
            for (const std::size_t c : doc_.child_elements(element))
                it->second[doc_.node(c).name].push_back(c);
        // A shared empty vector lets an unknown name return a reference like any other; callers
        // see size 0.
        static const std::vector<std::size_t> none;
        const auto found = it->second.find(name);
        return found == it->second.end() ? none : found->second;
    }

    // Follows the path from `from`: the element reached and how many steps were found.
    std::pair<std::size_t, std::size_t> walk(std::size_t from, const std::vector<SomSegment>& path,
                                             bool xml_names = false) {
        // Stops at the first step whose index is not there and returns the last element reached.
        // For the path a[0].b[2] with one a holding two b elements, the result is that a and 1. A
        // caller compares the count with path.size() to learn whether the node exists. An empty
        // path gives `from` itself and 0, which counts as found.
        std::size_t at = from;
        for (std::size_t i = 0; i < path.size(); ++i) {
            // With `xml_names` a step is looked up under xml_name of its name; otherwise the name
            // has to match as it stands.
            const std::string name = xml_names ? xml_name(path[i].name) : path[i].name;
            const auto& named = children_named(at, name);
            if (path[i].index >= named.size()) return {at, i};
            at = named[path[i].index];
        }
        return {at, path.size()};
    }

private:
    std::string_view text_;
    const xml::Document& doc_;
    std::map<std::size_t, std::map<std::string, std::vector<std::size_t>>> index_;
};

// Joins text in document order through all levels, unlike direct_text, so structured content can
// be compared with a plain field value.
std::string all_text(const xml::Document& doc, std::size_t element) {
    std::string out;
    for (const std::size_t c : doc.node(element).children) {
        const xml::Node& n = doc.node(c);
        if (n.kind == xml::NodeKind::Text) out += n.text;
        else if (n.kind == xml::NodeKind::Element) out += all_text(doc, c);
    }
    return out;
}

bool has_child_element(const xml::Document& doc, std::size_t element) {
    return !doc.child_elements(element).empty();
}

// A splice that replaces the content of `element` with `content`, or none.
std::optional<Splice> replace_content(std::string_view text, const xml::Node& element,
                                      std::string_view content) {
    // Two shapes are handled. In "<a/>" at 0 to 4 the tag ends at 3, so bytes 2 to 4 become
    // ">x</a>", giving "<a>x</a>". In "<a>old</a>" at 0 to 10 the tag ends at 2 and the last "</"
    // is at 6, so only bytes 3 to 6 are replaced. The start tag with its attributes survives in
    // both.
    const std::size_t start = element.range.begin;
    const std::size_t end = element.range.end;
    const auto close = start_tag_end(text, start, end);
    if (!close) return std::nullopt;
    if (*close + 1 == end && *close > 0 && text[*close - 1] == '/') {
        const auto name = tag_name_at(text, start, end);
        if (!name) return std::nullopt;
        return Splice{fmt::format(">{}</{}>", content, *name), *close - 1, end};
    }
    // Tested before substr and rfind, so the range is known to lie within the text and not to
    // split a UTF-8 character.
    if (end > text.size() || !is_char_boundary(text, start) || !is_char_boundary(text, end))
        return std::nullopt;
    // The element's own end tag is the last "</" in its range, hence the search from the back. A
    // hit at or before the end of the start tag means there is no end tag to stop at.
    const std::size_t last = text.substr(start, end - start).rfind("</");
    if (last == std::string_view::npos || start + last <= *close) return std::nullopt;
    return Splice{std::string(content), *close + 1, start + last};
}

// New nodes that hang below the same existing element. `anchor` is the deepest element the paths
// found, `tree` what has to be added under it.
struct Group {
    std::size_t anchor;
    DataTreeNode tree;
};

// Existing nodes get a splice each at once; missing ones are gathered in groups and written after
// the loop. That way two fields below the same missing subform share one new element instead of
// each adding its own.
void value_batch(Datasets& ds, std::size_t data, const std::vector<ValueChange>& batch,
                 std::vector<Splice>& splices, std::vector<std::string>& notes) {
    // One budget serves the whole batch, across all groups, not each field.
    std::size_t budget = kNewNodeBudget;
    std::vector<Group> groups;
    for (const ValueChange& change : batch) {
        const Escaped escaped = escape_xml_text(change.value);
        const auto [at, found] = ds.walk(data, change.path);
        if (found == change.path.size()) {
            // Ensure with an empty value asks only that the node exists, so the text it already
            // has is kept.
            if (change.kind == ValueChange::Kind::Ensure && change.value.empty()) continue;
            const xml::Node& node = ds.node(at);
            // Writing text here would wipe the child elements, so the node is left alone. The note
            // appears only if the value really differs, with white space at the ends ignored.
            if (has_child_element(ds.doc(), at)) {
                if (base::trim_white_space(all_text(ds.doc(), at)) !=
                    base::trim_white_space(change.value))
                    add_field_note(notes, kStructured, change.som);
                continue;
            }
            // An equal value makes no splice; a batch that changes nothing thus ends as "none" in
            // apply_splices.
            if (ds.doc().direct_text(at) == change.value) continue;
            if (auto splice = replace_content(ds.text(), node, escaped.text))
                splices.push_back(std::move(*splice));
            else
                add_field_note(notes, kStructured, change.som);
            if (escaped.dropped) add_field_note(notes, kDropped, change.som);
            continue;
        }
        // Clearing a field that has no node needs no node. Ensure goes on and creates an empty
        // one.
        if (change.value.empty() && change.kind == ValueChange::Kind::Set) continue;
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const Group& g) { return g.anchor == at; });
        if (group == groups.end()) {
            groups.push_back({at, {}});
            // push_back can move the vector's storage, so the iterator is taken afresh.
            group = groups.end() - 1;
        }
        // Never empty here, as fully found paths have left the loop above; rest.front() relies on
        // that.
        std::vector<SomSegment> rest(change.path.begin() + static_cast<std::ptrdiff_t>(found),
                                     change.path.end());
        const std::size_t existing = ds.children_named(at, rest.front().name).size();
        // The new tree counts only added nodes, so the first index is made relative to the
        // siblings already there: with 2 existing, item[3] becomes item[1]. Deeper steps keep
        // their index, since their parent is new.
        rest.front().index -= static_cast<std::uint32_t>(std::min<std::size_t>(existing, rest.front().index));
        DataTreeNode* node = build_data_tree(group->tree, rest, budget);
        if (node == nullptr) {
            add_field_note(notes, kTooDeep, change.som);
            continue;
        }
        // The raw value is stored, not `escaped.text`; `escaped` only tells here whether
        // characters were dropped.
        node->value = change.value;
        if (escaped.dropped) add_field_note(notes, kDropped, change.som);
    }
    // Each anchor gets one append holding its whole tree.
    for (const Group& group : groups) {
        std::string xml;
        write_data_tree(group.tree, xml);
        const xml::Node& anchor = ds.node(group.anchor);
        if (auto splice = append_into_element(ds.text(), anchor.range.begin, anchor.range.end, xml))
            splices.push_back(std::move(*splice));
        else
            notes.emplace_back("Some XFA data nodes could not be added; their field values were not written");
    }
}

// Content for a data element that does not exist yet. Call it only for ValueBatch or ReplaceData:
// std::get throws for the other kinds.
std::string data_xml_of(const DataUpdate& update, std::vector<std::string>& notes) {
    if (const auto* batch = std::get_if<ValueBatch>(&update)) return new_data_xml(batch->changes, notes);
    std::string out;
    for (const DataNode& node : std::get<ReplaceData>(update).nodes) write_element(node, "xfa", out, 0);
    return out;
}

// Only records splices against the text as parsed; nothing is edited here, so offsets stay valid
// throughout. An empty path in a RemoveNode or PictureValue means the data element itself.
bool collect(Datasets& ds, std::size_t data, const DataUpdate& update,
             std::vector<Splice>& splices, std::vector<std::string>& notes) {
    const std::string_view text = ds.text();
    if (const auto* batch = std::get_if<ValueBatch>(&update)) {
        value_batch(ds, data, batch->changes, splices, notes);
        return true;
    }
    if (const auto* remove = std::get_if<RemoveNode>(&update)) {
        const auto [at, found] = ds.walk(data, remove->path);
        if (found != remove->path.size()) return false;
        const xml::Range range = ds.node(at).range;
        // The line break and indentation before the node go with it.
        const std::string_view before = base::trim_white_space(text.substr(0, range.begin));
        // Taken from the pointer, not the length, because trimming may also have cut white space
        // at the start of the text. For "<data>", a line break, two spaces and "<a/>", the node
        // starts at 9 and the cut at 6.
        const std::size_t start =
            before.empty() ? 0 : static_cast<std::size_t>(before.data() + before.size() - text.data());
        splices.push_back({"", start, range.end});
        return true;
    }
    if (const auto* replace = std::get_if<ReplaceData>(&update)) {
        const std::string prefix = data_prefix_in_scope(ds.doc(), data).value_or("xfa");
        std::string content;
        for (const DataNode& node : replace->nodes) write_element(node, prefix, content, 0);
        const xml::Node& element = ds.node(data);
        const auto close = start_tag_end(text, element.range.begin, element.range.end);
        if (close && *close + 1 == element.range.end && text[*close - 1] == '/') {
            if (const auto name = tag_name_at(text, element.range.begin, element.range.end)) {
                splices.push_back({fmt::format("<{}>{}</{}>", *name, content, *name),
                                   element.range.begin, element.range.end});
                return true;
            }
        } else if (auto splice = replace_content(text, element, content)) {
            splices.push_back(std::move(*splice));
            return true;
        }
        notes.emplace_back("The XFA data element could not be rewritten; the data was not imported");
        return false;
    }
    // The last kind left: a kind added to DataUpdate needs its own branch above, or std::get
    // throws here.
    const auto& picture = std::get<PictureValue>(update);
    const auto [at, found] = ds.walk(data, picture.path, true);
    if (found != picture.path.size()) return false;
    if (has_child_element(ds.doc(), at)) {
        add_field_note(notes, kStructured, som_text(picture.path));
        return false;
    }
    const xml::Node& node = ds.node(at);
    const std::string name =
        tag_name_at(text, node.range.begin, node.range.end).value_or("value");
    const std::string type = escape_xml_text(picture.content_type).text;
    // The contentType attribute needs a bound prefix. One in scope at the node is reused;
    // otherwise the element declares xfa itself.
    const auto prefix = data_prefix_in_scope(ds.doc(), at);
    const std::string attributes =
        prefix ? fmt::format("{}:contentType=\"{}\"", *prefix, type)
               : fmt::format("xmlns:xfa=\"{}\" xfa:contentType=\"{}\"", kXfaDataNamespace, type);
    splices.push_back({fmt::format("<{} {}>{}</{}>", name, attributes, picture.base64, name),
                       node.range.begin, node.range.end});
    return true;
}

// An element in the XFA data namespace wins wherever it stands; failing that, the first one merely
// named datasets is taken.
std::optional<std::size_t> find_datasets(const xml::Document& doc) {
    std::optional<std::size_t> any;
    for (std::size_t i = 0; i < doc.nodes().size(); ++i) {
        const xml::Node& n = doc.node(i);
        if (n.kind != xml::NodeKind::Element || n.name != "datasets") continue;
        if (n.uri == kXfaDataNamespace) return i;
        if (!any) any = i;
    }
    return any;
}

// Splices that touch are both kept, as one may start where the last kept one ends. Of overlapping
// ones the first in order wins. If two fields write "A" over bytes 10 to 13, one splice stays and
// nothing is said; with "A" and "B" the first stays and a note is added, once per note list.
std::optional<std::string> apply_splices(std::string_view text, std::vector<Splice> splices,
                                         std::vector<std::string>& notes) {
    if (splices.empty()) return std::nullopt;
    // Stable, so for equal ranges the splice collected first is the one kept.
    std::stable_sort(splices.begin(), splices.end(), [](const Splice& a, const Splice& b) {
        return a.start != b.start ? a.start < b.start : a.end < b.end;
    });
    constexpr const char* kSameNode =
        "XFA data not written for fields bound to the same data node as another field";
    std::vector<Splice> kept;
    for (Splice& splice : splices) {
        if (kept.empty() || kept.back().end <= splice.start) {
            kept.push_back(std::move(splice));
        } else if (splice.text != kept.back().text &&
                   std::find(notes.begin(), notes.end(), kSameNode) == notes.end()) {
            notes.emplace_back(kSameNode);
        }
    }
    std::string out(text);
    // Runs from back to front: a replacement changes the length of the text after it only, so the
    // offsets of the splices still to come hold.
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
        if (it->start > it->end || it->end > out.size() || !is_char_boundary(out, it->start) ||
            !is_char_boundary(out, it->end)) {
            notes.emplace_back("The XFA data could not be updated; the field values were not written to it");
            return std::nullopt;
        }
        out.replace(it->start, it->end - it->start, it->text);
    }
    return out;
}

}  // namespace

std::optional<std::string> update_datasets_text(std::string_view input, bool whole_xdp,
                                                const DataUpdate& update,
                                                std::vector<std::string>& notes) {
    // `text` may come to view this string, and the parsed offsets then refer to it, so it lives
    // until the end of the function.
    std::string wrapped;
    std::string_view text = input;
    // The reader measures the nesting before it parses; a packet too deep is not retried.
    auto doc = xml::parse(text);
    if (!doc && doc.error().kind() == xml::Error::Kind::TooDeep) {
        notes.emplace_back("The XFA data nests XML elements deeper than the reader accepts; the "
                           "field values were not written to it");
        return std::nullopt;
    }
    // A single packet may fail to parse alone yet parse inside the wrapper; a whole XDP gets no
    // second try. On success `text` moves to the wrapped string along with `doc`, keeping offsets
    // and text in step.
    if (!doc && !whole_xdp) {
        wrapped = wrapper_start() + std::string(input) + std::string(kWrapperEnd);
        if (auto retry = xml::parse(wrapped)) {
            text = wrapped;
            doc = std::move(retry);
        }
    }
    if (!doc) {
        notes.push_back(fmt::format("The XFA data could not be read ({}); the field values were "
                                    "not written to it",
                                    xml::parse(input).error().message()));
        return std::nullopt;
    }
    Datasets ds(text, *doc);
    // Removing a node or setting a picture needs a node that is there. Without a data element
    // these two end quietly with no result, while the other kinds build one.
    const bool adds_data = std::holds_alternative<ValueBatch>(update) ||
                           std::holds_alternative<ReplaceData>(update);
    std::vector<Splice> splices;
    const auto datasets = find_datasets(*doc);
    if (!datasets) {
        if (!adds_data) return std::nullopt;
        if (!whole_xdp) {
            notes.emplace_back("The XFA datasets packet holds no datasets element; the field "
                               "values were not written to it");
            return std::nullopt;
        }
        // In a whole XDP the new datasets packet goes inside the root element. A lone packet has
        // no such place, hence the refusal above.
        const xml::Node& root = doc->node(doc->root());
        auto splice = append_into_element(text, root.range.begin, root.range.end,
                                          datasets_packet(data_xml_of(update, notes)));
        if (!splice) {
            notes.emplace_back("The XFA packets could not be extended with data; the field values were not written");
            return std::nullopt;
        }
        splices.push_back(std::move(*splice));
    } else if (const auto data = doc->first_child(*datasets, "data")) {
        collect(ds, *data, update, splices, notes);
    } else {
        if (!adds_data) return std::nullopt;
        const xml::Node& node = doc->node(*datasets);
        const std::string tag =
            tag_name_at(text, node.range.begin, node.range.end).value_or("datasets");
        // The new data element takes the prefix of its parent, colon included: "xfa:datasets"
        // gives "<xfa:data>", a plain "datasets" gives "<data>".
        const std::size_t colon = tag.find(':');
        const std::string prefix = colon == std::string::npos ? "" : tag.substr(0, colon + 1);
        auto splice = append_into_element(
            text, node.range.begin, node.range.end,
            fmt::format("<{}data>{}</{}data>", prefix, data_xml_of(update, notes), prefix));
        if (!splice) {
            notes.emplace_back("The XFA datasets could not be extended with data; the field values were not written");
            return std::nullopt;
        }
        splices.push_back(std::move(*splice));
    }
    auto out = apply_splices(text, std::move(splices), notes);
    // A non-empty `wrapped` means the retry succeeded, as a failed one returned earlier. The
    // splices lie within the datasets element, so the wrapper is intact at both ends and can be
    // cut off by length.
    if (!out || wrapped.empty()) return out;
    const std::size_t head = wrapper_start().size();
    if (out->size() < head + kWrapperEnd.size()) return std::nullopt;
    return out->substr(head, out->size() - head - kWrapperEnd.size());
}

}  // namespace folionix::xfa
