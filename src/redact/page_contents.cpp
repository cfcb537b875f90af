/*
 * Splits a page's Contents into parts with their decoded data, then filters out the parts that
 * carry the redaction mark. The two vectors run in parallel: the reader adds exactly one data
 * entry per part, and the filter relies on that when it uses one index for both.
 */
#include "redact/page_contents.hpp"

namespace folionix::redact {

Result<PageContents> read_page_contents(const cos::Document& document, const cos::Dictionary& page,
                                        std::uint64_t page_index) {
    PageContents contents;
    const cos::Object* value = page.get("Contents");
    if (value == nullptr)
        return contents;
    const cos::SharedObject resolved = document.resolve(*value);
    if (const cos::Array* array = resolved->as_array())
        contents.parts = *array;
    else
        contents.parts.push_back(value->clone());
    for (const cos::Object& part : contents.parts) {
        const cos::SharedObject object = document.resolve(part);
        // A null part still gets an empty entry; skipping it would shift the data of the later
        // parts against their indices.
        if (object->is_null()) {
            contents.data.emplace_back();
            continue;
        }
        const cos::Stream* stream = object->as_stream();
        // A part that is no stream gets a default result, which holds a value, so the null test
        // below is what refuses it.
        auto decoded = stream != nullptr ? stream->decode_strict() : std::expected<cos::Bytes, cos::Error>();
        if (stream == nullptr || !decoded)
            return std::unexpected(RedactError::unreadable_content(page_index + 1));
        contents.data.push_back(std::move(*decoded));
    }
    return contents;
}

std::vector<cos::Bytes> unmarked_contents(const cos::Document& document, const PageContents& contents) {
    std::vector<cos::Bytes> kept;
    for (std::size_t i = 0; i < contents.parts.size(); ++i) {
        const std::optional<cos::Dictionary> dict = document.resolve_dict(contents.parts[i]);
        const cos::Object* mark = dict ? dict->get("FXMark") : nullptr;
        if (mark != nullptr && mark->is_name("Redaction"))
            continue;
        kept.push_back(contents.data[i]);
    }
    return kept;
}

}  // namespace folionix::redact
