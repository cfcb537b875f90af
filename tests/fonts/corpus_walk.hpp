#pragma once

// A walk over the corpus's PDF files for the font tests.

#include <filesystem>
#include <fstream>
#include <iterator>

#include "cos/document.hpp"

namespace folionix::fonts {

inline const std::filesystem::path kCorpus = "../shared/corpus";

// Calls visit(path, document) for every PDF below the folder that opens without a password.
template <typename Visit>
void for_each_corpus_document(const std::filesystem::path& folder, Visit&& visit) {
    if (!std::filesystem::exists(folder))
        return;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.path().extension() != ".pdf")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        auto bytes = cos::make_buffer(cos::Bytes(std::istreambuf_iterator<char>(in), {}));
        auto doc = cos::Document::open(bytes, cos::PasswordCredentials{});
        if (!doc)
            continue;
        visit(entry.path(), *doc);
    }
}

}  // namespace folionix::fonts
