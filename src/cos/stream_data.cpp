/*
 * Decodes a stream's raw bytes through the filters its dictionary names, and builds new
 * Flate-compressed streams. filter_chain pairs each /Filter name with the /DecodeParms slot at the
 * same index, and the decode methods hand that chain to run_chain. They differ only in the size
 * limit, in strictness and in how many filters run. Failures come back as decode errors in the
 * Result.
 */
#include "cos/stream_data.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "filters/decode.hpp"
#include "filters/error.hpp"
#include "filters/flate_encode.hpp"

namespace folionix::cos {
namespace {

filters::DecodeParams read_params(const Dictionary* dict) {
    filters::DecodeParams params;
    if (dict == nullptr) {
        return params;
    }
    // A key for which get_integer gives nothing leaves its field at the DecodeParams default, so a
    // partial dictionary overrides only what it states.
    const auto read = [&](std::string_view key, std::int64_t& field) {
        if (auto value = dict->get_integer(key)) {
            field = *value;
        }
    };
    read("Predictor", params.predictor);
    read("Colors", params.colors);
    read("BitsPerComponent", params.bits_per_component);
    read("Columns", params.columns);
    read("EarlyChange", params.early_change);
    return params;
}

// The names are views rather than copies, so the dictionary has to stay alive and unchanged while
// they are in use.
std::vector<std::string_view> filter_names(const Dictionary& dict) {
    std::vector<std::string_view> names;
    const Object* filter = dict.get("Filter");
    if (filter == nullptr) {
        return names;
    }
    if (auto name = filter->as_name()) {
        names.push_back(*name);
    } else if (const Array* array = filter->as_array()) {
        for (const Object& element : *array) {
            if (auto name = element.as_name()) {
                names.push_back(*name);
            }
        }
    }
    return names;
}

// One slot per /DecodeParms element; a slot without a dictionary means defaults.
std::vector<const Dictionary*> param_slots(const Dictionary& dict) {
    std::vector<const Dictionary*> slots;
    const Object* parms = dict.get("DecodeParms");
    if (parms == nullptr) {
        return slots;
    }
    if (const Dictionary* single = parms->as_dict()) {
        // A lone dictionary fills slot 0 only, so it goes to the first filter and later ones run
        // with defaults.
        slots.push_back(single);
    } else if (const Array* array = parms->as_array()) {
        for (const Object& element : *array) {
            if (const Dictionary* d = element.as_dict()) {
                slots.push_back(d);
            } else if (const Stream* s = element.as_stream()) {
                slots.push_back(&s->dict);
            } else {
                // The empty slot keeps later ones aligned: for [null D] the slots are {nullptr,
                // D}, so the second filter gets D.
                slots.push_back(nullptr);
            }
        }
    }
    return slots;
}

Result<Bytes> run_chain(const Stream& stream, std::span<const filters::Filter> chain,
                        std::uint64_t limit, bool strict) {
    const ByteView raw = stream.raw_data();
    // A caller can only lower the ceiling: a limit of 1 << 40 still becomes 1 << 30.
    const std::uint64_t effective = std::min(limit, kMaxDecodedBytes);
    if (chain.empty()) {
        // Unfiltered data obeys the same limit as decoded data; a size exactly equal to it passes.
        if (raw.size() > effective) {
            return std::unexpected(
                Error::decode(filters::Error::limit_exceeded(effective).to_string()));
        }
        return Bytes(raw.begin(), raw.end());
    }
    auto decoded = filters::decode(chain, raw, effective, strict);
    if (!decoded) {
        return std::unexpected(Error::decode(decoded.error().to_string()));
    }
    return std::move(*decoded);
}

}  // namespace

Stream Stream::new_flate(Dictionary dict, ByteView bytes) {
    dict.set("Filter", Object::name("FlateDecode"));
    // Every /DecodeParms goes, not only the first: a second one left behind would become visible
    // and apply its predictor to data that never had one.
    while (dict.remove("DecodeParms")) {
    }
    return make(std::move(dict), filters::flate_encode(bytes));
}

std::vector<filters::Filter> Stream::filter_chain() const {
    const std::vector<std::string_view> names = filter_names(dict);
    const std::vector<const Dictionary*> slots = param_slots(dict);
    std::vector<filters::Filter> chain;
    chain.reserve(names.size());
    // The index counts every name, including a skipped Crypt. With filters [Crypt FlateDecode] and
    // parameters [null D], FlateDecode is at index 1 and gets D, though it becomes the chain's
    // first entry.
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Decryption has already happened when data reaches here; Crypt still owns its slot so
        // that the filters after it keep their own parameters.
        if (names[i] == "Crypt") {
            continue;
        }
        // Fewer slots than names is allowed: the filters left over get a null dictionary, which
        // read_params turns into defaults.
        const Dictionary* params = i < slots.size() ? slots[i] : nullptr;
        chain.push_back(
            filters::Filter{filters::FilterKind::from_name(names[i]), read_params(params)});
    }
    return chain;
}

Result<Bytes> Stream::decode(std::uint64_t limit) const {
    return run_chain(*this, filter_chain(), limit, false);
}

Result<Bytes> Stream::decode_strict() const {
    return run_chain(*this, filter_chain(), kMaxDecodedBytes, true);
}

// Crypt is already gone from the chain, so the filter that runs is the first one after it is
// dropped. Runs strictly, unlike decode.
Result<Bytes> Stream::decode_first_filter(std::uint64_t limit) const {
    std::vector<filters::Filter> chain = filter_chain();
    // The size test also keeps begin() + 1 from being formed on an empty chain, which run_chain
    // then answers with the raw bytes.
    if (chain.size() > 1) {
        chain.erase(chain.begin() + 1, chain.end());
    }
    return run_chain(*this, chain, limit, true);
}

}  // namespace folionix::cos
