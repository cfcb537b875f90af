#include "engine/document/page_mark_inventory.hpp"

#include <algorithm>

#include "content/joined_content.hpp"
#include "content/parse.hpp"
#include "edit/page_mark_kind.hpp"
#include "engine/session/state_cache.hpp"
#include "pages/page.hpp"

namespace folionix::engine {
namespace {

std::optional<PageMarkKind> kind_named(std::string_view name) {
    if (name == "HeaderFooter")
        return PageMarkKind::HeaderFooter;
    if (name == "Watermark")
        return PageMarkKind::Watermark;
    if (name == "Background")
        return PageMarkKind::Background;
    return std::nullopt;
}

// A page's content streams, each with the kind its stream dictionary is tagged with. Removal
// takes a mark away by that tag, so marked content counts only inside a stream tagged the same:
// a file whose streams were merged by another tool keeps the marked block but loses the tag, and
// offering a removal that then finds nothing would be a command that cannot work.
struct TaggedStreams {
    std::vector<cos::Bytes> bytes;
    std::vector<std::optional<PageMarkKind>> tags;
};

TaggedStreams content_streams(const cos::Document& document, const cos::Dictionary& page) {
    TaggedStreams streams;
    const cos::Object* contents = page.get("Contents");
    const auto value = contents ? document.resolve(*contents) : nullptr;
    if (!value)
        return streams;
    std::vector<const cos::Object*> parts;
    if (const cos::Array* array = value->as_array()) {
        for (const cos::Object& element : *array)
            parts.push_back(&element);
    } else {
        parts.push_back(contents);
    }
    std::vector<std::optional<PageMarkKind>> tags;
    for (const cos::Object* part : parts) {
        const auto tag = edit::read_mark_kind(document, *part);
        tags.push_back(tag ? kind_named(*tag) : std::nullopt);
    }
    // Pages with no stream tagged as a removable mark (most of them) are not decoded at all.
    if (std::none_of(tags.begin(), tags.end(), [](const auto& tag) { return tag.has_value(); }))
        return streams;
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const cos::SharedObject object = document.resolve(*parts[i]);
        const cos::Stream* stream = object ? object->as_stream() : nullptr;
        if (!stream)
            continue;
        auto data = stream->decode(kPageMarkContentLimit);
        if (!data)
            continue;
        total += data->size();
        if (total > kPageMarkContentLimit)
            return {};
        streams.bytes.push_back(std::move(*data));
        streams.tags.push_back(tags[i]);
    }
    return streams;
}

// The FXMark kind of a BDC property list: inline, or named in the page's /Properties.
std::optional<PageMarkKind> mark_of(const cos::Document& document, const cos::Dictionary& page,
                                    const cos::Object& properties) {
    std::optional<cos::Dictionary> dict;
    if (const cos::Dictionary* inline_dict = properties.as_dict()) {
        dict = *inline_dict;
    } else if (const auto name = properties.as_name()) {
        const cos::Object* resources = page.get("Resources");
        const auto resource_dict = resources ? document.resolve_dict(*resources) : std::nullopt;
        const cos::Object* all = resource_dict ? resource_dict->get("Properties") : nullptr;
        const auto all_dict = all ? document.resolve_dict(*all) : std::nullopt;
        const cos::Object* one = all_dict ? all_dict->get(*name) : nullptr;
        if (one)
            dict = document.resolve_dict(*one);
    }
    const auto value = dict ? dict->get_name("FXMark") : std::nullopt;
    return value ? kind_named(*value) : std::nullopt;
}

constexpr std::string_view kMarkKey = "FXMark";

bool mentions_mark(const cos::Bytes& bytes) {
    return std::search(bytes.begin(), bytes.end(), kMarkKey.begin(), kMarkKey.end()) != bytes.end();
}

StateCache<std::vector<PageMarkKind>>& mark_cache() {
    static StateCache<std::vector<PageMarkKind>> cache;
    return cache;
}

}  // namespace

std::vector<PageMarkKind> scan_page_marks(const cos::Document& document) {
    std::vector<PageMarkKind> kinds;
    for (const pages::Page& page : pages::catalog_pages(document)) {
        const TaggedStreams streams = content_streams(document, page.dict);
        // Streams that never name the key are not parsed; a named property list may sit in the
        // resources, so those are checked too.
        const cos::Object* resources = page.dict.get("Resources");
        const auto resource_dict = resources ? document.resolve_dict(*resources) : std::nullopt;
        const bool has_properties = resource_dict && resource_dict->contains_key("Properties");
        if (!has_properties &&
            std::none_of(streams.bytes.begin(), streams.bytes.end(), mentions_mark)) {
            continue;
        }
        const content::JoinedContent joined = content::JoinedContent::make(streams.bytes);
        const content::ParsedContent parsed = content::parse(joined.bytes, joined.ends);
        for (const content::Operation& op : parsed.operations) {
            if (op.op != "BDC" || op.operands.size() < 2)
                continue;
            const auto kind = mark_of(document, page.dict, op.operands[1]);
            const std::size_t stream = content::stream_index_of(joined, op.span.start);
            if (!kind || stream >= streams.tags.size() || streams.tags[stream] != kind)
                continue;
            if (std::find(kinds.begin(), kinds.end(), *kind) == kinds.end())
                kinds.push_back(*kind);
        }
    }
    return kinds;
}

std::vector<PageMarkKind> page_mark_kinds(const OpenDocument& doc) {
    if (!doc.document)
        return {};
    if (doc.state == 0)
        return scan_page_marks(*doc.document);
    if (auto cached = mark_cache().find(doc.state))
        return std::move(*cached);
    std::vector<PageMarkKind> kinds = scan_page_marks(*doc.document);
    mark_cache().store(doc.state, kinds);
    return kinds;
}

bool has_page_mark(const OpenDocument& doc, PageMarkKind kind) {
    const std::vector<PageMarkKind> kinds = page_mark_kinds(doc);
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

}  // namespace folionix::engine
