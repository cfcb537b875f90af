/*
 * Copies chosen pages of one document into another, together with the resources, annotations, form
 * fields and layers they use. Target ids are reserved for every requested page first, then each
 * page is rebuilt as a dictionary of its own, while the main context gathers the id maps,
 * annotations, fields and layers found on the way. A page requested more than once gets a second
 * context for its further copies, whose findings are added to the main one. Annotations, form and
 * layers are settled once all pages are copied, and the page tree is written last.
 */
#include "organize/import_pages.hpp"

#include <algorithm>

#include "base/try.hpp"
#include "organize/destinations.hpp"
#include "organize/field_renames.hpp"
#include "organize/import_context.hpp"
#include "organize/optional_content.hpp"
#include "organize/page_tree.hpp"

namespace folionix::organize::import {

namespace {

// One requested page, planned before anything is copied. When an index repeats, its plans share
// the same target id, and the copying loop gives each later occurrence a new one.
struct PlannedPage {
    cos::ObjectId source;
    cos::ObjectId target;
    PageEntry entry;  // the source page with its inherited attributes
};

// The page's resources with those of its ancestors merged in, when merging added anything.
std::optional<cos::Dictionary> merged_resources(const cos::Document& source,
                                                const cos::Dictionary& page) {
    // Stays empty while neither the page nor an ancestor has offered resources. An own value that
    // does not resolve to a dictionary counts as an empty one, so ancestors can still fill it.
    std::optional<cos::Dictionary> resources;
    if (const cos::Object* own = page.get("Resources")) {
        resources = source.resolve_dict(*own).value_or(cos::Dictionary{});
    }
    bool merged = false;
    cos::ObjectIdSet visited;
    const cos::Object* parent = page.get("Parent");
    while (parent && parent->as_reference()) {
        const cos::ObjectId id = *parent->as_reference();
        // A parent chain that loops back on itself ends at the first id seen twice, and a very
        // long one at the limit. What was gathered up to then is still used.
        if (visited.contains(id) || visited.size() >= MAX_RESOURCE_ANCESTORS)
            break;
        visited.insert(id);
        const cos::SharedObject node = source.get_object(id.number);
        const cos::Dictionary* node_dict = dictionary_of(*node);
        if (!node_dict)
            break;
        const cos::Object* node_resources = node_dict->get("Resources");
        auto inherited = node_resources ? source.resolve_dict(*node_resources) : std::nullopt;
        // The nearest ancestor with resources supplies the whole dictionary when the page has
        // none. This does not count as merging, so without a further addition from higher up the
        // function returns nothing.
        if (inherited && !resources) {
            resources = *inherited;
        } else if (inherited) {
            // The merge goes two levels deep, category and then name, and the value nearer the
            // page wins. With /Font {F1} on the page and /Font {F1, F2} plus /XObject {X1} on the
            // parent, the page keeps its own F1 and gains F2 and the whole /XObject category.
            for (const cos::DictEntry& category : *inherited) {
                const cos::Object* mine = resources->get(category.key);
                if (!mine) {
                    resources->set(category.key, category.value);
                    merged = true;
                    continue;
                }
                auto mine_dict = source.resolve_dict(*mine);
                auto theirs_dict = source.resolve_dict(category.value);
                // A category that is not a dictionary on both sides, such as an array, cannot be
                // merged by name and keeps the nearer value.
                if (!mine_dict || !theirs_dict)
                    continue;
                bool added = false;
                for (const cos::DictEntry& name : *theirs_dict) {
                    if (!mine_dict->contains_key(name.key)) {
                        mine_dict->set(name.key, name.value);
                        added = true;
                    }
                }
                if (added) {
                    // The enlarged category is stored in place of what was there, even where that
                    // was a reference. Only the local dictionary changes, as the source is
                    // read-only here.
                    resources->set(category.key, std::move(*mine_dict));
                    merged = true;
                }
            }
        }
        parent = node_dict->get("Parent");
    }
    // An empty result tells copy_page to treat /Resources like any other entry of the page.
    if (!merged)
        return std::nullopt;
    return resources;
}

bool is_widget(const cos::Dictionary& dict) {
    const cos::Object* subtype = dict.get("Subtype");
    return subtype && subtype->is_name("Widget");
}

// Appends a reference to a new widget to its parent field's /Kids in the target.
Result<void> add_kid(cos::Document& target, cos::ObjectId parent, cos::ObjectId kid) {
    // The edit is made on a clone, which takes effect in the document only when set_object stores
    // it.
    cos::Object parent_object = target.get_object(parent.number)->clone();
    cos::Dictionary* parent_dict = dictionary_of(parent_object);
    if (!parent_dict)
        return std::unexpected(cos::Error::not_dictionary(parent));
    const cos::Object* kids = parent_dict->get("Kids");
    // When /Kids is a reference, only the array object is rewritten and the parent dictionary
    // stays as it is. A referenced value that is not an array is replaced by a new array holding
    // just this kid.
    if (kids && kids->as_reference()) {
        const cos::ObjectId kids_id = *kids->as_reference();
        cos::Object array = target.get_object(kids_id.number)->clone();
        if (!array.as_array())
            array = cos::Array{};
        array.as_array()->emplace_back(kid);
        set_object(target, kids_id.number, kids_id.generation, std::move(array));
        return {};
    }
    // The array is copied out before the entry is set, because `kids` points into the dictionary
    // being changed. A missing or unusable /Kids starts as an empty array.
    cos::Array array = kids && kids->as_array() ? *kids->as_array() : cos::Array{};
    array.emplace_back(kid);
    parent_dict->set("Kids", std::move(array));
    set_object(target, parent.number, parent.generation, std::move(parent_object));
    return {};
}

// What the copying of a single page needs, bundled for copy_page and copy_annotations. It holds
// references and a plain pointer, so it must not outlive the loop pass in import_pages that
// creates it.
struct PageCopy {
    ImportContext& main;
    ImportContext* occurrence;  // the repeated occurrence's own context, or null
    cos::Document& target;
    cos::ObjectId page_id;
    // Maps each copied annotation to the page copy carrying it. It is shared by all pages and
    // handed to fix_copied_annotations after the last one.
    ObjectIdMap& annotation_pages;
};

// Builds the /Annots array of one page copy, which contains references only. A value that does not
// resolve to an array gives an empty result.
Result<cos::Array> copy_annotations(PageCopy& copy, const cos::Object& annots_value) {
    const cos::Document& source = *copy.main.source;
    cos::Array result;
    const cos::SharedObject annots = source.resolve(annots_value);
    const cos::Array* array = annots->as_array();
    if (!array)
        return result;
    for (const cos::Object& element : *array) {
        const cos::SharedObject inspected = source.resolve(element);
        const cos::Dictionary* dict = dictionary_of(*inspected);
        const bool widget = dict && is_widget(*dict);
        const bool parentless_widget = widget && !dict->contains_key("Parent");
        // On a repeated page, annotations go through the occurrence's own context, apart from the
        // objects already mapped for the first copy. A widget without /Parent stays with the main
        // context, since such a widget can be a form field in itself.
        ImportContext& context =
            copy.occurrence && !parentless_widget ? *copy.occurrence : copy.main;
        std::optional<cos::ObjectId> kept;
        const cos::Object* parent = widget ? dict->get("Parent") : nullptr;
        // The lookup uses the main map even on a repeated page, because that is where the field
        // copied with the first occurrence is recorded.
        const auto parent_copy = parent && parent->as_reference()
                                     ? copy.main.object_map.find(*parent->as_reference())
                                     : copy.main.object_map.end();
        if (copy.occurrence && widget && parent_copy != copy.main.object_map.end()) {
            // A widget of a repeated page joins the field its first copy already brought along.
            const cos::ObjectId id{add_object(copy.target, cos::Null{}), 0};
            cos::Object widget_copy =
                FOLIONIX_TRY(remap_object(copy.main, copy.target, *inspected, id));
            set_object(copy.target, id.number, 0, std::move(widget_copy));
            FOLIONIX_TRY_VOID(add_kid(copy.target, parent_copy->second, id));
            kept = id;
        } else if (auto ref = element.as_reference()) {
            // The mapping may yield no id, and the annotation is then left out of the copy.
            kept = FOLIONIX_TRY(map_reference(context, copy.target, ref->number, ref->generation));
        } else if (element.as_dict()) {
            // A direct annotation dictionary becomes an object of its own, so that it has an id to
            // list in the array and in annotation_pages. The null object reserves that id until
            // the remapped content is ready.
            const cos::ObjectId id{add_object(copy.target, cos::Null{}), 0};
            cos::Object direct = FOLIONIX_TRY(remap_object(context, copy.target, element, id));
            set_object(copy.target, id.number, 0, std::move(direct));
            kept = id;
        }
        // Elements that are neither references nor dictionaries also end here and are dropped.
        if (!kept)
            continue;
        result.emplace_back(*kept);
        copy.annotation_pages[*kept] = copy.page_id;
    }
    return result;
}

// Fills the object reserved under copy.page_id. The page's own entries come first, then merged
// resources, then inherited attributes, and finally the entries that tie it to the target.
Result<void> copy_page(PageCopy& copy, const PlannedPage& plan, cos::ObjectId tree_root) {
    const cos::Document& source = *copy.main.source;
    const cos::SharedObject page_object = source.get_object(plan.source.number);
    const cos::Dictionary* found = dictionary_of(*page_object);
    // A source page that is not a dictionary is treated as empty, so its copy gets only inherited
    // attributes, /Type and /Parent.
    const cos::Dictionary page = found ? *found : cos::Dictionary{};
    const std::optional<cos::Dictionary> resources = merged_resources(source, page);

    cos::Dictionary result;
    for (const cos::DictEntry& entry : page) {
        const std::string& key = entry.key;
        // Readers take the first of repeated keys; the copy keeps that one.
        if (result.contains_key(key))
            continue;
        // These entries belong to the source's own structures: /Parent would lead back into its
        // page tree, and /StructParents is an index into its structure tree. /Resources is skipped
        // only when a merged version is set below.
        if (key == "B" || key == "Thumb" || key == "Parent" || key == "PieceInfo" ||
            key == "StructParents" || (key == "Resources" && resources)) {
            continue;
        }
        if (key == "Annots") {
            result.set(key, FOLIONIX_TRY(copy_annotations(copy, entry.value)));
            continue;
        }
        result.set(key, FOLIONIX_TRY(remap_object(copy.main, copy.target, entry.value)));
    }
    if (resources) {
        result.set("Resources",
                   FOLIONIX_TRY(remap_object(copy.main, copy.target, cos::Object(*resources))));
    }
    // Attributes the page took from its ancestors are written into the copy, since it leaves those
    // ancestors behind. A value already in the copy wins over the inherited one.
    for (std::string_view key : INHERITABLE_KEYS) {
        const cos::Object* value = plan.entry.find(key);
        if (result.contains_key(key) || !value)
            continue;
        result.set(key, FOLIONIX_TRY(remap_object(copy.main, copy.target, *value)));
    }
    // Set last, so these two replace whatever the source page contributed.
    result.set("Type", cos::Object::name("Page"));
    result.set("Parent", tree_root);
    set_object(copy.target, copy.page_id.number, copy.page_id.generation,
               cos::Object(std::move(result)));
    return {};
}

template <typename T>
void append(std::vector<T>& to, const std::vector<T>& from) {
    to.insert(to.end(), from.begin(), from.end());
}

}  // namespace

Result<ImportedPages> import_pages(cos::Document& target,
                                   std::shared_ptr<const cos::Document> source,
                                   const std::vector<std::uint64_t>& page_indices,
                                   std::uint64_t position, bool keep_field_names) {
    const std::vector<PageEntry> source_pages = FOLIONIX_TRY(collect_page_ids(*source));
    // All indices are checked before the target is touched, so one bad index leaves it unchanged.
    for (std::uint64_t index : page_indices) {
        if (index >= source_pages.size())
            return std::unexpected(Error::page_out_of_range(index));
    }
    // Taken before any object is added, this is the target's own page order, into which the copies
    // are inserted at the end.
    std::vector<PageEntry> target_pages = FOLIONIX_TRY(collect_page_ids(target));
    const cos::ObjectId tree_root = FOLIONIX_TRY(page_tree_root(target));

    ImportContext main(source);
    std::vector<PlannedPage> plan;
    plan.reserve(page_indices.size());
    // Every page gets its target id before the first page is copied, so a link to a page copied
    // later already finds its entry in page_map. For indices 3, 5, 3 two ids are reserved, and the
    // third plan reuses the id of the first.
    for (std::uint64_t index : page_indices) {
        const PageEntry& entry = source_pages[index];
        auto it = main.page_map.find(entry.id);
        const cos::ObjectId target_id = it != main.page_map.end()
                                            ? it->second
                                            : cos::ObjectId{add_object(target, cos::Null{}), 0};
        main.page_map[entry.id] = target_id;
        plan.push_back(PlannedPage{entry.id, target_id, entry});
    }

    ImportedPages imported;
    ObjectIdMap seen;
    ObjectIdMap annotation_pages;
    for (const PlannedPage& entry : plan) {
        const bool repeated = seen.contains(entry.source);
        std::optional<ImportContext> occurrence;
        cos::ObjectId page_id = entry.target;
        // A further occurrence needs a page object of its own. Its context starts with the main
        // page map, which keeps pointing at the first copies, so page_map in the result does too.
        if (repeated) {
            page_id = cos::ObjectId{add_object(target, cos::Null{}), 0};
            occurrence.emplace(context_with_page_map(source, main.page_map));
        }
        PageCopy copy{main, occurrence ? &*occurrence : nullptr, target, page_id, annotation_pages};
        FOLIONIX_TRY_VOID(copy_page(copy, entry, tree_root));
        // The occurrence's context ends with this pass, so its annotations, fields and layers move
        // to the main lists for the steps after the loop. Its object map is not kept.
        if (occurrence) {
            append(main.annotations, occurrence->annotations);
            append(main.root_fields, occurrence->root_fields);
            append(main.optional_content_groups, occurrence->optional_content_groups);
        }
        seen[entry.source] = page_id;
        imported.new_pages.push_back(page_id);
    }

    // Needs the complete annotation_pages map, so it waits until every page is copied.
    FOLIONIX_TRY_VOID(fix_copied_annotations(main, target, annotation_pages));
    // Renamed before the copies join the form, so that only the target's own names count.
    if (!keep_field_names)
        imported.field_renames = FOLIONIX_TRY(rename_colliding_fields(target, main.root_fields));
    FOLIONIX_TRY_VOID(add_root_fields(target, main.root_fields));
    FOLIONIX_TRY_VOID(merge_optional_content(target, *source, main.optional_content_groups));

    // The entries carry no inherited attributes because copy_page has already written them into
    // the copies.
    std::vector<PageEntry> new_entries;
    for (cos::ObjectId id : imported.new_pages)
        new_entries.push_back(PageEntry{id, {}});
    // A position past the end means the end: with 8 target pages, position 100 becomes 8.
    const auto at =
        static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(position, target_pages.size()));
    target_pages.insert(target_pages.begin() + at, new_entries.begin(), new_entries.end());
    FOLIONIX_TRY_VOID(write_page_tree(target, target_pages));

    imported.page_map = std::move(main.page_map);
    imported.object_map = std::move(main.object_map);
    return imported;
}

// The fields must already exist in the target; only references to them are added. With no fields,
// the catalog is left alone and no /AcroForm is created.
Result<void> add_root_fields(cos::Document& target, const std::vector<cos::ObjectId>& fields) {
    if (fields.empty())
        return {};
    const cos::Object* root = target.trailer.get("Root");
    if (!root || !root->as_reference())
        return std::unexpected(Error::no_page_tree());
    const cos::ObjectId catalog_id = *root->as_reference();
    if (!dictionary_of(*target.get_object(catalog_id.number))) {
        return std::unexpected(Error::no_page_tree());
    }
    auto catalog = target.resolve_dict(*root);
    cos::Dictionary acroform;
    // Remembers whether /AcroForm is an object of its own, which decides where the changed
    // dictionary is stored.
    std::optional<cos::ObjectId> own_object;
    if (const cos::Object* value = catalog->get("AcroForm")) {
        if (auto id = value->as_reference()) {
            own_object = *id;
            acroform = target.resolve_dict(*value).value_or(cos::Dictionary{});
        } else if (const cos::Dictionary* direct = value->as_dict()) {
            acroform = *direct;
        }
    }
    cos::Array list;
    // /Fields may be direct or a reference. Either way its elements are copied and written back as
    // a direct array, and anything but an array counts as empty.
    if (const cos::Object* value = acroform.get("Fields")) {
        const cos::SharedObject resolved = target.resolve(*value);
        if (const cos::Array* array = resolved->as_array())
            list = *array;
    }
    for (cos::ObjectId id : fields) {
        const cos::Object reference(id);
        // A field already listed is not added again, which also covers an id that occurs twice in
        // `fields`.
        if (std::find(list.begin(), list.end(), reference) == list.end())
            list.push_back(reference);
    }
    acroform.set("Fields", std::move(list));
    if (own_object) {
        set_object(target, own_object->number, own_object->generation, std::move(acroform));
        return {};
    }
    // A direct or missing /AcroForm becomes a new object, and the catalog is rewritten to refer to
    // it.
    const std::uint32_t number = add_dictionary_object(target, std::move(acroform));
    cos::Object catalog_object = target.get_object(catalog_id.number)->clone();
    cos::Dictionary* catalog_dict = dictionary_of(catalog_object);
    if (!catalog_dict)
        return std::unexpected(cos::Error::not_dictionary(catalog_id));
    catalog_dict->set("AcroForm", cos::ObjectId{number, 0});
    set_object(target, catalog_id.number, catalog_id.generation, std::move(catalog_object));
    return {};
}

}  // namespace folionix::organize::import
