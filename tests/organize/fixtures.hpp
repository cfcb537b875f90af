// Small documents built in memory for the page-organisation tests, and the external checkers
// (qpdf, mutool) that judge what the module writes.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "cos/save_options.hpp"
#include "organize/object_store.hpp"
#include "support/command_output.hpp"
#include "support/temp_files.hpp"

namespace folionix::organize::testing {

inline cos::Object name(std::string_view n) {
    return cos::Object::name(n);
}

inline cos::Object content_stream(std::string_view text) {
    return cos::Stream::make({}, cos::Bytes(text.begin(), text.end()));
}

// A document with an empty page tree (1 0 R) under its catalog (2 0 R), to which tests add
// objects and kids.
struct Builder {
    cos::Document doc = cos::Document::new_document();
    cos::ObjectId tree{1, 0};

    cos::ObjectId add(cos::Object object) { return doc.add_object(std::move(object)); }

    // Sets the root node's entries; kids are references to pages or inner nodes.
    void set_root(cos::Array kids, cos::Dictionary extra = {}) {
        cos::Dictionary root{{"Type", name("Pages")},
                             {"Kids", kids},
                             {"Count", static_cast<std::int64_t>(kids.size())}};
        for (const auto& entry : extra)
            root.set(entry.key, entry.value);
        doc.replace_object(tree.number, 0, std::move(root));
    }

    std::shared_ptr<const cos::Document> shared() const {
        return std::make_shared<const cos::Document>(doc);
    }
};

inline cos::Dictionary dict_of(const cos::Document& doc, cos::ObjectId id) {
    auto d = doc.resolve_dict(cos::Object(id));
    return d ? *d : cos::Dictionary{};
}

// Whether two states of a document's changes are the same slots holding the same objects.
inline bool same_changes(const cos::ChangedObjects& a, const cos::ChangedObjects& b) {
    if (a.size() != b.size())
        return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
        if (i->first != j->first || i->second.generation != j->second.generation ||
            i->second.object != j->second.object)
            return false;
    }
    return true;
}

using folionix::testing::TempFile;

inline bool have_tool(const char* command) {
    return std::system((std::string(command) + " >/dev/null 2>&1").c_str()) == 0;
}

// Whether qpdf --check finds the file sound (warnings allowed).
inline bool qpdf_accepts(const TempFile& file) {
    return std::system(("qpdf --check '" + file.path() + "' >/dev/null 2>&1").c_str()) == 0;
}

// The text mutool reads from one page (1-based), with the password when one is given.
inline std::string page_text(const std::string& path, int page, const std::string& password = "") {
    const std::string options = password.empty() ? "" : "-p '" + password + "' ";
    const std::string command =
        "mutool draw -q -F txt " + options + "-o - '" + path + "' " + std::to_string(page);
    return folionix::testing::command_output(command);
}

inline cos::SharedBuffer read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return cos::make_buffer(cos::Bytes(std::istreambuf_iterator<char>(in), {}));
}

}  // namespace folionix::organize::testing
