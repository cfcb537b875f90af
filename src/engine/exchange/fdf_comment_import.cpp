// Comments out of an FDF file into the document: each comment of /Annots lands on the page its
// /Page names, with everything it refers to copied in place; pop-ups are made and replies
// linked as for XFDF.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "base/try.hpp"
#include "cos/text_string.hpp"
#include "engine/exchange/comment_kinds.hpp"
#include "engine/exchange/comment_placement.hpp"
#include "engine/exchange/fdf_file.hpp"
#include "engine/exchange/field_data.hpp"
#include "forms/readers.hpp"
#include "pages/page.hpp"

namespace folionix::engine::exchange {
namespace {

// References are copied in place, one level each; past this depth a value is left out, which
// also ends reference loops.
constexpr std::size_t kMaxFdfCopyDepth = 16;
// Shared objects are copied once per use, so a hostile file could multiply them; past this many
// copied values in one import the file is refused, as the export bounds its own copies.
constexpr std::size_t kMaxFdfCopiedValues = 100'000;

// Keys that point into the document the comment came from, or at drawings this import doesn't
// carry over: the comment is drawn afresh and its page and pop-up are set here.
constexpr std::array<std::string_view, 5> kKeysNotCarried{"AP", "P", "Parent", "Popup",
                                                          "StructParent"};

struct FdfDeepCopy {
    const FdfFile& file;
    std::size_t values_left = kMaxFdfCopiedValues;
    bool exhausted = false;

    cos::Object copy(const cos::Object& value, std::size_t depth) {
        if (depth > kMaxFdfCopyDepth || exhausted)
            return cos::Object();
        if (values_left == 0) {
            exhausted = true;
            return cos::Object();
        }
        --values_left;
        if (const cos::Array* array = value.as_array()) {
            cos::Array out;
            for (const cos::Object& item : *array)
                out.push_back(copy(item, depth + 1));
            return out;
        }
        if (const cos::Dictionary* dict = value.as_dict()) {
            cos::Dictionary out;
            for (const cos::DictEntry& entry : *dict)
                out.set(entry.key, copy(entry.value, depth + 1));
            return out;
        }
        if (const auto id = value.as_reference()) {
            // Stream data is never read from the file, so a stream is left out.
            const auto found = file.objects.find(id->number);
            if (found == file.objects.end() || file.streams.contains(id->number))
                return cos::Object();
            return copy(found->second, depth + 1);
        }
        // Nothing non-finite may reach a rectangle or a drawing.
        if (const auto real = value.as_real(); real && !std::isfinite(*real))
            return cos::Object();
        if (value.as_stream())
            return cos::Object();
        return value;
    }
};

std::optional<std::vector<double>> finite_numbers(const cos::Object* value, std::size_t count) {
    const cos::Array* array = value ? value->as_array() : nullptr;
    if (array == nullptr || array->size() != count)
        return std::nullopt;
    std::vector<double> out;
    for (const cos::Object& item : *array) {
        const auto number = item.as_number();
        if (!number || !std::isfinite(*number))
            return std::nullopt;
        out.push_back(*number);
    }
    return out;
}

bool is_comment_kind(std::optional<std::string_view> subtype) {
    return subtype && std::any_of(kCommentKinds.begin(), kCommentKinds.end(),
                                  [&](const auto& k) { return k.first == *subtype; });
}

// What a comment's /IRT named in the file: the object it referred to and that object's name.
struct ReplyTarget {
    std::optional<cos::ObjectId> source;
    std::optional<std::string> name;
};

ReplyTarget reply_target(const FdfFile& file, const cos::Object& irt) {
    ReplyTarget target{irt.as_reference(), std::nullopt};
    if (const cos::Object* object = fdf_resolved(file, &irt))
        if (const cos::Dictionary* dict = object->as_dict())
            if (const cos::Object* nm = fdf_resolved(file, dict->get("NM"))) {
                // A name counts as it does when the document's comments are searched by NM.
                if (const cos::String* text = nm->as_string())
                    target.name = cos::decode_text_string(text->bytes);
                else if (const auto name = nm->as_name())
                    target.name = forms::encode_name(*name);
            }
    return target;
}

}  // namespace

Result<std::uint64_t> import_fdf_comments(cos::Document& document, cos::ByteView bytes) {
    if (!starts_as_fdf(bytes))
        return 0;
    const FdfFile file = scan_fdf(bytes);
    const cos::Dictionary* fdf = FOLIONIX_TRY(fdf_dictionary(file));
    const cos::Object* annots = fdf_resolved(file, fdf->get("Annots"));
    if (annots == nullptr || annots->as_array() == nullptr)
        return 0;

    std::vector<cos::ObjectId> page_ids;
    for (const pages::Page& page : pages::catalog_pages(document))
        page_ids.push_back(page.id);
    FdfDeepCopy copier{file};
    std::map<cos::ObjectId, cos::ObjectId> stored_for_source;
    std::map<cos::ObjectId, ReplyTarget> replies;
    std::uint64_t comments = 0;
    for (const cos::Object& element : *annots->as_array()) {
        const auto source = element.as_reference();
        const cos::Object* object = &element;
        if (source) {
            const auto found = file.objects.find(source->number);
            object = found == file.objects.end() ? nullptr : &found->second;
        }
        const cos::Dictionary* original = object ? object->as_dict() : nullptr;
        if (original == nullptr)
            continue;
        cos::Dictionary entries = *original;
        const std::optional<cos::Object> irt = entries.remove("IRT");
        const std::optional<cos::Object> popup = entries.remove("Popup");
        cos::Object copied = copier.copy(entries, 0);
        if (copier.exhausted)
            return std::unexpected(unreadable_data("its comments refer to too many objects"));
        if (copied.as_dict() == nullptr)
            continue;
        cos::Dictionary& dict = *copied.as_dict();
        const std::optional<std::int64_t> page = dict.get_integer("Page");
        if (!page || *page < 0 || static_cast<std::uint64_t>(*page) >= page_ids.size())
            continue;
        if (!is_comment_kind(dict.get_name("Subtype")))
            continue;
        if (!finite_numbers(dict.get("Rect"), 4))
            continue;
        const cos::ObjectId page_id = page_ids[static_cast<std::size_t>(*page)];
        dict.remove("Page");
        for (const std::string_view key : kKeysNotCarried)
            dict.remove(key);
        dict.set("P", cos::Object(page_id));
        const cos::ObjectId stored =
            FOLIONIX_TRY(place_comment(document, page_id, std::move(dict)));
        replies.erase(stored);
        if (source)
            stored_for_source.insert_or_assign(*source, stored);
        if (popup) {
            const cos::Object popup_copy = copier.copy(*popup, 1);
            if (copier.exhausted)
                return std::unexpected(unreadable_data("its comments refer to too many objects"));
            if (const cos::Dictionary* popup_dict = popup_copy.as_dict())
                if (const auto rect = finite_numbers(popup_dict->get("Rect"), 4)) {
                    const cos::Object* open = popup_dict->get("Open");
                    FOLIONIX_TRY_VOID(
                        add_comment_popup(document, page_id, stored, *rect,
                                          open != nullptr && open->as_bool() == true));
                }
        }
        if (irt)
            replies.insert_or_assign(stored, reply_target(file, *irt));
        ++comments;
    }
    // Replies are linked last, so a reply may come before the comment it answers; a reply to a
    // comment outside the file finds it by name.
    for (const auto& [id, target] : replies) {
        std::optional<cos::ObjectId> found;
        if (target.source)
            if (const auto mapped = stored_for_source.find(*target.source);
                mapped != stored_for_source.end())
                found = mapped->second;
        if (!found && target.name)
            found = find_comment_by_name(document, *target.name);
        if (!found || *found == id)
            continue;
        FOLIONIX_TRY_VOID(set_object_entry(document, id, "IRT", cos::Object(*found)));
    }
    return comments;
}

}  // namespace folionix::engine::exchange
