/*
 * Builds small documents with a page label tree and checks reading, label texts and writing. The
 * reading tests put hand-made trees into the catalog and compare the sorted ranges or the exact
 * error, with the depth, entry and byte limits tried on both sides of their bounds. The text tests
 * turn ranges into the label of each page. The writing tests read back what was stored and check
 * that a refused list changes nothing in the document.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "cos/page_labels.hpp"
#include "cos/text_string.hpp"
#include "fixtures.hpp"
#include "organize/page_label_reader.hpp"
#include "organize/page_label_writer.hpp"

namespace folionix::organize {
namespace {

using testing::Builder;
using testing::name;

// One-letter names keep the tables below readable; they match the style names a PDF uses, where
// the case of the letter matters.
constexpr LabelStyle D = LabelStyle::Decimal;
constexpr LabelStyle R = LabelStyle::UpperRoman;
constexpr LabelStyle r = LabelStyle::LowerRoman;
constexpr LabelStyle A = LabelStyle::UpperLetters;
constexpr LabelStyle a = LabelStyle::LowerLetters;
constexpr LabelStyle none = LabelStyle::PrefixOnly;
constexpr std::uint32_t kMax32 = std::numeric_limits<std::uint32_t>::max();

// Puts the common opening before a reason, so the tables hold only the part that differs between
// errors.
std::string failure(std::string_view reason) {
    return "Page labels could not be processed: " + std::string(reason);
}

// A document with `pages` pages whose catalog's /PageLabels is made by `tree` (which may add
// objects of its own first).
struct LabelledDoc {
    Builder b;

    // The pages are bare: labels depend on how many pages there are, not on what they hold.
    explicit LabelledDoc(std::size_t pages = 10) {
        cos::Array kids;
        for (std::size_t i = 0; i < pages; ++i)
            kids.emplace_back(b.add(cos::Dictionary{{"Type", name("Page")}}));
        b.set_root(std::move(kids));
    }

    // Works on a clone of the catalog, object 2, and stores it under the same number, so the
    // trailer still finds it. A second call replaces the earlier tree, which the budget tests use
    // to try two trees on one document.
    void set_tree(cos::Object tree) {
        cos::Object catalog = b.doc.get_object(2)->clone();
        catalog.as_dict()->set("PageLabels", std::move(tree));
        b.doc.replace_object(2, 0, std::move(catalog));
    }

    // Returns a copy, so a catalog taken before a write can be compared with the one after it.
    cos::Dictionary catalog() const { return *b.doc.get_object(2)->as_dict(); }
};

// A key is written only if its value is given. A null `st` means no `St` entry, which is how a
// case sets a prefix and leaves the first number at its default.
cos::Dictionary label(std::optional<std::string_view> style, cos::Object st = cos::Null{},
                      std::optional<std::string_view> prefix = std::nullopt) {
    cos::Dictionary d;
    if (style)
        d.set("S", name(*style));
    if (!st.is_null())
        d.set("St", std::move(st));
    if (prefix)
        d.set("P", cos::Object::string(*prefix));
    return d;
}

cos::Object nums_node(cos::Array nums) {
    return cos::Dictionary{{"Nums", std::move(nums)}};
}

// `count` references in a row ending at `target`; returns the first.
cos::ObjectId reference_chain(Builder& b, cos::Object target, int count) {
    // The target itself counts as the first of `count`: with 32 there are 31 objects that hold
    // only a reference, and the reference to the returned id makes the 32nd step.
    cos::ObjectId id = b.add(std::move(target));
    for (int i = 1; i < count; ++i)
        id = b.add(cos::Object(id));
    return id;
}

struct ReadCase {
    const char* what;
    // A function rather than a finished object, because kids and indirect labels must first be
    // added to the document the case runs in.
    std::function<cos::Object(Builder&)> tree;
    std::vector<PageLabelRange> ranges;  // expected when `error` is empty
    std::string error = {};
};

TEST(PageLabelReading, TreesOfEveryShapeGiveSortedRangesOrTheirError) {
    const std::vector<ReadCase> cases = {
        {"two ranges", [](Builder&) { return nums_node({0, label("r"), 4, label("D")}); },
         {{"", 0, 1, r}, {"", 4, 1, D}}},
        {"every style, prefix and start",
         [](Builder&) {
             // The keys are out of order and must come back as 0, 2, 5, 7, 9. The last prefix is
             // UTF-16BE with its byte-order mark, read as the two UTF-8 bytes C3 A9; its length is
             // given as 4 because it contains a zero byte.
             return nums_node({5, label("A", 3), 0, label("R", cos::Null{}, "x"), 2,
                               label("a", 27), 7, label(std::nullopt, 9, "P-"), 9,
                               label("D", 10, std::string("\xFE\xFF\x00\xE9", 4))});
         },
         {{"x", 0, 1, R}, {"", 2, 27, a}, {"", 5, 3, A}, {"P-", 7, 9, none}, {"\xC3\xA9", 9, 10, D}}},
        {"Nums and Kids both read; the later same key wins",
         [](Builder& b) {
             // Key 1 stands in the root with style D and in the kid with style a. The kid's wins,
             // so a node's own `Nums` are read before its `Kids`. The limits 7 to 8 match none of
             // the keys and have no effect.
             const cos::ObjectId kid = b.add(nums_node({1, label("a"), 3, label("R")}));
             return cos::Dictionary{{"Limits", cos::Array{7, 8}},
                                    {"Kids", cos::Array{kid}},
                                    {"Nums", cos::Array{1, label("D"), 0, label("r")}}};
         },
         {{"", 0, 1, r}, {"", 1, 1, a}, {"", 3, 1, R}}},
        {"repeated key within one array: the later wins",
         [](Builder&) { return nums_node({2, label("D"), 2, label("a")}); }, {{"", 2, 1, a}}},
        {"odd array: the unpaired key is ignored",
         [](Builder&) { return nums_node({0, label("D"), 3}); }, {{"", 0, 1, D}}},
        {"keys that are not whole numbers of 0 or more are skipped",
         [](Builder&) {
             // Of these keys only 3.0 is kept: a real number counts if it has no fraction, while
             // -1, 2.5, a name and the string "4" do not.
             return nums_node({-1, label("D"), 2.5, label("D"), name("x"), label("D"), 3.0,
                               label("r"), cos::Object::string("4"), label("D")});
         },
         {{"", 3, 1, r}}},
        {"odd first numbers",
         [](Builder&) {
             // A first number that is below 1, has a fraction or is not a number falls back to 1.
             // Reals without a fraction are taken, as 7.0 is, up to the largest 32-bit value.
             return nums_node({0, label("D", 0), 1, label("D", -5), 2, label("D", 2.5), 3,
                               label("D", 7.0), 4, label("D", cos::Object::string("9")), 5,
                               label("D", 4294967295.0)});
         },
         {{"", 0, 1, D}, {"", 1, 1, D}, {"", 2, 1, D}, {"", 3, 7, D}, {"", 4, 1, D},
          {"", 5, kMax32, D}}},
        {"styles that are no one-letter style name",
         [](Builder&) {
             // `label` can write only a name as the style, so the number is set by hand. A bad
             // style does not drop the range: it stays, with its prefix alone.
             cos::Dictionary number_style = label(std::nullopt);
             number_style.set("S", 1);
             return nums_node({0, label("Roman"), 1, label("d"), 2, number_style});
         },
         {{"", 0, 1, none}, {"", 1, 1, none}, {"", 2, 1, none}}},
        {"a first number past 32 bits is capped without a style",
         [](Builder&) { return nums_node({0, label(std::nullopt, std::int64_t{4294967296})}); },
         {{"", 0, kMax32, none}}},
        {"a first number past 32 bits with a style",
         [](Builder&) { return nums_node({0, label("D", std::int64_t{4294967296})}); },
         {},
         failure("a first number exceeds the supported integer range")},
        {"values of other kinds are skipped",
         [](Builder& b) {
             // A stream can serve as a label through its dictionary, giving the range at 2. The 7
             // and the null give no range, the numeric prefix is dropped but its range kept, and a
             // kid with `Nums` and `Kids` of the wrong kind adds nothing.
             const cos::ObjectId stream = b.add(cos::Stream::make(label("a"), {}));
             cos::Dictionary prefix_number = label("D");
             prefix_number.set("P", 12);
             return cos::Dictionary{
                 {"Kids", cos::Array{b.add(cos::Dictionary{{"Nums", 5}, {"Kids", name("x")}})}},
                 {"Nums", cos::Array{0, 7, 1, b.add(cos::Null{}), 2, stream, 3, prefix_number}}};
         },
         {{"", 2, 1, a}, {"", 3, 1, D}}},
        {"indirect Nums, Kids, labels and prefixes",
         [](Builder& b) {
             // Every part that may be indirect is so here, from the root down to the prefix
             // string.
             const cos::ObjectId p = b.add(cos::Object::string("ix-"));
             cos::Dictionary l = label("r");
             l.set("P", p);
             const cos::ObjectId nums = b.add(cos::Array{0, b.add(l)});
             const cos::ObjectId kid = b.add(cos::Dictionary{{"Nums", nums}});
             return b.add(cos::Dictionary{{"Kids", b.add(cos::Array{kid})}});
         },
         {{"ix-", 0, 1, r}}},
        {"a label reached through 32 references",
         [](Builder& b) { return nums_node({0, reference_chain(b, label("D"), 32)}); },
         {{"", 0, 1, D}}},
        {"a label reached through 33 references",
         [](Builder& b) { return nums_node({0, reference_chain(b, label("D"), 33)}); },
         {},
         failure("a number tree reference is cyclic or too deeply nested")},
        {"a reference loop",
         [](Builder& b) {
             // x is added as null first, because y needs its number; then x is pointed back at y,
             // which closes the loop.
             const cos::ObjectId x = b.add(cos::Null{});
             const cos::ObjectId y = b.add(cos::Object(x));
             b.doc.replace_object(x.number, 0, y);
             return nums_node({0, x});
         },
         {},
         failure("a number tree reference is cyclic or too deeply nested")},
        {"Kids naming one node twice",
         [](Builder& b) {
             // This tree has no loop, but a node met twice is refused all the same.
             const cos::ObjectId kid = b.add(nums_node({0, label("D")}));
             return cos::Dictionary{{"Kids", cos::Array{kid, kid}}};
         },
         {},
         failure("the number tree repeats a node or contains a cycle")},
        {"a kid that is the root",
         [](Builder& b) {
             // The root needs its own number inside its kids, hence the null object that is
             // replaced once the number is known.
             const cos::ObjectId root = b.add(cos::Null{});
             b.doc.replace_object(root.number, 0, cos::Dictionary{{"Kids", cos::Array{root}}});
             return root;
         },
         {},
         failure("the number tree repeats a node or contains a cycle")},
        {"a raw prefix of 2051 bytes",
         [](Builder&) {
             // The two bytes of the byte-order mark and 2049 more make 2051, one over the limit
             // for raw bytes.
             return nums_node({0, label("D", cos::Null{}, "\xFE\xFF" + std::string(2049, 'a'))});
         },
         {},
         failure("a raw prefix exceeds 2050 bytes")},
        {"a decoded prefix of 1025 bytes",
         [](Builder&) { return nums_node({0, label("D", cos::Null{}, std::string(1025, 'a'))}); },
         {},
         failure("a decoded prefix exceeds 1024 UTF-8 bytes")},
        {"a prefix of 1024 bytes",
         [](Builder&) { return nums_node({0, label("D", cos::Null{}, std::string(1024, 'a'))}); },
         {{std::string(1024, 'a'), 0, 1, D}}},
    };
    for (const ReadCase& c : cases) {
        // A new document for each case, so objects added by one tree can't be met by the next.
        LabelledDoc doc;
        doc.set_tree(c.tree(doc.b));
        const auto read = read_page_labels(doc.b.doc);
        if (c.error.empty()) {
            ASSERT_TRUE(read) << c.what << ": " << read.error().to_string();
            EXPECT_EQ(*read, c.ranges) << c.what;
        } else {
            ASSERT_FALSE(read) << c.what;
            EXPECT_EQ(read.error().to_string(), c.error) << c.what;
        }
    }
}

// A chain of nodes, each the only kid of the one above, `levels` below the root; the lowest
// holds `last_kids`.
cos::Object kids_chain(Builder& b, int levels, cos::Array last_kids) {
    // Builds from the bottom up: each turn stores the node so far as an object and wraps it in a
    // parent. The top node is returned unstored, so the caller puts it directly into the catalog.
    cos::Object node = cos::Dictionary{{"Kids", std::move(last_kids)}};
    for (int i = 0; i < levels; ++i)
        node = cos::Dictionary{{"Kids", cos::Array{b.add(std::move(node))}}};
    return node;
}

TEST(PageLabelReading, DepthAndBudgetsAreEnforcedAtTheirBounds) {
    {
        LabelledDoc doc;  // lowest node at depth 32 with no kids
        doc.set_tree(kids_chain(doc.b, 32, {}));
        EXPECT_TRUE(read_page_labels(doc.b.doc));
    }
    {
        LabelledDoc doc;  // ... and with one
        // With 32 levels the lowest node is at depth 32, which is allowed. This leaf would be at
        // 33, so the same chain fails as soon as it has a kid.
        const cos::ObjectId leaf = doc.b.add(nums_node({0, label("D")}));
        doc.set_tree(kids_chain(doc.b, 32, {leaf}));
        EXPECT_EQ(read_page_labels(doc.b.doc).error().to_string(),
                  failure("the number tree is too deep"));
    }
    // The root costs one unit, every pair one more.
    const auto many_pairs = [](std::size_t pairs) {
        cos::Array nums;
        for (std::size_t i = 0; i < pairs; ++i) {
            nums.emplace_back(static_cast<std::int64_t>(i));
            // A null label gives no range, but its pair still costs a unit: the budget limits the
            // work of reading, not the number of results.
            nums.emplace_back(cos::Null{});
        }
        return nums;
    };
    {
        LabelledDoc doc;
        // The root's unit plus one less than the budget in pairs uses it up exactly; one more pair
        // fails.
        doc.set_tree(nums_node(many_pairs(kLabelEntryBudget - 1)));
        EXPECT_TRUE(read_page_labels(doc.b.doc));
        doc.set_tree(nums_node(many_pairs(kLabelEntryBudget)));
        EXPECT_EQ(read_page_labels(doc.b.doc).error().to_string(),
                  failure("the number tree has too many entries"));
    }
    {
        // 4 MiB of prefixes is the most a tree may hold.
        LabelledDoc doc;
        // All 4096 ranges share this one label object, yet its prefix counts again for each: 4096
        // times 1024 bytes is exactly 4 MiB. The extra range with the one-byte prefix "q" then
        // goes over.
        const cos::ObjectId label_id =
            doc.b.add(label("D", cos::Null{}, std::string(kMaxLabelBytes, 'p')));
        cos::Array nums;
        for (std::int64_t i = 0; i < 4096; ++i) {
            nums.emplace_back(i);
            nums.emplace_back(label_id);
        }
        doc.set_tree(nums_node(nums));
        EXPECT_EQ(read_page_labels(doc.b.doc).value().size(), 4096u);
        nums.emplace_back(std::int64_t{4096});
        nums.emplace_back(label("D", cos::Null{}, "q"));
        doc.set_tree(nums_node(std::move(nums)));
        EXPECT_EQ(read_page_labels(doc.b.doc).error().to_string(),
                  failure("decoded prefixes exceed 4 MiB in total"));
    }
}

TEST(PageLabelReading, DocumentsWithoutATreeHaveNoRanges) {
    LabelledDoc doc;
    EXPECT_EQ(read_page_labels(doc.b.doc).value(), std::vector<PageLabelRange>{});
    doc.set_tree(cos::Object(cos::ObjectId{999, 0}));  // a missing object reads as Null
    EXPECT_EQ(read_page_labels(doc.b.doc).value(), std::vector<PageLabelRange>{});
    doc.set_tree(nums_node({0, label("D")}));
    // A catalog given directly in the trailer and without labels hides the tree set just before;
    // this reads as no ranges, not as an error.
    doc.b.doc.trailer.set("Root", cos::Dictionary{});
    EXPECT_EQ(read_page_labels(doc.b.doc).value(), std::vector<PageLabelRange>{});
}

TEST(PageLabelText, NumbersInEveryStyle) {
    struct Case {
        LabelStyle style;
        std::uint32_t number;
        std::uint64_t limit;
        std::optional<std::string> text;
    };
    // Letters repeat instead of counting on: 26 is "z", 27 "aa", 28 "BB" and 53 "AAA", so the
    // length grows by one every 26 numbers. Number 0 gives "a" in letters and nothing in Roman.
    // The largest 32-bit number would need over four million M's in Roman, so it must fail by the
    // limit.
    const std::vector<Case> cases = {
        {D, 0, 1024, "0"},         {D, kMax32, 1024, "4294967295"}, {D, 123, 2, std::nullopt},
        {a, 0, 1024, "a"},         {a, 26, 1024, "z"},              {a, 27, 1024, "aa"},
        {a, 52, 1024, "zz"},       {A, 53, 1024, "AAA"},            {A, 28, 1024, "BB"},
        {a, 27, 1, std::nullopt},  {R, 4, 1024, "IV"},              {r, 1994, 1024, "mcmxciv"},
        {r, 0, 1024, ""},          {R, 4000, 1024, "MMMM"},         {r, 8, 3, std::nullopt},
        {r, kMax32, 1024, std::nullopt},                            {none, 77, 0, ""},
    };
    for (const Case& c : cases) {
        const auto text = label_number_text(c.style, c.number, c.limit);
        if (c.text) {
            EXPECT_EQ(text.value_or("(failed)"), *c.text) << c.number;
        } else {
            // The message names 1024 bytes even in the cases that pass a smaller limit.
            ASSERT_FALSE(text) << c.number;
            EXPECT_EQ(text.error().to_string(), failure("a label exceeds 1024 UTF-8 bytes"));
        }
    }
}

TEST(PageLabelText, EveryPageTakesTheRangeItLiesIn) {
    // Page 0 lies before the first range and gets an empty label. Pages 3 and 4 count on from 8,
    // and the range at 20 is never reached with nine pages. From page 6 the Roman numeral would be
    // too long, so the number appears in decimal digits, and it goes on past 32 bits to 4294967296
    // without wrapping round.
    const std::vector<PageLabelRange> ranges = {
        {"", 1, 1, r}, {"A-", 3, 8, D}, {"Cover", 5, 1, none}, {"", 6, kMax32 - 1, R},
        {"x", 20, 1, D}};
    EXPECT_EQ(page_label_texts(ranges, 9),
              (std::vector<std::string>{"", "i", "ii", "A-8", "A-9", "Cover", "4294967294",
                                        "4294967295", "4294967296"}));
    EXPECT_EQ(page_label_texts({}, 2), (std::vector<std::string>{"", ""}));
}

TEST(PageLabelWriting, RangesReadBackAsWrittenInOneNode) {
    LabelledDoc doc(12);
    // Given out of order and with each style once, so the test sees whether the writer sorts by
    // start page.
    const std::vector<PageLabelRange> ranges = {
        {"App-", 9, 3, A}, {"", 0, 1, r}, {"", 3, 1, D}, {"Grüße ", 5, 2, a},
        {"Cover", 7, 1, none}, {"", 8, 40, R}};
    ASSERT_TRUE(write_page_labels(doc.b.doc, ranges));

    std::vector<PageLabelRange> sorted = ranges;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& x, const auto& y) { return x.start < y.start; });
    EXPECT_EQ(read_page_labels(doc.b.doc).value(), sorted);

    const auto tree = doc.b.doc.resolve_dict(*doc.catalog().get("PageLabels"));
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->size(), 1u);  // no Kids, no Limits
    const cos::Array& nums = *tree->get("Nums")->as_array();
    // Six ranges, each a key followed by its label.
    ASSERT_EQ(nums.size(), 12u);
    // The label of range i stands at index 2i + 1. Resolving it makes the checks hold whether the
    // label is stored directly or as an object of its own.
    const auto stored = [&](std::size_t i) { return *doc.b.doc.resolve_dict(nums[2 * i + 1]); };
    EXPECT_EQ(nums[0], cos::Object(0));
    EXPECT_EQ(stored(0), (cos::Dictionary{{"S", name("r")}}));
    EXPECT_EQ(stored(1), (cos::Dictionary{{"S", name("D")}}));
    // Printable ASCII prefixes are literal strings; others UTF-16BE; St only when not 1.
    EXPECT_EQ(stored(2), (cos::Dictionary{{"S", name("a")},
                                          {"P", cos::Object(cos::text_string("Grüße "))},
                                          {"St", 2}}));
    EXPECT_EQ(stored(3), (cos::Dictionary{{"P", cos::Object::string("Cover")}}));
    // The range that came first in the list starts at page 9, so after sorting it is the last one
    // stored.
    EXPECT_EQ(stored(5), (cos::Dictionary{{"S", name("A")},
                                          {"P", cos::Object::string("App-")},
                                          {"St", 3}}));

    // An empty list removes the tree and adds nothing.
    const std::size_t objects = doc.b.doc.changes.size();
    ASSERT_TRUE(write_page_labels(doc.b.doc, {}));
    EXPECT_FALSE(doc.catalog().contains_key("PageLabels"));
    EXPECT_EQ(doc.b.doc.changes.size(), objects);
    EXPECT_EQ(read_page_labels(doc.b.doc).value(), std::vector<PageLabelRange>{});
}

// Each case expects an error or an empty text for success. A decimal range from the largest 32-bit
// number overflows on its second page, but it passes if another range takes over at that page, if
// no number is shown, or if the range starts past the last page.
TEST(PageLabelWriting, RefusalsLeaveTheDocumentAsItWas) {
    const std::string label_too_long = failure("a label exceeds 1024 UTF-8 bytes");
    struct Case {
        std::size_t pages;
        std::vector<PageLabelRange> ranges;
        std::string error;  // empty: accepted
    };
    // After 1020 bytes of prefix four digits fit: 88888 is too long, and 9990 over 100 pages
    // reaches 10089. Page 30000 in letters needs 1154 of them, while 26 * 1024 pages end at
    // exactly 1024. Of 5000 Roman numerals the widest, 4888, has 16 letters, and 1009 + 16 = 1025
    // is one too many, though the numeral of the last page is a single short one.
    const std::vector<Case> cases = {
        {10, {{"", 2, 1, D}, {"", 0, 1, r}, {"", 2, 5, a}}, failure("range start pages must be unique")},
        {10, {{"", 0, 0, D}},
         failure("range starts and first numbers must be valid positive PDF integers")},
        {10, {{"", -1, 1, D}},
         failure("range starts and first numbers must be valid positive PDF integers")},
        {10, {{std::string(1025, 'p'), 0, 1, none}}, failure("a prefix exceeds 1024 UTF-8 bytes")},
        // The first page's label must fit; so must the widest one of the range.
        {1, {{std::string(1020, 'p'), 0, 88888, D}}, label_too_long},
        {1, {{std::string(1020, 'p'), 0, 8888, D}}, ""},
        {100, {{std::string(1020, 'p'), 0, 9990, D}}, label_too_long},
        {30000, {{"", 0, 1, a}}, label_too_long},
        {26 * 1024, {{"", 0, 1, a}}, ""},
        {5000, {{"", 0, 1, R}}, ""},
        {5000, {{std::string(1009, 'p'), 0, 1, R}}, label_too_long},
        {2, {{"", 0, kMax32, D}}, failure("a page number overflows")},
        {2, {{"", 0, kMax32, D}, {"", 1, 1, D}}, ""},
        {2, {{"", 0, kMax32, none}}, ""},
        // A range past the last page is stored unchecked.
        {10, {{"", 100, kMax32, D}}, ""},
    };
    for (const Case& c : cases) {
        LabelledDoc doc(c.pages);
        // Both are taken before the write, to show that a refusal neither touches the catalog nor
        // leaves label objects behind.
        const auto before_catalog = doc.catalog();
        const std::size_t before_objects = doc.b.doc.changes.size();
        const auto written = write_page_labels(doc.b.doc, c.ranges);
        if (c.error.empty()) {
            EXPECT_TRUE(written) << c.pages << ": " << written.error().to_string();
            continue;
        }
        ASSERT_FALSE(written) << c.error;
        EXPECT_EQ(written.error().to_string(), c.error);
        EXPECT_EQ(doc.catalog(), before_catalog) << c.error;
        EXPECT_EQ(doc.b.doc.changes.size(), before_objects) << c.error;
    }

    LabelledDoc doc(1);
    std::vector<PageLabelRange> too_many;
    // Starts past the only page are accepted, so nothing but the number of entries can refuse this
    // list. As in reading, the node costs one unit, so as many ranges as the budget are one too
    // many, and after `pop_back` they fit.
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(kLabelEntryBudget); ++i)
        too_many.push_back({"", i, 1, D});
    EXPECT_EQ(write_page_labels(doc.b.doc, too_many).error().to_string(),
              failure("the number tree has too many entries"));
    too_many.pop_back();
    EXPECT_TRUE(write_page_labels(doc.b.doc, too_many));

    Builder no_tree;
    // Without a catalog there are no pages to label, and the error names the page tree instead of
    // the labels.
    no_tree.doc.trailer.remove("Root");
    EXPECT_EQ(write_page_labels(no_tree.doc, {{"", 0, 1, D}}).error().to_string(),
              "the document has no page tree");
}

TEST(PageLabelWriting, WidestRomanNumeralOfASpan) {
    // Finds the answer the slow way, by writing out every numeral in the span. The limit of 1024
    // is far above the longest of them, so the result can be used without a check.
    const auto brute = [](std::uint64_t low, std::uint64_t high) {
        std::uint64_t widest = 0;
        for (std::uint64_t n = low; n <= high; ++n)
            widest = std::max<std::uint64_t>(widest, cos::page_labels::roman_numeral(n, 1024)->size());
        return widest;
    };
    // The widest numeral is often not at either end of a span: 3999 has nine letters but 4001 only
    // five, and several spans begin just after a long numeral such as 888 or 1888, which must not
    // be counted.
    for (auto [low, high] : std::vector<std::pair<std::uint64_t, std::uint64_t>>{
             {1, 1}, {1, 7}, {1, 4888}, {9, 11}, {889, 1001}, {2000, 2001}, {1889, 3000},
             {3999, 4001}, {12, 12345}, {777, 999}}) {
        EXPECT_EQ(widest_roman_length(low, high), brute(low, high)) << low << ".." << high;
    }
    // A fixed number that does not depend on the slow search: MMMMDCCCLXXXVIII has four letters
    // for each of its four digits.
    EXPECT_EQ(widest_roman_length(1, 5000), 16u);  // at 4888
}

}  // namespace
}  // namespace folionix::organize
