/*
 * Converts stamps between their stored JSON form and CustomStamp. Reading accepts an array in
 * field order or an object with named keys, and both routes feed read_field, which picks the
 * parser by the position in kFields. A list goes through custom_stamp_from_value element by
 * element, so one bad entry costs that entry and not the list. Writing produces the object form.
 */
#include "settings/custom_stamp.hpp"

#include "settings/signature_forms.hpp"
#include "settings/value_read.hpp"

#include <array>
#include <fmt/format.h>

namespace folionix::settings {

namespace {

// Fields by declaration (= array) position.
constexpr std::array<std::string_view, 5> kFields = {"category", "name", "file", "page", "data"};

read::Result<void> read_field(CustomStamp& s, std::size_t field, const Json& v) {
    if (field == 3) {
        auto page = read::usize(v);
        if (!page) return std::unexpected(page.error());
        s.page = *page;
        return {};
    }
    if (field == 4) {
        // The text's length bounds the decoded size from above (by the two bytes of padding at
        // most), so a runaway entry is refused before it is decoded.
        if (v.is_string() &&
            v.get_ref<const std::string&>().size() / 4 * 3 > kMaxStampDataBytes + 2) {
            // For the cap of 4194304 bytes the encoded text has 5592408 characters; 5592408 / 4 *
            // 3 is 4194306, which still passes, while one more group of four gives 4194309 and
            // lands here.
            return std::unexpected(Error(fmt::format("stamp data exceeds {} MiB",
                                                     kMaxStampDataBytes >> 20)));
        }
        auto bytes = bytes_from_base64_value(v);
        if (!bytes) return std::unexpected(bytes.error());
        // The estimate above can let slightly more than the cap through, so the decoded size is
        // checked exactly.
        if (bytes->size() > kMaxStampDataBytes) {
            return std::unexpected(Error(fmt::format("stamp data exceeds {} MiB",
                                                     kMaxStampDataBytes >> 20)));
        }
        s.data = std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes));
        return {};
    }
    auto text = read::string(v);
    if (!text) return std::unexpected(text.error());
    (field == 0 ? s.category : field == 1 ? s.name : s.file) = std::move(*text);
    return {};
}

}  // namespace

read::Result<CustomStamp> custom_stamp_from_value(const Json& v) {
    CustomStamp s;
    if (v.is_array()) {
        // The array form has no names to tell a gap by, so it needs all five elements, page
        // included.
        if (v.size() < 5) {
            return std::unexpected(read::invalid_length(v.size(), "struct CustomStamp with 5 elements"));
        }
        if (v.size() > 5) return std::unexpected(read::too_long(v.size()));
        for (std::size_t i = 0; i < 5; ++i) {
            if (auto ok = read_field(s, i, v[i]); !ok) return std::unexpected(ok.error());
        }
        return s;
    }
    if (!v.is_object()) return std::unexpected(read::invalid_type(v, "struct CustomStamp"));
    std::array<bool, 5> seen{};
    for (const auto& [key, value] : v.items()) {
        for (std::size_t i = 0; i < kFields.size(); ++i) {
            if (key == kFields[i]) {
                if (auto ok = read_field(s, i, value); !ok) return std::unexpected(ok.error());
                seen[i] = true;
            }
        }
    }
    // Position 3, page, may be absent and then stays 0; an unknown key was passed over above.
    for (std::size_t i : {0, 1, 2, 4}) {
        if (!seen[i]) return std::unexpected(read::missing_field(kFields[i]));
    }
    return s;
}

Json custom_stamp_to_value(const CustomStamp& s) {
    Json out = Json::object();
    out["category"] = s.category;
    out["name"] = s.name;
    out["file"] = s.file;
    out["page"] = s.page;
    out["data"] = s.data ? bytes_to_base64_value(*s.data) : Json("");
    return out;
}

std::vector<CustomStamp> custom_stamps_from_list(const Json& v) {
    std::vector<CustomStamp> out;
    if (!v.is_array()) return out;
    for (const auto& e : v) {
        if (auto s = custom_stamp_from_value(e)) out.push_back(std::move(*s));
    }
    return out;
}

}  // namespace folionix::settings
