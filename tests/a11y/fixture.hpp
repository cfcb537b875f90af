#pragma once

// Small documents written in PDF syntax: one page, its content, and whatever objects a test
// adds under numbers of its choice.

#include <string>
#include <string_view>

#include "cos/document.hpp"
#include "cos/lexer.hpp"
#include "cos/parser.hpp"

namespace folionix::a11y::testing {

inline cos::Object pdf(std::string_view text) {
    const cos::Bytes bytes(text.begin(), text.end());
    cos::parser::Lexer lexer(bytes);
    auto parsed = cos::parser::parse_object(lexer, 0);
    return parsed ? std::move(*parsed) : cos::Object{};
}

// Pages 1 0, catalog 2 0, one page 3 0 whose content is 4 0; objects from 10 on are the test's.
struct Fixture {
    cos::Document doc = cos::Document::new_document();

    explicit Fixture(std::string_view content, std::string_view resources = "<< >>",
                     std::string_view catalog_extra = "", std::string_view page_extra = "") {
        put(1, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        put(2, std::string("<< /Type /Catalog /Pages 1 0 R ") + std::string(catalog_extra) + " >>");
        put(3, std::string("<< /Type /Page /Parent 1 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
                           "/Resources ") +
                   std::string(resources) + " " + std::string(page_extra) + " >>");
        put_stream(4, "<< >>", content);
    }

    void put(std::uint32_t number, std::string_view text) {
        doc.replace_object(number, 0, pdf(text));
    }
    void put_stream(std::uint32_t number, std::string_view dict, std::string_view data) {
        cos::Object d = pdf(dict);
        doc.replace_object(number, 0,
                           cos::Stream::make(*d.as_dict(), cos::Bytes(data.begin(), data.end())));
    }
};

}  // namespace folionix::a11y::testing
