/*
 * Turns tagged page content into artifacts and detaches its tag from the structure tree, in two
 * variants. Both replace the operators that open the tag's marked content with a plain Artifact
 * opener, clear the page's parent tree references to the tag, and take the tag out of its parent's
 * K. The tags variant is strict: it refuses unless all the tag's content is found, and joins the
 * page into one new stream. The alt variant, for figures, rewrites stream by stream and carries on
 * when page, content or parent is missing.
 */
#include "a11y/tags/artifact.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "a11y/content_bytes.hpp"
#include "a11y/marked_content.hpp"
#include "a11y/structure.hpp"
#include "a11y/structure_store.hpp"
#include "a11y/tags/parent_tree_refs.hpp"
#include "base/try.hpp"
#include "content/parse.hpp"
#include "cos/object_id_set.hpp"
#include "pages/page.hpp"

namespace folionix::a11y {

TagEditError TagEditError::not_reachable(std::uint32_t number) {
    TagEditError error(Kind::NotReachable);
    error.number_ = number;
    return error;
}

TagEditError TagEditError::cos(cos::Error error) {
    TagEditError out(Kind::Cos);
    out.cos_ = std::move(error);
    return out;
}

// Only the message of the AltError is kept, so its kind can no longer be queried from the result.
TagEditError TagEditError::from_alt_error(AltError error) {
    TagEditError out(Kind::ParentTree);
    out.text_ = error.to_string();
    return out;
}

// The number, text and inner error are each read only for the kind whose factory fills them.
std::string TagEditError::to_string() const {
    switch (kind_) {
        case Kind::NoTags:
            return "the document has no tags";
        case Kind::NotReachable:
            return fmt::format("object {} is not a reachable indirect structure tag", number_);
        case Kind::HasChildren:
            return "the tag has child structure elements; mark a leaf tag instead";
        case Kind::NoDirectMarkedContent:
            return "the tag has no direct marked content";
        case Kind::NoPage:
            return "the tag has no page";
        case Kind::ContentNotFound:
            return "the tag's marked content was not found on its page";
        case Kind::NoRemovableParent:
            return "the tag has no removable structure-tree parent";
        case Kind::ParentMustListOnce:
            return "the parent must list the tag exactly once";
        case Kind::ParentTree:
            return fmt::format("couldn't update the parent tree: {}", text_);
        case Kind::Cos:
            return cos_ ? cos_->to_string() : std::string();
    }
    return {};
}

// The S key is what tells a structure element apart here: marked-content and object reference
// dictionaries have none, and a bare MCID is a number, so these all give false. Arrays are
// searched item by item.
bool contains_structure_element(const cos::Document& document, const cos::Object& k) {
    if (const cos::Dictionary* dict = k.as_dict())
        return dict->contains_key("S");
    if (const std::optional<cos::ObjectId> id = k.as_reference()) {
        const cos::SharedObject object = document.get_object(id->number);
        const cos::Dictionary* dict = dict_of(*object);
        return dict != nullptr && dict->contains_key("S");
    }
    if (const cos::Array* items = k.as_array()) {
        return std::any_of(items->begin(), items->end(), [&](const cos::Object& item) {
            return contains_structure_element(document, item);
        });
    }
    return false;
}

namespace {

// The dictionary of an object being stored again (a stream's own for a stream).
cos::Dictionary* stored_dict(cos::Object& object) {
    // The result points into the given object, so changes made through it are part of what is
    // stored afterwards.
    if (cos::Dictionary* dict = object.as_dict())
        return dict;
    if (cos::Stream* stream = object.as_stream())
        return &stream->dict;
    return nullptr;
}

// BMC takes a tag but no property list, so putting it in place of a BDC also removes the MCID.
// Both operators are closed by EMC, so the closing operator already in the content still matches
// and nothing else has to change.
const content::Operation kArtifact =
    content::Operation::make("BMC", {cos::Object::name("Artifact")});

// Gives a copy of the record, or none when the id is not among the listed pages.
std::optional<pages::Page> page_record(const std::vector<pages::Page>& pages, cos::ObjectId id) {
    for (const pages::Page& page : pages) {
        if (page.id == id)
            return page;
    }
    return std::nullopt;
}

// The page's content streams decoded and joined as one, each stream of an array followed by a
// line feed. A stream that cannot be decoded refuses: writing the rest back as the page's only
// content would drop it.
std::expected<cos::Bytes, TagEditError> whole_page_content(const cos::Document& document,
                                                           const cos::Dictionary& page) {
    // A page without Contents is blank, which is not an error.
    const cos::Object* contents = page.get("Contents");
    if (contents == nullptr)
        return cos::Bytes{};
    const cos::SharedObject resolved = document.resolve(*contents);
    std::vector<cos::Object> items;
    const bool array = resolved->as_array() != nullptr;
    if (array)
        items = *resolved->as_array();
    else
        items.push_back(*contents);
    cos::Bytes joined;
    // One budget covers all the streams of the page: each decoded size is deducted before the next
    // stream is decoded, and the min keeps the unsigned value from wrapping below 0. With 100
    // left, a stream of 30 bytes leaves 70.
    std::uint64_t budget = kPageDecodeBudget;
    for (const cos::Object& item : items) {
        const cos::SharedObject object = document.resolve(item);
        if (const cos::Stream* stream = object->as_stream()) {
            auto decoded = stream->decode(budget);
            if (!decoded)
                return std::unexpected(TagEditError::cos(decoded.error()));
            budget -= std::min<std::uint64_t>(budget, decoded->size());
            joined.insert(joined.end(), decoded->begin(), decoded->end());
        }
        // Keeps the last token of one stream apart from the first of the next: a stream ending in
        // q followed by one starting with Q would otherwise read as the single token qQ.
        if (array)
            joined.push_back('\n');
    }
    return joined;
}

std::optional<std::int64_t> struct_parents(const cos::Dictionary& page) {
    const cos::Object* value = page.get("StructParents");
    return value ? number_value(*value) : std::nullopt;
}

// Clones the object, lets edit change the clone's dictionary and stores it under the same id. When
// the object has no dictionary, edit is not called and nothing is stored.
std::expected<void, TagEditError> store_edited(cos::Document& document, cos::ObjectId id,
                                               const auto& edit) {
    cos::Object object = document.get_object(id.number)->clone();
    cos::Dictionary* dict = stored_dict(object);
    if (dict == nullptr)
        return std::unexpected(TagEditError::cos(cos::Error::not_dictionary(id)));
    edit(*dict);
    set_object(document, id.number, id.generation, std::move(object));
    return {};
}

// Takes the tag out of the parent's K, which may be an array or one lone reference. An array has
// to hold the tag exactly once, so that it is clear which entry goes: removing 7 from [5 7 9]
// finds position 1 and leaves [5 9].
std::expected<void, TagEditError> remove_kid_reference(cos::Document& document,
                                                       cos::ObjectId parent, cos::ObjectId tag) {
    const cos::SharedObject loaded = document.get_object(parent.number);
    const cos::Dictionary* dict = dict_of(*loaded);
    const cos::Object* k = dict ? dict->get("K") : nullptr;
    if (k == nullptr)
        return std::unexpected(TagEditError::of(TagEditError::Kind::NoRemovableParent));
    cos::Array kids;
    if (const cos::Array* items = k->as_array()) {
        const auto [once, at] = tags::find_unique_reference(*items, tag);
        if (!once)
            return std::unexpected(TagEditError::of(TagEditError::Kind::ParentMustListOnce));
        kids = *items;
        kids.erase(kids.begin() + static_cast<std::ptrdiff_t>(at));
    } else if (k->as_reference() != tag) {
        return std::unexpected(TagEditError::of(TagEditError::Kind::NoRemovableParent));
    }
    // When K was the lone reference, kids is still empty here, so K becomes an empty array and the
    // key stays.
    return store_edited(document, parent, [&](cos::Dictionary& d) { d.set("K", std::move(kids)); });
}

// The page's Contents becomes one reference to the given stream, whatever it held before.
std::expected<void, TagEditError> set_page_contents(cos::Document& document, cos::ObjectId page,
                                                    std::uint32_t stream) {
    // Generation 0 is right because the stream number comes from add_object, which creates objects
    // with that generation.
    return store_edited(document, page,
                        [&](cos::Dictionary& d) { d.set("Contents", cos::ObjectId{stream, 0}); });
}

// The tag stays in the document, detached: only its P entry goes.
std::expected<void, TagEditError> remove_parent_entry(cos::Document& document, cos::ObjectId tag) {
    return store_edited(document, tag, [](cos::Dictionary& d) { d.remove("P"); });
}

}  // namespace

}  // namespace folionix::a11y

namespace folionix::a11y::tags {

// The tag, its kids, its page and its marked content are all checked before the first write, so a
// refusal on any of these leaves the document unchanged. The writes then go from the page content
// to the parent tree and on to the structure tree.
std::expected<void, TagEditError> mark_content_as_artifact(cos::Document& document,
                                                           cos::ObjectId tag) {
    using Kind = TagEditError::Kind;
    if (!struct_tree_root(document))
        return std::unexpected(TagEditError::of(Kind::NoTags));
    std::optional<StructureElement> element;
    // The listing holds only elements that are objects of their own, reached from the root, so a
    // tag written in place or already detached is reported as not reachable.
    for (StructureElement& listed : structure_elements(document)) {
        if (listed.id == tag) {
            element = std::move(listed);
            break;
        }
    }
    if (!element)
        return std::unexpected(TagEditError::not_reachable(tag.number));
    if (const cos::Object* k = element->dict.get("K");
        k && contains_structure_element(document, *k))
        return std::unexpected(TagEditError::of(Kind::HasChildren));
    // The set drops repeated ids, so it can be compared directly with the set of ids found on the
    // page.
    const std::vector<std::int64_t> listed_mcids = element_mcids(element->dict);
    const std::set<std::int64_t> mcids(listed_mcids.begin(), listed_mcids.end());
    if (mcids.empty())
        return std::unexpected(TagEditError::of(Kind::NoDirectMarkedContent));
    const std::vector<pages::Page> pages = pages::catalog_pages(document);
    // The element's page already includes one inherited from an enclosing element, so a tag
    // without its own Pg can still pass.
    const std::optional<pages::Page> page =
        element->page ? page_record(pages, *element->page) : std::nullopt;
    if (!page)
        return std::unexpected(TagEditError::of(Kind::NoPage));

    // The streams are joined before parsing because marked content may open in one stream and
    // close in another.
    const cos::Bytes bytes = FOLIONIX_TRY(whole_page_content(document, page->dict));
    content::ParsedContent parsed = content::parse(bytes);
    std::set<std::int64_t> found;
    for (content::Operation& op : parsed.operations) {
        // Only a property list written in place is considered; a BDC that names a property
        // resource is left as it is and does not count as found.
        if (op.op != "BDC" || op.operands.size() < 2 || op.operands[1].as_dict() == nullptr)
            continue;
        const cos::Object* mcid_value = op.operands[1].as_dict()->get("MCID");
        const std::optional<std::int64_t> mcid =
            mcid_value ? number_value(*mcid_value) : std::nullopt;
        if (!mcid || !mcids.contains(*mcid))
            continue;
        // The id is held by value, so it outlasts the assignment below, which discards the
        // operands that mcid_value points into.
        found.insert(*mcid);
        op = kArtifact;
    }
    // Each listed id has to turn up at least once. If the tag lists 3 and 4 and the page opens
    // only 3, the call refuses, and the replacement made for 3 is lost with the parsed copy.
    if (found != mcids)
        return std::unexpected(TagEditError::of(Kind::ContentNotFound));

    // The content goes into a new object, and the old streams are not touched, so another page
    // that draws one of them is not affected.
    const std::uint32_t stream = add_object(
        document,
        cos::Stream::new_flate(cos::Dictionary{}, content::write_operations(parsed.operations)));
    FOLIONIX_TRY_VOID(set_page_contents(document, page->id, stream));
    // StructParents is the page's key in the parent tree; without it there is no entry to look up
    // for this page.
    if (const std::optional<std::int64_t> key = struct_parents(page->dict)) {
        if (auto cleared = clear_parent_tree_references(document, *key, tag); !cleared)
            return std::unexpected(TagEditError::from_alt_error(std::move(cleared.error())));
    }
    const std::optional<cos::ObjectId> parent = element->dict.get_reference("P");
    if (!parent)
        return std::unexpected(TagEditError::of(Kind::NoRemovableParent));
    // The tag's P goes only after the parent has let go of the tag, so a refusal here leaves P in
    // place.
    FOLIONIX_TRY_VOID(remove_kid_reference(document, *parent, tag));
    return remove_parent_entry(document, tag);
}

}  // namespace folionix::a11y::tags

namespace folionix::a11y::alt {

namespace {

// The page a figure's content is on: its own Pg, else the one it inherits in the tree.
std::optional<cos::ObjectId> figure_page(const cos::Document& document,
                                         const cos::Dictionary& figure, cos::ObjectId id) {
    // Looking at the figure's own Pg first avoids listing the whole tree.
    if (std::optional<cos::ObjectId> own = figure.get_reference("Pg"))
        return own;
    for (const StructureElement& element : structure_elements(document)) {
        if (element.id == id)
            return element.page;
    }
    return std::nullopt;
}

// The content streams other pages draw too.
cos::ObjectIdSet streams_of_other_pages(const cos::Document& document,
                                        const std::vector<pages::Page>& pages, cos::ObjectId page) {
    // Collects references from Contents itself and from the array it leads to. If another page has
    // Contents [11 12], both 11 and 12 count as shared.
    cos::ObjectIdSet shared;
    for (const pages::Page& other : pages) {
        const cos::Object* contents = other.id == page ? nullptr : other.dict.get("Contents");
        if (contents == nullptr)
            continue;
        if (const std::optional<cos::ObjectId> id = contents->as_reference())
            shared.insert(*id);
        const cos::SharedObject resolved = document.resolve(*contents);
        if (const cos::Array* items = resolved->as_array()) {
            for (const cos::Object& item : *items) {
                if (const std::optional<cos::ObjectId> id = item.as_reference())
                    shared.insert(*id);
            }
        }
    }
    return shared;
}

// Rewrites, each under its own id, the page's content streams that open the figure's marked
// content; true when one changed. A stream that cannot be decoded stays as it is, and one that
// another page draws too is written as a new object, so that page keeps its tagged content.
std::expected<bool, AltError> make_figure_content_artifact(cos::Document& document,
                                                           const std::vector<pages::Page>& pages,
                                                           const pages::Page& page,
                                                           const std::set<std::int64_t>& mcids) {
    const cos::ObjectIdSet shared = streams_of_other_pages(document, pages, page.id);
    const cos::Object* contents = page.dict.get("Contents");
    if (contents == nullptr)
        return false;
    // The resolved object only decides the shape. For a single stream the original entry is kept
    // as the item, because its reference gives the id to store under later.
    const cos::SharedObject resolved = document.resolve(*contents);
    std::vector<cos::Object> items;
    if (const cos::Array* array = resolved->as_array())
        items = *array;
    else if (resolved->as_stream() != nullptr)
        items.push_back(*contents);
    else
        return false;
    // Unlike the strict variant, this one passes the page's properties along with the operands
    // when it looks for an MCID.
    const cos::Dictionary properties = page_properties(document, page.dict);
    bool any = false;
    for (cos::Object& item : items) {
        const cos::SharedObject object = document.resolve(item);
        const cos::Stream* stream = object->as_stream();
        if (stream == nullptr)
            continue;
        // Each stream is decoded with the full budget, not with what the streams before it left
        // over.
        auto decoded = stream->decode(kPageDecodeBudget);
        if (!decoded)
            continue;
        content::ParsedContent parsed = content::parse(*decoded);
        bool changed = false;
        for (content::Operation& op : parsed.operations) {
            if (op.op != "BDC")
                continue;
            const std::optional<std::int64_t> mcid =
                operation_mcid(document, properties, op.operands);
            if (!mcid || !mcids.contains(*mcid))
                continue;
            op = kArtifact;
            changed = true;
        }
        if (!changed)
            continue;
        cos::Dictionary dict = stream->dict;
        // These three keys describe the old encoded data, which is about to be replaced; the other
        // entries of the stream dictionary are carried over.
        for (const std::string_view key : {"Length", "Filter", "DecodeParms"})
            dict.remove(key);
        cos::Object rewritten =
            cos::Stream::new_flate(std::move(dict), content::write_operations(parsed.operations));
        const std::optional<cos::ObjectId> id = item.as_reference();
        // With Contents [10 11] where another page also draws 11, a changed 10 is stored under its
        // own id, while a changed 11 becomes a new object, say 42, and the list turns into [10
        // 42]. An item without a reference has no id to reuse, so it gets a new object as well.
        if (id && !shared.contains(*id)) {
            set_object(document, id->number, id->generation, std::move(rewritten));
        } else {
            item = cos::ObjectId{add_object(document, std::move(rewritten)), 0};
        }
        any = true;
    }
    // Nothing has been stored at this point, so the page keeps its Contents as they were.
    if (!any)
        return false;
    cos::Object stored = document.get_object(page.id.number)->clone();
    cos::Dictionary* dict = stored_dict(stored);
    if (dict == nullptr)
        return std::unexpected(AltError::cos(cos::Error::not_dictionary(page.id)));
    // The list is stored in the page itself, a single item without an array around it. If Contents
    // was a reference to an array object, that object is not altered, which matters when other
    // pages use it too.
    dict->set("Contents",
              items.size() == 1 ? std::move(items.front()) : cos::Object(std::move(items)));
    set_object(document, page.id.number, page.id.generation, std::move(stored));
    return true;
}

}  // namespace

// A figure without a page, marked content or parent is not an error: the step concerned is skipped
// and the call succeeds. The figure's own object is not stored again, so it keeps its P entry.
std::expected<void, AltError> mark_figure_decorative(cos::Document& document,
                                                     cos::ObjectId figure) {
    const cos::Dictionary entries = FOLIONIX_TRY(load_figure(document, figure.number));
    const std::vector<std::int64_t> listed = element_mcids(entries);
    const std::set<std::int64_t> mcids(listed.begin(), listed.end());
    const std::optional<cos::ObjectId> page_id = figure_page(document, entries, figure);
    const std::vector<pages::Page> pages =
        page_id ? pages::catalog_pages(document) : std::vector<pages::Page>{};
    const std::optional<pages::Page> page = page_id ? page_record(pages, *page_id) : std::nullopt;
    // Content is looked for only when the figure lists marked content and its page was found; the
    // parent's K is handled below in either case.
    if (page && !mcids.empty() && !page->dict.empty()) {
        const bool changed =
            FOLIONIX_TRY(make_figure_content_artifact(document, pages, *page, mcids));
        if (changed) {
            // The parent tree is cleared only after a stream has changed, since otherwise the page
            // content still carries the figure's ids.
            if (const std::optional<std::int64_t> key = struct_parents(page->dict))
                FOLIONIX_TRY_VOID(clear_parent_tree_references(document, *key, figure));
        }
    }
    const std::optional<cos::ObjectId> parent = entries.get_reference("P");
    if (!parent)
        return {};
    const cos::SharedObject loaded = document.get_object(parent->number);
    const cos::Dictionary* parent_dict = dict_of(*loaded);
    const cos::Object* k = parent_dict && !parent_dict->empty() ? parent_dict->get("K") : nullptr;
    if (k == nullptr)
        return {};
    cos::Array kids;
    if (const cos::Array* items = k->as_array()) {
        kids = *items;
        // Removes each reference to the figure, however many there are: taking 7 out of [5 7 7]
        // leaves [5]. An array that does not hold it is stored again with the same kids.
        std::erase_if(kids, [&](const cos::Object& kid) { return kid.as_reference() == figure; });
    } else if (k->as_reference() != figure) {
        return {};
    }
    cos::Object stored = document.get_object(parent->number)->clone();
    cos::Dictionary* dict = stored_dict(stored);
    if (dict == nullptr)
        return std::unexpected(AltError::cos(cos::Error::not_dictionary(*parent)));
    // If K was a lone reference to the figure, kids is empty and the parent is left with an empty
    // array.
    dict->set("K", std::move(kids));
    set_object(document, parent->number, parent->generation, std::move(stored));
    return {};
}

}  // namespace folionix::a11y::alt
