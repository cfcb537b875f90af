/*
 * Checks that the links of a document are read with the right position, target and style. Small
 * documents written as text pin the rules one by one: links_of and only_link build a page around
 * the given annotations and pass it to list_links, and tables compare whole LinkTarget and
 * LinkStyle values. Two helpers under those rules, destination_page_index and resolve_numbers, are
 * tested directly. The corpus tests then compare the lists for real files with those of qpdf and
 * with reading page by page.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "annot/comment_address.hpp"
#include "annot/dict_values.hpp"
#include "annot/links/list_links.hpp"
#include "annot_fixture.hpp"
#include "qpdf_annotations.hpp"
#include "support/corpus.hpp"

namespace folionix::annot {
namespace {

using testing::document_of;
using testing::object_of;

// Pages 3, 4 and 5; page 3's /Annots holds `annots`; objects 10.. as given.
std::vector<LinkInfo> links_of(std::string_view annots,
                               std::vector<std::pair<std::uint32_t, std::string_view>> extra = {}) {
    // The object list stores a view of this text, so it has to stay a named local until
    // document_of has run.
    const std::string page = fmt::format("<< /Type /Page /Annots [{}] >>", annots);
    std::vector<std::pair<std::uint32_t, std::string_view>> objects = {
        {1, "<< /Pages 2 0 R >>"},
        {2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] >>"},
        {3, page},
        {4, "<< /Type /Page >>"},
        {5, "<< /Type /Page >>"}};
    objects.insert(objects.end(), extra.begin(), extra.end());
    return list_links(document_of(objects));
}

// For tables that test one link at a time. A wrong count is recorded as a failure and an empty
// LinkInfo returned, so the remaining rows still run.
LinkInfo only_link(std::string_view link) {
    const auto links = links_of(link);
    EXPECT_EQ(links.size(), 1u) << link;
    return links.empty() ? LinkInfo{} : links.front();
}

TEST(ListLinks, PositionsIdsAndRectangles) {
    // Five entries, two usable links. The index counts all entries of /Annots, so the links are 1
    // and 2, not 0 and 1. The name inside [1 2 /x 3 4] is dropped and leaves four numbers, while a
    // rectangle of three numbers, or none at all, rules a link out. The inline link has no id, and
    // its corners 9 8 1 2 are sorted to 1 2 9 8.
    const auto links = links_of(
        "<< /Subtype /Text >> 10 0 R << /Subtype /Link /Rect [9 8 1 2] >> "
        "<< /Subtype /Link /Rect [1 2 3] >> 11 0 R",
        {{10, "<< /Subtype /Link /Rect [1 2 /x 3 4] >>"}, {11, "<< /Subtype /Link >>"}});
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].index, 1u);
    EXPECT_EQ(links[0].id, (cos::ObjectId{10, 0}));
    EXPECT_EQ(links[0].rect, (std::array<double, 4>{1, 2, 3, 4}));
    EXPECT_EQ(links[1].index, 2u);
    EXPECT_EQ(links[1].id, std::nullopt);
    EXPECT_EQ(links[1].rect, (std::array<double, 4>{1, 2, 9, 8}));
}

TEST(ListLinks, Targets) {
    struct Case {
        const char* link;
        LinkTarget target;
    };
    // Pages are counted from zero, so 5 0 R, the third page, is 2. /Dest wins when /A is present
    // too. In /XYZ a null or a name leaves an empty slot, so that 9 stays in fourth place; /FitR
    // takes four numbers and drops the fifth. A fit given as a string is no fit. A page given as a
    // number is kept as it stands, even 4 in a document of three pages.
    const Case cases[] = {
        {"/Dest [5 0 R /Fit]", PageTarget{2, DestinationFit{"Fit", {}}}},
        {"/Dest [5 0 R /Fit] /A << /S /URI /URI (http://x.org) >>",
         PageTarget{2, DestinationFit{"Fit", {}}}},
        {"/Dest [5 0 R /XYZ null 700.5 /x 9]",
         PageTarget{2, DestinationFit{"XYZ", {std::nullopt, 700.5, std::nullopt, 9}}}},
        {"/Dest [5 0 R /FitR 1 2 3 4 5]", PageTarget{2, DestinationFit{"FitR", {1, 2, 3, 4}}}},
        {"/Dest [5 0 R]", PageTarget{2}},
        {"/Dest [5 0 R (XYZ) 1]", PageTarget{2}},
        {"/Dest /Chapter1", OtherTarget{"named destination"}},  // no such name here
        {"/Dest [9 0 R /Fit]", OtherTarget{"named destination"}},
        {"/Dest [5 1 R /Fit]", OtherTarget{"named destination"}},  // generation must agree
        {"/A << /S /GoTo /D [4 /XYZ 0 0 0] >>", PageTarget{4, DestinationFit{"XYZ", {0, 0, 0}}}},
        {"/A << /S /GoTo /D (name) >>", OtherTarget{"named destination"}},
        {"/A << /S /GoTo >>", OtherTarget{"named destination"}},
        {"/A << /S /URI /URI (https://example.org/\xff) >>",
         UriTarget{"https://example.org/\xEF\xBF\xBD"}},
        {"/A << /S /URI >>", UriTarget{""}},
        {"/A << /S /Launch /F (calc.exe) >>", OtherTarget{"Launch"}},
        {"/A << /S /GoToR /F (b.pdf) /D [2 /Fit] >>",
         OtherTarget{"GoToR", RemoteFile{"b.pdf", 2, std::nullopt, DestinationFit{"Fit", {}}}}},
        {"/A << /S /GoToR /F (b.pdf) /D [0 /XYZ 72 null 2] >>",
         OtherTarget{"GoToR", RemoteFile{"b.pdf", 0, std::nullopt,
                                         DestinationFit{"XYZ", {72, std::nullopt, 2}}}}},
        {"/A << /S /GoToR /F (b.pdf) /D [3] >>", OtherTarget{"GoToR", RemoteFile{"b.pdf", 3, std::nullopt, std::nullopt}}},
        {"/A << /S /GoToR /F << /UF (sub/c.pdf) >> /D (Intro) >>",
         OtherTarget{"GoToR", RemoteFile{"sub/c.pdf", std::nullopt, "Intro", std::nullopt}}},
        {"/A << /S /GoToR /D [2 /Fit] >>", OtherTarget{"GoToR"}},
        {"/A << /S /JavaScript /JS (app.alert(1)) >>", OtherTarget{"JavaScript"}},
        {"/A << /S /SetOCGState /State [/OFF 5 0 R /Bogus 4 0 R /Toggle 3 0 R] /PreserveRB "
         "false >>",
         OtherTarget{"SetOCGState", std::nullopt,
                     LayerStates{{{LayerOp::Off, {5, 0}}, {LayerOp::Toggle, {3, 0}}}, false}}},
        {"/A << /S /SetOCGState >>", OtherTarget{"SetOCGState", std::nullopt, LayerStates{}}},
        {"/A << /S (URI) >>", OtherTarget{"no action"}},
        {"/A 7", OtherTarget{"no action"}},
        {"", OtherTarget{"no action"}},
    };
    // In the action rows, /S has to be a name: the string (URI) counts as no action. A byte that
    // is not valid UTF-8 in an address becomes U+FFFD. GoToR without /F has no remote file to
    // report. In /State the unknown /Bogus is left out together with the reference after it, while
    // /Toggle after it is still read.
    for (const Case& c : cases) {
        EXPECT_EQ(only_link(fmt::format("<< /Subtype /Link /Rect [0 0 1 1] {} >>", c.link)).target,
                  c.target)
            << c.link;
    }
}

// A destination given by name is looked up in the catalog's /Dests and its /Names tree, and
// followed through a /D dictionary, to the page it names.
TEST(ListLinks, NamedDestinationsLeadToTheirPages) {
    struct Case {
        const char* link;
        LinkTarget target;
    };
    // Names are looked up in /Dests and strings in the /Names tree, and one may lead to the other:
    // (again) gives /Chapter1, which gives object 4, page index 1. (loop) names itself, so the
    // search must stop and report an unresolved destination instead of going round for ever.
    const Case cases[] = {
        {"/Dest /Chapter1", PageTarget{1, DestinationFit{"Fit", {}}}},
        {"/A << /S /GoTo /D (intro) >>", PageTarget{2, DestinationFit{"XYZ", {0, 700, 0}}}},
        {"/Dest (section.2)", PageTarget{1, DestinationFit{"FitH", {300}}}},
        {"/Dest (again)", PageTarget{1, DestinationFit{"Fit", {}}}},
        {"/Dest (loop)", OtherTarget{"named destination"}},
        {"/Dest /Missing", OtherTarget{"named destination"}},
    };
    for (const Case& c : cases) {
        const std::string page = fmt::format(
            "<< /Type /Page /Annots [<< /Subtype /Link /Rect [0 0 1 1] {} >>] >>", c.link);
        // Object 6 has just /Kids, so the lookup must go down a level to reach the names in 7. A
        // name tree keeps its keys in sorted order; a key added here has to go in its place.
        const auto links = list_links(document_of({
            {1, "<< /Pages 2 0 R /Dests << /Chapter1 [4 0 R /Fit] >> /Names << /Dests 6 0 R >> >>"},
            {2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] >>"},
            {3, page},
            {4, "<< /Type /Page >>"},
            {5, "<< /Type /Page >>"},
            {6, "<< /Kids [7 0 R] >>"},
            {7,
             "<< /Names [(again) /Chapter1 (intro) [5 0 R /XYZ 0 700 0] (loop) (loop) "
             "(section.2) << /D [4 0 R /FitH 300] >>] >>"},
        }));
        ASSERT_EQ(links.size(), 1u) << c.link;
        EXPECT_EQ(links.front().target, c.target) << c.link;
    }
}

TEST(ListLinks, Styles) {
    struct Case {
        const char* link;
        double width;
        bool visible;
        bool dashed;
        bool underline;
        std::array<double, 3> colour;
        LinkHighlight highlight;
    };
    const std::array<double, 3> blue{0, 0, 1};
    // Width 0, from /BS or /Border, means invisible, and the width then reads as 1. /BS wins over
    // /Border, so 2 beats 5. A /C without three numbers falls back to blue, and /H has to be the
    // short name: /Push is unknown and reads as Invert.
    const Case cases[] = {
        {"/BS << /W 0 >>", 1, false, false, false, blue, LinkHighlight::Invert},
        {"/Border [0 0 0]", 1, false, false, false, blue, LinkHighlight::Invert},
        {"", 1, true, false, false, blue, LinkHighlight::Invert},
        {"/Border [0 0 3]", 3, true, false, false, blue, LinkHighlight::Invert},
        {"/BS << /S /D /W 2 >> /Border [0 0 5]", 2, true, true, false, blue, LinkHighlight::Invert},
        {"/BS << /S /U >>", 1, true, false, true, blue, LinkHighlight::Invert},
        {"/BS << /S /B >> /C [1 0 0] /H /P", 1, true, false, false, {1, 0, 0}, LinkHighlight::Push},
        {"/C [1] /H /N", 1, true, false, false, blue, LinkHighlight::None},
        {"/C [] /H /O", 1, true, false, false, blue, LinkHighlight::Outline},
        {"/H /Push", 1, true, false, false, blue, LinkHighlight::Invert},
    };
    for (const Case& c : cases) {
        const LinkStyle style =
            only_link(fmt::format("<< /Subtype /Link /Rect [0 0 1 1] {} >>", c.link)).style;
        // LinkStyle is filled by position in an order that differs from Case: colour, width,
        // highlight, then the three flags. The flags are all bool, so swapping two of them would
        // still compile.
        EXPECT_EQ(style,
                  (LinkStyle{c.colour, c.width, c.highlight, c.visible, c.dashed, c.underline}))
            << c.link;
    }
}

TEST(ListLinks, NoPageTreeGivesNoLinks) {
    // With no objects there are no pages to walk, and the answer is an empty list, not an error.
    EXPECT_TRUE(list_links(document_of({}, "")).empty());
}

TEST(DestinationPageIndex, FoundOrWhatWasRead) {
    const cos::Document document = document_of({{4, "[5 0 R /Fit]"}}, "");
    const std::vector<cos::ObjectId> pages{{3, 0}, {5, 0}};
    // The flag says whether a page was found, the number what was read. 5 0 R is at index 1 of
    // `pages`, and 4 0 R is followed to the array that holds it. An unknown page, or one whose
    // generation differs, gives the size of the list, 2. A number is passed through: 3 counts as
    // found although two pages are listed, and -1 does not. Anything else gives 0, not found.
    const std::pair<const char*, std::pair<bool, std::int64_t>> cases[] = {
        {"[5 0 R /XYZ 0 0 0]", {true, 1}}, {"4 0 R", {true, 1}},     {"[7 0 R /Fit]", {false, 2}},
        {"[5 1 R /Fit]", {false, 2}},      {"[3 /Fit]", {true, 3}},  {"[-1 /Fit]", {false, -1}},
        {"[]", {false, 0}},                {"[/Name /Fit]", {false, 0}}, {"(dest)", {false, 0}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(destination_page_index(document, pages, object_of(text)), expected) << text;
}

TEST(ResolveNumbers, SkipsWhatIsNotANumber) {
    const cos::Document document = document_of({{4, "2.5"}}, "");
    // 4 0 R is followed to 2.5, while the name and the string are left out without leaving a gap.
    const cos::Object list = object_of("[1 /x 4 0 R (s) 3]");
    EXPECT_EQ(resolve_numbers(document, &list), (std::vector<double>{1, 2.5, 3}));
    const cos::Object dict = object_of("<< /A 1 >>");
    // A dictionary is no list of numbers, and a null pointer stands for an absent entry; both give
    // an empty result.
    EXPECT_TRUE(resolve_numbers(document, &dict).empty());
    EXPECT_TRUE(resolve_numbers(document, nullptr).empty());
}

// A file that will not open is recorded as a failure and gives an empty list, so the calling test
// can go on.
std::vector<LinkInfo> corpus_links(const std::filesystem::path& path) {
    auto bytes = cos::make_buffer(folionix::testing::read_file_bytes(path));
    auto document = cos::Document::open(std::move(bytes), cos::PasswordCredentials{});
    EXPECT_TRUE(document) << path;
    return document ? list_links(*document) : std::vector<LinkInfo>{};
}

// The links listed are the /Link annotations with a four-number rectangle qpdf finds.
TEST(ListLinks, AgreesWithQpdfOnTheCorpus) {
    FOLIONIX_REQUIRE_CORPUS();
    const std::filesystem::path corpus = folionix::testing::kCorpus;
    std::vector<std::filesystem::path> files;
    // Directory order is unspecified, which does no harm: files are compared one by one and only
    // the total is shared.
    for (const auto& entry : std::filesystem::directory_iterator(corpus / "annots")) {
        files.push_back(entry.path());
    }
    files.push_back(corpus / "big/geotopo-117-pages.pdf");
    std::size_t total = 0;
    for (const auto& path : files) {
        const auto ours = corpus_links(path);
        std::vector<testing::OracleAnnotation> theirs;
        for (auto& a : testing::qpdf_annotations(path)) {
            if (a.subtype == "Link" && a.rect) {
                theirs.push_back(std::move(a));
            }
        }
        // Stops the test on different sizes, because the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(ours.size(), theirs.size()) << path;
        for (std::size_t i = 0; i < ours.size(); ++i) {
            SCOPED_TRACE(fmt::format("{} link {}", path.filename().string(), i));
            EXPECT_EQ(ours[i].page, theirs[i].page);
            EXPECT_EQ(ours[i].index, theirs[i].index);
            // An id is expected exactly when qpdf says the annotation is an indirect object; an
            // inline link has none.
            EXPECT_EQ(ours[i].id.has_value(), theirs[i].indirect);
            // qpdf's rectangle may have its corners in any order, so it is sorted the way
            // list_links does before comparing.
            const auto& r = *theirs[i].rect;
            EXPECT_EQ(ours[i].rect,
                      (std::array<double, 4>{std::min(r[0], r[2]), std::min(r[1], r[3]),
                                             std::max(r[0], r[2]), std::max(r[1], r[3])}));
        }
        total += ours.size();
    }
    // A lower bound, so adding files to the corpus folder does not break the test, while reading
    // too few links does.
    EXPECT_GE(total, 509u + 16u);
}

// A viewer reads the pages it shows one at a time: page by page, the links and their count are
// the whole list's, and a page past the end has none.
TEST(ListLinks, PagesReadAloneAgreeWithTheWholeList) {
    FOLIONIX_REQUIRE_CORPUS();
    for (const char* name : {"big/geotopo-117-pages.pdf", "annots/uri-actions.pdf"}) {
        SCOPED_TRACE(name);
        auto bytes =
            cos::make_buffer(folionix::testing::read_file_bytes(folionix::testing::kCorpus / name));
        auto document = cos::Document::open(std::move(bytes), cos::PasswordCredentials{});
        ASSERT_TRUE(document);
        // The page ids are read once and handed to the per-page calls, which then use them to turn
        // an index into a page.
        const auto ids = page_refs(*document);
        ASSERT_TRUE(ids);
        std::vector<LinkInfo> by_page;
        for (std::size_t p = 0; p < ids->size(); ++p) {
            for (LinkInfo& link : list_page_links(*document, *ids, p)) {
                EXPECT_EQ(link.page, p);
                by_page.push_back(std::move(link));
            }
        }
        const std::vector<LinkInfo> whole = list_links(*document);
        EXPECT_FALSE(whole.empty());
        // Equality also covers order: the whole list has to run page by page, and within a page in
        // /Annots order as the per-page call gives it.
        EXPECT_EQ(by_page, whole);
        EXPECT_EQ(count_links(*document), whole.size());
        // The index equal to the number of pages is the first one past the end.
        EXPECT_TRUE(list_page_links(*document, *ids, ids->size()).empty());
    }
    EXPECT_EQ(count_links(document_of({}, "")), 0u);
}

// A LaTeX document's links name their destinations (hyperref's section.1 and the like): every
// one of them leads to a page of the document.
TEST(ListLinks, ALatexDocumentsNamedLinksLeadToPages) {
    FOLIONIX_REQUIRE_CORPUS();
    const auto links = corpus_links(folionix::testing::kCorpus / "big/geotopo-117-pages.pdf");
    std::size_t pages = 0;
    for (const LinkInfo& link : links) {
        // A name that could not be followed is reported as this OtherTarget, so a single broken
        // lookup fails here, with the link's page in the message.
        EXPECT_NE(link.target, LinkTarget{OtherTarget{"named destination"}}) << link.page;
        pages += std::holds_alternative<PageTarget>(link.target) ? 1 : 0;
    }
    // Without this the loop would also pass on an empty list, for instance if the file did not
    // open.
    EXPECT_GT(pages, 100u);
}

TEST(ListLinks, CorpusTargets) {
    FOLIONIX_REQUIRE_CORPUS();
    const auto links = corpus_links(folionix::testing::kCorpus / "annots/uri-actions.pdf");
    ASSERT_FALSE(links.empty());
    std::size_t uris = 0;
    for (const LinkInfo& link : links) {
        if (const auto* uri = std::get_if<UriTarget>(&link.target)) {
            // A URI action without an address reads as an empty string, as the Targets table
            // shows, so this checks that the real addresses got through.
            EXPECT_FALSE(uri->address.empty());
            ++uris;
        }
    }
    // Makes sure the check in the loop ran at least once.
    EXPECT_GT(uris, 0u);
}

}  // namespace
}  // namespace folionix::annot
