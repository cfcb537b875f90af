#pragma once

// Builds appearances from dictionaries written in PDF syntax and reads them back as text.

#include <optional>
#include <string>
#include <string_view>

#include "annot/appearance/build_appearance.hpp"
#include "annot_fixture.hpp"

namespace folionix::annot::testing {

inline std::string content_text(const cos::Stream& form) {
    const auto bytes = form.decode(1 << 24);
    EXPECT_TRUE(bytes);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// The decoded content of the appearance of the dictionary, or none when no stream comes back.
inline std::optional<std::string> appearance_content(std::string_view dict_text) {
    const auto form = build_appearance(dict_of_text(dict_text));
    if (!form)
        return std::nullopt;
    return content_text(*form);
}

// An object in PDF syntax, as the writer writes it.
inline std::string pdf_text(const cos::Object& object) {
    cos::Bytes out;
    object.write_to(out);
    return std::string(out.begin(), out.end());
}

}  // namespace folionix::annot::testing
