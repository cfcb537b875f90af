// FOLIONIX_ALONE: a class of its header holds a type local to this file, which a unity batch
// would read as a header's own (GCC warns of its linkage there).
#include "fonts/text_code_index.hpp"

namespace folionix::fonts {

namespace {

// The tables as an index was made from them.
struct TablesSeen {
    const void* overrides = nullptr;
    std::size_t override_count = 0;
    const void* encoding = nullptr;
    std::size_t encoding_count = 0;
    bool operator==(const TablesSeen&) const = default;
};

TablesSeen tables_of(const UnicodeMap& map) {
    return {map.overrides.data(), map.overrides.size(), map.encoding.data(), map.encoding.size()};
}

}  // namespace

struct TextCodeIndex::Built {
    TablesSeen from;
    std::shared_ptr<const Codes> codes;
};

std::shared_ptr<const TextCodeIndex::Codes> TextCodeIndex::codes(const UnicodeMap& map) const {
    const TablesSeen now = tables_of(map);
    const std::lock_guard lock(mutex_);
    if (built_ && built_->from == now && built_->codes) return built_->codes;
    if (!built_ || built_->from != now) {
        built_ = std::make_shared<const Built>(Built{now, nullptr});
        return nullptr;
    }
    auto codes = std::make_shared<Codes>();
    for (const CodeOverride& o : map.overrides) (*codes)[o.text].push_back(o.code);
    for (const auto& [code, text] : map.encoding) (*codes)[text].push_back(code);
    built_ = std::make_shared<const Built>(Built{now, codes});
    return codes;
}

}  // namespace folionix::fonts
