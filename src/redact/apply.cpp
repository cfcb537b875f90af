#include "redact/apply.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>

#include "base/try.hpp"
#include "base/utf8.hpp"
#include "edit/page_mark.hpp"
#include "fonts/undrawn.hpp"
#include "fonts/winansi.hpp"
#include "forms/author/remove_fields.hpp"
#include "forms/error.hpp"
#include "forms/field_list.hpp"
#include "pages/page.hpp"
#include "redact/interp/interpret.hpp"
#include "redact/marks.hpp"
#include "redact/overlay.hpp"
#include "redact/page_contents.hpp"
#include "redact/page_resources.hpp"
#include "redact/page_structure.hpp"
#include "redact/property_pruning.hpp"
#include "redact/references.hpp"
#include "redact/sanitize/clean_tags.hpp"
#include "redact/shared_resources.hpp"
#include "redact/structure/marked_content_changes.hpp"
#include "redact/structure/structure_cleanup.hpp"
#include "redact/xobject_pruning.hpp"
#include "xfa/removal.hpp"
#include "xfa/xfa_kind.hpp"
#include "redact/object_dict.hpp"

namespace folionix::redact {

namespace {

Result<void> check_overlay_texts(const std::vector<RedactionMark>& marks) {
    for (const RedactionMark& mark : marks) {
        const std::string& text = mark.overlay_text;
        for (std::size_t i = 0; i < text.size();) {
            const base::Utf8Step step = base::next_utf8(text, i);
            i += step.length;
            const char32_t c = step.valid ? step.code_point : base::kReplacementCharacter;
            if (c == U'\t' || c == U'\n' || c == U'\r' || fonts::winansi_byte(c))
                continue;
            const std::string place =
                fmt::format("the overlay text of a redaction mark on page {}", mark.page + 1);
            return std::unexpected(RedactError::overlay_text(fmt::format(
                "{}; change or clear that mark's overlay text, then apply again (nothing was "
                "redacted)",
                fonts::undrawable_char_message(place, c))));
        }
    }
    return {};
}

// The resources the page draws with: its own or those it inherits, as the page list gave them.
cos::Dictionary effective_resources(const cos::Document& document, const cos::Dictionary& page) {
    return entry_dictionary(document, page, "Resources");
}

struct Group {
    std::uint64_t page = 0;
    std::vector<const RedactionMark*> marks;
    std::vector<Area> areas;
};

std::vector<Group> page_groups(const std::vector<RedactionMark>& marks) {
    std::vector<Group> groups;
    for (const RedactionMark& mark : marks) {
        if (groups.empty() || groups.back().page != mark.page)
            groups.push_back({mark.page, {}, {}});
        groups.back().marks.push_back(&mark);
    }
    for (Group& group : groups)
        group.areas = collect_mark_areas(group.marks);
    return groups;
}

// Rewrites the page's content under its marks and stores the new streams as new objects, so a
// stream another page also draws stays as it was for that page.
// The page as it stands now: its own entries, and what it inherits from the page tree as the
// list read before any change gave it. Applying changes pages, never the tree, so the page list
// is read once rather than for every page of a large file.
pages::Page page_now(const cos::Document& document, const pages::Page& listed) {
    std::optional<cos::Dictionary> own = document.resolve_dict(cos::Object(listed.id));
    if (!own)
        return listed;
    for (const std::string_view key : {"Resources", "MediaBox", "CropBox", "Rotate"}) {
        if (!own->contains_key(key)) {
            if (const cos::Object* inherited = listed.dict.get(key))
                own->set(key, inherited->clone());
        }
    }
    return pages::Page{std::move(*own), listed.id};
}

// What the page rewrites took out of their own resources: resources that page-tree nodes share
// are cleaned of the same once every page is done.
struct SharedResourceRecords {
    std::vector<cos::ObjectId> affected;
    std::vector<cos::Object> removed_properties;
};

Result<void> redact_page_content(cos::Document& document, const pages::Page& listed,
                                 const Group& group, SharedResourceRecords& records,
                                 RedactionReport& report) {
    const pages::Page page = page_now(document, listed);
    const PageContents contents = FOLIONIX_TRY(read_page_contents(document, page.dict, group.page));
    const cos::Dictionary resources = effective_resources(document, page.dict);
    interp::PassContext context;
    context.marks = group.areas;
    context.report = &report.content;
    const interp::ContentOutcome outcome = interp::redact_content(
        document, context, unmarked_contents(document, contents), resources, geom::Matrix{});
    if (outcome.skipped > 0)
        return std::unexpected(RedactError::unreadable_content(group.page + 1));
    if (outcome.error)
        return std::unexpected(RedactError(*outcome.error));
    if (outcome.vertical_text)
        return std::unexpected(RedactError::vertical_text(group.page + 1));
    records.affected.insert(records.affected.end(), outcome.affected_xobjects.begin(),
                            outcome.affected_xobjects.end());
    records.removed_properties.insert(records.removed_properties.end(),
                                      outcome.removed_properties.begin(), outcome.removed_properties.end());

    // Earlier overlays were left out of the interpretation; map its streams back onto the parts.
    std::vector<cos::Object> parts = contents.parts;
    std::vector<cos::Bytes> new_data = contents.data;
    std::size_t next = 0;
    bool replaced = false;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::optional<cos::Dictionary> dict = document.resolve_dict(parts[i]);
        const cos::Object* mark = dict ? dict->get("FXMark") : nullptr;
        if (mark != nullptr && mark->is_name("Redaction"))
            continue;
        const std::optional<cos::Bytes>& bytes = outcome.streams[next++];
        if (!bytes)
            continue;
        new_data[i] = *bytes;
        cos::Dictionary copy = dict.value_or(cos::Dictionary{});
        copy.remove("Length");
        copy.remove("FXAdded");
        parts[i] = document.add_object(cos::Stream::new_flate(std::move(copy), *bytes));
        replaced = true;
    }
    cos::Object object = document.get_object(page.id.number)->clone();
    cos::Dictionary* dict = dictionary_in(object);
    if (dict == nullptr)
        return std::unexpected(RedactError(cos::Error::not_dictionary(page.id)));
    if (replaced) {
        dict->set("Contents", cos::Array(std::move(parts)));
        // An image whose invocations went must not stay reachable through the resources.
        cos::Dictionary new_resources = with_xobject_changes(document, resources, outcome, new_data);
        // A property list of removed content would keep its texts reachable.
        auto pruned = prune_properties(document, new_resources, new_data);
        if (!pruned)
            return std::unexpected(RedactError(pruned.error()));
        records.removed_properties.insert(records.removed_properties.end(), pruned->begin(),
                                          pruned->end());
        dict->set("Resources", std::move(new_resources));
    }
    // A thumbnail pictures the page as it was; private data may hold an editable copy of it.
    dict->remove("Thumb");
    dict->remove("PieceInfo");
    document.replace_object(page.id.number, page.id.generation, std::move(object));
    report.structure_elements_cleaned += FOLIONIX_TRY(clean_page_structure(
        document, page.id, group.page, resources, unmarked_contents(document, contents), outcome));
    return {};
}

bool subtype_is(const cos::Dictionary& annot, std::string_view name) {
    const cos::Object* subtype = annot.get("Subtype");
    return subtype != nullptr && subtype->is_name(name);
}

// Unlinks the group's marks and every annotation they overlap, with the replies to those and
// the pop-ups of all of them. Annotations written inline in the array are tested alike.
// The fields whose widgets lie under a mark, in the order found, each once: they go after all
// pages are done, so a field with widgets on several pages goes once.
struct FieldsUnderMarks {
    std::map<cos::ObjectId, std::string> field_of_widget;  // read before any page changes
    std::vector<std::string> names;
};

FieldsUnderMarks widget_fields(const cos::Document& document) {
    FieldsUnderMarks fields;
    for (auto& [widget, name] : widget_field_names(forms::fields(document).fields))
        fields.field_of_widget.emplace(widget, std::move(name));
    return fields;
}

Result<void> remove_fields_under_marks(cos::Document& document, const FieldsUnderMarks& fields,
                                       RedactionReport& report) {
    for (const std::string& name : fields.names) {
        const forms::FieldList present = forms::fields(document);
        const bool listed = std::any_of(present.fields.begin(), present.fields.end(),
                                        [&](const forms::Field& f) { return f.name == name; });
        if (!listed)
            continue;
        if (auto removed = forms::remove_fields(document, name); !removed)
            return std::unexpected(RedactError(removed.error()));
        ++report.fields_removed;
    }
    return {};
}

Result<void> unlink_annotations(cos::Document& document, const Group& group,
                                const pages::Page& page, std::set<cos::ObjectId>& removed,
                                FieldsUnderMarks& fields, RedactionReport& report) {
    std::set<cos::ObjectId> marks;
    for (const RedactionMark* mark : group.marks)
        marks.insert(mark->annotation);
    const auto under_marks = [&](const cos::Dictionary& annot) {
        const auto rect = annotation_rect(document, annot.get("Rect"));
        return rect && std::any_of(group.areas.begin(), group.areas.end(),
                                   [&](const Area& a) { return overlaps(a, *rect); });
    };
    const std::vector<cos::Object> annots = page_annots(document, page.dict);
    std::vector<bool> drop(annots.size(), false);
    std::set<cos::ObjectId> page_removed;
    for (std::size_t i = 0; i < annots.size(); ++i) {
        const auto id = annots[i].as_reference();
        const cos::SharedObject object = id ? document.get_object(id->number) : nullptr;
        const cos::Object& value = id ? *object : annots[i];
        const std::optional<cos::Dictionary> dict = document.resolve_dict(value);
        if (!dict)
            continue;
        if (subtype_is(*dict, "Redact")) {
            if (id && marks.contains(*id)) {
                drop[i] = true;
                page_removed.insert(*id);
            }
            continue;
        }
        if (subtype_is(*dict, "Popup") || !under_marks(*dict))
            continue;
        drop[i] = true;
        if (subtype_is(*dict, "Widget")) {
            // The widget's field goes with all its widgets; the widget is not counted as a comment.
            const auto field = id ? fields.field_of_widget.find(*id) : fields.field_of_widget.end();
            if (field != fields.field_of_widget.end() &&
                std::find(fields.names.begin(), fields.names.end(), field->second) == fields.names.end())
                fields.names.push_back(field->second);
        } else {
            ++report.annotations_removed;
        }
        if (id)
            page_removed.insert(*id);
    }
    // Replies to what goes, and replies to those, go too.
    const auto replies = annotation_replies(document, annots);
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [reply, target] : replies) {
            if (page_removed.contains(reply) || !page_removed.contains(target))
                continue;
            page_removed.insert(reply);
            ++report.annotations_removed;
            grew = true;
        }
    }
    std::vector<cos::Object> kept;
    for (std::size_t i = 0; i < annots.size(); ++i) {
        const auto id = annots[i].as_reference();
        if (drop[i] || (id && page_removed.contains(*id)))
            continue;
        const std::optional<cos::Dictionary> dict = document.resolve_dict(annots[i]);
        const auto parent = dict ? dict->get_reference("Parent") : std::nullopt;
        if (annots[i].as_reference() && parent && page_removed.contains(*parent))
            continue;
        kept.push_back(annots[i]);
    }
    cos::Object object = document.get_object(page.id.number)->clone();
    cos::Dictionary* dict = dictionary_in(object);
    if (dict == nullptr)
        return std::unexpected(RedactError(cos::Error::not_dictionary(page.id)));
    if (kept.empty())
        dict->remove("Annots");
    else
        dict->set("Annots", cos::Array(std::move(kept)));
    document.replace_object(page.id.number, page.id.generation, std::move(object));
    removed.insert(page_removed.begin(), page_removed.end());
    return {};
}

// A reply elsewhere to an unlinked annotation would keep it reachable through its IRT, and the
// full rewrite would then save it with its text.
void drop_replies_to(cos::Document& document, const std::set<cos::ObjectId>& removed) {
    if (removed.empty())
        return;
    for (const pages::Page& page : pages::catalog_pages(document)) {
        for (const cos::Object& element : page_annots(document, page.dict)) {
            const auto id = element.as_reference();
            if (!id)
                continue;
            cos::Object object = document.get_object(id->number)->clone();
            cos::Dictionary* dict = dictionary_in(object);
            const auto irt = dict ? dict->get_reference("IRT") : std::nullopt;
            if (!irt || !removed.contains(*irt))
                continue;
            dict->remove("IRT");
            dict->remove("RT");
            document.replace_object(id->number, id->generation, std::move(object));
        }
    }
}

Result<std::uint64_t> items_left_under_marks(cos::Document& document,
                                             const pages::Page& listed, const Group& group) {
    const pages::Page page = page_now(document, listed);
    const PageContents contents = FOLIONIX_TRY(read_page_contents(document, page.dict, group.page));
    interp::ContentCounters scratch;
    interp::PassContext context;
    context.marks = group.areas;
    context.report = &scratch;
    context.count_only = true;
    const interp::ContentOutcome outcome =
        interp::redact_content(document, context, unmarked_contents(document, contents),
                               effective_resources(document, page.dict), geom::Matrix{});
    return outcome.items_under_marks;
}

}  // namespace

std::vector<std::pair<cos::ObjectId, std::string>> widget_field_names(
    std::span<const forms::Field> fields) {
    std::vector<std::pair<cos::ObjectId, std::string>> names;
    for (const forms::Field& field : fields) {
        for (const forms::Widget& widget : field.widgets)
            names.emplace_back(widget.id, field.name);
    }
    return names;
}

Result<RedactionReport> apply_redactions(cos::Document& document,
                                         std::optional<std::span<const std::uint64_t>> pages) {
    std::vector<RedactionMark> marks = collect_marks(document);
    if (pages) {
        std::erase_if(marks, [&](const RedactionMark& m) {
            return std::find(pages->begin(), pages->end(), m.page) == pages->end();
        });
    }
    if (marks.empty())
        return std::unexpected(RedactError::no_marks());
    FOLIONIX_TRY_VOID(check_overlay_texts(marks));
    const std::vector<Group> groups = page_groups(marks);
    RedactionReport report;
    report.marks_applied = marks.size();
    report.pages = groups.size();
    std::vector<PageMarks> overlay_pages;
    for (const Group& group : groups)
        overlay_pages.push_back({group.page, group.marks});
    const std::vector<PageOverlay> overlays = FOLIONIX_TRY(write_overlays(overlay_pages));
    // Each marked page's resources are rewritten below; an inherited set must first become the
    // page's own, so the pages that share it still draw what they drew.
    std::vector<std::uint64_t> marked_pages;
    for (const Group& group : groups)
        marked_pages.push_back(group.page);
    if (auto localized = localize_page_resources(document, marked_pages); !localized)
        return std::unexpected(RedactError(localized.error()));

    const std::vector<pages::Page> listed = pages::catalog_pages(document);
    FieldsUnderMarks fields = widget_fields(document);
    const cos::ObjectIdSet placed_before = placed_annotation_ids(document);
    std::set<cos::ObjectId> removed;
    SharedResourceRecords records;
    for (const Group& group : groups) {
        FOLIONIX_TRY_VOID(redact_page_content(document, listed.at(group.page), group, records, report));
        FOLIONIX_TRY_VOID(unlink_annotations(document, group, page_now(document, listed.at(group.page)),
                                             removed, fields, report));
    }
    FOLIONIX_TRY_VOID(remove_fields_under_marks(document, fields, report));
    // An XFA form would still hold the values of the fields, and draw them, after redaction.
    if (xfa::classify(document)) {
        if (auto removed = xfa::remove_xfa(document); !removed)
            return std::unexpected(
                RedactError(edit::EditError::message(removed.error().to_string())));
    }
    drop_replies_to(document, removed);
    // The structure tree would otherwise keep the unlinked annotations, widgets and marks
    // reachable, and the full rewrite would save them with their texts.
    const cos::ObjectIdSet placed_after = placed_annotation_ids(document);
    cos::ObjectIdSet unlinked;
    for (const cos::ObjectId& id : placed_before) {
        if (!placed_after.contains(id))
            unlinked.insert(id);
    }
    if (!unlinked.empty())
        FOLIONIX_TRY_VOID(sanitize::clean_tags_of_removed_annotations(document, unlinked));
    for (const PageOverlay& overlay : overlays) {
        if (overlay.content.empty())
            continue;
        auto added = edit::add_page_mark_content(document, overlay.page, "Redaction", overlay.content);
        if (!added)
            return std::unexpected(RedactError(added.error()));
    }
    FOLIONIX_TRY_VOID(prune_shared_resources(document, records.affected, records.removed_properties));
    std::uint64_t left = 0;
    for (const Group& group : groups)
        left += FOLIONIX_TRY(items_left_under_marks(document, listed.at(group.page), group));
    if (left > 0)
        return std::unexpected(RedactError::not_verified(left));
    document.rewrite_required = true;
    return report;
}

}  // namespace folionix::redact
