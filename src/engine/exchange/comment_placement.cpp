/*
 * Stores imported annotations in a document and links them to their page and pop-up. place_comment
 * reads the page's list, decides by name which entries give way, stores the newcomer and writes
 * the list back as an array held directly by the page. add_comment_popup depends on that direct
 * array, so it has to run after place_comment for the same page. Stored objects are changed by
 * copying them, editing the copy and handing it to replace_object.
 */
#include "engine/exchange/comment_placement.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "annot/dict_values.hpp"
#include "annot/edit/appearance_refresh.hpp"
#include "base/try.hpp"
#include "cos/text_string.hpp"
#include "engine/exchange/comment_kinds.hpp"
#include "forms/readers.hpp"
#include "pages/page.hpp"

namespace folionix::engine::exchange {
namespace {

// Wider than comment_name: an NM written as a name object counts too, which suits lookups.
// place_comment uses the strict form, so an annotation with such an NM is never replaced.
std::optional<std::string> comment_or_field_name(const cos::Document& document,
                                                 const cos::Dictionary& dict) {
    if (auto text = comment_name(document, dict))
        return text;
    const cos::Object* nm = dict.get("NM");
    if (nm == nullptr)
        return std::nullopt;
    // The name is a view into the resolved object, which is held while it is read.
    const auto resolved = document.resolve(*nm);
    if (const auto name = resolved->as_name())
        return forms::encode_name(*name);
    return std::nullopt;
}

// A copy of the page's /Annots entries; empty when the page has none or they aren't an array.
cos::Array annots_of_page(const cos::Document& document, cos::ObjectId page) {
    const cos::SharedObject page_object = document.get_object(page.number);
    const cos::Dictionary* dict = annot::dictionary_of(*page_object);
    const cos::Object* annots = dict ? dict->get("Annots") : nullptr;
    if (annots == nullptr)
        return {};
    const cos::SharedObject value = document.resolve(*annots);
    const cos::Array* array = value->as_array();
    // Copied because `value` holds the array only until this function returns; the caller can then
    // move items out without touching the document.
    return array ? *array : cos::Array{};
}

}  // namespace

std::optional<std::string> comment_name(const cos::Document& document,
                                        const cos::Dictionary& dict) {
    const cos::Object* nm = dict.get("NM");
    if (nm == nullptr)
        return std::nullopt;
    // Callers compare the decoded text, not the raw bytes of the string.
    const cos::SharedObject value = document.resolve(*nm);
    if (const cos::String* s = value->as_string())
        return cos::decode_text_string(s->bytes);
    return std::nullopt;
}

bool is_exchanged_kind(const cos::Dictionary& dict) {
    const cos::Object* subtype = dict.get("Subtype");
    const auto name = subtype ? subtype->as_name() : std::nullopt;
    // Compares with the PDF spelling, the first of each pair. Links, widgets and pop-ups aren't in
    // the table, so they answer false.
    return name && std::any_of(kCommentKinds.begin(), kCommentKinds.end(),
                               [&](const auto& k) { return k.first == *name; });
}

void visit_page_annotations(
    const cos::Document& document,
    const std::function<bool(std::size_t, std::optional<cos::ObjectId>, cos::SharedObject)>& visit) {
    const std::vector<pages::Page> pages = pages::catalog_pages(document);
    for (std::size_t index = 0; index < pages.size(); ++index) {
        const cos::Object* annots = pages[index].dict.get("Annots");
        if (annots == nullptr)
            continue;
        // `list` keeps the array alive while the loop below walks it by pointer.
        const cos::SharedObject list = document.resolve(*annots);
        const cos::Array* array = list->as_array();
        if (array == nullptr)
            continue;
        for (const cos::Object& item : *array) {
            const auto id = item.as_reference();
            // Answering false ends the whole walk, not just this page. The index counts pages
            // without annotations as well.
            if (!visit(index, id, id ? document.get_object(id->number) : cos::share(item)))
                return;
        }
    }
}

std::optional<cos::ObjectId> find_comment_by_name(const cos::Document& document,
                                                  std::string_view wanted) {
    std::optional<cos::ObjectId> found;
    visit_page_annotations(document, [&](std::size_t, std::optional<cos::ObjectId> id,
                                         const cos::SharedObject& object) {
        const cos::Dictionary* dict = annot::dictionary_of(*object);
        // A direct annotation is passed over even if its name fits, as it has no id to return. An
        // annotation without a name never equals `wanted`, not even an empty one.
        if (id && dict != nullptr && comment_or_field_name(document, *dict) == wanted)
            found = id;
        return !found;
    });
    return found;
}

void set_text_entry(cos::Dictionary& dict, std::string_view key, std::string_view bytes, bool hex) {
    dict.set(key, cos::Object::string(bytes, hex));
}

Result<void> set_object_entry(cos::Document& document, cos::ObjectId id, std::string_view key,
                              cos::Object value) {
    cos::Object object = *document.get_object(id.number);
    cos::Dictionary* dict = annot::dictionary_of(object);
    // Returning here leaves the document as it was, since only the copy has been touched.
    if (dict == nullptr)
        return std::unexpected(
            Error::message(fmt::format("object {} is not a dictionary", id.number)));
    dict->set(key, std::move(value));
    document.replace_object(id.number, id.generation, std::move(object));
    return {};
}

Result<void> set_popup(cos::Document& document, cos::ObjectId comment, std::uint32_t popup) {
    return set_object_entry(document, comment, "Popup", cos::Object(cos::ObjectId{popup, 0}));
}

Result<void> add_to_page_annots(cos::Document& document, cos::ObjectId page,
                                std::uint32_t annotation) {
    cos::Object object = *document.get_object(page.number);
    cos::Dictionary* dict = annot::dictionary_of(object);
    if (dict == nullptr)
        return std::unexpected(
            Error::message(fmt::format("object {} is not a dictionary", page.number)));
    // The result is a success whether or not something was appended, so a caller that needs the
    // entry must first give the page its own array.
    if (cos::Object* annots = dict->get_mut("Annots"))
        if (cos::Array* list = annots->as_array())
            list->emplace_back(cos::ObjectId{annotation, 0});
    document.replace_object(page.number, page.generation, std::move(object));
    return {};
}

// Direct elements, other kinds of annotation and pop-ups without a Parent reference all stay. With
// nothing in `replaced`, everything stays.
bool keeps_annots_entry(const cos::Document& document, const std::vector<cos::ObjectId>& replaced,
                        const cos::Object& element) {
    const auto id = element.as_reference();
    if (!id)
        return true;
    const cos::SharedObject object = document.get_object(id->number);
    const cos::Dictionary* dict = annot::dictionary_of(*object);
    if (dict == nullptr || !dict->get("Subtype") || !dict->get("Subtype")->is_name("Popup"))
        return true;
    const cos::Object* parent = dict->get("Parent");
    const auto parent_id = parent ? parent->as_reference() : std::nullopt;
    return !parent_id || std::find(replaced.begin(), replaced.end(), *parent_id) == replaced.end();
}

Result<cos::ObjectId> place_comment(cos::Document& document, cos::ObjectId page,
                                    cos::Dictionary incoming) {
    // 0x23 is 1 + 2 + 32: invisible, hidden and noview in kCommentFlags. Flags of 38 (hidden,
    // print, noview) become 4, so print survives.
    if (incoming.get("Subtype") && incoming.get("Subtype")->is_name("Redact"))
        if (const cos::Object* f = incoming.get("F"))
            if (const auto flags = f->as_whole_number(); flags && (*flags & 0x23))
                incoming.set("F", cos::Object(*flags & ~std::int64_t{0x23}));
    const std::optional<std::string> name = comment_name(document, incoming);
    cos::Array current = annots_of_page(document, page);
    cos::Array kept;
    std::vector<cos::ObjectId> replaced;
    bool lose_name = false;
    // Sorts the page's entries into `kept` and `replaced`. An incoming comment without a name
    // replaces nothing. One name can meet both cases: with a locked and an unlocked comment called
    // "a", the locked one stays, the newcomer takes over the other's id and still loses its name.
    for (cos::Object& item : current) {
        const auto id = item.as_reference();
        const cos::SharedObject object = id ? document.get_object(id->number) : nullptr;
        const cos::Dictionary* dict = object ? annot::dictionary_of(*object) : nullptr;
        // Only comments are replaced by name: a field's widget or a link sharing the name stays.
        if (!id || dict == nullptr || !name || !is_exchanged_kind(*dict) ||
            comment_name(document, *dict) != name) {
            kept.push_back(std::move(item));
            continue;
        }
        const cos::Object* f = dict->get("F");
        // 128 is the locked flag.
        const bool locked = f && f->as_whole_number() && (*f->as_whole_number() & 128);
        if (locked || dict->get("Subtype")->is_name("Redact")) {
            lose_name = true;
            kept.push_back(std::move(item));
            continue;
        }
        replaced.push_back(*id);
    }
    // The kept comment holds on to the name, so a lookup by that name can't land on the newcomer.
    if (lose_name)
        incoming.remove("NM");
    // A second pass, because a pop-up may stand before its parent in the list and `replaced` is
    // complete only once the loop has ended.
    std::erase_if(kept, [&](const cos::Object& item) {
        return !keeps_annots_entry(document, replaced, item);
    });
    cos::ObjectId stored;
    if (!replaced.empty()) {
        // Reusing the first id keeps references to the old comment from elsewhere in the document
        // pointing at the new one. If objects 12 and 15 both carry the name, the comment is stored
        // as 12 and 15 just drops out of the page's list.
        stored = replaced.front();
        document.replace_object(stored.number, stored.generation, std::move(incoming));
    } else {
        stored = document.add_object(std::move(incoming));
    }
    (void)annot::refresh_appearance(document, stored);  // a comment without a look still imports
    // The comment goes to the end of the list even when it took over an id, so its position can
    // change.
    kept.emplace_back(stored);
    // Gives the page a direct array. If Annots was a reference, the array it pointed to is left
    // unchanged for other pages that list it.
    FOLIONIX_TRY_VOID(set_object_entry(document, page, "Annots", std::move(kept)));
    return stored;
}

Result<void> add_comment_popup(cos::Document& document, cos::ObjectId page, cos::ObjectId parent,
                               const std::vector<double>& rect, bool open) {
    cos::Array numbers;
    for (const double n : rect)
        numbers.emplace_back(n);
    cos::Dictionary popup;
    popup.set("Type", cos::Object::name("Annot"));
    popup.set("Subtype", cos::Object::name("Popup"));
    popup.set("Rect", std::move(numbers));
    // Parent and Popup link the two both ways. keeps_annots_entry goes by Parent, so without it
    // the pop-up would stay behind when its comment is replaced.
    popup.set("Parent", cos::Object(parent));
    popup.set("Open", cos::Object(open));
    const cos::ObjectId popup_id = document.add_object(std::move(popup));
    // Linking comes first: if `parent` isn't a dictionary, the error returns before the pop-up is
    // listed on the page.
    FOLIONIX_TRY_VOID(set_popup(document, parent, popup_id.number));
    // The comment was just placed, so the page's Annots is its own array.
    return add_to_page_annots(document, page, popup_id.number);
}

}  // namespace folionix::engine::exchange
