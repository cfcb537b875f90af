/*
 * Adds tagged content streams to a page and shields them from graphics state left by the streams
 * already there. Ready-made content comes in by page index, has its resources settled, and goes on
 * to the append step. That step reads the page's Contents as a flat list, stores the new stream,
 * encloses existing streams in an opening and a closing stream where needed, and writes the list
 * back to the page. The FXMark tag tells these streams apart later.
 */
#include "edit/page_mark.hpp"

#include <fmt/format.h>

#include "edit/content_balance.hpp"
#include "edit/mark_resources.hpp"
#include "edit/number_text.hpp"
#include "edit/page_object.hpp"
#include "pages/page.hpp"

namespace folionix::edit {
namespace {

// The "Wrap" tag is what `is_wrap_mark` looks for, so both halves of a wrap must be made here.
cos::Object plain_wrap_stream(cos::ByteView bytes) {
    return cos::Stream::make(mark_stream_dict("Wrap"), cos::Bytes(bytes.begin(), bytes.end()));
}

// How many streams at the front are backgrounds or watermarks drawn behind: a wrap opens after
// them, so that removing them later leaves the wrap intact.
std::size_t leading_behind_marks(const cos::Document& document,
                                 const std::vector<cos::Object>& refs) {
    std::size_t count = 0;
    for (const cos::Object& element : refs) {
        // Stops at the first other element, so only an unbroken run at the front counts:
        // Background, Watermark, untagged, Watermark gives 2. An element without a kind compares
        // unequal to both names and ends the run too.
        const auto kind = read_mark_kind(document, element);
        if (kind != "Watermark" && kind != "Background")
            break;
        ++count;
    }
    return count;
}

}  // namespace

cos::Dictionary mark_stream_dict(std::string_view kind) {
    return cos::Dictionary{{"FXMark", cos::Object::name(kind)}};
}

Result<std::vector<cos::Object>> page_content_refs(cos::Document& document, cos::ObjectId page) {
    const cos::SharedObject page_object = document.get_object(page.number);
    const cos::Dictionary* dict = dictionary_of(*page_object);
    if (!dict)
        return std::vector<cos::Object>{};
    const cos::Object* contents = dict->get("Contents");
    if (!contents)
        return std::vector<cos::Object>{};
    if (const cos::Array* array = contents->as_array())
        return *array;
    // A reference may lead to an array or to a single stream. An array gives a copy of its
    // elements, so changing the list leaves the stored array as it was; for anything else the
    // reference itself becomes the only element.
    if (contents->as_reference()) {
        const cos::SharedObject target = document.resolve(*contents);
        if (const cos::Array* array = target->as_array())
            return *array;
        return std::vector<cos::Object>{*contents};
    }
    // A direct stream (or some other direct value) becomes an object of its own, so that the
    // new Contents array can refer to it.
    const cos::ObjectId stored = document.add_object(*contents);
    return std::vector<cos::Object>{cos::Object(stored)};
}

// `q` comes before the matrix so that the `Q` of the trailer undoes it. `subtype` is written
// unescaped after the slash and must already be valid as a PDF name.
std::string page_mark_prologue(PageMarkKind kind, std::string_view subtype, const geom::Matrix& m) {
    return fmt::format(
        "q\n/Artifact <</Type /Pagination /Subtype /{} /FXMark /{}>> BDC\n{} {} {} {} {} {} cm\n",
        subtype, mark_kind_name(kind), pdf_number(m.a), pdf_number(m.b), pdf_number(m.c),
        pdf_number(m.d), pdf_number(m.e), pdf_number(m.f));
}

Result<void> append_page_mark_stream(cos::Document& document, cos::ObjectId page,
                                     std::string_view kind, std::string content, bool behind) {
    auto refs = page_content_refs(document, page);
    if (!refs)
        return std::unexpected(refs.error());
    std::vector<cos::Object> list = std::move(*refs);

    const cos::ByteView content_bytes(reinterpret_cast<const std::uint8_t*>(content.data()),
                                      content.size());
    const cos::ObjectId mark =
        document.add_object(cos::Stream::new_flate(mark_stream_dict(kind), content_bytes));

    if (behind) {
        list.insert(list.begin(), cos::Object(mark));
    } else {
        // The new mark is not in the list yet, so the scan judges only the content that was there
        // before it.
        const ContentBalance balance = scan_content_balance(document, list);
        std::size_t open_at = 0;
        std::uint32_t open_marked = 0;
        std::uint32_t open_saves = 0;
        bool wrap = false;
        if (const auto* unbalanced = std::get_if<UnbalancedContent>(&balance)) {
            // Unbalanced content is wrapped from the first stream after the leading marks,
            // provided one exists. For Background, A, B the opening goes in at index 1, giving
            // Background, opening, A, B, closing, mark.
            open_at = leading_behind_marks(document, list);
            open_marked = unbalanced->open_marked;
            open_saves = unbalanced->open_saves;
            wrap = open_at < list.size();
        } else {
            const auto& balanced = std::get<BalancedContent>(balance);
            open_at = balanced.wrap_index;
            open_marked = balanced.open_marked;
            wrap = balanced.wrap_needed;
        }
        if (wrap) {
            const auto open_bytes =
                cos::ByteView(reinterpret_cast<const std::uint8_t*>(kWrapOpenBytes.data()),
                              kWrapOpenBytes.size());
            const cos::ObjectId opening = document.add_object(plain_wrap_stream(open_bytes));
            const cos::Bytes close_bytes = wrap_close_bytes(open_marked, open_saves);
            const cos::ObjectId closing = document.add_object(plain_wrap_stream(close_bytes));
            // `open_at` counts positions in the list before any insertion, and the clamp keeps the
            // iterator within it. The closing stream must follow all existing content and precede
            // the mark, which then starts from restored state.
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(open_at, list.size())),
                        cos::Object(opening));
            list.emplace_back(closing);
        }
        list.emplace_back(mark);
    }

    // A page object without a dictionary gave an empty list earlier and is refused here. Success
    // guarantees that `dictionary_of` below is not null.
    auto page_object = editable_object(document, page);
    if (!page_object)
        return std::unexpected(page_object.error());
    dictionary_of(*page_object)->set("Contents", cos::Array(std::move(list)));
    document.replace_object(page.number, page.generation, std::move(*page_object));
    return {};
}

Result<void> add_page_mark_content(cos::Document& document, std::uint64_t page_index,
                                   std::string_view kind, std::string content) {
    const std::vector<pages::Page> pages = pages::catalog_pages(document);
    if (page_index >= pages.size())
        return std::unexpected(Error::page_missing(page_index));
    const pages::Page& page = pages[page_index];
    // The content is read here first and moved away only in the call below. That call fetches the
    // page again by its id.
    auto resources = ensure_mark_resources(document, page, std::nullopt, content);
    if (!resources)
        return std::unexpected(resources.error());
    return append_page_mark_stream(document, page.id, kind,
                                   resources->named_here(std::move(content)), false);
}

}  // namespace folionix::edit
