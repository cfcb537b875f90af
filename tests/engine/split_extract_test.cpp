/*
 * Checks cutting an open PDF into several files, by page rule or by byte limit, and copying chosen
 * pages into a new file. Most tests open a corpus file through Session, pass its engine and id to
 * split_document, split_by_size or extract_pages, and reopen the returned bytes to see what was
 * written. Two page numberings meet here: the parts that come back count from 1 with both ends
 * included, while the indices given to extract_pages and the ranges held by SplitParts count from
 * 0. Without the shared corpus the tests skip themselves.
 */
#include "engine/output/split_extract.hpp"

#include <gtest/gtest.h>

#include <set>

#include "cos/credentials.hpp"
#include "organize/page_tree.hpp"
#include "session_fixtures.hpp"

namespace folionix::engine {
namespace {

using testing::kCorpus;

constexpr const char* kElevenPages = "pages/page-labels-11.pdf";

// Bytes that do not open as a PDF count as 0 pages, so a broken part shows up as a wrong count in
// the caller's comparison.
std::uint64_t pages_in(const cos::SharedBuffer& bytes) {
    auto doc = cos::Document::open(bytes, cos::Credentials{});
    return doc ? organize::page_count(*doc).value_or(0) : 0;
}

// Owns an engine with one corpus file opened in it. A failed open is not reported here: id stays
// 0, so a test that needs the document has to check it.
struct Session {
    Engine engine;
    std::uint64_t id = 0;

    explicit Session(const char* file, std::optional<std::string_view> password = std::nullopt) {
        auto opened = engine.open_bytes(file, password, testing::read_file(kCorpus / file));
        if (opened)
            id = *opened;
    }
};

using Ranges = std::vector<std::pair<std::uint64_t, std::uint64_t>>;

// Besides collecting the ranges, this reopens every part and compares its real page count with the
// range it claims: a part for 9 to 11 must hold 11 - 9 + 1 = 3 pages. Tests that call it therefore
// check the contents too.
Ranges ranges_of(const std::vector<SplitPart>& parts) {
    Ranges out;
    for (const SplitPart& part : parts) {
        out.emplace_back(part.first_page, part.last_page);
        EXPECT_EQ(pages_in(part.bytes), part.last_page - part.first_page + 1);
    }
    return out;
}

TEST(SplitExtract, SplitByRule) {
    if (!testing::have_corpus())
        GTEST_SKIP();
    Session session(kElevenPages);
    ASSERT_NE(session.id, 0u);
    // The cuts for at() fall after the given pages, in any order. From 7, 3, 3, 0, 11 the repeated
    // 3 counts once, and 0 and 11 add nothing because a cut there would leave an empty part, so 3
    // and 7 remain. A step larger than the document, such as 20, gives one part.
    const std::vector<std::pair<organize::SplitRule, Ranges>> cases = {
        {organize::SplitRule::every(4), {{1, 4}, {5, 8}, {9, 11}}},
        {organize::SplitRule::every(20), {{1, 11}}},
        {organize::SplitRule::at({7, 3, 3, 0, 11}), {{1, 3}, {4, 7}, {8, 11}}},
    };
    for (const auto& [rule, expected] : cases) {
        auto parts = split_document(session.engine, session.id, rule);
        ASSERT_TRUE(parts) << parts.error().to_string();
        EXPECT_EQ(ranges_of(*parts), expected);
    }
    // A step of 0 must neither fail nor loop: it gives one page per part, as a step of 1 would.
    auto single = split_document(session.engine, session.id, organize::SplitRule::every(0));
    ASSERT_TRUE(single);
    EXPECT_EQ(single->size(), 11u);
}

// The parts come one range at a time; a range that cannot be made stops the walk with its
// reason, and the ranges after it are not made.
TEST(SplitExtract, PartsComeOneAtATimeAndStopAtTheFirstFailure) {
    if (!testing::have_corpus())
        GTEST_SKIP();
    const cos::SharedBuffer bytes = testing::read_file(kCorpus / kElevenPages);
    auto document = cos::Document::open(bytes, cos::Credentials{});
    ASSERT_TRUE(document);
    // The ranges are zero-based with the end left out, so {0, 2} is pages 1 and 2. The second
    // range lies beyond the eleven pages and is the one that must fail; the third is good, which
    // shows that the walk stops by choice.
    SplitParts parts{{{0, 2}, {20, 22}, {2, 3}},
                     0,
                     std::make_shared<const cos::Document>(std::move(*document)),
                     {},
                     {},
                     std::nullopt};
    const std::optional<SplitPart> first = parts.next();
    ASSERT_TRUE(first);
    EXPECT_EQ(ranges_of({*first}), (Ranges{{1, 2}}));
    EXPECT_EQ(parts.next_range, 1u);
    EXPECT_FALSE(parts.next());
    ASSERT_TRUE(parts.error);
    EXPECT_FALSE(parts.next()) << "nothing after a failure";
    // The failing range was counted as taken, moving the index from 1 to 2. The call after it left
    // the index alone, so {2, 3} was not tried.
    EXPECT_EQ(parts.next_range, 2u);
}

TEST(SplitExtract, SplitBySize) {
    if (!testing::have_corpus())
        GTEST_SKIP();
    Session session(kElevenPages);
    // Any page exceeds one byte, so each page starts a part of its own; a large limit keeps all.
    auto small = split_by_size(session.engine, session.id, 1);
    ASSERT_TRUE(small) << small.error().to_string();
    EXPECT_EQ(small->size(), 11u);
    auto large = split_by_size(session.engine, session.id, UINT64_MAX);
    ASSERT_TRUE(large);
    EXPECT_EQ(ranges_of(*large), (Ranges{{1, 11}}));

    // A limit of two pages' worth groups the pages in twos (the pages are alike in size).
    auto one = extract_pages(session.engine, session.id, {0});
    ASSERT_TRUE(one);
    // The limit comes from a real one-page file rather than a fixed number, so it follows the size
    // the writer produces; the 16 bytes are slack.
    auto pairs = split_by_size(session.engine, session.id, 2 * (*one)->size() + 16);
    ASSERT_TRUE(pairs);
    EXPECT_EQ(ranges_of(*pairs).front(), (std::pair<std::uint64_t, std::uint64_t>{1, 2}));
}

TEST(SplitExtract, TheSessionsRendererConfirmsEachPartHandedOut) {
    if (!testing::have_corpus())
        GTEST_SKIP();
    Session session(kElevenPages);
    std::vector<std::uint64_t> asked;
    bool refuse = false;
    // The check holds references to both locals, so setting refuse later changes the answer of the
    // check already installed.
    session.engine.readable_check = [&](const cos::SharedBuffer&, std::optional<std::string_view>,
                                        std::uint64_t pages)
        -> std::expected<void, ReadableFailure> {
        asked.push_back(pages);
        if (refuse)
            return std::unexpected(ReadableFailure{ReadableFailure::Kind::Unreadable, "bad"});
        return {};
    };
    // The pages written alone only to be measured are not shown to the renderer.
    ASSERT_TRUE(split_by_size(session.engine, session.id, UINT64_MAX));
    EXPECT_EQ(asked, std::vector<std::uint64_t>{11});
    asked.clear();
    ASSERT_TRUE(split_document(session.engine, session.id, organize::SplitRule::every(4)));
    // One call per part, in page order, with that part's own page count: eleven pages in fours
    // leave 3 for the last.
    EXPECT_EQ(asked, (std::vector<std::uint64_t>{4, 4, 3}));
    refuse = true;
    const auto refused = extract_pages(session.engine, session.id, {0});
    ASSERT_FALSE(refused);
    // The check's own text, "bad", must survive at the end of the message the caller sees.
    EXPECT_EQ(refused.error().to_string(),
              "the edited document could not be reopened: the file is not a readable PDF: bad");
}

TEST(SplitExtract, ExtractGivesTheChosenPages) {
    if (!testing::have_corpus())
        GTEST_SKIP();
    Session session(kElevenPages);
    auto bytes = extract_pages(session.engine, session.id, {2, 0});
    ASSERT_TRUE(bytes) << bytes.error().to_string();
    EXPECT_EQ(pages_in(*bytes), 2u);
    // Valid indices run from 0 to 10, so 11 is the first one past the end; the message names it as
    // page 12, counting from 1.
    auto beyond = extract_pages(session.engine, session.id, {11});
    ASSERT_FALSE(beyond);
    EXPECT_EQ(beyond.error().to_string(), "page 12 does not exist");
}

TEST(SplitExtract, RefusalsAndTheirTexts) {
    if (!testing::have_corpus())
        GTEST_SKIP();
    // The user password of this file allows neither changing nor assembling pages.
    const char* restricted = "encrypted/R3-user-view-owner-master.pdf";
    Session user(restricted, "view");
    ASSERT_NE(user.id, 0u);
    auto extract = extract_pages(user.engine, user.id, {0});
    ASSERT_FALSE(extract);
    EXPECT_EQ(extract.error().to_string(),
              "the document's security settings don't allow extracting pages; open it with the "
              "owner password to make this change");
    auto split = split_by_size(user.engine, user.id, 1);
    ASSERT_FALSE(split);
    EXPECT_EQ(split.error().to_string(),
              "the document's security settings don't allow splitting the document; open it with "
              "the owner password to make this change");

    // The same file opened with the owner password allows the extraction, so the refusals above
    // come from the permissions and not from the file.
    Session owner(restricted, "master");
    auto allowed = extract_pages(owner.engine, owner.id, {0});
    ASSERT_TRUE(allowed) << allowed.error().to_string();
    EXPECT_EQ(pages_in(*allowed), 1u);

    EXPECT_EQ(split_document(owner.engine, 999, organize::SplitRule::every(1)).error().to_string(),
              "no such document");
    // A document added by hand with a reason and no parsed content stands for a file that could
    // not be read; the refusal must quote that reason.
    OpenDocument unparsed;
    unparsed.not_editable_reason = "the file is damaged";
    const std::uint64_t id = owner.engine.add(std::move(unparsed));
    EXPECT_EQ(extract_pages(owner.engine, id, {0}).error().to_string(),
              "this document can't be edited: the file is damaged");
}

}  // namespace
}  // namespace folionix::engine

namespace folionix::engine {
namespace {

// The first element of a file's identifier and its information dictionary's modification date.
std::pair<std::string, std::string> id_and_date(const cos::SharedBuffer& bytes) {
    // A file that does not open, or lacks an entry, yields empty strings, which the caller's
    // checks then reject.
    auto doc = cos::Document::open(bytes, cos::Credentials{});
    if (!doc)
        return {};
    std::string id;
    if (const cos::Object* ids = doc->trailer.get("ID")) {
        if (const cos::Array* array = ids->as_array(); array && !array->empty()) {
            if (const cos::String* first = (*array)[0].as_string())
                id = first->bytes;
        }
    }
    std::string date;
    if (const cos::Object* info_ref = doc->trailer.get("Info")) {
        if (auto info = doc->resolve_dict(*info_ref)) {
            if (const cos::Object* mod = info->get("ModDate")) {
                if (const cos::String* text = mod->as_string())
                    date = text->bytes;
            }
        }
    }
    return {id, date};
}

// New files from one document, written in the same second, each get a file identifier of their
// own and the session's modification date.
TEST(SplitExtract, PartsGetTheirOwnIdentifierAndTheSessionsDate) {
    if (!testing::have_corpus())
        GTEST_SKIP();
    Session session(kElevenPages);
    // This second is 22:13:20 UTC on 14 November 2023. The clock returns it on every call, so time
    // cannot be what makes the identifiers differ.
    session.engine.clock.now = [] { return std::int64_t{1700000000}; };
    auto parts = split_document(session.engine, session.id, organize::SplitRule::every(4));
    ASSERT_TRUE(parts) << parts.error().to_string();
    auto extracted = extract_pages(session.engine, session.id, {0, 1});
    ASSERT_TRUE(extracted);
    std::set<std::string> ids;
    for (const cos::SharedBuffer& bytes :
         {(*parts)[0].bytes, (*parts)[1].bytes, (*parts)[2].bytes, *extracted}) {
        const auto [id, date] = id_and_date(bytes);
        EXPECT_FALSE(id.empty());
        ids.insert(id);
        EXPECT_TRUE(date.starts_with("D:20231114")) << date;
    }
    // The set drops duplicates, so four entries mean that no two files share an identifier, even
    // though the extracted pages 1 and 2 are also in the first part.
    EXPECT_EQ(ids.size(), 4u);
}

}  // namespace
}  // namespace folionix::engine
