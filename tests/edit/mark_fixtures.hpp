// Small documents built in memory for the page-mark and flattening tests, and what the tests
// read back from them.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "cos/save_options.hpp"
#include "cos/stream_data.hpp"
#include "edit/page_object.hpp"
#include "pages/page.hpp"
#include "support/temp_files.hpp"

namespace folionix::edit::testing {

inline cos::Object plain_stream(std::string_view text, cos::Dictionary dict = {}) {
    return cos::Stream::make(std::move(dict), cos::Bytes(text.begin(), text.end()));
}

// A document whose pages the test adds one by one (page tree 1 0 R, catalog 2 0 R).
struct Builder {
    cos::Document doc = cos::Document::new_document();
    cos::Array kids;

    cos::ObjectId add(cos::Object object) { return doc.add_object(std::move(object)); }

    // A 200 x 100 page; `extra` entries (Contents, Annots, Resources...) are added as given.
    cos::ObjectId add_page(cos::Dictionary extra = {}) {
        cos::Dictionary page{{"Type", cos::Object::name("Page")},
                             {"Parent", cos::ObjectId{1, 0}},
                             {"MediaBox", cos::Array{0, 0, 200, 100}}};
        for (const auto& entry : extra)
            page.set(entry.key, entry.value);
        const cos::ObjectId id = add(std::move(page));
        kids.emplace_back(id);
        doc.replace_object(1, 0,
                           cos::Dictionary{{"Type", cos::Object::name("Pages")},
                                           {"Kids", kids},
                                           {"Count", static_cast<std::int64_t>(kids.size())}});
        return id;
    }

    // A page whose content is one stream per text, referenced from a Contents array.
    cos::ObjectId add_page_with_streams(const std::vector<std::string>& texts) {
        cos::Array contents;
        for (const std::string& text : texts)
            contents.emplace_back(add(plain_stream(text)));
        return add_page({{"Contents", contents}});
    }
};

inline cos::Dictionary dict_of(const cos::Document& doc, cos::ObjectId id) {
    return doc.resolve_dict(cos::Object(id)).value_or(cos::Dictionary{});
}

inline std::string decoded(const cos::Document& doc, const cos::Object& element) {
    const cos::SharedObject object = doc.resolve(element);
    const cos::Stream* stream = object->as_stream();
    if (!stream)
        return "<not a stream>";
    auto bytes = stream->decode_strict();
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<undecodable>";
}

inline cos::Array contents_of(const cos::Document& doc, cos::ObjectId page) {
    const cos::Dictionary dict = dict_of(doc, page);
    const cos::Object* contents = dict.get("Contents");
    if (!contents)
        return {};
    const cos::SharedObject resolved = doc.resolve(*contents);
    return resolved->as_array() ? *resolved->as_array() : cos::Array{*contents};
}

// The page's content streams in order, each shown by its FXMark (or "page" for the page's own).
inline std::vector<std::string> layout_of(const cos::Document& doc, cos::ObjectId page) {
    std::vector<std::string> out;
    for (const cos::Object& element : contents_of(doc, page)) {
        const auto dict = doc.resolve_dict(element);
        const auto mark = dict ? dict->get_name("FXMark") : std::nullopt;
        out.emplace_back(mark ? std::string(*mark) : "page");
    }
    return out;
}

using folionix::testing::TempFile;

}  // namespace folionix::edit::testing
