/*
 * Checks how a page's content streams are read as one run of operations and written back with
 * chosen operations replaced, and how a font's writing mode is found. The content tests call
 * read_page_text, key their replacements by an operation's index in its list, pass both to
 * write_back_replacements and then decode the streams the page now names. The writing mode tests
 * build fonts and CMap streams in the fixture's own document and compare the complete result of
 * font_is_vertical, value or error.
 */
#include <gtest/gtest.h>

#include "edit/text/page_content.hpp"
#include "edit/text/writing_mode.hpp"
#include "text_fixtures.hpp"

namespace folionix::edit {
namespace {

using testing::Builder;
using testing::contents_of;
using testing::decoded;
using testing::plain_stream;
using testing::TextPage;

std::string as_text(const cos::Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Each stream holds one byte and gains a space, so the ends are 2 and 4: an end counts the added
// space and is the offset where the next stream begins. Without the space, tokens of neighbouring
// streams could run together.
TEST(PageContent, JoinsStreamsWithASpaceAfterEach) {
    TextPage page({"q", "Q"});
    const auto text = read_page_text(page.doc(), 0);
    ASSERT_TRUE(text);
    EXPECT_EQ(as_text(text->joined.bytes), "q Q ");
    EXPECT_EQ(text->joined.ends, (std::vector<std::uint64_t>{2, 4}));
    EXPECT_EQ(text->operations.size(), 2u);
}

// The references are compared, so writing the same bytes into a new stream object would fail here
// too.
TEST(PageContent, WriteBackWithoutReplacementsKeepsEveryStreamObject) {
    TextPage page({"BT /F1 10 Tf (a)Tj", "(b) Tj ET", "q Q"});
    const cos::Array before = contents_of(page.doc(), page.page);
    const auto text = read_page_text(page.doc(), 0);
    ASSERT_TRUE(text);
    ASSERT_TRUE(write_back_replacements(page.doc(), *text, {}));
    EXPECT_EQ(contents_of(page.doc(), page.page), before);
}

TEST(PageContent, OnlyTheStreamHoldingAnEditChanges) {
    TextPage page({"BT /F1 10 Tf", "(a)Tj", "ET"});
    const cos::Array before = contents_of(page.doc(), page.page);
    const auto text = read_page_text(page.doc(), 0);
    ASSERT_TRUE(text);
    // Indexes run on through all the streams: BT is 0, Tf 1, Tj 2 and ET 3. Operation 2 therefore
    // lies in the second stream, the one expected to change.
    ASSERT_EQ(text->operations[2].op, "Tj");
    OperationReplacements replacements;
    replacements[2] = {content::Operation::make("Tj", {cos::Object::string("b")})};
    ASSERT_TRUE(write_back_replacements(page.doc(), *text, std::move(replacements)));
    const cos::Array after = contents_of(page.doc(), page.page);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0], before[0]);
    // The entry itself differs, so the edited stream is stored under a new reference while its
    // neighbours keep theirs.
    EXPECT_NE(after[1], before[1]);
    EXPECT_EQ(after[2], before[2]);
    EXPECT_EQ(decoded(page.doc(), after[1]), "(b) Tj\n");
    const cos::SharedObject stream = page.doc().resolve(after[1]);
    EXPECT_TRUE(stream->as_stream()->dict.get("Filter")->is_name("FlateDecode"));
}

TEST(PageContent, ReplacementStartsOnANewLineOnlyAfterNonWhiteBytes) {
    struct Case {
        const char* content;
        std::size_t index;
        const char* expected;
    };
    // In the first case a space precedes the operation, so no line break is put before it, and the
    // old " ET" follows the break that ends the replacement. In the second the bytes before it end
    // in "Tj", so a break is needed. In the third nothing comes before it.
    const Case cases[] = {
        {"BT /F1 10 Tf ET", 1, "BT /F2 9 Tf\n ET"},
        {"(a)Tj(b)Tj", 1, "(a)Tj\n/F2 9 Tf\n"},
        {"(a)Tj", 0, "/F2 9 Tf\n"},
    };
    for (const Case& c : cases) {
        Builder builder;
        const cos::ObjectId stream = builder.add(plain_stream(c.content));
        const cos::ObjectId page =
            builder.add_page({{"Contents", stream}, {"Keep", cos::Object::name("me")}});
        const auto text = read_page_text(builder.doc, 0);
        ASSERT_TRUE(text);
        OperationReplacements replacements;
        replacements[c.index] = {content::Operation::make(
            "Tf", {cos::Object::name("F2"), cos::Object(std::int64_t{9})})};
        ASSERT_TRUE(write_back_replacements(builder.doc, *text, std::move(replacements)));
        const cos::Array after = contents_of(builder.doc, page);
        ASSERT_EQ(after.size(), 1u);
        // A single reference stays a single reference.
        EXPECT_TRUE(after[0].as_reference()) << c.content;
        EXPECT_EQ(decoded(builder.doc, after[0]), c.expected) << c.content;
    }
}

// The removed bytes are "1 g" with its operand, not the white space around them, which is why two
// spaces are left between q and Q.
TEST(PageContent, EmptyReplacementDeletesTheOperationOnly) {
    TextPage page({"q 1 g Q"});
    const auto text = read_page_text(page.doc(), 0);
    ASSERT_TRUE(text);
    OperationReplacements replacements;
    replacements[1] = {};
    ASSERT_TRUE(write_back_replacements(page.doc(), *text, std::move(replacements)));
    EXPECT_EQ(decoded(page.doc(), contents_of(page.doc(), page.page)[0]), "q  Q");
}

// Writing back with nothing to replace still gives the page a Contents entry, an empty array.
// Reading a page index past the end is an error rather than an empty result.
TEST(PageContent, PageWithoutContentsGetsAnEmptyArray) {
    Builder builder;
    const cos::ObjectId page = builder.add_page();
    const auto text = read_page_text(builder.doc, 0);
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->items.empty());
    ASSERT_TRUE(write_back_replacements(builder.doc, *text, {}));
    const cos::Dictionary dict = testing::dict_of(builder.doc, page);
    ASSERT_TRUE(dict.get("Contents")->as_array());
    EXPECT_TRUE(dict.get("Contents")->as_array()->empty());
    EXPECT_EQ(read_page_text(builder.doc, 5).error(), Error::page_missing(5));
}

// Writing modes of Type0 fonts, including hostile CMap chains.
class WritingMode : public ::testing::Test {
  protected:
    Builder builder;

    // Returns a reference to a stream with this text and these dictionary entries, so a case can
    // set the writing mode in either place or in both.
    cos::ObjectId cmap(std::string text, cos::Dictionary dict = {}) {
        return builder.add(plain_stream(text, std::move(dict)));
    }
    // The encoding may be a name, a direct dictionary or a reference to a CMap stream. The subtype
    // is Type0 unless a case sets another.
    Result<bool> vertical(cos::Object encoding, std::string_view subtype = "Type0") {
        const cos::Dictionary font{{"Subtype", cos::Object::name(subtype)},
                                   {"Encoding", std::move(encoding)}};
        return font_is_vertical(builder.doc, font);
    }
};

// The cases fix the precedence: a WMode in the CMap's text beats the one in its dictionary, and
// the last of two in the text counts. 1.0 is accepted as 1, while 2 and 0.5 are errors. A font
// that isn't Type0 is horizontal even with Identity-V.
TEST_F(WritingMode, Table) {
    const auto is = [](bool v) { return Result<bool>(v); };
    const auto fails = [](const char* text) {
        return Result<bool>(std::unexpected(Error::message(text)));
    };
    EXPECT_EQ(vertical(cos::Object::name("Identity-V")), is(true));
    EXPECT_EQ(vertical(cos::Object::name("Identity-H")), is(false));
    EXPECT_EQ(vertical(cos::Object::name("V")), is(false));
    EXPECT_EQ(vertical(cos::Object::name("Identity-V"), "TrueType"), is(false));
    EXPECT_EQ(vertical(cos::Dictionary{}), fails("the text encoding is invalid"));
    EXPECT_EQ(vertical(cmap("garbage", {{"WMode", 1}})), is(true));
    EXPECT_EQ(vertical(cmap("/WMode 1 def", {{"WMode", 0}})), is(true));
    EXPECT_EQ(vertical(cmap("/WMode 0 def /WMode 1 def")), is(true));
    EXPECT_EQ(vertical(cmap("/WMode 1.0 def")), is(true));
    EXPECT_EQ(vertical(cmap("/WMode 2 def")), fails("the text writing mode is invalid"));
    EXPECT_EQ(vertical(cmap("/WMode 0.5 def")), fails("the text writing mode is invalid"));
    EXPECT_EQ(vertical(cmap("", {{"WMode", 0.5}})), fails("the text writing mode is invalid"));
    EXPECT_EQ(vertical(cmap("/UniGB-UTF16-V usecmap")), is(true));
    EXPECT_EQ(vertical(cmap("/CIDInit /ProcSet findresource begin end")), is(false));
}

// The reference does lead to the name Type0, but it is not followed when the subtype is read, so
// the font counts as horizontal in spite of Identity-V.
TEST_F(WritingMode, SubtypeWrittenAsAReferenceIsHorizontal) {
    const cos::ObjectId type0 = builder.add(cos::Object::name("Type0"));
    const cos::Dictionary font{{"Subtype", type0}, {"Encoding", cos::Object::name("Identity-V")}};
    EXPECT_EQ(font_is_vertical(builder.doc, font), Result<bool>(false));
}

TEST_F(WritingMode, HostileChainsEndWithTheirOwnMessage) {
    // Two CMaps naming each other.
    const cos::ObjectId first = cmap("");
    const cos::ObjectId second = cmap("", {{"UseCMap", first}});
    // The loop can only be closed afterwards: the second CMap needs the first one's id, so the
    // first is replaced once the second exists.
    builder.doc.replace_object(first.number, 0, plain_stream("", {{"UseCMap", second}}));
    EXPECT_EQ(vertical(first),
              Result<bool>(std::unexpected(Error::message("the text encoding is cyclic"))));

    // Chains of seven and eight CMap streams without a writing mode.
    const auto chain = [&](int length) {
        cos::ObjectId head{};
        for (int i = 0; i < length; ++i) {
            cos::Dictionary dict;
            // The first stream made is the end of the chain and names no other. Each later one
            // points to the stream before it, so the id returned is the outermost CMap.
            if (i > 0)
                dict.set("UseCMap", head);
            head = cmap("", std::move(dict));
        }
        return head;
    };
    // Seven streams are followed to the end and default to horizontal; the eighth goes past the
    // limit and is an error. The pair fixes the limit from both sides.
    EXPECT_EQ(vertical(chain(7)), Result<bool>(false));
    EXPECT_EQ(
        vertical(chain(8)),
        Result<bool>(std::unexpected(Error::message("the text encoding is nested too deeply"))));
}

}  // namespace
}  // namespace folionix::edit
