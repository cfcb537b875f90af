#pragma once

// The TrueType/OpenType programs embedded in the corpus's font files that pass the reuse checks.

#include <vector>

#include "corpus_walk.hpp"
#include "cos/bulk_reading.hpp"
#include "fonts/font_program.hpp"

namespace folionix::fonts {

// Every font program embedded in the corpus's font files, checked or not; none without the corpus.
inline std::vector<cos::Bytes> embedded_corpus_programs() {
    std::vector<cos::Bytes> programs;
    for_each_corpus_document(kCorpus / "fonts", [&](const auto&, const cos::Document& doc) {
        cos::for_each_object(doc, [&](cos::ObjectId, const cos::SharedObject& object) {
            const cos::Dictionary* dict = object->as_dict();
            if (!dict || !dict->get("Type") || !dict->get("Type")->is_name("Font"))
                return true;
            if (auto program = embedded_font_program(doc, *dict)) {
                programs.push_back(std::move(*program));
            }
            return true;
        });
    });
    return programs;
}

inline std::vector<cos::Bytes> corpus_programs() {
    std::vector<cos::Bytes> programs = embedded_corpus_programs();
    std::erase_if(programs, [](const cos::Bytes& program) { return !check_font_program(program); });
    return programs;
}

}  // namespace folionix::fonts
