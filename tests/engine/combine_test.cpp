/*
 * Checks how a typed page selection is read, how selected pages of several files are combined, and
 * how clashing form field names are predicted. The parser tests compare zero-based indices or the
 * exact refusal text. The combining tests build documents in memory whose page widths encode file
 * and page, combine them, then reopen the result and read the widths back, so one list of integers
 * shows which pages came out and in what order. The last test sets the predicted renames against
 * the names pdftk lists in the combined file, and is skipped without pdftk.
 */
#include "engine/output/combine.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cos/credentials.hpp"
#include "engine/output/page_selection.hpp"
#include "pages/page.hpp"
#include "session_fixtures.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"
#include "support/document_fixtures.hpp"
#include "support/temp_path.hpp"

namespace folionix::engine {
namespace {

using testing::build_fixture;
using testing::FixtureSpec;
using Pages = std::vector<std::uint64_t>;

// Typed numbers count from 1 and results from 0, so "3, 1-2" gives 2, 0, 1. The page count of 5
// closes an open range: "4-" gives 3, 4. Blank text selects the whole document, empty pieces
// between separators are skipped, a falling range counts down, and a repeated page stays repeated.
TEST(PageSelection, ReadsNumbersAndRangesInTheOrderWritten) {
    const std::vector<std::pair<std::string, Pages>> cases = {
        {"", {0, 1, 2, 3, 4}},
        {" \t ", {0, 1, 2, 3, 4}},
        {"3, 1-2", {2, 0, 1}},
        {"1;1", {0, 0}},
        {" 2 ,, ; +5 ", {1, 4}},
        {"4-", {3, 4}},
        {"-2", {0, 1}},
        {"-", {0, 1, 2, 3, 4}},
        {"5-3", {4, 3, 2}},
        {" 2 - 3 ", {1, 2}},
        {"005", {4}},
    };
    for (const auto& [text, expected] : cases) {
        auto pages = parse_page_selection(text, 5);
        ASSERT_TRUE(pages) << text << ": " << pages.error().to_string();
        EXPECT_EQ(*pages, expected) << text;
    }
}

// One bad piece refuses the whole selection, and the message quotes that piece trimmed: " + " is
// reported as "+". A range splits at its first hyphen, so "1-2-3" is refused over "2-3". A number
// too large for 64 bits is refused as no number at all, so it can't wrap round to a valid page.
TEST(PageSelection, RefusalsSayWhich) {
    const std::vector<std::tuple<std::string, std::uint64_t, std::string>> cases = {
        {"0", 5, "page 0 is out of range (1\u20135)"},
        {"2, 6-", 5, "page 6 is out of range (1\u20135)"},
        {"0099999999999999999999999", 5, "0099999999999999999999999 is not a page number or label"},
        {"x", 5, "x is not a page number or label"},
        {" + ", 5, "+ is not a page number or label"},
        {"1-2-3", 5, "2-3 is not a page number or label"},
        {"1.5", 5, "1.5 is not a page number or label"},
        {" , ; ", 5, "there are no pages to print"},
        {"", 0, "there are no pages to print"},
        {"-", 0, "there are no pages to print"},
        {"1-", 0, "page 1 is out of range (1\u20130)"},
    };
    for (const auto& [text, count, message] : cases) {
        auto pages = parse_page_selection(text, count);
        ASSERT_FALSE(pages) << text;
        EXPECT_EQ(pages.error().to_string(), message) << text;
    }
}

// The limit applies to what the user spells out, not to the blank selection. With exactly
// kMaxSelectedPages pages, "-" alone fills the limit and the added "1" goes one past it.
TEST(PageSelection, RepeatsCannotExpandWithoutBound) {
    EXPECT_TRUE(parse_page_selection("", kMaxSelectedPages + 1)) << "a long document takes all";
    auto repeated = parse_page_selection("-, 1", kMaxSelectedPages);
    ASSERT_FALSE(repeated);
    EXPECT_EQ(repeated.error().kind, PageSelectionError::Kind::TooMany);
}

// Pages told apart by their widths: 100 * file + page number.
cos::SharedBuffer pages_of(int file, int count, FixtureSpec spec = {}) {
    // pages_of(2, 2) gives widths 201 and 202. Keep count at 100 or below: page 101 of file 1
    // would be 201, the same as page 1 of file 2.
    spec.pages = count;
    for (int i = 1; i <= count; ++i)
        spec.page_widths.push_back(100 * file + i);
    return build_fixture(spec);
}

// Opens with empty credentials, which is how the test of protected inputs sees that its result
// needs no password. A failed open records a failure and returns an empty list. A page whose
// MediaBox is absent or malformed gives -1, so the list keeps one entry per page and a mismatch
// points at the page. The third corner value equals the width as long as the box starts at zero.
std::vector<int> widths_of(const cos::SharedBuffer& bytes) {
    auto doc = cos::Document::open(bytes, cos::Credentials{});
    EXPECT_TRUE(doc);
    std::vector<int> widths;
    if (!doc)
        return widths;
    for (const pages::Page& page : pages::catalog_pages(*doc)) {
        const cos::Object* box = page.dict.get("MediaBox");
        const cos::Array* corners = box ? box->as_array() : nullptr;
        widths.push_back(corners && corners->size() == 4
                             ? static_cast<int>((*corners)[2].as_number().value_or(-1))
                             : -1);
    }
    return widths;
}

using Passwords = std::vector<std::optional<std::string>>;

TEST(Combine, SelectedPagesOfEveryInputInInputOrder) {
    const Engine engine = testing::fixed_clock_engine();
    const cos::SharedBuffer first = pages_of(1, 3);
    const cos::SharedBuffer second = pages_of(2, 2);
    // The first file appears twice as parts of one source, the second once with all its pages.
    const std::vector<CombineInput> inputs = {
        {"first", first, "3, 1-2"},
        {"second", second, std::nullopt},
        {"first", first, "2-1"},
    };
    // Ids are matched to inputs by position and need not be consecutive. Here "3, 1-2" gives 103,
    // 101, 102, the whole second file 201, 202, and "2-1" gives 102, 101.
    const std::vector<std::uint64_t> sources = {7, 9, 7};
    auto combined = combine_files(engine, inputs, sources, Passwords(3));
    ASSERT_TRUE(combined) << combined.error().to_string();
    EXPECT_EQ(widths_of(*combined), (std::vector<int>{103, 101, 102, 201, 202, 102, 101}));
    // Combining hands back bytes only; neither an input nor the result may stay behind as an open
    // document.
    EXPECT_TRUE(engine.documents.empty());
}

TEST(Combine, ProtectedInputsNeedTheirPasswordsAndRights) {
    const Engine engine = testing::fixed_clock_engine();
    const cos::SharedBuffer plain = pages_of(1, 1);
    FixtureSpec locked_spec;
    locked_spec.algorithm = crypt::Algorithm::Aes256;
    const cos::SharedBuffer locked = pages_of(2, 2, locked_spec);
    FixtureSpec restricted_spec = locked_spec;
    restricted_spec.permissions =
        static_cast<std::int32_t>(0xFFFFF0D4);  // printing and copying only
    const cos::SharedBuffer restricted = pages_of(3, 1, restricted_spec);

    // The plain file goes first without a password, so each outcome below depends only on the
    // second file and the password at the same position.
    const auto run = [&](const cos::SharedBuffer& other, std::optional<std::string> password) {
        const std::vector<CombineInput> inputs = {{"plain", plain, {}}, {"other", other, {}}};
        return combine_files(engine, inputs, std::vector<std::uint64_t>{1, 2},
                             Passwords{std::nullopt, std::move(password)});
    };
    EXPECT_EQ(run(locked, std::nullopt).error().to_string(),
              "couldn't use other: the document is protected by a password");
    EXPECT_EQ(run(locked, "nope").error().to_string(),
              "couldn't use other: the password is incorrect");
    auto unlocked = run(locked, "user");
    ASSERT_TRUE(unlocked) << unlocked.error().to_string();
    EXPECT_EQ(widths_of(*unlocked), (std::vector<int>{101, 201, 202}))
        << "the result is a new, unprotected file";

    // The user password does open this file, but its permissions rule out combining. The owner
    // password lifts that for the same bytes.
    EXPECT_EQ(run(restricted, "user").error().to_string(),
              "couldn't use other: the document's security settings don't allow combining files; "
              "open it with the owner password to make this change");
    EXPECT_TRUE(run(restricted, "owner"));
}

TEST(Combine, RefusalsNameTheInput) {
    const Engine engine = testing::fixed_clock_engine();
    const cos::SharedBuffer three = pages_of(1, 3);
    const auto bytes = cos::make_buffer(cos::Bytes{'n', 'o', 't'});
    // The file has three pages, so "2, 4" fails on its second piece. A bad selection is reported
    // after the bare name, while a file that can't be read gets "couldn't use" before it.
    auto bad_pages = combine_files(engine, {{"report", three, "2, 4"}},
                                   std::vector<std::uint64_t>{1}, Passwords(1));
    ASSERT_FALSE(bad_pages);
    EXPECT_EQ(bad_pages.error().to_string(), "report: page 4 is out of range (1\u20133)");

    auto unreadable = combine_files(engine, {{"three", three, {}}, {"junk", bytes, {}}},
                                    std::vector<std::uint64_t>{1, 2}, Passwords(2));
    ASSERT_FALSE(unreadable);
    EXPECT_TRUE(unreadable.error().to_string().starts_with("couldn't use junk: "))
        << unreadable.error().to_string();

    EXPECT_FALSE(
        combine_files(engine, {{"three", three, {}}}, std::vector<std::uint64_t>{}, Passwords(1)))
        << "every input needs its source id";
    EXPECT_FALSE(combine_files(engine, {}, std::vector<std::uint64_t>{}, Passwords{}));
}

// The field names pdftk lists in a PDF, in its order.
std::vector<std::string> pdftk_field_names(const cos::SharedBuffer& pdf) {
    // pdftk reads from a path, so the bytes go to disk first. The inner block closes the stream
    // before pdftk runs; otherwise part of the file could still sit in the buffer.
    const auto path = folionix::testing::unique_temp_path("combined.pdf");
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(pdf->data()), static_cast<std::streamsize>(pdf->size()));
    }
    std::istringstream dump(
        folionix::testing::command_output("pdftk '" + path.string() + "' dump_data_fields_utf8"));
    std::filesystem::remove(path);
    std::vector<std::string> names;
    // The prefix is 11 characters long, hence substr(11). Its colon keeps out lines such as
    // FieldNameAlt.
    for (std::string line; std::getline(dump, line);)
        if (line.starts_with("FieldName: ")) names.push_back(line.substr(11));
    return names;
}

// A form combined after itself gets its fields renamed apart: the check names exactly the
// renames the combined file shows, and a file that can't be opened takes no names.
TEST(Combine, FieldNameCollisionsAreTheRenamesCombiningMakes) {
    FOLIONIX_REQUIRE_CORPUS();
    if (folionix::testing::command_output("command -v pdftk").empty()) GTEST_SKIP() << "no pdftk";
    const Engine engine = testing::fixed_clock_engine();
    const cos::SharedBuffer form =
        testing::read_file(folionix::testing::kCorpus / "forms/field-types.pdf");
    const cos::SharedBuffer other =
        testing::read_file(folionix::testing::kCorpus / "forms/combobox.pdf");
    const cos::SharedBuffer junk = cos::make_buffer(cos::Bytes{'%', 'P', 'D', 'F'});
    const std::vector<std::string> own = pdftk_field_names(form);

    const std::vector<FieldCheckInput> checked = {
        {"form", form, {}}, {"junk", junk, {}}, {"other", other, {}}, {"form", form, {}}};
    const auto collisions = field_name_collisions(checked);
    // There is one list per input, including the unreadable one, so index 3 is the second copy of
    // the form. The checks below index on that basis.
    ASSERT_EQ(collisions.size(), 4u);
    EXPECT_TRUE(collisions[0].empty());
    EXPECT_TRUE(collisions[1].empty());
    EXPECT_TRUE(collisions[2].empty());
    ASSERT_FALSE(collisions[3].empty());

    // The junk input is left out because one unreadable file refuses the whole combination. The
    // two copies of the form get different source ids, so they count as separate files.
    const std::vector<CombineInput> inputs = {
        {"form", form, {}}, {"other", other, {}}, {"form", form, {}}};
    auto combined = combine_files(engine, inputs, std::vector<std::uint64_t>{1, 2, 3}, Passwords(3));
    ASSERT_TRUE(combined) << combined.error().to_string();
    // The first form and the other file keep their names, and the second form contributes only its
    // new names. The lists therefore match only if every field of the second copy was predicted to
    // be renamed.
    std::vector<std::string> expected = own;
    for (const std::string& name : pdftk_field_names(other)) expected.push_back(name);
    for (const FieldNameCollision& collision : collisions[3]) {
        EXPECT_NE(std::find(own.begin(), own.end(), collision.name), own.end()) << collision.name;
        expected.push_back(collision.new_name);
    }
    std::vector<std::string> found = pdftk_field_names(*combined);
    // Order is not under test, so both lists are sorted. Duplicates survive sorting, so a clash
    // left in the combined file still shows.
    std::sort(expected.begin(), expected.end());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected);
}

}  // namespace
}  // namespace folionix::engine
