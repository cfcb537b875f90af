/*
 * Feeds small PDF documents to list_comments and checks which annotations it returns, in what
 * order, and how the fields of a Comment are filled from the annotation dictionary. The
 * hand-written cases build their document in memory, mostly through list_page, or through
 * only_comment where a single annotation is enough. Two further tests open files from the corpus:
 * one compares the whole listing with what qpdf reports, the other checks one text value. Results
 * come back sorted by position on the page, so a test that indexes them has to know that order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "annot/annotation_kinds.hpp"
#include "annot/comment_list.hpp"
#include "annot_fixture.hpp"
#include "cos/document.hpp"
#include "qpdf_annotations.hpp"
#include "support/corpus.hpp"

namespace folionix::annot {
namespace {

using testing::document_of;

// `annots` is the text of the whole page dictionary, not just its /Annots array. It becomes object
// 3, so objects passed in `extra` need numbers other than 1 to 3.
std::vector<Comment> list_page(std::string_view annots,
                               std::vector<std::pair<std::uint32_t, std::string_view>> extra = {}) {
    std::vector<std::pair<std::uint32_t, std::string_view>> objects = {
        {1, "<< /Pages 2 0 R >>"}, {2, "<< /Type /Pages /Kids [3 0 R] >>"}, {3, annots}};
    objects.insert(objects.end(), extra.begin(), extra.end());
    return list_comments(document_of(objects));
}

// The one comment of a page whose /Annots holds `annotation` alone.
Comment only_comment(std::string_view annotation) {
    // Kept in a named string because list_page takes a view, and the text has to outlive the call.
    const std::string page = fmt::format("<< /Type /Page /Annots [{}] >>", annotation);
    const auto comments = list_page(page);
    // EXPECT rather than ASSERT, since ASSERT can't be used in a function that returns a value.
    // The next line therefore has to cope with an empty list, where front() would be undefined.
    EXPECT_EQ(comments.size(), 1u) << annotation;
    return comments.empty() ? Comment{} : comments.front();
}

// Of the eight entries, the ones at 2 and 5 are listed. Link, Popup and Widget are not comment
// kinds, entry 3 has a string as its Subtype, entry 6 refers to an object the document doesn't
// define, and entry 7 is a plain number. `index` is the position in /Annots, so skipped entries
// still count.
TEST(ListComments, SkipsWhatIsNotACommentButCountsItsPosition) {
    cos::Document document = document_of(
        {{1, "<< /Pages 2 0 R >>"},
         {2, "<< /Type /Pages /Kids [3 0 R] >>"},
         {3,
          "<< /Type /Page /Annots [<< /Subtype /Link >> << /Subtype /Popup >> "
          "<< /Subtype /Text /Rect [1 2 3 4] >> << /Subtype (Text) >> << /Subtype /Widget >> "
          "<< /Subtype /X >> 9 0 R 8] >>"}});
    // The syntax has no way to write an empty name, so it is set here.
    cos::Object page = document.get_object(3)->clone();
    (*page.as_dict()->get_mut("Annots")->as_array())[5].as_dict()->set("Subtype",
                                                                       cos::Object::name(""));
    // The edit was made on a clone, so the document doesn't see it until the object is replaced.
    document.replace_object(3, 0, std::move(page));
    const auto comments = list_comments(document);
    ASSERT_EQ(comments.size(), 2u);
    EXPECT_EQ(comments[0].subtype, "Text");
    EXPECT_EQ(comments[0].index, 2u);
    EXPECT_EQ(comments[1].subtype, "");  // a name without characters is still a comment
    EXPECT_EQ(comments[1].index, 5u);
}

// The top edge is the larger y of the Rect, whichever corner comes first: [0 700 10 0] has its top
// at 700, level with entry 1, and the tie keeps array order. The Circle without a Rect counts as
// top 0 and comes last on its page. Page 1 follows page 0 although its comment sits higher, at
// 900.
TEST(ListComments, OrderedByPageThenTopEdgeDownwards) {
    const auto comments = list_comments(
        document_of({{1, "<< /Pages 2 0 R >>"},
                     {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] >>"},
                     {3,
                      "<< /Type /Page /Annots [<< /Subtype /Text /Rect [0 0 10 500] >> "
                      "<< /Subtype /Text /Rect [0 0 10 700] >> << /Subtype /Circle >> "
                      "<< /Subtype /Square /Rect [0 700 10 0] >>] >>"},
                     {4, "<< /Type /Page /Annots [<< /Subtype /Text /Rect [0 0 10 900] >>] >>"}}));
    std::vector<std::pair<std::size_t, std::size_t>> order;
    for (const Comment& c : comments) {
        order.emplace_back(c.page, c.index);
    }
    EXPECT_EQ(order, (std::vector<std::pair<std::size_t, std::size_t>>{
                         {0, 1}, {0, 3}, {0, 0}, {0, 2}, {1, 0}}));
}

TEST(ListComments, ReadsFieldsByTheirRules) {
    using Rect = std::array<float, 4>;
    // Opposite corners in the wrong order are sorted into left, bottom, right, top.
    EXPECT_EQ(only_comment("<< /Subtype /Square /Rect [100 200 50 20] >>").rect,
              (Rect{50, 20, 100, 200}));
    // A Rect needs exactly four numbers; with five, the whole value is dropped instead of its
    // first four being used.
    EXPECT_EQ(only_comment("<< /Subtype /Square /Rect [1 2 3 4 5] >>").rect, (Rect{0, 0, 0, 0}));
    // A quad takes eight numbers. Twelve give one quad and the four left over are ignored; seven,
    // below, give none.
    EXPECT_EQ(only_comment("<< /Subtype /Highlight /QuadPoints [1 2 3 4 5 6 7 8 9 10 11 12] >>")
                  .quad_points.size(),
              1u);
    EXPECT_TRUE(
        only_comment("<< /Subtype /Highlight /QuadPoints [1 2 3 4 5 6 7] >>").quad_points.empty());

    using Colour = std::optional<std::array<float, 3>>;
    // Two components match no colour space, so there is no colour at all. In the next case the
    // count of three is right and the element that isn't a number reads as 0.
    EXPECT_EQ(only_comment("<< /Subtype /Square /C [1 0] >>").colour, Colour());
    EXPECT_EQ(only_comment("<< /Subtype /Square /C [1 /x 0] >>").colour, (Colour({1, 0, 0})));
    struct DaCase {
        const char* da;
        Colour colour;
    };
    // For FreeText, a usable `rg` in /DA wins over /C, which is red here. An operand that isn't a
    // number reads as 0, and with two `rg` operators the first one counts.
    const DaCase da_cases[] = {
        {"/Helv 12 Tf 0 0 1 rg", Colour({0, 0, 1})},
        {"0.5 rg", Colour({1, 0, 0})},  // too few operands: /C stays
        {"x 0 1 rg", Colour({0, 0, 1})},
        {"0 1 0 rg 0 0 1 rg", Colour({0, 1, 0})},
    };
    for (const DaCase& c : da_cases) {
        const auto comment =
            only_comment(fmt::format("<< /Subtype /FreeText /C [1 0 0] /DA ({}) >>", c.da));
        EXPECT_EQ(comment.colour, c.colour) << c.da;
    }

    // Both CR LF and a lone CR end up as one LF.
    EXPECT_EQ(only_comment("<< /Subtype /Text /Contents (a\r\nb\rc) >>").contents, "a\nb\nc");
    // Text made of blanks alone is reported as absent, not as an empty string.
    EXPECT_EQ(only_comment("<< /Subtype /Text /Contents (   ) >>").contents, std::nullopt);
    EXPECT_EQ(only_comment("<< /Subtype /Text /T <0020416E6E2000> >>").author, "Ann");
    // Locked is the bit worth 128, so 132 (128 + 4) has it and 4 doesn't. A real number counts if
    // it is whole: 128.0 is accepted, 128.5 is not.
    for (const auto& [flags, locked] : std::vector<std::pair<const char*, bool>>{
             {"132", true}, {"128.0", true}, {"128.5", false}, {"4", false}}) {
        EXPECT_EQ(only_comment(fmt::format("<< /Subtype /Text /F {} >>", flags)).locked, locked)
            << flags;
    }
    // The intent has to be a PDF name; a string with the same letters is ignored.
    EXPECT_EQ(only_comment("<< /Subtype /FreeText /IT (FreeTextCallout) >>").intent, std::nullopt);
    EXPECT_EQ(only_comment("<< /Subtype /FreeText /IT /FreeTextCallout >>").intent,
              "FreeTextCallout");
}

// A reply carries the /NM of its parent, not the object number. Object 12 has no /NM, so the reply
// in object 13 names nobody. The falling top edges, 40 down to 10, keep the sorted result in array
// order, which the indexes below rely on.
TEST(ListComments, ReplyNamesTheCommentItAnswers) {
    const auto comments = list_page("<< /Type /Page /Annots [10 0 R 11 0 R 12 0 R 13 0 R] >>",
                                    {{10, "<< /Subtype /Text /NM (parent-1) /Rect [0 0 1 40] >>"},
                                     {11, "<< /Subtype /Text /IRT 10 0 R /Rect [0 0 1 30] >>"},
                                     {12, "<< /Subtype /Text /Rect [0 0 1 20] >>"},
                                     {13, "<< /Subtype /Text /IRT 12 0 R /Rect [0 0 1 10] >>"}});
    ASSERT_EQ(comments.size(), 4u);
    EXPECT_EQ(comments[1].in_reply_to, "parent-1");
    EXPECT_EQ(comments[3].in_reply_to, std::nullopt);
}

TEST(ListComments, NoCatalogGivesNoComments) {
    EXPECT_TRUE(list_comments(document_of({}, "")).empty());
}

// Every comment qpdf finds in the corpus files (pages, positions, kinds, rectangles), and no
// other.
TEST(ListComments, AgreesWithQpdfOnTheCorpus) {
    FOLIONIX_REQUIRE_CORPUS();
    std::size_t files = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(folionix::testing::kCorpus / "annots")) {
        const auto path = entry.path();
        auto bytes = cos::make_buffer(folionix::testing::read_file_bytes(path));
        auto document = cos::Document::open(std::move(bytes), cos::PasswordCredentials{});
        ASSERT_TRUE(document) << path;
        std::vector<Comment> ours = list_comments(*document);
        // list_comments sorts by top edge, so its result is put back into page and array order.
        // The qpdf list is not sorted here and has to arrive in that order already.
        std::sort(ours.begin(), ours.end(), [](const Comment& a, const Comment& b) {
            return std::pair(a.page, a.index) < std::pair(b.page, b.index);
        });
        std::vector<testing::OracleAnnotation> theirs;
        for (auto& a : testing::qpdf_annotations(path)) {
            // Kinds that aren't comments are taken out first, or the two counts couldn't match.
            if (is_comment_subtype(a.subtype)) {
                theirs.push_back(std::move(a));
            }
        }
        ASSERT_EQ(ours.size(), theirs.size()) << path;
        for (std::size_t i = 0; i < ours.size(); ++i) {
            SCOPED_TRACE(fmt::format("{} comment {}", path.filename().string(), i));
            EXPECT_EQ(ours[i].page, theirs[i].page);
            EXPECT_EQ(ours[i].index, theirs[i].index);
            EXPECT_EQ(ours[i].subtype, theirs[i].subtype);
            // A missing rectangle is expected as four zeros. Corners are sorted as doubles and
            // then narrowed to float, so the comparison below can be exact.
            const auto r = theirs[i].rect.value_or(std::array<double, 4>{0, 0, 0, 0});
            const std::array<float, 4> expected{
                static_cast<float>(std::min(r[0], r[2])), static_cast<float>(std::min(r[1], r[3])),
                static_cast<float>(std::max(r[0], r[2])), static_cast<float>(std::max(r[1], r[3]))};
            EXPECT_EQ(ours[i].rect, expected);
        }
        ++files;
    }
    // Keeps the test from passing on an empty or nearly empty directory, where the loop would
    // compare little or nothing.
    EXPECT_GE(files, 10u);
}

// A UTF-8 text string (PDF 2.0) reaches the record as the same text.
TEST(ListComments, Utf8ContentsOfACorpusFile) {
    FOLIONIX_REQUIRE_CORPUS();
    const auto path = folionix::testing::kCorpus / "structure/pdf20-utf8-annotation.pdf";
    auto bytes = cos::make_buffer(folionix::testing::read_file_bytes(path));
    auto document = cos::Document::open(std::move(bytes), cos::PasswordCredentials{});
    ASSERT_TRUE(document);
    const auto comments = list_comments(*document);
    ASSERT_EQ(comments.size(), 1u);
    EXPECT_EQ(comments[0].subtype, "Highlight");
    EXPECT_EQ(comments[0].contents, "\u0E44\u0E2E\u0E44\u0E25\u0E15\u0E4C\u0E02\u0E49\u0E2D"
                                    "\u0E04\u0E27\u0E32\u0E21");
}

}  // namespace
}  // namespace folionix::annot
