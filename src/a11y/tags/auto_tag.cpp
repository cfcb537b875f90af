/*
 * Builds a structure tree for a document whose pages hold only text, treating each text object
 * that shows text as one paragraph. Work runs in two phases: every page is first parsed and
 * checked against short lists of permitted operators, then a clone of the document is edited and
 * moved over the original at the end. The scan records where the text objects begin and end, and
 * the edit uses those positions to insert marked-content operators. A text object's position in
 * its page's list serves as its MCID, its place in the page's parent-tree array and its order
 * among the elements, so the three have to stay in step.
 */
#include "a11y/tags/auto_tag.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_map>

#include <fmt/format.h>

#include "a11y/structure.hpp"
#include "a11y/structure_store.hpp"
#include "base/utf8.hpp"
#include "content/parse.hpp"
#include "cos/stream_data.hpp"
#include "content/operands_matrix.hpp"
#include "filters/decode.hpp"
#include "geom/matrix.hpp"
#include "pages/page.hpp"

namespace folionix::a11y {

// `number` counts from one, since it goes into the message as it is; the caller adds one to its
// loop index.
AutoTagError AutoTagError::page(std::uint64_t number, std::string message) {
    AutoTagError error(Kind::Page);
    error.page_ = number;
    error.message_ = std::move(message);
    return error;
}

AutoTagError AutoTagError::cos(cos::Error error) {
    AutoTagError out(Kind::Cos);
    out.cos_ = std::move(error);
    return out;
}

std::string AutoTagError::to_string() const {
    switch (kind_) {
        case Kind::AlreadyTagged:
            return "the document already has a structure tree; review its existing tags instead";
        case Kind::NoTextObjects: return "the document has no text objects to tag";
        case Kind::TooManyPages:
            return fmt::format(
                "the document has too many pages to auto-tag in one edit (maximum {})",
                tags::kMaxAutoTagPages);
        case Kind::Page: return fmt::format("page {}: {}", page_, message_);
        case Kind::NoCatalog: return "the PDF has no document catalog";
        case Kind::Cos: return cos_ ? cos_->to_string() : std::string();
    }
    // Reached only if `kind_` holds a value outside the enumeration, as every enumerator returns
    // from the switch.
    return {};
}

}  // namespace folionix::a11y

namespace folionix::a11y::tags {

namespace {

// State and colour operators that paint nothing. Path, XObject, shading and marked-content
// operators are absent, so a page using them is refused; that leaves no painted content without a
// tag and no earlier MCID for the new ones to collide with.
constexpr std::array<std::string_view, 23> kOutsideText{
    "q", "Q", "cm", "w", "J", "j", "M", "d", "ri", "i", "gs", "CS", "cs", "SC", "SCN", "sc",
    "scn", "G", "g", "RG", "rg", "K", "k"};
// The text-showing operators are missing here because scan_page tests for them first. `BT` is
// missing too, which is how a nested text object gets refused.
constexpr std::array<std::string_view, 23> kInsideText{
    "Tc", "Tw", "Tz", "TL", "Tf", "Tr", "Ts", "Td", "TD", "Tm", "T*", "CS", "cs", "SC", "SCN",
    "sc", "scn", "G", "g", "RG", "rg", "K", "k"};

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& list, std::string_view op) {
    return std::find(list.begin(), list.end(), op) != list.end();
}

bool shows_text(std::string_view op) {
    return op == "Tj" || op == "TJ" || op == "'" || op == "\"";
}

// The result of checking one page. The pairs index into `operations`, both ends included, so they
// hold only while that vector keeps its order and length.
struct ScannedPage {
    cos::ObjectId id;
    std::vector<content::Operation> operations;
    std::vector<std::pair<std::size_t, std::size_t>> text_objects;  // BT and ET positions
};

using PageResult = std::expected<ScannedPage, std::string>;

// Joins the page's content streams, decoded, into one buffer. A page without Contents gives an
// empty buffer, which later yields no text objects and leaves that page unedited.
std::expected<cos::Bytes, std::string> page_bytes(const cos::Document& document,
                                                  const cos::Dictionary& page) {
    cos::Bytes buffer;
    const cos::Object* contents = page.get("Contents");
    if (contents == nullptr) return buffer;
    const cos::SharedObject resolved = document.resolve(*contents);
    std::vector<cos::Object> items;
    if (const cos::Array* array = resolved->as_array()) {
        items = *array;
    } else if (resolved->as_stream() != nullptr) {
        items.push_back(*resolved);
    } else {
        return std::unexpected("contents are not a stream or array of streams");
    }
    for (const cos::Object& item : items) {
        const cos::SharedObject object = document.resolve(item);
        const cos::Stream* stream = object->as_stream();
        if (stream == nullptr) return std::unexpected("contents include a non-stream object");
        // Keeps the unsigned subtraction below from wrapping and leaves room for at least one byte
        // and its line feed. With 16777214 bytes held, the budget is 1 and the buffer can end at
        // exactly 16777216; with 16777215 held, the page is refused.
        if (buffer.size() > kMaxAutoTagContent - 2) {
            return std::unexpected("decoded content exceeds 16 MiB");
        }
        // The line feed after the stream must still fit.
        const std::uint64_t budget = kMaxAutoTagContent - 1 - buffer.size();
        const std::vector<filters::Filter> chain = stream->filter_chain();
        const cos::ByteView raw = stream->raw_data();
        if (chain.empty()) {
            if (raw.size() > budget) return std::unexpected("decoded content exceeds 16 MiB");
            buffer.insert(buffer.end(), raw.begin(), raw.end());
        } else {
            // The limit applies to decoded size, so the decoder gets what is left of the page's
            // budget, not a fresh allowance for each stream.
            auto decoded = filters::decode(chain, raw, budget, true);
            if (!decoded) {
                return std::unexpected(fmt::format("content cannot be decoded strictly: {}",
                                                   decoded.error().to_string()));
            }
            buffer.insert(buffer.end(), decoded->begin(), decoded->end());
        }
        // Separates the last token of this stream from the first of the next; without it `ET`
        // followed by `BT` would read as the single token `ETBT`.
        buffer.push_back('\n');
    }
    return buffer;
}

// The operator's bytes come from the file and need not be valid UTF-8, while the message has to
// be.
std::string unsupported(std::string_view op) {
    return fmt::format("unsupported or painted operator {}", base::to_valid_utf8(op));
}

// Accepts a page only if all its operators are understood, and notes its text objects on the way.
// For `q BT Tf Tj ET Q` the positions run from 0 to 5 and the pair recorded is (1, 4).
PageResult scan_page(const cos::Document& document, const pages::Page& page) {
    const cos::Dictionary& dict = page.dict;
    if (dict.contains_key("StructParents")) {
        return std::unexpected("page already has a structure parent key");
    }
    if (const cos::Object* annots = dict.get("Annots")) {
        const cos::SharedObject value = document.resolve(*annots);
        const cos::Array* list = value->as_array();
        // An empty array passes; a value that is not an array is refused just like a list with
        // entries.
        if (list == nullptr || !list->empty()) {
            return std::unexpected("annotations need separate structure tags");
        }
    }
    std::expected<cos::Bytes, std::string> bytes = page_bytes(document, dict);
    if (!bytes) return std::unexpected(std::move(bytes.error()));
    content::ParsedContent parsed = content::parse(*bytes);
    // The page will be written again from the parsed operations, so anything the parser skipped
    // would vanish from it. One skipped item is therefore enough to refuse.
    if (parsed.skipped > 0 || parsed.operations.size() > kMaxAutoTagOperations) {
        return std::unexpected("content has malformed or too many operators");
    }
    ScannedPage scanned{page.id, std::move(parsed.operations), {}};
    bool in_text = false;
    bool showed = false;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < scanned.operations.size(); ++i) {
        const content::Operation& op = scanned.operations[i];
        if (op.op == "BT" && !in_text && !op.inline_image) {
            in_text = true;
            showed = false;
            begin = i;
        } else if (op.op == "ET") {
            if (!in_text) return std::unexpected("unmatched ET operator");
            in_text = false;
            // A text object that shows nothing is not recorded, so it gets neither an element nor
            // an MCID and its operators are later copied without a wrapper.
            if (showed) {
                // Checked before adding, so exactly 4096 are accepted. The list belongs to one
                // page, which makes this a limit per page and not for the document.
                if (scanned.text_objects.size() == kMaxAutoTagTextObjects) {
                    return std::unexpected("too many text objects (maximum 4096)");
                }
                scanned.text_objects.emplace_back(begin, i);
            }
        } else if (shows_text(op.op) && in_text) {
            // Inline images are refused in either state. A showing operator outside a text object
            // also ends here, since the outside list does not name it.
            showed = true;
        } else if (op.inline_image || !(in_text ? listed(kInsideText, op.op) : listed(kOutsideText, op.op))) {
            return std::unexpected(unsupported(op.op));
        }
    }
    if (in_text) return std::unexpected("unterminated BT text object");
    return scanned;
}

// Builds the dictionary without storing it; the caller adds Pg and K and puts it into the
// document.
cos::Object element(cos::ObjectId parent, std::string_view type) {
    return cos::Dictionary{{"Type", cos::Object::name("StructElem")},
                           {"S", cos::Object::name(type)},
                           {"P", parent}};
}

}  // namespace

std::expected<AutoTagSummary, AutoTagError> auto_tag_text(cos::Document& document) {
    using Kind = AutoTagError::Kind;
    const std::optional<cos::ObjectId> root_ref = document.trailer.get_reference("Root");
    if (!root_ref) return std::unexpected(AutoTagError::of(Kind::NoCatalog));
    const cos::SharedObject catalog_object = document.get_object(root_ref->number);
    const cos::Dictionary* catalog = dict_of(*catalog_object);
    if (catalog == nullptr) return std::unexpected(AutoTagError::of(Kind::NoCatalog));
    if (catalog->contains_key("StructTreeRoot")) {
        return std::unexpected(AutoTagError::of(Kind::AlreadyTagged));
    }
    // A form concerns the whole document, yet the refusal is reported against page 1, so its text
    // starts with "page 1:".
    if (catalog->contains_key("AcroForm")) {
        return std::unexpected(AutoTagError::page(
            1, "form fields need their own tags; this text-only action cannot tag them"));
    }
    const std::vector<pages::Page> page_list = pages::catalog_pages(document);
    if (page_list.size() > kMaxAutoTagPages) {
        return std::unexpected(AutoTagError::of(Kind::TooManyPages));
    }

    std::vector<ScannedPage> scanned;
    std::uint64_t total = 0;
    // Every page is checked before anything is cloned, and the first refusal ends the whole run,
    // so a document is never tagged in part.
    for (std::size_t i = 0; i < page_list.size(); ++i) {
        PageResult page = scan_page(document, page_list[i]);
        if (!page) return std::unexpected(AutoTagError::page(i + 1, std::move(page.error())));
        total += page->text_objects.size();
        scanned.push_back(std::move(*page));
    }
    if (total == 0) return std::unexpected(AutoTagError::of(Kind::NoTextObjects));

    // From here on only the clone is edited. An error return drops it, and the caller's document
    // stays as it was.
    cos::Document copy = document.clone();
    const std::optional<cos::ObjectId> catalog_id = copy.root_id();
    if (!catalog_id) return std::unexpected(AutoTagError::of(Kind::NoCatalog));
    // The root and the Document element are stored as nulls first to obtain their numbers: the P
    // elements need a parent reference before the list of kids is complete. Both are filled in
    // after the loop.
    const cos::ObjectId root{add_object(copy, cos::Null{}), 0};
    const cos::ObjectId document_element{add_object(copy, cos::Null{}), 0};
    cos::Array document_kids;
    cos::Array nums;
    // Rises only for pages that have text, so the keys have no gaps. If pages 1 and 3 have text
    // and page 2 has none, they get keys 0 and 1, and the next free key is 2.
    std::int64_t key = 0;
    AutoTagSummary summary;
    for (ScannedPage& page : scanned) {
        if (page.text_objects.empty()) continue;
        cos::Array page_elements;
        std::unordered_map<std::size_t, std::int64_t> opens;
        std::unordered_map<std::size_t, bool> closes;
        // MCIDs start at zero on each page because they index that page's own parent-tree array:
        // `page_elements[mcid]` must be the element whose K is that MCID.
        for (std::size_t mcid = 0; mcid < page.text_objects.size(); ++mcid) {
            cos::Object p = element(document_element, "P");
            p.as_dict()->set("Pg", page.id);
            p.as_dict()->set("K", static_cast<std::int64_t>(mcid));
            const cos::ObjectId id{add_dictionary(copy, std::move(*p.as_dict())), 0};
            page_elements.push_back(id);
            document_kids.push_back(id);
            opens[page.text_objects[mcid].first] = static_cast<std::int64_t>(mcid);
            closes[page.text_objects[mcid].second] = true;
        }
        std::vector<content::Operation> rebuilt;
        rebuilt.reserve(page.operations.size() + 2 * page.text_objects.size());
        for (std::size_t i = 0; i < page.operations.size(); ++i) {
            // BDC goes before BT and EMC after ET, so the marked content encloses the whole text
            // object and the operators nest properly. The pair (1, 4) turns `q BT Tf Tj ET Q` into
            // `q BDC BT Tf Tj ET EMC Q`.
            if (auto open = opens.find(i); open != opens.end()) {
                rebuilt.push_back(content::Operation::make(
                    "BDC", {cos::Object::name("P"), cos::Dictionary{{"MCID", open->second}}}));
            }
            rebuilt.push_back(std::move(page.operations[i]));
            if (closes.contains(i)) rebuilt.push_back(content::Operation::make("EMC", {}));
        }
        // One new stream takes the place of the page's whole Contents. The old streams are not
        // edited, so another page that shares one of them is unaffected.
        const cos::ObjectId stream{
            add_object(copy, cos::Stream::new_flate(cos::Dictionary{}, content::write_operations(rebuilt))),
            0};
        cos::Object page_object = clone_object(*copy.get_object(page.id.number));
        cos::Dictionary* page_dict = page_object.as_dict();
        if (page_dict == nullptr && page_object.as_stream() != nullptr) {
            page_dict = &page_object.as_stream()->dict;
        }
        if (page_dict == nullptr) {
            return std::unexpected(AutoTagError::cos(cos::Error::not_dictionary(page.id)));
        }
        page_dict->set("Contents", stream);
        // StructParents must equal the key pushed to `nums` below; a reader goes through it from
        // an MCID on this page to its element.
        page_dict->set("StructParents", key);
        set_object(copy, page.id.number, page.id.generation, std::move(page_object));
        // A number tree lists key and value in turn with the keys ascending, which the counter
        // guarantees without sorting.
        nums.push_back(key);
        nums.push_back(std::move(page_elements));
        ++key;
        ++summary.pages;
        summary.text_objects += page.text_objects.size();
    }
    const cos::ObjectId parent_tree{add_dictionary(copy, {{"Nums", std::move(nums)}}), 0};
    cos::Object document_dict = element(root, "Document");
    document_dict.as_dict()->set("K", std::move(document_kids));
    set_dictionary(copy, document_element.number, 0, std::move(*document_dict.as_dict()));
    set_dictionary(copy, root.number, 0,
                   {{"Type", cos::Object::name("StructTreeRoot")},
                    {"K", document_element},
                    {"ParentTree", parent_tree},
                    {"ParentTreeNextKey", key}});
    // The catalogue is linked last, once the tree it points to is complete.
    const cos::Dictionary mark_info = marked_info(copy, shared_dict_entries(copy.get_object(catalog_id->number)));
    if (auto linked = link_struct_tree_root(copy, *catalog_id, mark_info, root); !linked) {
        return std::unexpected(AutoTagError::cos(std::move(linked.error())));
    }
    // The only write to the caller's document.
    document = std::move(copy);
    return summary;
}

}  // namespace folionix::a11y::tags
