/*
 * Strips the XFA from a document held in memory and reports what is lost with it. remove_xfa edits
 * copies of the catalog and the AcroForm: it first measures the losses and collects the packet
 * streams, then cleans the fields, stores the copies back and frees the streams last. The steps
 * share one RemovalReport, which removal_notes later words for the user. The order matters,
 * because the loss count needs the packets and private field keys that later steps delete.
 */
#include "xfa/removal.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <set>

#include "base/white_space.hpp"
#include "cos/text_string.hpp"
#include "xfa/data_tree.hpp"
#include "xfa/packets.hpp"
#include "xfa/pdf_objects.hpp"
#include "xfa/read_template.hpp"
#include "xfa/som_field_map.hpp"
#include "xfa/text_encoding.hpp"
#include "xfa/xfa_kind.hpp"
#include "xfa/xml_text.hpp"
#include "xml/tree.hpp"

namespace folionix::xfa {
namespace {

// Bounds how many distinct field objects clean_fields will queue in one run.
constexpr std::size_t kMaxFieldObjects = 1'000'000;
constexpr std::size_t kMaxPacketNames = 32;
constexpr unsigned kMaxDataDepth = 64;

using IdKey = std::pair<std::uint32_t, std::uint16_t>;

IdKey key_of(cos::ObjectId id) {
    return {id.number, id.generation};
}

// The dictionary to edit, whether the object is a stream or a plain dictionary; null when it is
// neither. The pointer leads into the object passed in, so it must not be used once that object is
// moved from.
cos::Dictionary* mutable_dict(cos::Object& object) {
    if (cos::Stream* stream = object.as_stream())
        return &stream->dict;
    return object.as_dict();
}

// The names of the packets one XFA stream holds: the children of an xdp root, else the root.
std::vector<std::string> stream_packet_names(const cos::Stream& stream) {
    std::vector<std::string> names;
    auto bytes = stream.decode(kMaxPacketBytes);
    if (bytes) {
        const std::string_view view(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        if (auto decoded = decode_text(view)) {
            if (auto xml = xml::parse(decoded->text)) {
                const xml::Node& root = xml->node(xml->root());
                if (root.name == "xdp") {
                    for (std::size_t child : xml->child_elements(xml->root())) {
                        if (names.size() == kMaxPacketNames)
                            break;
                        names.push_back(xml->node(child).name);
                    }
                } else {
                    names.push_back(root.name);
                }
            }
        }
    }
    // A stream that can't be decoded or parsed, or an xdp root without children, still gives one
    // name, so the report shows that a packet stream was there.
    if (names.empty())
        names.emplace_back("xdp");
    return names;
}

// Adds to count each leaf that has text but whose path is not in shown. path holds the steps from
// below the data root to the current element, and each call leaves it as it found it. The root
// itself adds no step, so children a, b, a of the root get the steps (a, 0), (b, 0) and (a, 1).
void count_unshown_values(const DataElement& element, std::vector<SomSegment>& path,
                   const std::set<std::string>& shown, std::uint64_t& count, unsigned depth) {
    if (depth > kMaxDataDepth)
        return;
    // Occurrences are counted afresh for each parent, because an index is relative to siblings of
    // the same name. The entries are views of the children's names, so the tree must stay
    // unchanged during the walk.
    std::vector<std::pair<std::string_view, std::uint32_t>> seen;
    for (const DataElement& child : element.children) {
        std::uint32_t index = 0;
        auto it = std::find_if(seen.begin(), seen.end(),
                               [&](const auto& entry) { return entry.first == child.name; });
        if (it == seen.end()) {
            seen.emplace_back(child.name, 1);
        } else {
            // The old count is the index: the first a stored 1 and has index 0, the second takes 1
            // and leaves 2 for the third.
            index = it->second++;
        }
        path.push_back({child.name, index});
        // Only leaves are compared with the fields; an element with children is walked into, and
        // its own text is not counted.
        if (!child.children.empty()) {
            count_unshown_values(child, path, shown, count, depth + 1);
        } else {
            // Blank in the sense the layout binds values by, so a value the fields would
            // show as nothing is not reported as lost.
            if (!base::trim_white_space(child.text).empty() && !shown.contains(som_text(path)))
                ++count;
        }
        path.pop_back();
    }
}

// Packets that read as XML yet have no datasets' data element: a form laid out from its
// template alone held no data, so none can be lost with it. Saying the template could not be
// read would be false there.
bool holds_no_data(std::string_view text) {
    // The depth is measured on the raw text before it is parsed. Empty or too deeply nested text
    // gives false, so the caller reports an unknown loss and not a loss of zero.
    if (text.empty() || xml_max_depth(text) > xml::kMaxDepth)
        return false;
    return xml::parse(text).has_value();
}

// Non-blank data leaves whose path no field's FXSom maps to.
std::optional<std::uint64_t> dropped_values(const cos::Document& document) {
    // An empty result means the loss is unknown, while 0 means that nothing was lost;
    // removal_notes treats the two differently.
    auto packets = read_packets(document);
    if (!packets || !*packets)
        return std::nullopt;
    const auto data = parse_xml((*packets)->text);
    if (!data) {
        if (holds_no_data((*packets)->text))
            return 0;
        return std::nullopt;
    }
    const auto form = read_template(document);
    if (!form)
        return std::nullopt;
    std::set<std::string> shown;
    // Fields are tied to template paths, so each is first mapped to its data path. Both sides of
    // the later comparison are spelled by som_text, so equal paths become equal strings.
    for (const auto& [som, name] : som_field_map(document))
        shown.insert(som_text(template_ref_to_data_path(form->root, som)));
    std::vector<SomSegment> path;
    std::uint64_t count = 0;
    count_unshown_values(*data, path, shown, count, 0);
    return count;
}

// Packet names into the report, and the streams to free: only references that load as
// streams, and never the catalog or the AcroForm whatever the array names.
void collect_packets(const cos::Document& document, const cos::Object& xfa,
                     const std::set<IdKey>& kept, RemovalReport& report,
                     std::vector<cos::ObjectId>& to_free) {
    auto free_if_stream = [&](const cos::Object& element) {
        const auto ref = element.as_reference();
        if (!ref || kept.contains(key_of(*ref)))
            return;
        if (document.get_object(ref->number)->as_stream() != nullptr)
            to_free.push_back(*ref);
    };
    const cos::SharedObject resolved = document.resolve(xfa);
    if (const cos::Stream* stream = resolved->as_stream()) {
        // The entry itself is passed on and not the resolved stream, because only the reference
        // carries the object id to free.
        free_if_stream(xfa);
        report.removed_packets = stream_packet_names(*stream);
        return;
    }
    const cos::Array* array = resolved->as_array();
    if (array == nullptr)
        return;
    // The array is read as pairs of name and stream. A string takes the next element with it and
    // moves on by 2, while anything else stands alone and moves on by 1, so a stray element
    // doesn't shift the pairs after it. In [ref1, "template", ref2], ref1 is handled at 0, then
    // the name at 1 with ref2 at 2.
    for (std::size_t i = 0; i < array->size();) {
        if (const cos::String* name = (*array)[i].as_string()) {
            report.removed_packets.push_back(cos::decode_text_string(name->bytes));
            // A name at the very end has no partner; it is still reported.
            if (i + 1 < array->size())
                free_if_stream((*array)[i + 1]);
            i += 2;
        } else {
            free_if_stream((*array)[i]);
            i += 1;
        }
    }
}

// Takes the private keys out of every field and widget below Fields, each object once.
void clean_fields(cos::Document& document, const cos::Dictionary& acroform, RemovalReport& report) {
    std::set<IdKey> met;
    std::vector<cos::ObjectId> stack;
    auto visit_list = [&](const cos::Object* list) {
        if (list == nullptr)
            return;
        const cos::SharedObject resolved = document.resolve(*list);
        const cos::Array* array = resolved->as_array();
        if (array == nullptr)
            return;
        for (const cos::Object& element : *array) {
            const auto ref = element.as_reference();
            // The size is tested before the insert, so met can't grow past the limit. An id
            // already met is not queued again, which ends the walk even when Kids lists lead back
            // to a parent.
            if (ref && met.size() < kMaxFieldObjects && met.insert(key_of(*ref)).second)
                stack.push_back(*ref);
        }
    };
    visit_list(acroform.get("Fields"));
    while (!stack.empty()) {
        const cos::ObjectId id = stack.back();
        stack.pop_back();
        // The edits go to a copy, which is stored back only when a key was removed, so fields
        // without private keys are not rewritten.
        cos::Object node = *document.get_object(id.number);
        cos::Dictionary* dict = mutable_dict(node);
        if (dict == nullptr)
            continue;
        // Both counters must be updated before the loop below removes the keys they look for.
        if (dict->contains_key("FXXfaClick"))
            ++report.script_buttons;
        if (dict->contains_key("FXXfaImage"))
            ++report.image_fields;
        std::uint64_t removed = 0;
        for (const char* key : {"FXSom", "FXXfaClick", "FXXfaImage", "FXItems"}) {
            if (dict->contains_key(key)) {
                dict->remove(key);
                ++removed;
            }
        }
        // dict points into node, which is moved away when the field is stored, yet Kids is needed
        // after that. Hence the copy.
        const cos::Dictionary kids_holder = *dict;
        if (removed > 0) {
            report.private_keys_removed += removed;
            set_object(document, id.number, id.generation, std::move(node));
        }
        visit_list(kids_holder.get("Kids"));
    }
}

// Takes UR3 and UR out of the catalog's Perms; Perms goes when nothing else is left.
void drop_usage_rights(const cos::Document& document, cos::Dictionary& catalog,
                       RemovalReport& report) {
    const cos::Object* perms = catalog.get("Perms");
    if (perms == nullptr)
        return;
    const cos::SharedObject resolved = document.resolve(*perms);
    const cos::Dictionary* dict = dict_or_stream_dict(*resolved);
    if (dict == nullptr || (!dict->contains_key("UR3") && !dict->contains_key("UR")))
        return;
    // The dictionary belongs to the resolved object, so the keys are taken out of a copy.
    cos::Dictionary left = *dict;
    left.remove("UR3");
    left.remove("UR");
    report.usage_rights_removed = true;
    if (left.empty()) {
        catalog.remove("Perms");
    } else {
        // The remaining rights are written straight into the catalog. If Perms was a reference,
        // the catalog now holds the dictionary in its place and the object referred to is not
        // touched.
        dict_set(catalog, "Perms", std::move(left));
    }
}

}  // namespace

Result<RemovalReport> remove_xfa(cos::Document& document) {
    RemovalReport report;
    const auto root = document.trailer.get_reference("Root");
    // This return and the three after it leave before anything in the document has changed.
    if (!root)
        return report;
    cos::Object catalog_object = *document.get_object(root->number);
    cos::Dictionary* catalog = mutable_dict(catalog_object);
    if (catalog == nullptr)
        return report;
    const cos::Object* form_entry = catalog->get("AcroForm");
    if (form_entry == nullptr)
        return report;
    const std::optional<cos::ObjectId> form_ref = form_entry->as_reference();
    const cos::SharedObject form_object = document.resolve(*form_entry);
    const cos::Dictionary* form_dict = dict_or_stream_dict(*form_object);
    if (form_dict == nullptr || !form_dict->contains_key("XFA"))
        return report;
    // Changes to this copy reach the document only when it is stored back further down.
    cos::Dictionary acroform = *form_dict;
    const cos::Object xfa = clone_object(*acroform.get("XFA"));

    // Has to run before clean_fields, which removes the FXSom keys that link fields to data, and
    // before the packet streams are freed.
    report.dropped_values = dropped_values(document);
    if (auto marker = read_layout_marker(document))
        report.layout_notes = std::move(marker->notes);

    std::set<IdKey> kept{key_of(*root)};
    if (form_ref)
        kept.insert(key_of(*form_ref));
    std::vector<cos::ObjectId> to_free;
    collect_packets(document, xfa, kept, report, to_free);

    for (const char* key : {"XFA", "NeedsRendering", "FXXfaLayout", "FXXfaOverrides"})
        acroform.remove(key);
    clean_fields(document, acroform, report);

    // An AcroForm with its own object is stored under the same id, so the catalog's reference to
    // it stays valid. One written directly in the catalog has to be put back into the catalog
    // copy, before that copy is stored.
    if (form_ref) {
        set_object(document, form_ref->number, form_ref->generation, std::move(acroform));
    } else {
        dict_set(*catalog, "AcroForm", std::move(acroform));
    }
    catalog->remove("NeedsRendering");
    drop_usage_rights(document, *catalog, report);
    // catalog points into catalog_object, so it can't be used after this move.
    set_object(document, root->number, root->generation, std::move(catalog_object));
    // Freed last, when the stored AcroForm no longer has the XFA entry that named these streams.
    for (const cos::ObjectId& id : to_free)
        document.free_object(id);
    return report;
}

std::vector<std::string> removal_notes(const RemovalReport& report) {
    std::vector<std::string> notes;
    if (!report.removed_packets.empty()) {
        notes.push_back(
            fmt::format("The XFA was taken out of the form: its {} packet(s) are gone from the "
                        "saved file",
                        fmt::join(report.removed_packets, ", ")));
    }
    // The empty case is handled first because the next branch reads the number. A count of 0 adds
    // no note.
    if (!report.dropped_values) {
        notes.emplace_back(
            "The template could not be read, so data the fields didn't show may be gone with "
            "the XFA");
    } else if (*report.dropped_values > 0) {
        notes.push_back(fmt::format(
            "{} value(s) the form's XFA data held that no field showed are gone with it",
            *report.dropped_values));
    }
    // One note covers both counts, so 2 buttons and no image field give a note with "2 button(s)"
    // and "0 image field(s)".
    if (report.script_buttons + report.image_fields > 0) {
        notes.push_back(
            fmt::format("{} button(s) that ran XFA scripts and {} image field(s) do nothing now",
                        report.script_buttons, report.image_fields));
    }
    for (const std::string& note : report.layout_notes)
        notes.push_back(fmt::format("Kept as laid out: {}", note));
    if (report.usage_rights_removed)
        notes.emplace_back(
            "Adobe Reader extended features were removed (changing the form voids them)");
    return notes;
}

}  // namespace folionix::xfa
