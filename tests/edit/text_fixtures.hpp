// One-page documents built from a content string for the page-text tests, and what the tests
// read back from them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/parse.hpp"
#include "cos/document.hpp"
#include "edit/text/collect_text_runs.hpp"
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
// A composite font without a program that maps only "A" and "B": other letters need a
// standard font like it.
inline cos::Dictionary mapped_subset(cos::Document& doc, std::string_view name) {
    const cos::ObjectId cmap = doc.add_object(
        plain_stream("1 begincodespacerange <0000> <FFFF> endcodespacerange "
                              "2 beginbfchar <0041> <0041> <0042> <0042> endbfchar"));
    return cos::Dictionary{
        {"Subtype", cos::Object::name("Type0")},
        {"BaseFont", cos::Object::name(name)},
        {"Encoding", cos::Object::name("Identity-H")},
        {"DescendantFonts",
         cos::Array{cos::Dictionary{{"Subtype", cos::Object::name("CIDFontType2")}, {"DW", 600}}}},
        {"ToUnicode", cmap}};
}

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

    // A US Letter page instead of the small default, so that the tools read all its text.
    void use_letter_size() {
        cos::Dictionary dict = *builder.doc.resolve_dict(cos::Object(page));
        dict.set("MediaBox", cos::Array{0, 0, 612, 792});
        builder.doc.replace_object(page.number, page.generation, std::move(dict));
    }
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

inline std::size_t block_with(const cos::Document& doc, std::size_t page, std::string_view text) {
    const auto blocks = page_text_blocks(doc, page).value();
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (blocks[i].text.find(text) != std::string::npos)
            return i;
    }
    ADD_FAILURE() << "no paragraph holds " << text;
    return blocks.size();
}

inline std::vector<content::Operation> page_ops(const cos::Document& doc, std::size_t page) {
    return read_page_text(doc, page).value().operations;
}

// BT/ET and q/Q nest properly and no q or BT opens inside a text object.
inline ::testing::AssertionResult well_nested(const std::vector<content::Operation>& ops) {
    int saves = 0;
    bool in_text = false;
    for (std::size_t i = 0; i < ops.size(); ++i) {
        const std::string& op = ops[i].op;
        if ((op == "q" || op == "BT") && in_text)
            return ::testing::AssertionFailure() << op << " inside a text object at " << i;
        if (op == "q")
            ++saves;
        else if (op == "Q" && --saves < 0)
            return ::testing::AssertionFailure() << "Q without q at " << i;
        else if (op == "BT")
            in_text = true;
        else if (op == "ET" && !std::exchange(in_text, false))
            return ::testing::AssertionFailure() << "ET without BT at " << i;
    }
    if (saves != 0 || in_text)
        return ::testing::AssertionFailure() << "unbalanced at the end";
    return ::testing::AssertionSuccess();
}

}  // namespace folionix::edit::testing
