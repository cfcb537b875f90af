// Interprets arbitrary bytes as two content streams under redaction marks, applying and then
// counting over what the apply pass wrote (as the driver verifies), and comparing the marked
// content before and after: nothing may crash or hang.
// A count above zero is no fault here, rounding of kerning can move a glyph across a mark's
// threshold, and the driver refuses such a result.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "redact/interp/interpret.hpp"
#include "redact/structure/marked_content_changes.hpp"

using namespace folionix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    cos::Document document = cos::Document::new_document();
    const std::vector<cos::Bytes> streams{cos::Bytes(data, data + size / 2),
                                          cos::Bytes(data + size / 2, data + size)};
    redact::interp::ContentCounters counters;
    redact::interp::PassContext apply;
    apply.marks = {{0, 0, 300, 300}, {400, 400, 401, 900}};
    apply.report = &counters;
    const auto outcome =
        redact::interp::redact_content(document, apply, streams, cos::Dictionary{}, geom::Matrix{});
    std::vector<cos::Bytes> written = streams;
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (outcome.streams[i])
            written[i] = *outcome.streams[i];
    }
    (void)redact::compare_marked_content(document, cos::Dictionary{}, streams[0], written[0]);
    redact::interp::PassContext count = apply;
    count.count_only = true;
    count.font_cache.clear();
    (void)redact::interp::redact_content(document, count, written, cos::Dictionary{}, geom::Matrix{});
    return 0;
}
