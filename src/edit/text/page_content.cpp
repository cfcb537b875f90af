/*
 * Reads a page's content streams as one joined run of parsed operations, and puts edited
 * operations back as streams. Edits keyed by operation index become byte splices on the joined
 * content, which yield one byte vector per stream; those are compared with the decoded originals,
 * and only streams that differ are stored anew. Items, joined bytes and operations must come from
 * the same read, because spans are offsets into the joined bytes and streams are matched to items
 * by position.
 */
#include "edit/text/page_content.hpp"

#include "content/parse.hpp"
#include "cos/stream_data.hpp"
#include "edit/page_object.hpp"

namespace folionix::edit {
namespace {

cos::SharedObject resolve_element(const cos::Document& document, const cos::Object& value) {
    return document.resolve(value);
}

bool is_content_white(std::uint8_t byte) {
    return byte == '\t' || byte == '\n' || byte == '\f' || byte == '\r' || byte == ' ';
}

}  // namespace

std::vector<PageContentItem> page_content(const cos::Document& document,
                                          const cos::Dictionary& page) {
    std::vector<PageContentItem> items;
    const cos::Object* contents = page.get("Contents");
    if (!contents)
        return items;
    // Resolved only to tell an array from a single stream. The element kept is the unresolved
    // value, so a reference can later be written back as the same reference.
    const cos::SharedObject resolved = resolve_element(document, *contents);
    std::vector<cos::Object> elements;
    if (const cos::Array* array = resolved->as_array())
        elements = *array;
    else
        elements.push_back(*contents);
    items.reserve(elements.size());
    for (cos::Object& element : elements) {
        // The element has been moved into the item, so the code below reads `item.element`.
        // `elements` is a copy, and the document's own array is not touched.
        PageContentItem item{std::move(element), std::nullopt};
        const cos::SharedObject stream_object = resolve_element(document, item.element);
        // An element that is no stream, or can't be decoded, keeps `data` empty but is still
        // added, so that positions match the streams of the joined content.
        if (const cos::Stream* stream = stream_object->as_stream()) {
            if (auto bytes = stream->decode(kPageStreamDecodeLimit))
                item.data = std::move(*bytes);
        }
        items.push_back(std::move(item));
    }
    return items;
}

content::JoinedContent join_content(const std::vector<PageContentItem>& items) {
    std::vector<cos::ByteView> views;
    views.reserve(items.size());
    // An item without data takes part as an empty view; leaving it out would shift every later
    // stream by one.
    for (const PageContentItem& item : items)
        views.push_back(item.data ? cos::ByteView(*item.data) : cos::ByteView());
    return content::JoinedContent::make(std::span<const cos::ByteView>(views));
}

cos::Object store_content_stream(cos::Document& document, const std::vector<PageContentItem>& items,
                                 const std::vector<cos::Bytes>& new_streams) {
    std::vector<cos::Object> elements;
    const std::size_t count = std::min(items.size(), new_streams.size());
    for (std::size_t i = 0; i < count; ++i) {
        const PageContentItem& item = items[i];
        const cos::Bytes& bytes = new_streams[i];
        // An item that couldn't be decoded counts as unchanged while nothing was written into it,
        // so its original stream is kept and not replaced by an empty one.
        const bool same = item.data ? *item.data == bytes : bytes.empty();
        if (same) {
            elements.push_back(item.element);
            continue;
        }
        cos::Dictionary dict;
        const cos::SharedObject old = document.resolve(item.element);
        if (const cos::Stream* stream = old->as_stream())
            dict = stream->dict;
        // The old length describes the old encoded bytes; the other entries are carried over from
        // the copied dictionary.
        dict.remove("Length");
        cos::Object stream = cos::Stream::new_flate(std::move(dict), bytes);
        // Stored as a new object, not over the old one, so another page that shares the old stream
        // keeps its content.
        elements.emplace_back(document.add_object(document.compact_object(std::move(stream))));
    }
    // A single stream is returned bare, without an array around it; no elements at all give an
    // empty array.
    if (elements.size() == 1)
        return std::move(elements.front());
    return cos::Array(std::move(elements));
}

namespace {

// The operations written where the span starts, on a line of their own.
cos::Bytes written_at(const content::JoinedContent& joined, std::uint64_t start,
                      const std::vector<content::Operation>& list) {
    cos::Bytes bytes;
    if (list.empty())
        return bytes;
    // Without the line break, a q written right behind an existing Q would read as the one word
    // Qq. At offset 0 there is nothing in front to run into.
    if (start > 0 && start <= joined.bytes.size() && !is_content_white(joined.bytes[start - 1]))
        bytes.push_back('\n');
    for (const content::Operation& op : list)
        op.write_to(bytes);
    return bytes;
}

}  // namespace

std::vector<cos::Bytes> rewrite_operations(const content::JoinedContent& joined,
                                           const std::vector<content::Operation>& operations,
                                           OperationReplacements replacements,
                                           OperationInsertions insertions) {
    std::vector<content::Replacement> spliced;
    // Goes through the operations in order, so the splices are listed in that order too, and stops
    // once both tables are used up. Entries for indices past the last operation have no effect.
    for (std::size_t index = 0;
         index < operations.size() && !(replacements.empty() && insertions.empty()); ++index) {
        const content::Span span = operations[index].span;
        // The insertion is listed before a replacement at the same index, as both start at the
        // same offset. For a span 40..52 they are 40..40 and 40..52, so the inserted text comes
        // first.
        if (auto entry = insertions.find(index); entry != insertions.end()) {
            const std::vector<content::Operation> list = std::move(entry->second);
            insertions.erase(entry);
            if (!list.empty())
                spliced.push_back({span.start, span.start, written_at(joined, span.start, list)});
        }
        if (auto entry = replacements.find(index); entry != replacements.end()) {
            const std::vector<content::Operation> list = std::move(entry->second);
            replacements.erase(entry);
            // Added even when the list is empty: a replacement with no bytes is how an operation
            // is deleted. An empty insertion would change nothing and is skipped above.
            spliced.push_back({span.start, span.end, written_at(joined, span.start, list)});
        }
    }
    return content::splice_streams(joined, spliced);
}

// Fails only when the page can't be found. Streams that can't be decoded give no error and simply
// add no operations.
Result<PageText> read_page_text(const cos::Document& document, std::size_t page_index) {
    auto page = page_at(document, page_index);
    if (!page)
        return std::unexpected(page.error());
    PageText out{std::move(*page), {}, {}, {}};
    out.items = page_content(document, out.page.dict);
    out.joined = join_content(out.items);
    out.operations = content::parse(out.joined.bytes, out.joined.ends).operations;
    return out;
}

Result<void> write_back_replacements(cos::Document& document, const PageText& page,
                                     OperationReplacements replacements,
                                     OperationInsertions insertions) {
    return write_back_streams(document, page,
                              rewrite_operations(page.joined, page.operations,
                                                 std::move(replacements), std::move(insertions)));
}

// `page` is not updated: afterwards its items, spans and operations still describe the old
// content, so read the page again before another edit.
Result<void> write_back_streams(cos::Document& document, const PageText& page,
                                const std::vector<cos::Bytes>& streams) {
    cos::Object contents = store_content_stream(document, page.items, streams);
    auto page_object = editable_object(document, page.page.id);
    if (!page_object)
        return std::unexpected(page_object.error());
    dictionary_of(*page_object)->set("Contents", std::move(contents));
    // The page goes back under its own number and generation, so references to it from elsewhere
    // in the document still reach it.
    document.replace_object(page.page.id.number, page.page.id.generation, std::move(*page_object));
    return {};
}

}  // namespace folionix::edit
