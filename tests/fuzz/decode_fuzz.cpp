// Decodes arbitrary bytes with one stream filter (FOLIONIX_FUZZ_FILTER names its kind), the
// decode parameters taken from the input's last bytes, strictly and tolerantly: nothing may
// crash, hang or exceed the output limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "filters/decode.hpp"

using namespace folionix;

namespace {

constexpr std::uint64_t kLimit = 1 << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    filters::DecodeParams params;
    // Parameters come from the end, so a seed of raw stream data decodes as it is.
    if (input.ConsumeBool()) {
        params.predictor = input.ConsumeIntegralInRange<std::int64_t>(-1, 16);
        // Now and then any 64-bit value, against overflow in the row size.
        const bool extreme = input.ConsumeIntegralInRange<int>(0, 7) == 0;
        params.colors = extreme ? input.ConsumeIntegral<std::int64_t>()
                                : input.ConsumeIntegralInRange<std::int64_t>(-1, 40);
        params.bits_per_component = input.ConsumeIntegralInRange<std::int64_t>(-1, 17);
        params.columns = extreme ? input.ConsumeIntegral<std::int64_t>()
                                 : input.ConsumeIntegralInRange<std::int64_t>(-1, 5000);
        params.early_change = input.ConsumeIntegralInRange<std::int64_t>(0, 1);
    }
    const std::vector<std::uint8_t> bytes = input.ConsumeRemainingBytes<std::uint8_t>();
    const filters::Filter chain[] = {
        {filters::FilterKind(filters::FilterKind::Tag::FOLIONIX_FUZZ_FILTER), params}};
    for (const bool strict : {true, false}) {
        if (auto out = filters::decode(chain, bytes, kLimit, strict); out && out->size() > kLimit) {
            std::abort();
        }
    }
    return 0;
}
