#include "spelling/dictionary.hpp"

#include <hunspell.h>

#include <mutex>
#include <string_view>
#include <system_error>
#include <unordered_map>

namespace folionix::spelling {

namespace {

// The answers kept at most, dropped all at once past it: a paragraph asks a few thousand.
constexpr std::size_t kMaxAnswers = 1u << 16;

}  // namespace

struct Dictionary::Handle {
    Hunhandle* hunspell = nullptr;
    // Hunspell keeps the state of a lookup in the handle: lookups take turns.
    std::mutex lookups;
    // The answers given, by the question's kind and word: a paragraph's line ends are judged
    // again at every keystroke, hundreds of the same words each time, and hunspell's own
    // lookup costs microseconds.
    std::unordered_map<std::string, bool> answers;

    explicit Handle(Hunhandle* h) : hunspell(h) {}

    // The answer to a question of `kind` about `word`, asked of hunspell only the first time.
    template <typename Ask>
    bool answer(char kind, std::string_view word, Ask ask) {
        std::string key;
        key.reserve(word.size() + 1);
        key.push_back(kind);
        key.append(word);
        const std::lock_guard lock(lookups);
        if (const auto known = answers.find(key); known != answers.end())
            return known->second;
        const bool answered = ask(key.c_str() + 1);
        if (answers.size() >= kMaxAnswers) answers.clear();
        answers.emplace(std::move(key), answered);
        return answered;
    }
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
    return handle_->answer('k', word, [&](const char* text) {
        return Hunspell_spell(handle_->hunspell, text) != 0;
    });
}

bool Dictionary::lists(std::string_view word) const {
    if (!askable(word))
        return false;
    // A word known only as words joined at its hyphens has no analysis of its own.
    return handle_->answer('l', word, [&](const char* text) {
        char** analyses = nullptr;
        const int count = Hunspell_analyze(handle_->hunspell, &analyses, text);
        Hunspell_free_list(handle_->hunspell, &analyses, count);
        return count > 0;
    });
}

}  // namespace folionix::spelling
