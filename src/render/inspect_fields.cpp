/*
 * Lists the form's terminal fields in two passes that share one FieldWalk. The first descends from
 * the AcroForm's Fields array, handing name, type and flags down to the kids. The second goes
 * through the widgets on the pages, climbs from each to its topmost ancestor and descends from
 * there if that tree was not walked yet. The set of visited object ids links the two, so the
 * Fields pass has to come first. At the end, a field with actions raises the report's script flag.
 */
#include <set>

#include "cos/text_string.hpp"
#include "render/inspect_readers.hpp"
#include "render/inspect_stages.hpp"

namespace folionix::render::inspect {

namespace {

// What a field hands down to its kids.
struct FieldInheritance {
    // Unset until a field on the way down gives a type by name; field_kind turns an unset type
    // into Other.
    std::optional<std::string> type;
    // The dotted name so far, empty above the first named field.
    std::string name;
    std::optional<std::int64_t> flags;
};

using FieldSet = std::set<cos::ObjectId>;

// The push-button bit is tested first and so wins when the radio bit is set too. A Btn with flags
// 32768 (1 << 15) is a RadioButton, with 65536 or 98304 a PushButton, and with 0 a CheckBox. The
// same bits mean nothing for a Ch field, which looks at 1 << 17 alone.
FieldKind field_kind(const std::optional<std::string>& type, std::int64_t flags) {
    if (type == "Tx")
        return FieldKind::Text;
    if (type == "Btn") {
        if (flags & (1 << 16))
            return FieldKind::PushButton;
        return flags & (1 << 15) ? FieldKind::RadioButton : FieldKind::CheckBox;
    }
    if (type == "Ch")
        return flags & (1 << 17) ? FieldKind::ComboBox : FieldKind::ListBox;
    if (type == "Sig")
        return FieldKind::Signature;
    return FieldKind::Other;
}

// The report says what a field holds; of a value of megabytes (a script or a data file can give
// one) it keeps the start, which is all a panel can show, so that reading the report does not
// grow with the value. An even length keeps a UTF-16 text's pairs whole.
constexpr std::size_t kReportedValueBytes = 64 * 1024;

// Borrows from `bytes`, so the result must be decoded while the string's owner is alive. A shorter
// string comes back whole.
std::string_view reported_part(const std::string& bytes) {
    return std::string_view(bytes).substr(0, kReportedValueBytes);
}

std::optional<std::string> field_value(const cos::Document& document, const cos::Dictionary& field,
                                       const std::optional<std::string>& type) {
    const cos::Object* entry = field.get("V");
    if (entry == nullptr)
        return std::nullopt;
    // A direct value is read in place: copying it would cost as much as the value is long.
    cos::SharedObject held;
    const cos::Object* value = entry;
    if (entry->kind() == cos::Kind::Reference) {
        // `held` owns the resolved object until the function returns; `value` merely points into
        // it.
        held = resolve_or_self(document, *entry);
        value = held.get();
    }
    if (const auto name = value->as_name())
        return utf8_text(*name);
    if (const cos::String* string = value->as_string())
        return decode_text(reported_part(string->bytes));
    // A field with several values: its strings are joined and other elements are skipped, so ["a",
    // 3, "b"] gives "a, b". An array without strings gives an empty text, not an unset one. The
    // length limit applies to each string separately.
    if (const cos::Array* array = value->as_array()) {
        std::string joined;
        bool first = true;
        for (const cos::Object& element : *array) {
            const cos::SharedObject item = resolve_or_self(document, element);
            if (const cos::String* string = item->as_string()) {
                if (!first)
                    joined += ", ";
                joined += decode_text(reported_part(string->bytes));
                first = false;
            }
        }
        return joined;
    }
    // Tells only that a signature dictionary is there; nothing in it is checked.
    if (value->as_dict() && type == "Sig")
        return "signed";
    return std::nullopt;
}

// One instance must serve both passes, because `inspected_` is what keeps a tree from being listed
// twice. It holds references to the context and the report, which have to outlive it.
class FieldWalk {
  public:
    FieldWalk(const InspectContext& context, StructureReport& report)
        : context_(context), document_(context.document()), report_(report) {}

    void inspect_field_tree(const cos::Object& object, const FieldInheritance& inherited, int depth) {
        if (depth > kMaxFieldDepth)
            return;
        // The id is recorded before the object is read, so a Kids array that leads back to an
        // ancestor ends here. An inline dictionary has no id and is bounded by the depth alone.
        const auto id = object.as_reference();
        if (id && !inspected_.insert(*id).second)
            return;
        const auto field = resolve_dict(document_, object);
        if (!field)
            return;
        FieldInheritance own;
        const auto partial = dict_text(document_, *field, "T");
        // Under "form", a T of "city" gives "form.city"; at the root it gives "city" with no
        // leading dot, and a field without T keeps the name handed down.
        own.name = !partial                 ? inherited.name
                   : inherited.name.empty() ? *partial
                                            : inherited.name + "." + *partial;
        // A type that is no name (a String) names none: the inherited one holds.
        const auto type = dict_name(document_, *field, "FT");
        own.type = type ? type : inherited.type;
        const cos::Object* flags = field->get("Ff");
        // A field's own integer Ff replaces the inherited flags as a whole; the two are not
        // combined.
        own.flags = flags && flags->as_integer() ? flags->as_integer() : inherited.flags;
        std::vector<cos::Object> kids;
        bool has_child_fields = false;
        if (const cos::Object* kids_entry = field->get("Kids")) {
            const cos::SharedObject value = resolve_or_self(document_, *kids_entry);
            if (const cos::Array* array = value->as_array()) {
                // Copied because the resolved array may go with `value` at the end of this block,
                // while the kids are still needed below.
                kids = *array;
                for (const cos::Object& kid : kids) {
                    const auto dict = resolve_dict(document_, kid);
                    has_child_fields = has_child_fields || (dict && dict->get("T"));
                }
            }
        }
        // A kid with a T is a field of its own, one without is just a widget of this field. A
        // single named kid makes this node a mere branch: it is not listed itself, and its unnamed
        // kids are passed over.
        if (has_child_fields) {
            for (const cos::Object& kid : kids) {
                const auto dict = resolve_dict(document_, kid);
                if (dict && dict->get("T"))
                    inspect_field_tree(kid, own, depth + 1);
            }
            return;
        }
        report_.fields.push_back(terminal(object, *field, own, kids));
    }

    // The root of the field tree a widget outside the form's list belongs to, unless listed.
    std::optional<cos::ObjectId> orphan_field_root(cos::ObjectId widget) const {
        // The chain starts with the widget itself, so a Parent loop is caught even when it returns
        // there. A loop, a chain longer than kMaxFieldAncestors objects or an ancestor already
        // walked gives no root.
        std::set<cos::ObjectId> chain{widget};
        cos::ObjectId current = widget;
        while (true) {
            const auto dict = resolve_dict(document_, cos::Object(current));
            if (!dict)
                return std::nullopt;
            const cos::Object* parent = dict->get("Parent");
            const auto parent_id = parent ? parent->as_reference() : std::nullopt;
            if (!parent_id)
                break;
            if (!chain.insert(*parent_id).second || chain.size() > kMaxFieldAncestors ||
                inspected_.contains(*parent_id))
                return std::nullopt;
            current = *parent_id;
        }
        // Matters for a widget without a Parent; every higher ancestor was tested before the climb
        // moved on to it.
        if (inspected_.contains(current))
            return std::nullopt;
        return current;
    }

  private:
    FieldInfo terminal(const cos::Object& object, const cos::Dictionary& field,
                       const FieldInheritance& own, const std::vector<cos::Object>& widgets) {
        FieldInfo info;
        info.name = own.name;
        info.kind = field_kind(own.type, own.flags.value_or(0));
        info.value = field_value(document_, field, own.type);
        info.alternate_name = dict_text(document_, field, "TU");
        std::optional<cos::Dictionary> widget;
        // A field with a Rect is its own widget. Otherwise the first kid stands for all of them in
        // the rectangle, the actions and the first try at a page.
        if (field.get("Rect"))
            widget = field;
        else if (!widgets.empty())
            widget = resolve_dict(document_, widgets.front());
        if (widget) {
            if (const cos::Object* page = widget->get("P"))
                info.page = page_index(context_, *page);
        }
        // Without a usable P, the page comes from the Annots arrays, and the lowest wins: widgets
        // on pages 4 and 2 give 2. The map is asked for only here, so it is not built for forms
        // whose widgets all name their page.
        if (!info.page) {
            const auto& annotation_pages = context_.annotation_pages();
            const auto consider = [&](const cos::Object& candidate) {
                const auto id = candidate.as_reference();
                const auto found = id ? annotation_pages.find(*id) : annotation_pages.end();
                if (found != annotation_pages.end() && (!info.page || found->second < *info.page))
                    info.page = found->second;
            };
            consider(object);
            for (const cos::Object& kid : widgets)
                consider(kid);
        }
        // The presence of the keys is what counts; the kind of action is not looked at.
        info.has_actions =
            field.get("AA") != nullptr ||
            (widget && (widget->get("AA") != nullptr || widget->get("A") != nullptr));
        if (widget) {
            if (const cos::Object* rect = widget->get("Rect"))
                info.rect = rect_from_array(*resolve_or_self(document_, *rect));
        }
        return info;
    }

    const InspectContext& context_;
    const cos::Document& document_;
    StructureReport& report_;
    FieldSet inspected_;
};

}  // namespace

void read_fields(const InspectContext& context, StructureReport& report) {
    const cos::Document& document = context.document();
    FieldWalk walk(context, report);
    const auto& catalog = context.catalog();
    const auto acro_form = catalog ? entry_dict(document, *catalog, "AcroForm") : std::nullopt;
    if (const cos::Object* fields_entry = acro_form ? acro_form->get("Fields") : nullptr) {
        const cos::SharedObject fields = resolve_or_self(document, *fields_entry);
        if (const cos::Array* roots = fields->as_array())
            for (const cos::Object& root : *roots)
                walk.inspect_field_tree(root, {}, 0);
    }
    // Runs even when there is no AcroForm, in which case every field found comes from the pages.
    for_each_page_annotation(context, [&](std::size_t, std::size_t, const cos::Object& element) {
        const auto annot = resolve_dict(document, element);
        if (!annot || dict_name(document, *annot, "Subtype") != "Widget")
            return;
        if (!annot->get("FT") && !annot->get("T") && !annot->get("Parent"))
            return;
        // An inline widget has no id to climb from or to check against the visited set.
        const auto id = element.as_reference();
        if (!id)
            return;
        // When an orphan field has several widgets, the first one lists the whole tree, and the
        // climb from the others then meets a visited ancestor.
        if (const auto root = walk.orphan_field_root(*id))
            walk.inspect_field_tree(cos::Object(*root), {}, 0);
    });
    for (const FieldInfo& field : report.fields)
        if (field.has_actions)
            report.has_javascript = true;
}

}  // namespace folionix::render::inspect
