/*
 * Checks how checker messages get their text, first by filling placeholders from key and value
 * pairs, then by rendering a message again in another language. A message keeps its template and
 * values for this, and an element message nests a second template in place of {what}. The
 * translator sees the templates before the values go in.
 */
#include <gtest/gtest.h>

#include "a11y/message.hpp"

namespace folionix::a11y {
namespace {

TEST(CheckerMessages, FillsPlaceholdersInOnePass) {
    struct Case {
        std::string_view template_text;
        MessageArgs args;
        std::string filled;
    };
    // A placeholder without a value stays as written, and the first of two values for one key
    // wins. In the last row the stray brace opens a placeholder that ends at the next closing
    // brace; it matches no key, so the {p} inside it stays too.
    const std::vector<Case> cases{
        {"Page {p}: {n} untagged content items", {{"{p}", "3"}, {"{n}", "12"}},
         "Page 3: 12 untagged content items"},
        {"Font {} on page {p}", {{"{p}", "1"}}, "Font {} on page 1"},
        {"no braces", {{"{p}", "1"}}, "no braces"},
        {"Page {p} {unclosed", {{"{p}", "2"}}, "Page 2 {unclosed"},
        {"{p}{p}", {{"{p}", "a"}, {"{p}", "b"}}, "aa"},
        {"{x}", {{"{x}", "{p}"}, {"{p}", "no"}}, "{p}"},
        {"stray { before {p}", {{"{p}", "1"}}, "stray { before {p}"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fill_placeholders(c.template_text, c.args), c.filled) << c.template_text;
    }
}

TEST(CheckerMessages, ElementMessagesRenderThroughTheTranslator) {
    // Page indexes start at 0 but texts count from 1, so 0 reads as page 1.
    const Message with_page = checker::element_message(0, "H3", cos::ObjectId{12, 0},
                                                       "H{n} follows an H{d}; headings should not skip levels",
                                                       {{"{n}", "3"}, {"{d}", "1"}});
    EXPECT_EQ(with_page.text, "H3 element on page 1: H3 follows an H1; headings should not skip levels");
    EXPECT_EQ(with_page.template_text, "{ty} element on page {p}: {what}");
    EXPECT_EQ(with_page.element, (cos::ObjectId{12, 0}));
    EXPECT_EQ(with_page.render([](std::string_view s) { return std::string(s); }), with_page.text);

    std::vector<std::string> asked;
    const Translator german = [&](std::string_view s) {
        asked.emplace_back(s);
        if (s == "{ty} element on page {p}: {what}") return std::string("{ty}-Element auf Seite {p}: {what}");
        if (s == "H{n} follows an H{d}; headings should not skip levels") return std::string("H{n} nach H{d}");
        return std::string(s);
    };
    EXPECT_EQ(with_page.render(german), "H3-Element auf Seite 1: H3 nach H1");
    EXPECT_EQ(asked.size(), 2u);

    // Without a page the wording leaves that part out. The byte ff is invalid UTF-8 and becomes
    // U+FFFD.
    const Message no_page = checker::element_message(std::nullopt, "Fig\xff", std::nullopt, "no alternate text", {});
    EXPECT_EQ(no_page.text, "Fig\xef\xbf\xbd element: no alternate text");

    // Without a "{what}" only the template is translated; values from the document are not.
    const Message plain = Message::plain("{} annotation on page {p} isn't tagged", {{"{p}", "2"}, {"{}", "Link"}});
    // The translator holds this list by reference, so the earlier lookups must go before counting
    // again.
    asked.clear();
    EXPECT_EQ(plain.render(german), "Link annotation on page 2 isn't tagged");
    EXPECT_EQ(asked, std::vector<std::string>{"{} annotation on page {p} isn't tagged"});
}

}  // namespace
}  // namespace folionix::a11y
