#pragma once

#include <expected>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "spelling/error.hpp"

namespace folionix::spelling {

// One language's words: a hunspell dictionary (its .aff and .dic files), words in UTF-8. Safe to
// ask from several threads at once (hunspell's own lookups are not, so they take turns).
class Dictionary {
public:
    static std::expected<Dictionary, Error> load(const std::filesystem::path& aff,
                                                 const std::filesystem::path& dic);

    Dictionary(Dictionary&&) noexcept;
    Dictionary& operator=(Dictionary&&) noexcept;
    ~Dictionary();

    // The language the files name ("en_US").
    const std::string& language() const { return language_; }
    // Whether `word` is spelled right: a word of the dictionary, a form of one (a capital first
    // letter, a plural), or such words joined by hyphens ("mixed-mode").
    bool knows(std::string_view word) const;
    // Whether `word` is a word of the dictionary or a form of one on its own, not only words
    // joined by hyphens ("e-mail" where the dictionary lists it, never "mixed-mode").
    bool lists(std::string_view word) const;

private:
    struct Handle;
    Dictionary(std::unique_ptr<Handle> handle, std::string language);

    std::unique_ptr<Handle> handle_;
    std::string language_;
};

}  // namespace folionix::spelling
