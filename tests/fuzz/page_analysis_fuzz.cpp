// Scans arbitrary bytes for the direction of their text: as a file whose pages are scanned, and
// as a page's content that draws forms, one of which draws itself. Nothing may crash or hang,
// and the scan's budgets for forms may only shrink.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "cos/document.hpp"
#include "print/page_analysis.hpp"

using namespace folionix;

namespace {

// A small decode limit keeps each run fast; the limit logic is the same as at 1 GiB.
constexpr std::uint64_t kDecodeLimit = 1 << 20;
constexpr std::size_t kPagesScanned = 32;

cos::Dictionary form_dictionary(cos::ObjectId self, cos::ObjectId other) {
    cos::Dictionary forms;
    forms.set("F0", self);
    forms.set("F1", other);
    cos::Dictionary resources;
    resources.set("XObject", std::move(forms));
    cos::Dictionary form;
    form.set("Type", cos::Object::name("XObject"));
    form.set("Subtype", cos::Object::name("Form"));
    form.set("BBox", cos::Array{0, 0, 100, 100});
    form.set("Matrix", cos::Array{0, 1, -1, 0, 0, 0});
    form.set("Resources", std::move(resources));
    return form;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (auto doc = cos::Document::open(cos::make_buffer(cos::Bytes(data, data + size)),
                                       cos::PasswordCredentials{}, kDecodeLimit)) {
        for (std::size_t page = 0; page < kPagesScanned; ++page)
            (void)print::page_has_sideways_text(*doc, page);
    }

    // The bytes as content, and as two forms that draw each other and themselves.
    cos::Document document = cos::Document::new_document();
    const cos::Bytes content(data, data + size);
    const cos::ObjectId first = document.add_object(cos::Object{});
    const cos::ObjectId second = document.add_object(cos::Object{});
    document.replace_object(first.number, 0,
                            cos::Stream::make(form_dictionary(first, second), content));
    document.replace_object(second.number, 0,
                            cos::Stream::make(form_dictionary(second, first), content));
    cos::Dictionary forms;
    forms.set("F0", first);
    forms.set("F1", second);
    cos::Dictionary resources;
    resources.set("XObject", std::move(forms));
    print::TextDirectionCount tally;
    print::count_text_direction(document, cos::ByteView(content.data(), content.size()), resources,
                                geom::Matrix{}, 0, tally);
    if (tally.forms_left > print::kMaxScannedForms || tally.bytes_left > print::kScannedFormBytes)
        std::abort();
    return 0;
}
