// Faces from the system's font folder that stand in for the built-in ones: DejaVu Sans tagged as
// a Japanese face (it has Latin, Greek, Cyrillic and symbols) and Noto Sans Hebrew.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "edit/text/fallback_fonts.hpp"
#include "support/corpus.hpp"

namespace folionix::edit::testing {

inline const cos::Bytes& face_bytes(const char* path) {
    static std::map<std::string, cos::Bytes> cache;
    auto [it, inserted] = cache.try_emplace(path);
    if (inserted)
        it->second = folionix::testing::read_file_bytes(path);
    return it->second;
}

inline std::optional<FallbackFaces> test_faces() {
    static constexpr std::array<std::string_view, 1> kJpan{"Jpan"};
    static constexpr std::array<std::string_view, 1> kHebr{"Hebr"};
    const cos::Bytes& dejavu = face_bytes("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    const cos::Bytes& hebrew =
        face_bytes("/usr/share/fonts/truetype/noto/NotoSansHebrew-Regular.ttf");
    if (dejavu.empty() || hebrew.empty())
        return std::nullopt;
    FallbackFaces faces;
    faces.japanese.push_back({"DejaVu Sans", "Book", kJpan, dejavu, ""});
    faces.hebrew = fonts::BuiltinFont{"Noto Sans Hebrew", "Regular", kHebr, hebrew, ""};
    return faces;
}

}  // namespace folionix::edit::testing

#define REQUIRE_FACES(faces)                  \
    const auto faces = testing::test_faces(); \
    if (!faces)                               \
        GTEST_SKIP() << "the DejaVu and Noto fonts are missing";
