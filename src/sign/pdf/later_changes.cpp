/*
 * Compares the current document with the revision a signature covers, object by object, and
 * decides whether the differences are of permitted kinds. The signed revision is surveyed first
 * for its pages, content streams, resources and security store. Objects that cannot be shown to be
 * the same are then given a category by the classifier, and the lists sort the categories by the
 * certification's permission level. Categories are plain strings shared by the classifier and the
 * routing, so a spelling the routing does not know counts as not permitted. A single entry on that
 * side settles the verdict.
 */
#include "sign/pdf/later_changes.hpp"

#include <algorithm>
#include <array>
#include <unordered_set>

#include "sign/pdf/dict_readers.hpp"
#include "annot/comment_address.hpp"
#include "cos/bulk_reading.hpp"
#include "sign/pdf/object_walk.hpp"
#include "sign/pdf/revision_ops.hpp"

namespace folionix::sign::pdf {
namespace {

using NumberSet = std::unordered_set<std::uint32_t, RandomKeyedIdHash>;

constexpr std::size_t kMaxParentSteps = 64;
// The parts of a resource dictionary whose entries are followed; other keys, such as /ProcSet, are
// not.
constexpr std::array<std::string_view, 7> kResourceKinds = {
    "Font", "XObject", "ExtGState", "ColorSpace", "Pattern", "Shading", "Properties"};

// Accepts null, so the result of a lookup or a failed load can be passed straight in. The
// qualified call is needed because this overload hides the one it calls.
const cos::Dictionary* dictionary_of(const cos::Object* object) {
    return object == nullptr ? nullptr : pdf::dictionary_of(*object);
}

cos::SharedObject catalog_of(const cos::Document& document) {
    const auto root = document.trailer.get_reference("Root");
    return root ? document.get_object(root->number) : nullptr;
}

// What the signed revision was made of, gathered before the objects are compared.
struct SignedParts {
    IdSet contents;  // page content streams
    IdSet pages;
    SkipSet stop;  // pages and the catalog: the resource walk does not enter them
    // The mapped flag tells whether a dictionary that merely gained keys may get past the resource
    // test in `classify`.
    ReachMap resources;
    std::optional<cos::ObjectId> metadata;
    std::optional<cos::ObjectId> info;
    // Numbers of the objects that already belonged to the security store when the document was
    // signed.
    NumberSet store;
};

void collect_contents(const cos::Document& signed_revision, const cos::Dictionary& page,
                      IdSet& out) {
    const cos::Object* contents = page.get("Contents");
    if (contents == nullptr) {
        return;
    }
    if (const cos::Array* list = contents->as_array()) {
        for (const cos::Object& item : *list) {
            if (const auto id = item.as_reference()) {
                out.insert(*id);
            }
        }
    } else if (const auto id = contents->as_reference()) {
        // An array of streams kept as an object of its own counts with its streams.
        for (const cos::ObjectId element : array_references(signed_revision, contents)) {
            out.insert(element);
        }
        // Needed in the plain case too, where the reference names the one content stream itself.
        out.insert(*id);
    }
}

// The page's resources, inherited through /Parent.
std::optional<cos::Object> page_resources(const cos::Document& document, cos::ObjectId page) {
    IdSet visited;
    std::optional<cos::ObjectId> node = page;
    while (node) {
        // A node met twice means a loop, and the 65th node exceeds the limit. Both end like a page
        // without resources.
        if (!visited.insert(*node).second || visited.size() > kMaxParentSteps) {
            return std::nullopt;
        }
        const cos::SharedObject loaded = document.get_object(node->number);
        const cos::Dictionary* dictionary = dictionary_of(loaded.get());
        if (dictionary == nullptr) {
            return std::nullopt;
        }
        // The nearest node wins, as inheritance demands. The value may still be a reference, which
        // the caller resolves.
        if (const cos::Object* resources = dictionary->get("Resources")) {
            return *resources;
        }
        node = dictionary->get_reference("Parent");
    }
    return std::nullopt;
}

SignedParts signed_parts(const cos::Document& signed_revision) {
    SignedParts parts;
    const auto pages = annot::page_refs(signed_revision);
    // A page tree that cannot be read counts as having no pages, which leaves the sets built from
    // pages empty.
    const std::vector<cos::ObjectId> page_ids = pages ? *pages : std::vector<cos::ObjectId>{};
    for (const cos::ObjectId page : page_ids) {
        parts.pages.insert(page);
        parts.stop.insert(page);
        const cos::SharedObject loaded = signed_revision.get_object(page.number);
        if (const cos::Dictionary* dictionary = dictionary_of(loaded.get())) {
            collect_contents(signed_revision, *dictionary, parts.contents);
        }
    }
    const cos::SharedObject catalog = catalog_of(signed_revision);
    if (const cos::Dictionary* dictionary = dictionary_of(catalog.get())) {
        parts.metadata = dictionary->get_reference("Metadata");
    }
    if (const auto root = signed_revision.trailer.get_reference("Root")) {
        parts.stop.insert(*root);
    }
    parts.info = signed_revision.trailer.get_reference("Info");
    // A second pass, because `stop` has to hold all pages and the catalog before the first
    // resource walk begins.
    for (const cos::ObjectId page : page_ids) {
        const auto resources_value = page_resources(signed_revision, page);
        if (!resources_value) {
            continue;
        }
        const cos::SharedObject resources =
            resolve_and_mark(signed_revision, *resources_value, parts.resources);
        const cos::Dictionary* dictionary = dictionary_of(resources.get());
        if (dictionary == nullptr) {
            continue;
        }
        // With /Resources 5 0 R, its /Font 6 0 R and there /F1 7 0 R, objects 5 and 6 go through
        // resolve_and_mark, while 7 and what hangs from it go through mark_reachable.
        for (const std::string_view kind : kResourceKinds) {
            const cos::Object* entry = dictionary->get(kind);
            if (entry == nullptr) {
                continue;
            }
            const cos::SharedObject per_kind =
                resolve_and_mark(signed_revision, *entry, parts.resources);
            if (const cos::Dictionary* named = dictionary_of(per_kind.get())) {
                for (const cos::DictEntry& item : *named) {
                    mark_reachable(signed_revision, item.value, 0, parts.stop, parts.resources);
                }
            }
        }
    }
    for (const auto& [id, kind] : security_store_objects(signed_revision)) {
        parts.store.insert(id.number);
    }
    return parts;
}

// An empty dictionary passes.
bool keys_among(const cos::Dictionary& dictionary, std::initializer_list<std::string_view> keys) {
    return std::ranges::all_of(dictionary, [&](const cos::DictEntry& entry) {
        return std::ranges::find(keys, entry.key) != keys.end();
    });
}

// Tests the form an object of the store must have now; whether it kept its old content is for
// grown_store to ask.
bool store_shape_passes(const cos::Document& current, const cos::Object& object, StoreObject kind) {
    switch (kind) {
        case StoreObject::Store:
            return object.as_dict() &&
                   keys_among(*object.as_dict(), {"VRI", "OCSPs", "Certs", "CRLs", "Type"});
        case StoreObject::ValueList:
            return object.as_array() &&
                   std::ranges::all_of(*object.as_array(), [&](const cos::Object& item) {
                       // Items must be references that lead to streams, so a direct value or a
                       // dangling reference fails the whole list. An empty list passes.
                       const auto id = item.as_reference();
                       const cos::SharedObject target =
                           id ? current.get_object(id->number) : nullptr;
                       return target && target->as_stream();
                   });
        // Streams are never accepted as grown. A new one gets no category from classify_stream,
        // and a changed one is left to that method's tests as well.
        case StoreObject::Stream:
            return false;
        case StoreObject::VriDictionary:
            return object.as_dict() &&
                   std::ranges::all_of(*object.as_dict(), [&](const cos::DictEntry& entry) {
                       // The keys are not looked at here, just that each value leads to a
                       // dictionary.
                       const cos::SharedObject value = current.resolve(entry.value);
                       return value && value->as_dict();
                   });
        case StoreObject::VriEntry:
            return object.as_dict() &&
                   keys_among(*object.as_dict(), {"TS", "TU", "CRL", "Cert", "OCSP", "Type"});
    }
    return false;
}

// The store objects of the current document that only grew since signing.
NumberSet grown_store(const cos::Document& current,
                                              const cos::Document& signed_revision,
                                              const SignedParts& parts) {
    NumberSet grown;
    for (const auto& [id, kind] : security_store_objects(current)) {
        const cos::SharedObject object = current.get_object(id.number);
        const bool shape = object && store_shape_passes(current, *object, kind);
        const auto before = signed_revision.load_object(id.number);
        // An object that was null or did not load in the signed revision counts as new.
        const bool existed = before && *before && !(*before)->is_null();
        // A new object needs the right shape. One that existed must also have been in the store
        // when signed and still contain its old value, so an object that was a font then cannot
        // pass as part of the store now. The shape is tested before only_extends because it is
        // false for a null `object`, which must not be dereferenced.
        const bool accepted = existed
                                  ? parts.store.contains(id.number) && shape &&
                                        only_extends(current, signed_revision, **before, *object, 0)
                                  : shape;
        if (accepted) {
            grown.insert(id.number);
        }
    }
    return grown;
}

std::optional<cos::XrefEntry> entry_of(const cos::Document& document, std::uint32_t number) {
    return document.xref->lookup(number, document.file_bytes->bytes());
}

// The cross-reference entries say the object is where it was when signed, and it was not
// changed in memory since.
bool unchanged(const cos::Document& current, const cos::Document& signed_revision,
               std::uint32_t number) {
    // True makes the caller skip the object without loading it, so doubtful cases answer false,
    // which costs no more than a full comparison.
    if (current.changes.contains(number)) {
        return false;
    }
    const auto now = entry_of(current, number);
    const auto then = entry_of(signed_revision, number);
    if (!now || now->is_free() || !then || now->kind() != then->kind()) {
        return false;
    }
    if (now->kind() == cos::XrefEntry::Kind::InUse) {
        return *now == *then;
    }
    // A compressed object is located through its object stream. Object 9 at index 2 of stream 40
    // is unchanged when both revisions say so, stream 40 was not changed in memory and the entries
    // for 40 agree as well.
    if (now->stream() != then->stream() || now->index() != then->index() ||
        current.changes.contains(now->stream())) {
        return false;
    }
    const auto stream_now = entry_of(current, now->stream());
    const auto stream_then = entry_of(signed_revision, now->stream());
    if (!stream_now && !stream_then) {
        return true;
    }
    return stream_now && stream_then && *stream_now == *stream_then;
}

// The sets of signed parts are keyed by number and generation, so lookups need the generation in
// force now. A change in memory takes precedence over the file's entry, and compressed objects
// have generation 0 by definition.
std::uint16_t generation_now(const cos::Document& current, std::uint32_t number) {
    if (const auto slot = current.changes.find(number); slot != current.changes.end()) {
        return slot->second.generation;
    }
    const auto entry = entry_of(current, number);
    if (entry && entry->kind() != cos::XrefEntry::Kind::Compressed) {
        return entry->generation();
    }
    return 0;
}

// Both sides are sorted first, so a dictionary written back with its keys in another order still
// counts as equal.
bool equal_without(const cos::Dictionary& a, const cos::Dictionary& b,
                   std::span<const std::string_view> keys) {
    return std::ranges::equal(sorted_entries_without(a.entries(), keys),
                              sorted_entries_without(b.entries(), keys));
}

// The kind of the annotations a page's /Annots gained; "other changes" when any was removed.
std::string_view added_annotations(const cos::Document& current,
                                   const cos::Document& signed_revision, const cos::Object* now,
                                   const cos::Object* then) {
    const std::vector<cos::ObjectId> before = array_references(signed_revision, then);
    const std::vector<cos::ObjectId> after = array_references(current, now);
    std::vector<cos::ObjectId> added;
    for (const cos::ObjectId id : after) {
        // Ids are compared whole and their order does not matter.
        if (std::ranges::find(before, id) == before.end()) {
            added.push_back(id);
        }
    }
    return annotation_change_category(current, added);
}

// Names the kind of change for one object that is new or differs. The order of the tests is part
// of the rules: an object reached by several of them takes the category of the first that applies.
// No value means that the object adds nothing to the verdict. It holds references only, so the
// parts, the store set and the map must outlive it.
struct Classifier {
    const cos::Document& current;
    const cos::Document& signed_revision;
    const SignedParts& parts;
    const NumberSet& grown;
    // The /Annots arrays that the signed pages keep as objects of their own.
    const std::unordered_map<cos::ObjectId, cos::ObjectId, RandomKeyedIdHash>& annots_arrays;

    std::optional<std::string_view> classify(cos::ObjectId id, const cos::Object& now,
                                             const cos::Object* then) const {
        const bool is_new = then == nullptr;
        if (const auto reached = parts.resources.find(id); reached != parts.resources.end()) {
            const cos::Dictionary* before = dictionary_of(then);
            // If /F1 keeps its value and /F9 is added, a flagged dictionary goes on to the tests
            // below; if /F1 differs, the change is page content. Anything reached that is not a
            // dictionary counts as page content at once.
            const bool only_added = reached->second && now.as_dict() && before &&
                                    std::ranges::all_of(*before, [&](const cos::DictEntry& entry) {
                                        const cos::Object* value = now.as_dict()->get(entry.key);
                                        return value && *value == entry.value;
                                    });
            if (!only_added) {
                return "page content";
            }
        }
        if (grown.contains(id.number)) {
            return "document security store";
        }
        if (const cos::Dictionary* dictionary = now.as_dict()) {
            return classify_dictionary(id, *dictionary, then);
        }
        if (now.as_stream()) {
            return classify_stream(id, now, then);
        }
        // New arrays, strings and numbers get no category of their own.
        if (is_new) {
            return std::nullopt;
        }
        // A signed page's /Annots kept as an object of its own changes with each annotation
        // added: it takes the kind of what was added.
        if (annots_arrays.contains(id) && now.as_array() && then->as_array()) {
            const std::vector<cos::ObjectId> before = array_references(signed_revision, then);
            const std::vector<cos::ObjectId> after = array_references(current, &now);
            // With 4 and 5 before, a list of 4, 5 and 9 takes the kind of 9, while a list of 4 and
            // 9 lost an annotation and falls through to "other changes".
            const bool kept = std::ranges::all_of(before, [&](cos::ObjectId old) {
                return std::ranges::find(after, old) != after.end();
            });
            if (kept) {
                return added_annotations(current, signed_revision, &now, then);
            }
        }
        // A deleted object arrives as null and, unless it was a page resource, ends here too.
        return "other changes";
    }

    std::optional<std::string_view> classify_dictionary(cos::ObjectId id,
                                                        const cos::Dictionary& now,
                                                        const cos::Object* then) const {
        const cos::Dictionary* before = dictionary_of(then);
        static constexpr std::array<std::string_view, 1> kAnnots = {"Annots"};
        // Decided by id before /Type is read, so a signed page is judged as a page whatever its
        // /Type says now.
        if (parts.pages.contains(id)) {
            if (before && equal_without(now, *before, kAnnots)) {
                return added_annotations(current, signed_revision, now.get("Annots"),
                                         before->get("Annots"));
            }
            return "page content";
        }
        // Needs a former version: a newly added information dictionary goes on to the tests below.
        if (parts.info == id && before) {
            return "metadata";
        }
        const auto signature_type = [](std::optional<std::string_view> type) {
            return type == "Sig" || type == "SigRef" || type == "DocTimeStamp" ||
                   type == "TransformParams";
        };
        // New objects count as signature objects so that a new signature's pieces pass.
        const bool former_signature = before == nullptr ||
                                      signature_type(before->get_name("Type")) ||
                                      before->get_name("FT") == "Sig";
        if (const auto type = now.get_name("Type")) {
            // An existing object of another kind that now calls itself a signature is not taken as
            // one; it goes on to the later tests.
            if (signature_type(type) && former_signature) {
                return "signature";
            }
            if (*type == "Page") {
                if (!before) {
                    // A page joins the document through a /Pages node, and the change to that node
                    // gets its own category below.
                    return "comments";
                }
                if (!equal_without(now, *before, kAnnots)) {
                    return "page content";
                }
                return added_annotations(current, signed_revision, now.get("Annots"),
                                         before->get("Annots"));
            }
            if (*type == "Pages") {
                return before ? "pages added or removed" : "document structure";
            }
            if (*type == "Catalog") {
                return classify_catalog(now, before);
            }
        }
        if (const auto subtype = now.get_name("Subtype")) {
            if (*subtype == "Link") {
                return "links";
            }
            if (*subtype == "Widget") {
                // /FT is read from the widget itself, so a widget that leaves it to its parent
                // field counts as form fill.
                return now.get_name("FT") == "Sig" && former_signature ? "signature" : "form fill";
            }
            // Fonts and other dictionaries carry /Subtype as well, so it takes /Type /Annot or a
            // /Rect to make a comment.
            if (now.get_name("Type") == "Annot" || now.contains_key("Rect")) {
                return "comments";
            }
        }
        if (now.get_name("FT") == "Sig" && former_signature) {
            return "signature";
        }
        // /Fields marks the interactive form's dictionary, whose change is judged by comparing the
        // entries before and after.
        if (now.contains_key("Fields")) {
            return form_change_category(
                current, signed_revision, now.entries(),
                before ? std::optional<std::span<const cos::DictEntry>>(before->entries())
                       : std::nullopt);
        }
        // Pieces of a form: a field, a parent field that groups others, or a dictionary with the
        // form's default resources.
        if (now.contains_key("FT") || (now.contains_key("T") && now.contains_key("Kids")) ||
            now.contains_key("DR")) {
            return "form fill";
        }
        // An unrecognised dictionary is tolerated as form fill when it is new, but a changed one
        // counts against the document.
        return before ? "other changes" : "form fill";
    }

    std::string_view classify_catalog(const cos::Dictionary& now,
                                      const cos::Dictionary* before) const {
        if (!before) {
            return "form fill";
        }
        static constexpr std::array<std::string_view, 5> kCatalogKeys = {
            "AcroForm", "DSS", "Perms", "Metadata", "NeedsRendering"};
        // Signing and form filling may touch the five keys; a difference in another one, such as
        // /Pages or /Names, alters the document's structure.
        if (!equal_without(now, *before, kCatalogKeys)) {
            return "document structure";
        }
        const auto same = [&](std::string_view key) {
            const cos::Object* a = now.get(key);
            const cos::Object* b = before->get(key);
            return (a == nullptr && b == nullptr) || (a && b && *a == *b);
        };
        // With the form untouched, what is left is /Perms, which counts as a signature, or /DSS,
        // /Metadata and /NeedsRendering, which count as metadata.
        if (same("AcroForm")) {
            return same("Perms") ? "metadata" : "signature";
        }
        // A changed form outweighs the other four keys: its category stands for the whole catalog.
        const auto form = acroform_dictionary(current);
        const std::vector<cos::DictEntry> entries = form ? *form : std::vector<cos::DictEntry>{};
        return form_change_category(current, signed_revision, entries, std::nullopt);
    }

    std::optional<std::string_view> classify_stream(cos::ObjectId id, const cos::Object& now,
                                                    const cos::Object* then) const {
        // Comes before the test for new streams, so an id that belonged to page content is
        // reported even if no former version could be loaded.
        if (parts.contents.contains(id)) {
            return "page content";
        }
        if (then == nullptr) {
            return std::nullopt;
        }
        if (const cos::Stream* before = then->as_stream()) {
            // Cross-reference and object streams are containers of the file format; the objects
            // inside them are compared on their own. The former version's type decides, not the
            // current one.
            const auto type = before->dict.get_name("Type");
            if (type == "XRef" || type == "ObjStm") {
                return std::nullopt;
            }
        }
        // Just the stream that the signed catalog names as its /Metadata qualifies; other metadata
        // streams, such as an image's, end as "other changes".
        if (now.as_stream()->dict.get_name("Type") == "Metadata" && parts.metadata &&
            parts.metadata->number == id.number) {
            return parts.metadata->generation == id.generation ? "metadata" : "other changes";
        }
        return "other changes";
    }
};

// Categories in the order first met, without repeats, as they are handed to the summary.
struct Lists {
    std::vector<std::string_view> permitted;
    std::vector<std::string_view> not_permitted;

    static void add(std::vector<std::string_view>& list, std::string_view category) {
        if (std::ranges::find(list, category) == list.end()) {
            list.push_back(category);
        }
    }

    // The permission matters for certified documents alone. There, level 3 allows form fill and
    // comments, level 2 form fill but not comments, and other values neither. Without
    // certification both are permitted.
    void route(std::string_view category, bool certified, std::uint8_t permission) {
        if (category == "signature" || category == "metadata" ||
            category == "document security store") {
            add(permitted, category);
        } else if (category == "form fill") {
            add(certified && permission != 2 && permission != 3 ? not_permitted : permitted,
                category);
        } else if (category == "comments") {
            add(certified && permission != 3 ? not_permitted : permitted, category);
        } else {
            add(not_permitted, category);
        }
    }
};

}  // namespace

ChangeSummary changes_after_signing(const cos::Document& current,
                                    const cos::Document* signed_revision, bool certified,
                                    std::uint8_t permission) {
    // The single text stands where the categories would be, since nothing can be compared.
    if (signed_revision == nullptr) {
        return {ChangeVerdict::NotPermitted, {"the signed version could not be read"}};
    }
    const SignedParts parts = signed_parts(*signed_revision);
    const NumberSet grown = grown_store(current, *signed_revision, parts);
    std::unordered_map<cos::ObjectId, cos::ObjectId, RandomKeyedIdHash> annots_arrays;
    for (const cos::ObjectId page : parts.pages) {
        const cos::SharedObject loaded = signed_revision->get_object(page.number);
        const cos::Dictionary* dictionary = dictionary_of(loaded.get());
        // Pages that hold /Annots directly are left out: there the change shows in the page object
        // itself.
        if (const auto annots = dictionary ? dictionary->get_reference("Annots") : std::nullopt) {
            annots_arrays.emplace(*annots, page);
        }
    }
    Lists lists;
    // Conflicts between cross-reference entries that the signed revision already had are passed
    // over. A new one lands in a category that is not permitted, whichever of the two it gets.
    for (const cos::XrefAnomaly& conflict : *current.anomalies) {
        if (std::ranges::find(*signed_revision->anomalies, conflict) !=
            signed_revision->anomalies->end()) {
            continue;
        }
        const cos::ObjectId id{conflict.number, generation_now(current, conflict.number)};
        lists.route(parts.contents.contains(id) || parts.pages.contains(id) ? "page content"
                                                                            : "other changes",
                    certified, permission);
    }
    const Classifier classifier{current, *signed_revision, parts, grown, annots_arrays};
    for (const std::uint32_t number : cos::object_numbers(current)) {
        // The cheap test on cross-reference entries comes first, so that untouched objects are not
        // loaded.
        if (unchanged(current, *signed_revision, number)) {
            continue;
        }
        const cos::ObjectId id{number, generation_now(current, number)};
        const cos::SharedObject now = current.get_object(number);
        const auto loaded_before = signed_revision->load_object(number);
        // Points into `loaded_before`, which has to live until the object is classified. An object
        // that was null or failed to load is treated as new.
        const cos::Object* then = loaded_before && *loaded_before && !(*loaded_before)->is_null()
                                      ? loaded_before->get()
                                      : nullptr;
        // Writing the same value again at another place is no change. An object read from the file
        // must also agree with its cross-reference entry to pass.
        if (then != nullptr && now && *then == *now) {
            if (!current.changes.contains(number) && !current.entry_matches(number)) {
                lists.route("other changes", certified, permission);
            }
            continue;
        }
        // An object that no longer loads is classified as null, so its disappearance is not
        // missed.
        if (const auto category = classifier.classify(id, now ? *now : cos::Object(), then)) {
            lists.route(*category, certified, permission);
        }
    }
    // Once something is not permitted, only those categories are returned and the permitted ones
    // are dropped. A document without differences gives Permitted with an empty list.
    if (!lists.not_permitted.empty()) {
        return {ChangeVerdict::NotPermitted, std::move(lists.not_permitted)};
    }
    return {ChangeVerdict::Permitted, std::move(lists.permitted)};
}

}  // namespace folionix::sign::pdf
