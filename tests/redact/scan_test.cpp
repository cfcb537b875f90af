// The hidden-information scan: its counts beside what outside readers list, and its walks on
// crafted trees.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>

#include "cos/parser.hpp"
#include "redact/sanitize/scan.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"

namespace folionix::redact::sanitize {
namespace {

using folionix::testing::command_output;

// Reads a corpus file whole, opens it with default credentials and scans it; count() then picks
// one category out of the result, so one scan can answer for several.
std::array<CategoryCount, kHiddenCategories> scan_of(const std::string& name) {
    auto opened = cos::Document::open(
        cos::make_buffer(testing::read_file_bytes(testing::kCorpus / name)), cos::Credentials{});
    EXPECT_TRUE(opened) << name;
    return scan_hidden_information(*opened);
}

std::uint64_t count(const std::array<CategoryCount, kHiddenCategories>& scan, HiddenCategory c) {
    return scan[static_cast<std::size_t>(c)].count;
}

// Converts the first group of the first match, so the pattern needs a group that holds digits: "3
// embedded files" gives 3. Text without a match gives 0, and so does empty output.
std::uint64_t number_in(const std::string& text, const std::string& pattern) {
    std::smatch m;
    return std::regex_search(text, m, std::regex(pattern)) ? std::stoull(m[1]) : 0;
}

TEST(RedactScan, CountsAgreeWithOutsideReaders) {
    FOLIONIX_REQUIRE_CORPUS();
    // `command -v` prints nothing for a program it can't find. Without the outside readers there
    // is nothing to compare with, so the test skips instead of failing.
    if (command_output("command -v pdfdetach").empty() || command_output("command -v mutool").empty())
        GTEST_SKIP() << "pdfdetach or mutool is missing";
    const std::string corpus = testing::kCorpus.string();

    const auto attachments = scan_of("structure/attachments.pdf");
    EXPECT_EQ(count(attachments, HiddenCategory::FileAttachments),
              number_in(command_output("pdfdetach -list '" + corpus + "/structure/attachments.pdf'"),
                        R"((\d+) embedded files)"));

    const auto outlines = scan_of("structure/outlines-with-actions.pdf");
    const std::string outline =
        command_output("mutool show '" + corpus + "/structure/outlines-with-actions.pdf' outline");
    EXPECT_EQ(count(outlines, HiddenCategory::Bookmarks),
              static_cast<std::uint64_t>(std::count(outline.begin(), outline.end(), '\n')));

    // The OCR layer of a scan is text drawn invisibly.
    EXPECT_GT(count(scan_of("filters/scan-jbig2-jpx-linearized.pdf"), HiddenCategory::HiddenText), 0u);
    // The control for the check above: a scan that found hidden text in any file would pass there
    // and fail here.
    EXPECT_EQ(count(scan_of("structure/minimal.pdf"), HiddenCategory::HiddenText), 0u);

    // Both groups are off by default, and forms draw under them.
    EXPECT_GE(count(scan_of("tagged/utf16le-test.pdf"), HiddenCategory::HiddenLayers), 2u);
}

// The view borrows the characters, so the text has to live through the call; a temporary from
// fmt::format does. A parse failure is recorded and yields a default object.
cos::Object parsed(std::string_view text) {
    const cos::ByteView bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    cos::parser::Lexer lexer(bytes);
    auto object = cos::parser::parse_object(lexer, 0);
    EXPECT_TRUE(object) << text;
    return object ? std::move(*object) : cos::Object();
}

TEST(RedactScan, CraftedTreesAreWalkedOnceAndBounded) {
    // Every node names its child twice: without a visited set the walk doubles at each level.
    cos::Document doc = cos::Document::new_document();
    // Five items make two pairs of name and value and a lone (c): 5 / 2 = 2 entries.
    cos::ObjectId child = doc.add_object(parsed("<< /Names [(a) 1 (b) 2 (c)] >>"));
    // Each round puts a new node with one pair of its own above the last, 31 nodes in all.
    // Following both Kids at each of the 30 levels would reach the leaf 2^30 times, about a
    // billion.
    for (int level = 0; level < 30; ++level) {
        child = doc.add_object(parsed(fmt::format("<< /Names [(x) 1] /Kids [{0} 0 R {0} 0 R] >>",
                                                  child.number)));
    }
    const auto start = std::chrono::steady_clock::now();
    const cos::Dictionary root = *doc.resolve_dict(child);
    EXPECT_EQ(count_name_tree_entries(doc, root), 30u + 2u) << "each node once; odd Names halve down";
    // The count alone would miss a walk that returns to nodes but counts them once; the time limit
    // is there for that.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));

    // An outline chain that loops back on itself, with children shared by two items.
    const cos::ObjectId kid = doc.add_object(parsed("<< /Title (k) >>"));
    // The two items name each other, so the second is stored as a null to obtain its number and is
    // filled in once the first exists.
    const cos::ObjectId second = doc.add_object(cos::Null{});
    const cos::ObjectId first = doc.add_object(parsed(fmt::format(
        "<< /Title (a) /First {} 0 R /Next {} 0 R >>", kid.number, second.number)));
    doc.replace_object(second.number, 0, parsed(fmt::format(
        "<< /Title (b) /First {} 0 R /Next {} 0 R >>", kid.number, first.number)));
    const cos::Object top = first;
    // The items are first, second and the kid: the kid counts under one parent, and second's Next
    // leads back to an item already seen. `top` is a reference, so the count has to resolve it.
    EXPECT_EQ(count_outline_items(doc, &top), 3u);
    EXPECT_EQ(count_outline_items(doc, nullptr), 0u);
}

}  // namespace
}  // namespace folionix::redact::sanitize

namespace folionix::redact::sanitize {
namespace {

// Annotations referenced, written in place or stored as streams all count, page by page.
TEST(RedactScan, AnnotationsAreListedAsDictionariesPageByPage) {
    cos::Document doc = cos::Document::new_document();
    const auto annot = [](std::string_view subtype) {
        return cos::Dictionary{{"Subtype", cos::Object::name(std::string(subtype))}};
    };
    const cos::ObjectId link = doc.add_object(annot("Link"));
    const cos::ObjectId stored = doc.add_object(cos::Stream::make(annot("Square"), cos::Bytes{}));
    const cos::ObjectId number = doc.add_object(std::int64_t{7});
    const cos::ObjectId annots = doc.add_object(cos::Array{annot("Text")});
    // The first page mixes references, a dictionary in place, a reference to a number and a bare
    // number. The second page's Annots is itself a reference to an array, and the third's is no
    // array. Numbers are passed over, and the stream gives its dictionary.
    std::vector<pages::Page> pages{
        {cos::Dictionary{{"Annots", cos::Array{link, annot("Ink"), number, std::int64_t{3}, stored}}}, {}},
        {cos::Dictionary{{"Annots", annots}}, {}},
        {cos::Dictionary{{"Annots", std::int64_t{1}}}, {}}};
    std::vector<std::string> seen;
    annotation_dictionaries(doc, pages, [&](const cos::Dictionary& dict) {
        seen.emplace_back(dict.get_name("Subtype").value_or("?"));
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"Link", "Ink", "Square", "Text"}));
}

}  // namespace
}  // namespace folionix::redact::sanitize
