#pragma once

// The TrueType/OpenType programs embedded in the corpus's font files that pass the reuse checks.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "cos/bulk_reading.hpp"
#include "cos/document.hpp"
#include "fonts/font_program.hpp"

namespace folionix::fonts {

// Every font program embedded in the corpus's font files, checked or not; none without the corpus.
inline std::vector<cos::Bytes> embedded_corpus_programs() {
    const std::filesystem::path kCorpus = "../shared/corpus";
    std::vector<cos::Bytes> programs;
    if (!std::filesystem::exists(kCorpus / "fonts"))
        return programs;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kCorpus / "fonts")) {
        std::ifstream in(entry.path(), std::ios::binary);
        auto doc = cos::Document::open(
            cos::make_buffer(cos::Bytes(std::istreambuf_iterator<char>(in), {})),
            cos::PasswordCredentials{});
        if (!doc)
            continue;
        cos::for_each_object(*doc, [&](cos::ObjectId, const cos::SharedObject& object) {
            const cos::Dictionary* dict = object->as_dict();
            if (!dict || !dict->get("Type") || !dict->get("Type")->is_name("Font"))
                return true;
            if (auto program = embedded_font_program(*doc, *dict)) {
                programs.push_back(std::move(*program));
            }
            return true;
        });
    }
    return programs;
}

inline std::vector<cos::Bytes> corpus_programs() {
    std::vector<cos::Bytes> programs = embedded_corpus_programs();
    std::erase_if(programs, [](const cos::Bytes& program) { return !check_font_program(program); });
    return programs;
}

}  // namespace folionix::fonts
