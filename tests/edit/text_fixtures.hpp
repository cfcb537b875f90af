// One-page documents built from a content string for the page-text tests, and what the tests
// read back from them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/parse.hpp"
#include "cos/document.hpp"
#include "edit/text/interpret_text.hpp"
#include "edit/text/page_content.hpp"
#include "mark_fixtures.hpp"

namespace folionix::edit::testing {

inline cos::Dictionary standard_font(std::string_view base) {
    return cos::Dictionary{{"Type", cos::Object::name("Font")},
                           {"Subtype", cos::Object::name("Type1")},
                           {"BaseFont", cos::Object::name(base)},
                           {"Encoding", cos::Object::name("WinAnsiEncoding")}};
}

// F1 Helvetica and F2 Times-Roman.
inline cos::Dictionary text_fonts() {
    return cos::Dictionary{{"F1", standard_font("Helvetica")},
                           {"F2", standard_font("Times-Roman")}};
}

// A document whose only page draws the streams with the given resources.
struct TextPage {
    Builder builder;
    cos::ObjectId page;

    explicit TextPage(const std::vector<std::string>& streams, cos::Dictionary resources = {}) {
        if (!resources.contains_key("Font"))
            resources.set("Font", text_fonts());
        cos::Array contents;
        for (const std::string& text : streams)
            contents.emplace_back(builder.add(plain_stream(text)));
        page = builder.add_page({{"Contents", contents}, {"Resources", resources}});
    }
    cos::Document& doc() { return builder.doc; }
};

// The records of content read with F1/F2 and, when given, a property-list dictionary.
inline std::vector<ShownText> read_records(std::string_view text,
                                           const cos::Dictionary* properties = nullptr) {
    static const cos::Document document = cos::Document::new_document();
    const cos::Bytes bytes(text.begin(), text.end());
    const auto ops = content::parse(bytes).operations;
    FontCache cache;
    InterpreterState state;
    const cos::Dictionary fonts = text_fonts();
    return interpret_text_ops(document, ops, fonts, cache, state, nullptr, properties);
}

inline std::vector<std::string> texts_of(const std::vector<ShownText>& records) {
    std::vector<std::string> out;
    for (const ShownText& r : records)
        out.push_back(r.text);
    return out;
}

}  // namespace folionix::edit::testing
