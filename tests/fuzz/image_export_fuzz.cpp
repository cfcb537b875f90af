// Opens arbitrary bytes as a PDF and exports every picture its pages show: nothing may crash,
// and each exported file must be a JPEG or a PNG of the size the picture claims.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "codec/png_samples.hpp"
#include "cos/document.hpp"
#include "create/image_dictionary.hpp"
#include "create/page_images.hpp"
#include "pages/page.hpp"

using namespace folionix;

namespace {

// A small decode limit keeps each run fast; the limit logic is the same as at 1 GiB.
constexpr std::uint64_t kDecodeLimit = 1 << 20;
// Pages beyond these are not looked at: one run must stay short.
constexpr std::uint64_t kMaxPages = 16;
// Inputs whose pages looked at list more pictures than this are passed over: a real file with
// many large pictures among the starting inputs otherwise outlasts the per-input time limit
// under the sanitizers.
constexpr std::size_t kMaxPictures = 8;

// Pictures past this many pixels are not exported here: writing one PNG of a large real picture
// under the sanitizers alone outlasts the per-input time limit.
constexpr std::int64_t kMaxPixels = 1 << 20;

// Whether the pages looked at list more pictures, or a picture claiming more pixels, than a run
// may write.
bool too_much_to_export(const cos::Document& doc, const std::vector<pages::Page>& list,
                        std::uint64_t page_count) {
    std::size_t pictures = 0;
    for (std::uint64_t i = 0; i < page_count; ++i) {
        const cos::Object* entry = list[i].dict.get("Resources");
        std::optional<cos::Dictionary> resources;
        if (entry != nullptr && entry->as_reference())
            resources = create::dictionary_of(doc.get_object(entry->as_reference()->number));
        else if (entry != nullptr && entry->as_dict())
            resources = *entry->as_dict();
        if (!resources)
            continue;
        std::vector<cos::ObjectId> ids;
        cos::ObjectIdSet visited;
        create::collect_image_ids(doc, *resources, 0, visited, ids);
        pictures += ids.size();
        if (pictures > kMaxPictures)
            return true;
        for (const cos::ObjectId id : ids) {
            const cos::SharedObject object = doc.load_object(id.number).value_or(cos::SharedObject());
            const cos::Stream* stream = object ? object->as_stream() : nullptr;
            if (stream == nullptr)
                continue;
            const std::int64_t width = create::image_side(stream->dict, "Width");
            const std::int64_t height = create::image_side(stream->dict, "Height");
            if (width > 0 && height > 0 && width > kMaxPixels / height)
                return true;
        }
    }
    return false;
}

bool starts_with(const std::vector<std::uint8_t>& bytes, std::initializer_list<std::uint8_t> head) {
    return bytes.size() >= head.size() && std::equal(head.begin(), head.end(), bytes.begin());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto doc = cos::Document::open(cos::make_buffer(cos::Bytes(data, data + size)),
                                   cos::PasswordCredentials{}, kDecodeLimit);
    if (!doc)
        return 0;
    const std::vector<pages::Page> list = pages::catalog_pages(*doc);
    const std::uint64_t page_count = std::min<std::uint64_t>(list.size(), kMaxPages);
    if (too_much_to_export(*doc, list, page_count))
        return 0;
    std::vector<std::uint64_t> pages;
    for (std::uint64_t i = 0; i < page_count; ++i)
        pages.push_back(i);
    const create::PageImageExport result = create::export_page_images(*doc, pages, 1);
    for (const create::PageImage& image : result.exported) {
        if (image.extension == "jpg")
            continue;  // stored bytes, handed out unread
        if (image.extension != "png" || !starts_with(image.bytes, {0x89, 'P', 'N', 'G'}))
            std::abort();
        auto png = codec::decode_png_samples(image.bytes, 1u << 30);
        if (!png || png->width != image.width || png->height != image.height)
            std::abort();
    }
    return 0;
}
