#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "engine/error.hpp"

// Placing imported comments on their pages, the same way whichever file format carried them:
// a comment replaces the page's comment of the same name, pop-ups are made for it, and replies
// are linked by name.
namespace folionix::engine::exchange {

// The comment's NM when it is a text string.
std::optional<std::string> comment_name(const cos::Document& document, const cos::Dictionary& dict);

// Whether the dictionary is of one of the comment kinds the exchange carries.
bool is_exchanged_kind(const cos::Dictionary& dict);

// Calls `visit` with the page index, the object id (none for a direct dictionary) and the object
// of every annotation listed on the document's pages, in page order, until it answers false.
void visit_page_annotations(
    const cos::Document& document,
    const std::function<bool(std::size_t, std::optional<cos::ObjectId>, cos::SharedObject)>& visit);

// The first annotation of the document whose NM (a text string or a name) is `wanted`.
std::optional<cos::ObjectId> find_comment_by_name(const cos::Document& document,
                                                  std::string_view wanted);

// Sets `key` to a string of these bytes, written as hex when `hex` is set: in place when the
// dictionary has the key, appended otherwise.
void set_text_entry(cos::Dictionary& dict, std::string_view key, std::string_view bytes,
                    bool hex = false);

// Sets one entry of the dictionary (or stream dictionary) stored under `id`.
Result<void> set_object_entry(cos::Document& document, cos::ObjectId id, std::string_view key,
                              cos::Object value);

// Links the comment stored under `comment` to its pop-up, object `popup` (generation 0).
Result<void> set_popup(cos::Document& document, cos::ObjectId comment, std::uint32_t popup);

// Appends a reference to object `annotation` (generation 0) to the page's own Annots array. A
// page whose Annots is missing or a reference to an array is stored as it was: the shared array
// is not changed behind the other pages that may list it.
Result<void> add_to_page_annots(cos::Document& document, cos::ObjectId page,
                                std::uint32_t annotation);

// Whether an element of a page's Annots stays when the comments `replaced` are replaced: only a
// pop-up whose Parent is one of them (number and generation) goes with its comment.
bool keeps_annots_entry(const cos::Document& document, const std::vector<cos::ObjectId>& replaced,
                        const cos::Object& element);

// Stores the comment on the page and answers its id. A comment of the same name on the page is
// replaced in place (its pop-ups go with it) unless it is locked or a redaction, in which case the
// newcomer loses its name instead. A redaction never arrives hidden or invisible.
Result<cos::ObjectId> place_comment(cos::Document& document, cos::ObjectId page,
                                    cos::Dictionary incoming);

// A pop-up for the comment `parent` on `page`, with the given rectangle.
Result<void> add_comment_popup(cos::Document& document, cos::ObjectId page, cos::ObjectId parent,
                               const std::vector<double>& rect, bool open);

}  // namespace folionix::engine::exchange
