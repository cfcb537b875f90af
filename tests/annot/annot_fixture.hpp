/*
 * Turns PDF syntax text into objects, dictionaries and in-memory documents for tests. Text that
 * does not parse is reported through EXPECT, which lets the test go on with an empty object or
 * dictionary in its place. The document builder sends its entries and its root through the same
 * parsing step.
 */
#pragma once

#include <gtest/gtest.h>

#include <string_view>
#include <utility>
#include <vector>

#include "cos/document.hpp"
#include "cos/lexer.hpp"
#include "cos/parser.hpp"

namespace folionix::annot::testing {

inline cos::Object object_of(std::string_view text) {
    cos::parser::Lexer lexer(cos::as_bytes(text));
    auto object = cos::parser::parse_object(lexer, 0);
    EXPECT_TRUE(object) << text;
    return object ? std::move(*object) : cos::Object();
}

inline cos::Dictionary dict_of_text(std::string_view text) {
    cos::Object object = object_of(text);
    const cos::Dictionary* dict = object.as_dict();
    EXPECT_TRUE(dict) << text;
    return dict ? *dict : cos::Dictionary();
}

// A document held in memory: objects by number in PDF syntax; the trailer's /Root is object 1.
inline cos::Document document_of(
    const std::vector<std::pair<std::uint32_t, std::string_view>>& objects,
    std::string_view root = "1 0 R") {
    cos::Document document;
    for (const auto& [number, text] : objects) {
        document.replace_object(number, 0, object_of(text));
    }
    // An empty root text leaves Root unset, which gives a document without a catalog.
    if (!root.empty()) {
        document.trailer.set("Root", object_of(root));
    }
    return document;
}

}  // namespace folionix::annot::testing
