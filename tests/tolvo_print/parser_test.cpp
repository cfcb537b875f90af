/*
 * Feeds short texts to the PDF object parser and checks the object built, the place where the
 * cursor stops and the limits on depth, object count and token bytes. Parsed objects are turned
 * back into a plain text form, so one table can compare nested values as strings. The cursor
 * matters as much as the value, because the caller reads on from there.
 */
#include "tolvo/print/parser.hpp"

#include <gtest/gtest.h>

namespace folionix::tolvo_print {
namespace {

// Only a view: the text must outlive the parser that reads it, which is why the long inputs below
// are kept in named strings.
std::span<const std::uint8_t> span_of(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The object written back in a plain form, to compare with an expectation: references "n g R",
// numbers and strings as their tokens, names with a slash.
std::string shown(const Object& object) {
    // std::visit needs an overload for whatever the object can hold, so a new kind of object that
    // none of these accepts stops the build here.
    struct Show {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(const Number& n) const { return "#" + n.token; }
        std::string operator()(const Name& n) const { return "/" + n.bytes; }
        std::string operator()(const StringToken& s) const { return s.token; }
        std::string operator()(const Array& a) const {
            std::string out = "[";
            // A length above 1 means something follows the opening bracket, so spaces fall only
            // between elements: [1 [2] /X] becomes "[#1 [#2] /X]".
            for (const Object& o : a)
                out += (out.size() > 1 ? " " : "") + shown(o);
            return out + "]";
        }
        std::string operator()(const Dictionary& d) const {
            std::string out = "<<";
            for (const Entry& e : d.entries())
                out += "/" + e.key + " " + shown(e.value) + ";";
            return out + ">>";
        }
        std::string operator()(const Reference& r) const {
            return std::to_string(r.number) + " " + std::to_string(r.generation) + " R";
        }
    };
    return std::visit(Show{}, object.value());
}

TEST(ReadyPdfSyntax, ObjectsAndWhereTheCursorStops) {
    struct Case {
        std::string_view input;
        std::string object;  // empty: the parse fails
        std::uint64_t position = 0;
    };
    // A reference that does not work out falls back to its first number, with the cursor right
    // behind it: "12 0 obj" stops at 2. The same happens when a part is too large, as with
    // 4294967296 (2^32) or generation 65536. Of duplicate keys the later one stays, in the later
    // place, so A follows B.
    const std::vector<Case> cases = {
        {"12 0 R", "12 0 R", 6},
        {"12 0 obj", "#12", 2},
        {"4294967296 0 R", "#4294967296", 10},
        {"12 65536 R", "#12", 2},
        {"-1 0 R", "#-1", 2},
        {"1.2.3 --5", "#1.2.3", 5},
        {"+", ""},
        {".", ""},
        {"/A#20B", "/A B", 6},
        {"/A#2", "/A#2", 4},
        {"/#4a", "/J", 4},
        {"/ x", "/", 1},
        {"<</A 1/B 2/A 3>>", "<</B #2;/A #3;>>", 16},
        {"(a(b)c)", "(a(b)c)", 7},
        {"(a\\)b)", "(a\\)b)", 6},
        {"(abc", ""},
        {"(abc\\", ""},
        {"<41 42>", "<41 42>", 7},
        {"<4142", ""},
        {"[1 [2] /X]", "[#1 [#2] /X]", 10},
        {"% x\nnull", "null", 8},
        {"% x", ""},
        {"nullx", ""},
        {"true]", "true", 4},
        {")", ""},
        {"<</A 1 2>>", ""},
    };
    for (const Case& c : cases) {
        Parser p(span_of(c.input), 1000, 1000);
        const auto object = p.parse_object(0);
        if (c.object.empty()) {
            EXPECT_FALSE(object) << c.input;
            continue;
        }
        ASSERT_TRUE(object) << c.input;
        EXPECT_EQ(shown(*object), c.object) << c.input;
        EXPECT_EQ(p.position, c.position) << c.input;
        EXPECT_FALSE(p.budget_exceeded);
    }
}

TEST(ReadyPdfSyntax, DepthAndBudgetsAreBounded) {
    // The outermost array has depth 0, so 65 brackets put the innermost at depth 64, the last one
    // allowed.
    const std::string deep_ok = std::string(65, '[') + std::string(65, ']');
    Parser ok(span_of(deep_ok), 1000, 1000);
    EXPECT_TRUE(ok.parse_object(0)) << "an empty array at depth 64";
    const std::string too_deep = std::string(66, '[') + "1" + std::string(66, ']');
    Parser deep(span_of(too_deep), 1000, 1000);
    EXPECT_FALSE(deep.parse_object(0));
    EXPECT_FALSE(deep.budget_exceeded) << "depth is syntax, not budget";

    // The array counts as an object too: with its four numbers it makes 5, one over the budget of
    // 4.
    Parser objects(span_of("[1 2 3 4]"), 4, 1000);
    EXPECT_FALSE(objects.parse_object(0));
    EXPECT_TRUE(objects.budget_exceeded);
    Parser tokens(span_of("[(abcdef) 1]"), 100, 7);
    EXPECT_FALSE(tokens.parse_object(0));
    EXPECT_TRUE(tokens.budget_exceeded);
    // Budgets may be used up exactly: array, string and number are 3 objects, and "(abcdef)" with
    // "1" is 8 + 1 = 9 token bytes.
    Parser exact(span_of("[(abcdef) 1]"), 3, 9);
    EXPECT_TRUE(exact.parse_object(0));
    EXPECT_EQ(exact.token_bytes, 9u);
}

TEST(ReadyPdfSyntax, UnsignedNumbersAndKeywords) {
    Parser p(span_of("  % c\n 17 x obj/ objx"), 10, 10);
    EXPECT_EQ(p.read_unsigned(), 17u);
    // The failed read must not swallow the word: the next call still gets "x".
    EXPECT_FALSE(p.read_unsigned());
    EXPECT_EQ(p.take_regular(), "x");
    EXPECT_TRUE(p.expect_keyword("obj"));
    // The slash ended the keyword before it and was left unread; stepping over it brings the
    // cursor to " objx".
    p.position += 1;
    EXPECT_FALSE(p.expect_keyword("obj")) << "objx is another word";
}

}  // namespace
}  // namespace folionix::tolvo_print
