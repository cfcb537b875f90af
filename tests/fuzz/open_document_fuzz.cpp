// Opens arbitrary bytes as a PDF, lists its pages, loads every object, saves it both ways and
// reopens what was written: nothing may crash, hang or grow without bound, and a file the
// program wrote must open again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "cos/bulk_reading.hpp"
#include "cos/document.hpp"
#include "cos/save_options.hpp"
#include "pages/page.hpp"

using namespace folionix;

namespace {

// A small decode limit keeps each run fast; the limit logic is the same as at 1 GiB.
constexpr std::uint64_t kDecodeLimit = 1 << 20;

void reopen(const cos::Bytes& written, bool must_open) {
    auto again = cos::Document::open(cos::make_buffer(written), cos::PasswordCredentials{},
                                     kDecodeLimit);
    if (!again) {
        if (must_open) std::abort();
        return;
    }
    (void)pages::catalog_pages(*again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto bytes = cos::make_buffer(cos::Bytes(data, data + size));
    auto doc = cos::Document::open(bytes, cos::PasswordCredentials{}, kDecodeLimit);
    if (!doc) {
        return 0;
    }
    const auto pages = pages::catalog_pages(*doc);
    std::size_t visited = 0;
    cos::for_each_object(*doc, [&](cos::ObjectId, const cos::SharedObject&) {
        return ++visited < 10'000;
    });

    // One change, so the incremental update has an object to write.
    if (!pages.empty()) {
        cos::Dictionary changed = pages.front().dict;
        changed.set("Rotate", cos::Object(std::int64_t{90}));
        doc->replace_object(pages.front().id.number, pages.front().id.generation,
                            cos::Object(std::move(changed)));
    }
    cos::SaveOptions options;
    options.modification_date = "D:20240101000000Z";
    if (auto saved = doc->save(options)) {
        reopen(*saved, false);
    }
    options.object_streams = size % 2 == 0;
    if (auto full = doc->write_full(options)) {
        // A document that opened, possibly by repair, is written whole as a sound file.
        reopen(*full, doc->read_handler == nullptr);
    }
    return 0;
}
