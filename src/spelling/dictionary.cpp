#include "spelling/dictionary.hpp"

#include <hunspell.h>

#include <mutex>
#include <string_view>
#include <system_error>

namespace folionix::spelling {

struct Dictionary::Handle {
    Hunhandle* hunspell = nullptr;
    // Hunspell keeps the state of a lookup in the handle: lookups take turns.
    std::mutex lookups;

    explicit Handle(Hunhandle* h) : hunspell(h) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { Hunspell_destroy(hunspell); }
};

namespace {

// Longer than any word: hunspell takes a word of up to 100 bytes and reads a longer one as
// misspelt, at some cost; it needs no asking.
constexpr std::size_t kMaxWordBytes = 100;

bool askable(std::string_view word) {
    return !word.empty() && word.size() <= kMaxWordBytes &&
           word.find('\0') == std::string_view::npos;
}

}  // namespace

std::expected<Dictionary, Error> Dictionary::load(const std::filesystem::path& aff,
                                                  const std::filesystem::path& dic) {
    for (const std::filesystem::path* file : {&aff, &dic}) {
        std::error_code ignored;
        if (!std::filesystem::is_regular_file(*file, ignored))
            return std::unexpected(Error(Error::Kind::Missing, file->string()));
    }
    auto handle = std::make_unique<Handle>(Hunspell_create(aff.c_str(), dic.c_str()));
    if (handle->hunspell == nullptr)
        return std::unexpected(Error(Error::Kind::Unreadable, dic.string()));
    const char* encoding = Hunspell_get_dic_encoding(handle->hunspell);
    if (encoding == nullptr || std::string_view(encoding) != "UTF-8")
        return std::unexpected(Error(Error::Kind::NotUtf8, dic.string()));
    return Dictionary(std::move(handle), dic.stem().string());
}

Dictionary::Dictionary(std::unique_ptr<Handle> handle, std::string language)
    : handle_(std::move(handle)), language_(std::move(language)) {}
Dictionary::Dictionary(Dictionary&&) noexcept = default;
Dictionary& Dictionary::operator=(Dictionary&&) noexcept = default;
Dictionary::~Dictionary() = default;

bool Dictionary::knows(std::string_view word) const {
    if (!askable(word))
        return false;
    const std::string text(word);
    const std::lock_guard lock(handle_->lookups);
    return Hunspell_spell(handle_->hunspell, text.c_str()) != 0;
}

bool Dictionary::lists(std::string_view word) const {
    if (!askable(word))
        return false;
    // A word known only as words joined at its hyphens has no analysis of its own.
    const std::string text(word);
    const std::lock_guard lock(handle_->lookups);
    char** analyses = nullptr;
    const int count = Hunspell_analyze(handle_->hunspell, &analyses, text.c_str());
    Hunspell_free_list(handle_->hunspell, &analyses, count);
    return count > 0;
}

}  // namespace folionix::spelling
