/*
 * Checks inspection topic by topic: page labels, outline, annotations, remote go-to actions, form
 * fields, layers, transitions and attachments, and besides these the short date text and the
 * parsing of reading colours. Most tests write object bodies as PDF text, which inspect_objects
 * turns into a file, opens and inspects, so the parser takes part. In those documents the catalog
 * is object 1, the page tree object 2, and the page with index i is object i + 3; destinations and
 * page references in the bodies are to be read that way. The corpus tests take their expected
 * values from qpdf or mutool.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>
#include <sstream>

#include "inspect_fixture.hpp"
#include "render/inspect_actions.hpp"
#include "render/inspect_readers.hpp"
#include "render/inspect_stages.hpp"
#include "render/pdf_date.hpp"
#include "render/reading_colour.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"

namespace folionix::render::inspect {
namespace {

using fixture::inspect_objects;
using fixture::pages_document;

// Where no label applies, the entry still holds the physical page number that the caller put in,
// so these lists show fallbacks as well.
std::vector<std::string> labels_of(const StructureReport& report) {
    std::vector<std::string> labels;
    for (const PageEntry& page : report.pages)
        labels.push_back(page.label);
    return labels;
}

// Works on its own copy of the map; a body in `more` replaces one that already has the same
// number.
std::map<int, std::string> with(std::map<int, std::string> objects,
                                const std::map<int, std::string>& more) {
    for (const auto& [number, body] : more)
        objects[number] = body;
    return objects;
}

TEST(InspectPageLabels, RangesStylesAndWarnings) {
    struct Case {
        std::string labels;  // the PageLabels entry
        int pages;
        std::map<int, std::string> objects;
        std::vector<std::string> expected;
        std::vector<std::string> warnings;
    };
    // With the five digits of 99999 this prefix makes a label of 1025 bytes, one above the limit
    // of 1024; the second page's 100000 makes 1026.
    const std::string long_prefix(1020, 'p');
    // Pages before the first range keep their physical number, and a start of 0 counts as 1, so
    // the third case reads 1, 1, 2. In style A, 26 is Z and 27 is AA; the unknown style /d leaves
    // page 3 with its physical number. Faults differ in reach: a range start given twice only lets
    // the later range win, while a repeated node or a missing reference in the tree discards all
    // labels.
    const std::vector<Case> cases{
        {"<< /Nums [0 << /S /r >> 4 << /S /D >>] >>",
         6,
         {},
         {"i", "ii", "iii", "iv", "1", "2"},
         {}},
        {"<< /Nums [0 << /P (A-) /S /D /St 8 >>] >>", 2, {}, {"A-8", "A-9"}, {}},
        {"<< /Nums [1 << /S /D /St 0 >>] >>", 3, {}, {"1", "1", "2"}, {}},
        {"<< /Nums [0 << /S /A /St 26 >> 2 << /S /d >>] >>", 3, {}, {"Z", "AA", "3"}, {}},
        {"<< /Nums [0 << /S /D >> 1 << /S /r >> 1 << /S /R >>] >>",
         2,
         {},
         {"1", "I"},
         {"Page labels: a range starts on page 2 twice; the later one is used."}},
        {"<< /Kids [100 0 R 100 0 R] >>",
         1,
         {{100, "<< /Nums [0 << /S /r >>] >>"}},
         {"1"},
         {"Page labels were skipped: the number tree repeats a node or contains a cycle; using "
          "physical page numbers."}},
        {"<< /Nums [101 0 R << /S /r >>] >>",
         1,
         {},
         {"1"},
         {"Page labels were skipped: a number tree reference is missing or cyclic; using physical "
          "page numbers."}},
        {"<< /Nums [0 << /S /D /St 99999 /P (" + long_prefix + ") >>] >>",
         2,
         {},
         {"1", "2"},
         {"Page labels: labels from page 1 exceed 1024 UTF-8 bytes; those pages show their "
          "physical page numbers."}},
    };
    for (const Case& c : cases) {
        const StructureReport report =
            inspect_objects(with(pages_document(c.pages, "/PageLabels " + c.labels), c.objects));
        EXPECT_EQ(labels_of(report), c.expected) << c.labels.substr(0, 60);
        EXPECT_EQ(report.warnings, c.warnings) << c.labels.substr(0, 60);
    }
}

TEST(InspectPageLabels, ThirtyThreeLevelsAreTooDeep) {
    // Builds `levels` nodes that hold only Kids, each naming the next number, and puts the leaf
    // with the range at 100 + levels, the number the last of them names. With 32 nodes above it
    // the leaf is still read; with 33 the whole tree is given up and the physical number stays.
    const auto chain = [](int levels) {
        std::map<int, std::string> objects = pages_document(1, "/PageLabels 100 0 R");
        for (int i = 0; i < levels; ++i)
            objects[100 + i] = fmt::format("<< /Kids [{} 0 R] >>", 101 + i);
        objects[100 + levels] = "<< /Nums [0 << /S /r >>] >>";
        return inspect_objects(objects);
    };
    EXPECT_EQ(labels_of(chain(32)), std::vector<std::string>{"i"});
    const StructureReport deep = chain(33);
    EXPECT_EQ(labels_of(deep), std::vector<std::string>{"1"});
    ASSERT_EQ(deep.warnings.size(), 1u);
    EXPECT_NE(deep.warnings[0].find("the number tree is too deep"), std::string::npos);
}

// The corpus file's label ranges as `qpdf --json` lists them, spelled out page by page.
TEST(InspectPageLabels, CorpusFileAgreesWithQpdfRanges) {
    FOLIONIX_REQUIRE_CORPUS();
    auto document = cos::Document::open(
        cos::make_buffer(folionix::testing::read_file_bytes(
            folionix::testing::kCorpus / "structure/page-labels-and-outlines.pdf")),
        cos::PasswordCredentials{});
    ASSERT_TRUE(document);
    // The caller supplies one entry for each of the 30 pages, labelled with its physical number;
    // inspection then replaces the labels that the ranges cover.
    std::vector<PageEntry> entries(30);
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i].label = std::to_string(i + 1);
    const StructureReport report = inspect_document(*document, entries, 0);
    // Labels need be neither unique nor rising: "liv" stands on pages 28 and 30 and "8" on pages 8
    // and 18, so the comparison goes by position.
    const std::vector<std::string> expected{"1",  "2",   "i",    "ii",  "iii", "iv", "v",     "8",
                                            "9",  "vi",  "vii",  "12",  "2",   "3",  "4",     "6",
                                            "7",  "8",   "9",    "20",  "12",  "13", "16059", "l",
                                            "li", "lii", "liii", "liv", "lv",  "liv"};
    EXPECT_EQ(labels_of(report), expected);
    EXPECT_TRUE(report.warnings.empty());
}

// Flattens the tree as `mutool show outline` prints it: depth, title, 1-based page, and -, +
// or | for open, closed or without children.
void flatten(const std::vector<OutlineNode>& nodes, int depth, std::string& out) {
    for (const OutlineNode& node : nodes) {
        // An item without children gets the bar whatever its open flag says, as a Count can be
        // present on an item that has none.
        const char mark = node.children.empty() ? '|' : node.open ? '-' : '+';
        // Pages are counted from 0 in the report and from 1 in the output, which leaves 0 free to
        // mean no destination.
        out +=
            fmt::format("{} {} \"{}\" {}\n", depth, mark, node.title,
                        node.destination ? static_cast<long long>(node.destination->page) + 1 : 0);
        flatten(node.children, depth + 1, out);
    }
}

TEST(InspectOutline, CorpusTreeAgreesWithMutool) {
    FOLIONIX_REQUIRE_CORPUS();
    const auto file = folionix::testing::kCorpus / "structure/page-labels-and-outlines.pdf";
    const std::string shown =
        folionix::testing::command_output("mutool show '" + file.string() + "' outline");
    // Without output from the tool there is nothing to compare, so the test stops here and does
    // not go on to report a difference between trees.
    ASSERT_FALSE(shown.empty());
    std::string expected;
    std::istringstream lines(shown);
    for (std::string line; std::getline(lines, line);) {
        // A line is a mark, tabs for the depth, the quoted title and the target. This finds the
        // first character behind the marks and tabs; one tab before it means depth 0, two mean
        // depth 1.
        const std::size_t tabs = line.find_first_not_of("+-|\t", 0);
        const int depth = static_cast<int>(std::count(line.begin(), line.begin() + tabs, '\t')) - 1;
        const std::size_t open = line.find('"');
        // Searching from the end keeps a title that contains quotation marks in one piece.
        const std::size_t close = line.rfind('"');
        const std::size_t page = line.find("#page=");
        // "#page=" has 6 characters, so "#page=12&" gives "12". Without an ampersand the count
        // stays very large and substr takes the rest of the line. A line without a page gets "0",
        // as flatten writes it.
        expected += fmt::format(
            "{} {} \"{}\" {}\n", depth, line[0], line.substr(open + 1, close - open - 1),
            page == std::string::npos ? "0"
                                      : line.substr(page + 6, line.find('&', page) - page - 6));
    }
    auto document = cos::Document::open(cos::make_buffer(folionix::testing::read_file_bytes(file)),
                                        cos::PasswordCredentials{});
    ASSERT_TRUE(document);
    std::string actual;
    flatten(inspect_document(*document, {}, 0).outline, 0, actual);
    EXPECT_EQ(actual, expected);
}

TEST(InspectOutline, BoundsCyclesAndDestinations) {
    // Three top-level items; the second has two children, the third's Next leads back to the
    // first; destinations by array, by the action's named destination, and none for a URI.
    std::map<int, std::string> objects = pages_document(
        3,
        "/Outlines << /First 100 0 R >> /Names << /Dests << /Names [(chap1) [5 0 R /Fit]] >> >>");
    // Object 4 is the page with index 1. In an XYZ destination a zoom of 0 means to keep the
    // current one, so it is read as no value. The positive Count makes the item open although it
    // has no children.
    objects[100] = "<< /Title (One) /Next 101 0 R /Dest [4 0 R /XYZ 0 792 0] /Count 3 >>";
    // The name in Dest is not defined, so the destination comes from the action: chap1 leads to
    // object 5, the page with index 2. The blank title becomes empty, and the negative Count
    // closes the item.
    objects[101] =
        "<< /Title (  ) /Next 102 0 R /First 103 0 R /Count -2 /Dest (nowhere) /A << /S /GoTo /D "
        "(chap1) >> >>";
    objects[102] = "<< /Title (Three) /Next 100 0 R /A << /S /URI /URI (x) >> >>";
    objects[103] = "<< /Title (A) /Next 104 0 R >>";
    // Object 999 does not exist, so the list of children simply ends after B.
    objects[104] = "<< /Title (B) /Next 999 0 R >>";
    const StructureReport report = inspect_objects(objects);
    ASSERT_EQ(report.outline.size(), 3u);
    EXPECT_EQ(report.outline[0].destination,
              (Destination{1, DestView{DestView::Xyz{0.0f, 792.0f, std::nullopt}}}));
    EXPECT_TRUE(report.outline[0].open);
    EXPECT_EQ(report.outline[1].title, "");
    EXPECT_FALSE(report.outline[1].open);
    EXPECT_EQ(report.outline[1].destination, (Destination{2, DestView{DestView::Fit{}}}));
    ASSERT_EQ(report.outline[1].children.size(), 2u);
    EXPECT_EQ(report.outline[1].children[1].title, "B");
    EXPECT_EQ(report.outline[2].destination, std::nullopt);
    // Stopping at an item already visited is not counted as truncation; only the depth limit below
    // sets the flag.
    EXPECT_FALSE(report.outline_truncated);

    std::map<int, std::string> deep = pages_document(1, "/Outlines << /First 100 0 R >>");
    // Each item is the first child of the one before: L1 is object 100, L40 object 139 and L41
    // object 140. Of these 41 levels 33 are kept.
    for (int i = 0; i < 40; ++i)
        deep[100 + i] = fmt::format("<< /Title (L{}) /First {} 0 R >>", i + 1, 101 + i);
    deep[140] = "<< /Title (L41) >>";
    const StructureReport cut = inspect_objects(deep);
    EXPECT_TRUE(cut.outline_truncated);
    int levels = 0;
    // Follows the first child from level to level. The loop ends at an empty list, so front is
    // taken only where an item exists.
    for (const std::vector<OutlineNode>* level = &cut.outline; !level->empty();
         level = &level->front().children)
        ++levels;
    EXPECT_EQ(levels, 33);
}

TEST(InspectAnnotations, LinksCommentsAttachmentsAndOrder) {
    std::map<int, std::string> objects =
        pages_document(2, "",
                       {{0, "/Annots [100 0 R 101 0 R 102 0 R 103 0 R 104 0 R 105 0 R 106 0 R]"},
                        {1, "/Annots [110 0 R 111 0 R 112 0 R 113 0 R 114 0 R 115 0 R]"}});
    // A Rect with three numbers still makes a link, with a box of zeros. Compare object 115, which
    // has no Rect at all.
    objects[100] = "<< /Subtype /Link /Rect [0 0 10] /Dest [4 0 R /Fit] >>";
    objects[101] = "<< /Subtype /Popup >>";
    // The F value 132 is 128 + 4, and 128 is the Locked flag. In Contents both the CR LF pair and
    // the lone CR become one line feed. The shown date drops the seconds and the offset without
    // converting the time.
    objects[102] =
        "<< /Subtype /Text /Rect [0 90 10 100] /C [1 (x) 0] /T (Ann) /Contents (a\\r\\nb\\rc) /M "
        "(D:20240102030405+01'00') /F 132 /NM (n1) >>";
    objects[103] = "<< /Subtype /Widget /FT /Tx /T (f) /Rect [0 0 1 1] >>";
    // The colour is taken from the rg operator in DA, .5 0 1, and not from the red in C. IRT
    // points to the Text annotation, whose NM gives the reply its "n1".
    objects[104] =
        "<< /Subtype /FreeText /Rect [0 700 10 720] /DA (/Helv 12 Tf +.5 0 1 rg) /C [1 0 0] /IT "
        "/FreeTextTypeWriter /IRT 102 0 R >>";
    // The only script in this document, so has_javascript below rests on this link.
    objects[105] = "<< /Subtype /Link /Rect [1 1 2 2] /A << /S /JavaScript /JS (1) >> >>";
    // This annotation is listed both as a comment and as an attachment. Its QuadPoints hold 12
    // numbers: eight make one quadrilateral, and the remaining four are dropped.
    objects[106] =
        "<< /Subtype /FileAttachment /Rect [0 90 10 100] /FS << /F (a.txt) >> /QuadPoints [1 2 3 "
        "4 5 6 7 8 9 10 11 12] >>";
    // The octal escape is the single byte E9, which is not valid UTF-8 by itself and is read as
    // U+FFFD.
    objects[110] = "<< /Subtype /Link /Rect [0 0 1 1] /A << /S /URI /URI (caf\\351) >> >>";
    objects[111] = "<< /Subtype /Link /Rect [0 0 1 1] /A << /S /Named /N /NextPage >> >>";
    // The page of a remote destination is an index into the other file, counted from 0, and not a
    // reference. In the next link F is a number and names no file, so the target keeps only the
    // action's type.
    objects[112] =
        "<< /Subtype /Link /Rect [0 0 1 1] /A << /S /GoToR /F (other.pdf) /D [0 /Fit] >> >>";
    objects[113] = "<< /Subtype /Link /Rect [0 0 1 1] /A << /S /GoToR /F 5 >> >>";
    // A mode in State holds for the groups that follow it, so the flat array becomes pairs: Off
    // with object 5 and Toggle with object 6.
    objects[114] =
        "<< /Subtype /Link /Rect [0 0 1 1] /A << /S /SetOCGState /State [/OFF 5 0 R /Toggle 6 0 R] "
        "/PreserveRB false >> >>";
    // Without a Rect the link is left out, which is why page 1 gives five targets from six
    // annotations.
    objects[115] = "<< /Subtype /Link /Dest [3 0 R /Fit] >>";
    const StructureReport report = inspect_objects(objects);

    // The second value is the position in Annots. Popup, Widget and Link annotations take up a
    // position but are no comments, so the first comment of the page has index 4.
    std::vector<std::pair<std::string, std::uint64_t>> comments;
    for (const CommentInfo& comment : report.comments)
        comments.emplace_back(comment.subtype, comment.annotation);
    // Page 0 from the top down; equal tops keep their order in Annots.
    const std::vector<std::pair<std::string, std::uint64_t>> expected{
        {"FreeText", 4}, {"Text", 2}, {"FileAttachment", 6}};
    EXPECT_EQ(comments, expected);
    const CommentInfo& free_text = report.comments[0];
    // Content syntax: a number may carry a "+".
    EXPECT_EQ(free_text.colour, (std::array<float, 3>{0.5f, 0, 1}));
    EXPECT_TRUE(free_text.fill_and_sign);
    EXPECT_EQ(free_text.in_reply_to, "n1");
    const CommentInfo& text = report.comments[1];
    EXPECT_EQ(text.colour, (std::array<float, 3>{1, 0, 0}));
    EXPECT_EQ(text.contents, "a\nb\nc");
    EXPECT_EQ(text.modified, "2024-01-02 03:04");
    EXPECT_TRUE(text.locked);
    EXPECT_EQ(report.comments[2].quad_points.size(), 1u);

    std::vector<LinkTarget> targets;
    for (const LinkInfo& link : report.links)
        targets.push_back(link.target);
    const std::vector<LinkTarget> expected_targets{
        {Destination{1, DestView{DestView::Fit{}}}},
        {LinkTarget::Other{"JavaScript"}},
        {LinkTarget::Uri{"caf\uFFFD"}},
        {LinkTarget::Other{"Named"}},
        {RemoteGoTo{"other.pdf", RemoteGoTo::Page{0, DestView{DestView::Fit{}}}, std::nullopt}},
        {LinkTarget::Other{"GoToR"}},
        {LinkTarget::SetOcgState{{{OcgMode::Off, {5, 0}}, {OcgMode::Toggle, {6, 0}}}, false}},
    };
    EXPECT_EQ(targets, expected_targets);
    EXPECT_EQ(report.links[0].rect, (Box{0, 0, 0, 0}));
    EXPECT_TRUE(report.has_javascript);

    ASSERT_EQ(report.attachments.size(), 1u);
    EXPECT_EQ(report.attachments[0].name, "a.txt");
    EXPECT_EQ(report.attachments[0].origin, (AttachmentOrigin{AttachmentOrigin::Annotation{0, 6}}));
}

TEST(InspectActions, RemoteGoToBounds) {
    const std::string long_name(5000, 'n');
    // An overlong UF gives way to F, but an empty UF refuses the whole action. A destination name
    // that is empty or 1025 characters long, a negative page, a page given as a reference and a
    // URL file system refuse it too. A NewWindow that is no boolean is merely left unset.
    const std::vector<std::pair<std::string, std::optional<RemoteGoTo>>> cases{
        {"/FS /URL /F (a.pdf)", std::nullopt},
        {"/F << /FS /URL /F (a.pdf) >>", std::nullopt},
        {"/F (" + long_name + ")", std::nullopt},
        {"/F << /UF (" + long_name + ") /F (a.pdf) >>",
         RemoteGoTo{"a.pdf", RemoteGoTo::None{}, {}}},
        {"/F << /UF () /F (a.pdf) >>", std::nullopt},
        {"/F (a.pdf) /D (Chapter1) /NewWindow true",
         RemoteGoTo{"a.pdf", RemoteGoTo::Named{"Chapter1"}, true}},
        {"/F (a.pdf) /D /" + std::string(1025, 'x'), std::nullopt},
        {"/F (a.pdf) /D ()", std::nullopt},
        {"/F (a.pdf) /D [4 /FitH 700] /NewWindow (yes)",
         RemoteGoTo{"a.pdf", RemoteGoTo::Page{4, DestView{DestView::FitH{700.0f}}}, std::nullopt}},
        {"/F (a.pdf) /D [-1 /Fit]", std::nullopt},
        {"/F (a.pdf) /D [3 0 R /Fit]", std::nullopt},
    };
    for (const auto& [entries, expected] : cases) {
        // The action hangs in the catalog under A only so that it can be fetched after parsing;
        // the reader is called on it directly, without a link around it.
        const cos::Document document =
            fixture::open_objects(pages_document(1, "/A << /S /GoToR " + entries + " >>"));
        const std::vector<pages::Page> pages = pages::catalog_pages(document);
        const InspectContext context(document, pages);
        const auto action = entry_dict(document, *context.catalog(), "A");
        ASSERT_TRUE(action);
        EXPECT_EQ(read_remote_goto(context, *action), expected) << entries.substr(0, 60);
    }
}

TEST(InspectFields, NamesKindsValuesPagesAndStrayWidgets) {
    // Object 100 is listed twice in Fields, but its children are reported once. The unlisted
    // widget written inline on page index 2 yields no field at all.
    std::map<int, std::string> objects =
        pages_document(4, "/AcroForm << /Fields [100 0 R 100 0 R 110 0 R 120 0 R] >>",
                       {{1, "/Annots [112 0 R 130 0 R]"},
                        {3, "/Annots [111 0 R 112 0 R]"},
                        {2, "/Annots [<< /Subtype /Widget /T (inline) >>]"}});
    objects[100] = "<< /T (a) /FT /Btn /Kids [101 0 R 102 0 R 103 0 R 104 0 R] >>";
    // The type Btn comes from the parent, and the flag 32768, bit 16, makes the button a radio
    // button. P names object 5, the page with index 2.
    objects[101] = "<< /T (b) /Ff 32768 /V /On /P 5 0 R /Rect [1 2 3 4] >>";
    // Its own type overrides the parent's, and no combo flag is set, hence a list box. The strings
    // of V are joined with a comma, and the number is left out.
    objects[102] = "<< /T (c) /FT /Ch /V [(x) (y) 3] >>";
    objects[103] = "<< /Subtype /Widget /Rect [0 0 1 1] >>";  // no T: neither field nor widget
    objects[104] = "<< /T (d) /FT (Tx) >>";  // a String type names none: the parent's holds
    objects[110] = "<< /T (two) /FT /Tx /Kids [111 0 R 112 0 R] >>";
    objects[111] = "<< /Subtype /Widget /Parent 110 0 R /Rect [0 0 5 5] >>";
    objects[112] = "<< /Subtype /Widget /Parent 110 0 R /AA << >> >>";
    // A value that is a dictionary, even an empty one, is shown as "signed".
    objects[120] = "<< /T (sig) /FT /Sig /V << >> >>";
    // Fields does not reach this widget, so it is found through the page and reported as its
    // topmost parent: the name is "root", and the kind is Other, as that object states no type.
    objects[130] = "<< /Subtype /Widget /T (stray) /FT /Tx /Rect [0 0 1 1] /Parent 131 0 R >>";
    objects[131] = "<< /T (root) >>";
    const StructureReport report = inspect_objects(objects);
    std::vector<std::string> names;
    for (const FieldInfo& field : report.fields)
        names.push_back(field.name);
    // Fields come in the order of the Fields array, each parent replaced by its named children,
    // and stray widgets follow at the end.
    EXPECT_EQ(names, (std::vector<std::string>{"a.b", "a.c", "a.d", "two", "sig", "root"}));
    EXPECT_EQ(report.fields[0].kind, FieldKind::RadioButton);
    EXPECT_EQ(report.fields[0].value, "On");
    EXPECT_EQ(report.fields[0].page, 2u);
    EXPECT_EQ(report.fields[0].rect, (Box{1, 2, 3, 4}));
    EXPECT_EQ(report.fields[1].kind, FieldKind::ListBox);
    EXPECT_EQ(report.fields[1].value, "x, y");
    EXPECT_EQ(report.fields[1].page, std::nullopt);
    EXPECT_EQ(report.fields[2].kind, FieldKind::CheckBox);
    // Widgets without a page entry: the lowest page that lists one of them.
    EXPECT_EQ(report.fields[3].page, 1u);
    EXPECT_FALSE(report.fields[3].has_actions);  // only the second widget has actions
    EXPECT_EQ(report.fields[4].value, "signed");
    EXPECT_EQ(report.fields[5].kind, FieldKind::Other);
    // The empty AA on the second widget of "two" does not count as a script.
    EXPECT_FALSE(report.has_javascript);
}

TEST(InspectLayersAndTransitions, DefaultsAndBounds) {
    // The inline group and the missing object 999 are no layers. Object 101 is in both ON and OFF,
    // and OFF wins; 102 is in neither and takes the base state. A radio group needs two
    // references: the single one, the empty one and the number are dropped, and the third array
    // remains without its /Foo.
    std::map<int, std::string> objects = pages_document(
        3,
        "/OCProperties << /OCGs [100 0 R 101 0 R 102 0 R << /Name (inline) >> 999 0 R] /D << "
        "/BaseState /OFF /ON [100 0 R 101 0 R] /OFF [101 0 R] /RBGroups [[100 0 R 101 0 R] [102 0 "
        "R] [] 8 [100 0 R /Foo 102 0 R]] >> >>",
        {{0, "/Dur 3"},
         {1, "/Trans << /S /Fly /Di 315 /D 0.5 /SS 0 /B true /Dm /V /M /O >>"},
         {2, "/Dur -1 /Trans << /S /Zoom /Di /None /D -2 /Dm (V) >>"}});
    objects[100] = "<< /Type /OCG /Name (  ) >>";
    objects[101] = "<< /Type /OCG /Name (Two) >>";
    objects[102] = "<< /Type /OCG /Name (Three) >>";
    const StructureReport report = inspect_objects(objects);
    const std::vector<LayerInfo> layers{
        {"Layer", {100, 0}, true}, {"Two", {101, 0}, false}, {"Three", {102, 0}, false}};
    EXPECT_EQ(report.layers, layers);
    const std::vector<std::vector<ObjectId>> groups{{{100, 0}, {101, 0}}, {{100, 0}, {102, 0}}};
    EXPECT_EQ(report.layer_radio_groups, groups);

    ASSERT_EQ(report.transitions.size(), 3u);
    // A page with only a Dur is reported too, with the style None and the default direction and
    // motion.
    TransitionInfo timed;
    timed.display_duration = 3;
    timed.direction = 0;
    timed.horizontal = true;
    timed.inward = true;
    timed.style = TransitionStyle::None;
    EXPECT_EQ(report.transitions[0], timed);
    // SS 0 changes nothing in the result. The names V and O clear horizontal and inward, which
    // therefore stay unset here.
    TransitionInfo fly;
    fly.page = 1;
    fly.direction = 315;
    fly.duration = 0.5;
    fly.opaque = true;
    fly.style = TransitionStyle::Fly;
    EXPECT_EQ(report.transitions[1], fly);
    // Values that cannot be used fall back one by one: the unknown style becomes Replace, the
    // negative times count as absent, and Dm as a string is not read, so the motion stays
    // horizontal. The direction None is kept as no value.
    TransitionInfo zoom;
    zoom.page = 2;
    zoom.direction = std::nullopt;
    zoom.horizontal = true;
    zoom.inward = true;
    zoom.style = TransitionStyle::Replace;
    EXPECT_EQ(report.transitions[2], zoom);
}

TEST(InspectAttachments, AKeyListedTwiceKeepsWhichEntryItIs) {
    // Entries are told apart by key and by a count within that key, so the two files under "same"
    // get 0 and 1, and the next key starts at 0 again.
    std::map<int, std::string> objects = pages_document(
        1,
        "/Names << /EmbeddedFiles << /Names [(same) << /F (one.txt) >> (same) << /F (two.txt) "
        ">> /other << /F (three.txt) >>] >> >>");
    const StructureReport report = inspect_objects(objects);
    ASSERT_EQ(report.attachments.size(), 3u);
    EXPECT_EQ(report.attachments[0].origin,
              (AttachmentOrigin{AttachmentOrigin::EmbeddedFile{"same", 0}}));
    EXPECT_EQ(report.attachments[1].origin,
              (AttachmentOrigin{AttachmentOrigin::EmbeddedFile{"same", 1}}));
    // A key that is a name is listed under an empty key.
    EXPECT_EQ(report.attachments[2].origin,
              (AttachmentOrigin{AttachmentOrigin::EmbeddedFile{"", 0}}));
}

TEST(PdfDate, ShortDisplayText) {
    // Repeated "D:" prefixes are removed, but a leading space is not. The text needs the digits up
    // to the minute, 12 in all; with the 10 of "D:2024013115" it comes back unchanged. The digits
    // are not checked for range, so month 13 and hour 88 are shown as written.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"D:20240131154500+01'00'", "2024-01-31 15:45"},
        {"20240131154500", "2024-01-31 15:45"},
        {"D:D:202401311545", "2024-01-31 15:45"},
        {"D:2024013115", "D:2024013115"},
        {" D:20240131154500", " D:20240131154500"},
        {"D:20241399887700", "2024-13-99 88:77"},
        {"", ""},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(parse_pdf_date(input), expected) << input;
}

}  // namespace
}  // namespace folionix::render::inspect

namespace folionix::render::inspect {
namespace {

// Every terminal field once, under the full name qpdf gives its widgets.
TEST(InspectFields, CorpusFormsAgreeWithQpdf) {
    FOLIONIX_REQUIRE_CORPUS();
    for (const char* file :
         {"forms/button-set.pdf", "forms/click-form.pdf", "forms/form-fields-and-annotations.pdf",
          "forms/libreoffice-form.pdf", "forms/sample-form-objstm.pdf",
          "forms/xfa-static-with-acroform.pdf"}) {
        const auto path = folionix::testing::kCorpus / file;
        const nlohmann::json json = nlohmann::json::parse(folionix::testing::command_output(
            "qpdf --json --json-key=acroform '" + path.string() + "'"));
        // A field with several widgets can repeat its full name in the JSON, so the names are
        // gathered in a set.
        std::set<std::string> expected;
        for (const auto& field : json["acroform"]["fields"])
            expected.insert(field["fullname"].get<std::string>());
        auto document = cos::Document::open(
            cos::make_buffer(folionix::testing::read_file_bytes(path)), cos::PasswordCredentials{});
        ASSERT_TRUE(document) << file;
        std::vector<std::string> names;
        for (const FieldInfo& field : inspect_document(*document, {}, 0).fields)
            names.push_back(field.name);
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expected) << file;
        // The sets would agree even if the report listed a field twice; comparing the sizes rules
        // that out.
        EXPECT_EQ(names.size(), expected.size()) << file;
    }
}

}  // namespace
}  // namespace folionix::render::inspect

namespace folionix::render::reading {
namespace {

TEST(ReadingColour, OnlySixHexDigitsAfterAHash) {
    EXPECT_EQ(parse_hex_color("text", "#00FF00"), (ByteColor{0, 255, 0}));
    EXPECT_EQ(parse_hex_color("text", "#00ff00"), (ByteColor{0, 255, 0}));
    // Short forms, a missing hash, spaces at either end, a letter beyond f and eight digits are
    // all refused; nothing is trimmed or completed.
    for (const char* refused : {"#0f0", "00ff00", " #00ff00", "#00ff00 ", "#00ff0g", "#00ff00ff"})
        EXPECT_FALSE(parse_hex_color("text", refused).has_value()) << refused;
    EXPECT_EQ(parse_hex_color("text", "#12345").error(),
              "invalid text colour \"#12345\"; expected #rrggbb (six hex digits, e.g. #00ff00)");
    EXPECT_EQ(parse_hex_color("background", "").error(),
              "invalid background colour \"\"; expected #rrggbb (six hex digits, e.g. #00ff00)");
    // The refused text is quoted with its quotation mark, backslash and line feed escaped, so the
    // message stays on one line and its closing quote is clear.
    EXPECT_EQ(
        parse_hex_color("text", "a\"\\\n").error(),
        "invalid text colour \"a\\\"\\\\\\n\"; expected #rrggbb (six hex digits, e.g. #00ff00)");
}

}  // namespace
}  // namespace folionix::render::reading
