/*
 * Strips the chosen categories of hidden information from a document and reports how much of each
 * the scan had found. remove_hidden_information scans first, since the counts decide whether some
 * steps run and fill the report, then works from page content through form fields and annotations
 * to the catalog and trailer. The helpers change a copy of an object and store it with
 * replace_object, so a later step must reload what an earlier one may have changed. Annotations go
 * by losing their place in Annots, and comparing the ids placed before and after tells which ones
 * the structure tree must forget.
 */
#include "redact/sanitize/remove.hpp"

#include <algorithm>
#include <set>

#include "annot/annotation_kinds.hpp"
#include "base/try.hpp"
#include "edit/flatten/flatten.hpp"
#include "forms/appearance/widget_appearance.hpp"
#include "forms/field_list.hpp"
#include "pages/page.hpp"
#include "redact/marks.hpp"
#include "redact/page_contents.hpp"
#include "redact/page_structure.hpp"
#include "redact/sanitize/annotation_subtype.hpp"
#include "redact/sanitize/clean_tags.hpp"
#include "redact/sanitize/hidden_content.hpp"
#include "redact/object_dict.hpp"

namespace folionix::redact::sanitize {

namespace {

// Loads an object to change it; one that is no dictionary fails naming it.
Result<cos::Object> editable(const cos::Document& document, cos::ObjectId id) {
    // Works on a clone: changes to it reach the document when the caller passes it to
    // replace_object, and a caller that fails before that leaves the stored object as it was.
    cos::Object object = document.get_object(id.number)->clone();
    if (dictionary_in(object) == nullptr)
        return std::unexpected(RedactError(cos::Error::not_dictionary(id)));
    return object;
}

// Turns the form into page content in three steps whose order matters: build missing appearances,
// flatten, then drop AcroForm. The fields are found through the form, so it has to stay until the
// flattening is done.
Result<void> flatten_form_fields(cos::Document& document, cos::ObjectId catalog) {
    for (const forms::Field& field : forms::fields(document).fields) {
        for (const forms::Widget& widget : field.widgets) {
            const std::optional<cos::Dictionary> dict =
                document.resolve_dict(cos::Object(widget.id));
            // Flattening draws a widget from its appearance, so one without AP would leave no
            // trace of its value. The appearance is built by field name, hence one call per field
            // and the break after it.
            if (!dict || !dict->contains_key("AP")) {
                if (auto built = forms::build_widget_appearance(document, field.name, std::nullopt);
                    !built)
                    return std::unexpected(RedactError(built.error()));
                break;
            }
        }
    }
    // Flattening takes zero-based page indices: a document of three pages gives 0, 1, 2.
    std::vector<std::uint64_t> all(pages::catalog_pages(document).size());
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = i;
    if (auto flattened =
            edit::flatten::flatten(document, all, edit::flatten::CommentScope::NoComments, true);
        !flattened)
        return std::unexpected(RedactError(flattened.error()));
    // Loaded after the flattening, so that storing this copy cannot undo a change the flattening
    // made to the catalog.
    cos::Object object = FOLIONIX_TRY(editable(document, catalog));
    dictionary_in(object)->remove("AcroForm");
    document.replace_object(catalog.number, catalog.generation, std::move(object));
    return {};
}

bool listed(std::span<const HiddenCategory> categories, HiddenCategory c) {
    return std::find(categories.begin(), categories.end(), c) != categories.end();
}

// Drops top-level references to hidden groups that visible content does not need.
cos::Object without_groups(const cos::Document& document, const cos::Object& value,
                           const std::set<cos::ObjectId>& hidden) {
    // Elements that are not references are kept as they stand, and so is a value that is no array.
    // With group 5 hidden, [5 0 R 6 0 R] becomes [6 0 R]. The result is a new direct array; an
    // array stored as its own object is not edited.
    const cos::SharedObject resolved = document.resolve(value);
    const cos::Array* array = resolved->as_array();
    if (array == nullptr)
        return value.clone();
    cos::Array kept;
    for (const cos::Object& e : *array) {
        const auto id = e.as_reference();
        if (!id || !hidden.contains(*id))
            kept.push_back(e);
    }
    return kept;
}

// The page annotations the chosen categories remove.
std::set<cos::ObjectId> annotations_to_remove(const cos::Document& document,
                                              const std::vector<pages::Page>& pages,
                                              std::span<const HiddenCategory> categories) {
    using C = HiddenCategory;
    const auto chosen = [&](C c) { return listed(categories, c); };
    // One set serves all pages, because clean_page looks up both an annotation's own id and the
    // Parent of a pop-up.
    std::set<cos::ObjectId> removal;
    for (const pages::Page& page : pages) {
        for (const cos::Object& element : page_annots(document, page.dict)) {
            const auto id = element.as_reference();
            const std::optional<cos::Dictionary> annot = id ? document.resolve_dict(element) : std::nullopt;
            if (!annot)
                continue;
            const std::string_view subtype = annotation_subtype(*annot);
            // Redaction marks are kept even when comments go, and file attachments answer to their
            // own category, as in the scan. These tests must match those of
            // scan_hidden_information, or the report would count annotations that stay.
            if ((chosen(C::Comments) && subtype != "Redact" && subtype != "FileAttachment" &&
                 annot::is_comment_subtype(subtype)) ||
                (chosen(C::FileAttachments) && subtype == "FileAttachment") ||
                (chosen(C::LinksActionsScripts) && subtype == "Link") ||
                // Widgets the flattening left (hidden ones) still hold their fields' values.
                (chosen(C::FormFields) && subtype == "Widget"))
                removal.insert(*id);
        }
    }
    return removal;
}

// The page without the removed annotations (and their pop-ups), the kept ones without their
// actions when those go, and without the page's own entries of the chosen categories.
Result<void> clean_page(cos::Document& document, const pages::Page& page,
                        const std::set<cos::ObjectId>& removal,
                        std::span<const HiddenCategory> categories) {
    using C = HiddenCategory;
    const auto chosen = [&](C c) { return listed(categories, c); };
    std::vector<cos::Object> kept;
    for (const cos::Object& element : page_annots(document, page.dict)) {
        const auto id = element.as_reference();
        if (!id) {
            kept.push_back(element);
            continue;
        }
        // A reference that leads to no dictionary reads as an empty one: it was not collected for
        // removal and has no actions, so it stays in Annots untouched.
        const cos::Dictionary annot = document.resolve_dict(element).value_or(cos::Dictionary{});
        const auto parent = annot.get_reference("Parent");
        // A pop-up belongs to the comment its Parent names: when comment 12 is in the set, pop-up
        // 13 with Parent 12 goes too, although its own id was not collected.
        if (removal.contains(*id) ||
            (annotation_subtype(annot) == "Popup" && parent && removal.contains(*parent)))
            continue;
        kept.push_back(element);
        // The same test by which the scan counts annotation actions. A on its own qualifies for a
        // Widget; once an annotation qualifies, both keys are removed.
        const bool actions = annot.contains_key("AA") ||
                             (annotation_subtype(annot) == "Widget" && annot.contains_key("A"));
        if (chosen(C::LinksActionsScripts) && actions) {
            cos::Object object = FOLIONIX_TRY(editable(document, *id));
            dictionary_in(object)->remove("AA");
            dictionary_in(object)->remove("A");
            document.replace_object(id->number, id->generation, std::move(object));
        }
    }
    // The page is loaded afresh by id, since page.dict is a copy that serves for reading here.
    cos::Object object = FOLIONIX_TRY(editable(document, page.id));
    cos::Dictionary* dict = dictionary_in(object);
    // An empty list removes the key instead of leaving an empty array behind. Otherwise Annots
    // becomes a direct array, even where the page referred to a separate array object.
    if (kept.empty())
        dict->remove("Annots");
    else
        dict->set("Annots", cos::Array(std::move(kept)));
    if (chosen(C::PrivateData))
        dict->remove("PieceInfo");
    if (chosen(C::Metadata))
        dict->remove("Metadata");
    if (chosen(C::LinksActionsScripts))
        dict->remove("AA");
    document.replace_object(page.id.number, page.id.generation, std::move(object));
    return {};
}

// The hidden groups leave the optional content lists.
void remove_hidden_groups(const cos::Document& document, cos::Dictionary& cat,
                          const std::set<cos::ObjectId>& hidden) {
    // With no group to hide, the properties are not even loaded and the catalog keeps its
    // OCProperties as stored.
    std::optional<cos::Dictionary> properties =
        !hidden.empty() ? dictionary_entry(document, cat, "OCProperties") : std::nullopt;
    if (!properties)
        return;
    if (const cos::Object* ocgs = properties->get("OCGs"))
        properties->set("OCGs", without_groups(document, *ocgs, hidden));
    // dictionary_entry hands out copies, so the edits must be put back from the inside out: D into
    // the properties, then the properties into the catalog. Leaving out either set would lose the
    // changes.
    if (std::optional<cos::Dictionary> config = dictionary_entry(document, *properties, "D")) {
        for (const char* key : {"ON", "OFF", "Order", "Locked"}) {
            if (const cos::Object* list = config->get(key))
                config->set(key, without_groups(document, *list, hidden));
        }
        properties->set("D", std::move(*config));
    }
    cat.set("OCProperties", std::move(*properties));
}

// What one category takes from the catalog (and the trailer).
void clean_catalog_of(cos::Document& document, cos::Dictionary& cat,
                      std::optional<cos::Dictionary>& names, HiddenCategory c,
                      const std::set<cos::ObjectId>& hidden) {
    using C = HiddenCategory;
    switch (c) {
        case C::Metadata:
            cat.remove("Metadata");
            document.trailer.remove("Info");
            break;
        case C::FileAttachments:
            // Attachments and scripts share the one copy of Names, so removing both leaves neither
            // behind.
            if (names)
                names->remove("EmbeddedFiles");
            cat.remove("AF");
            break;
        case C::HiddenLayers:
            remove_hidden_groups(document, cat, hidden);
            break;
        case C::Bookmarks:
            cat.remove("Outlines");
            // UseOutlines asks the viewer to open with the bookmarks panel, which would now be
            // empty. Other page modes stay.
            if (const cos::Object* mode = cat.get("PageMode"); mode && mode->is_name("UseOutlines"))
                cat.remove("PageMode");
            break;
        case C::LinksActionsScripts:
            if (const cos::Object* open = cat.get("OpenAction")) {
                // A dictionary here is an action and goes. An array is a plain destination, the
                // view to open at; it stays, and the scan does not count it.
                if (document.resolve_dict(*open))
                    cat.remove("OpenAction");
            }
            cat.remove("AA");
            if (names)
                names->remove("JavaScript");
            break;
        case C::PrivateData:
            cat.remove("PieceInfo");
            break;
        default:
            break;
    }
}

// The catalog's entries of the chosen categories; answers what each category found. Hidden
// groups go from the lists unless visible content still depends on them (`kept`).
Result<std::vector<CategoryCount>> clean_catalog(
    cos::Document& document, cos::ObjectId catalog, std::span<const HiddenCategory> categories,
    const std::array<CategoryCount, kHiddenCategories>& scan, const std::set<cos::ObjectId>& kept) {
    cos::Object object = FOLIONIX_TRY(editable(document, catalog));
    cos::Dictionary& cat = *dictionary_in(object);
    std::set<cos::ObjectId> hidden;
    // If groups 7 and 9 are off and visible content still depends on 9, group 7 alone leaves the
    // lists.
    for (const cos::ObjectId& group : hidden_layers(document)) {
        if (!kept.contains(group))
            hidden.insert(group);
    }
    std::optional<cos::Dictionary> names = dictionary_entry(document, cat, "Names");
    std::vector<CategoryCount> report;
    for (const HiddenCategory c : categories) {
        clean_catalog_of(document, cat, names, c, hidden);
        // The amount comes from the scan made before any removal, as counting now would miss what
        // is already gone. A category with a count of 0 is cleaned as well, but gets no line.
        if (const std::uint64_t n = scan[static_cast<std::size_t>(c)].count; n > 0)
            report.push_back({c, n});
    }
    // Stored once, after all categories have edited it. A Names dictionary that was a separate
    // object becomes a direct entry of the catalog.
    if (names)
        cat.set("Names", std::move(*names));
    document.replace_object(catalog.number, catalog.generation, std::move(object));
    return report;
}

}  // namespace

// The steps build on each other and cannot be reordered freely. A failure part way returns at once
// and does not undo what earlier steps stored.
Result<std::vector<CategoryCount>> remove_hidden_information(cos::Document& document,
                                                             std::span<const HiddenCategory> categories) {
    using C = HiddenCategory;
    const std::array<CategoryCount, kHiddenCategories> scan = scan_hidden_information(document);
    const auto found = [&](C c) { return scan[static_cast<std::size_t>(c)].count; };
    const auto chosen = [&](C c) { return listed(categories, c); };
    const auto found_catalog = catalog_dictionary(document);
    if (!found_catalog)
        return std::unexpected(RedactError::nothing_hidden());
    const cos::ObjectId catalog = found_catalog->first;

    // Each category needs to be both chosen and found before the costly pass over page content
    // starts. One pass serves both, and its last flag asks for real removal where the scan passes
    // false to count.
    const bool text = chosen(C::HiddenText) && found(C::HiddenText) > 0;
    const bool layers = chosen(C::HiddenLayers) && found(C::HiddenLayers) > 0;
    std::set<cos::ObjectId> kept;
    if (text || layers)
        kept = FOLIONIX_TRY(remove_hidden_content(
                            document, {chosen(C::HiddenText), chosen(C::HiddenLayers), true}))
                   .kept_groups;
    // Taken before the flattening, so that widgets it takes off the pages also count as removed
    // below.
    const cos::ObjectIdSet before = placed_annotation_ids(document);
    if (chosen(C::FormFields) && found(C::FormFields) > 0)
        FOLIONIX_TRY_VOID(flatten_form_fields(document, catalog));

    // Listed after the content removal and the flattening, because each Page carries a copy of its
    // dictionary and an earlier list would show the old Annots.
    const std::vector<pages::Page> pages = pages::catalog_pages(document);
    const std::set<cos::ObjectId> removal = annotations_to_remove(document, pages, categories);
    for (const pages::Page& page : pages)
        FOLIONIX_TRY_VOID(clean_page(document, page, removal, categories));
    const cos::ObjectIdSet after = placed_annotation_ids(document);
    cos::ObjectIdSet removed;
    // With 12, 13 and 20 placed before and 20 alone after, 12 and 13 are the removed ones. This
    // catches pop-ups and flattened widgets, which need not be in `removal`.
    for (const cos::ObjectId& id : before) {
        if (!after.contains(id))
            removed.insert(id);
    }
    // Removed annotations named by the structure tree would stay reachable through it.
    if (!removed.empty())
        FOLIONIX_TRY_VOID(clean_tags_of_removed_annotations(document, removed));

    const std::vector<CategoryCount> report =
        FOLIONIX_TRY(clean_catalog(document, catalog, categories, scan, kept));
    // Decided by the scan's counts for the listed categories, not by whether a step changed
    // something.
    if (report.empty())
        return std::unexpected(RedactError::nothing_hidden());
    // An incremental save would append the new objects and leave the old ones, with the removed
    // information, in the file.
    document.rewrite_required = true;
    return report;
}

Result<std::vector<CategoryCount>> sanitize_document(cos::Document& document) {
    // The order here is the order of the report. When a category is added it must be listed here:
    // a slot left without a value would be filled with zero, which is Metadata.
    constexpr std::array<HiddenCategory, kHiddenCategories> all{
        HiddenCategory::Metadata,     HiddenCategory::FileAttachments, HiddenCategory::Comments,
        HiddenCategory::FormFields,   HiddenCategory::HiddenText,      HiddenCategory::HiddenLayers,
        HiddenCategory::Bookmarks,    HiddenCategory::LinksActionsScripts, HiddenCategory::PrivateData};
    auto report = remove_hidden_information(document, all);
    // This one error means there was nothing to report, which is a success for a caller who asked
    // for everything. Other errors pass through unchanged.
    if (!report && report.error().kind() == RedactError::Kind::NothingHidden) {
        document.rewrite_required = true;
        return std::vector<CategoryCount>{};
    }
    return report;
}

}  // namespace folionix::redact::sanitize
