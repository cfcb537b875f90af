// Reading Redact annotations into marks, and removing marks without applying them.
#include <gtest/gtest.h>

#include <string_view>

#include "cos/parser.hpp"
#include "pages/page.hpp"
#include "redact/marks.hpp"

namespace folionix::redact {
namespace {

// A parse failure is recorded as a non-fatal failure with the offending text, and an empty object
// is returned, so the calling test runs on and reports its own mismatches too. The lexer reads
// through a view of the caller's characters, so the text has to outlive the call; string literals
// and temporaries in the same expression both do.
cos::Object parsed(std::string_view text) {
    const cos::ByteView bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    cos::parser::Lexer lexer(bytes);
    auto object = cos::parser::parse_object(lexer, 0);
    EXPECT_TRUE(object) << text;
    return object ? std::move(*object) : cos::Object();
}

// A one-page document whose Annots array refers to the annotations given, in order.
struct Fixture {
    cos::Document doc = cos::Document::new_document();
    cos::ObjectId page;
    std::vector<cos::ObjectId> annots;

    // Each text in the list becomes an indirect object, and its id is kept in annots at the same
    // index, so f.annots[0] names the first annotation. The optional direct text goes in last as
    // an inline dictionary and gets no id.
    explicit Fixture(std::vector<std::string_view> annotations, std::string_view direct = {}) {
        cos::Array refs;
        for (std::string_view text : annotations) {
            annots.push_back(doc.add_object(parsed(text)));
            refs.push_back(annots.back());
        }
        if (!direct.empty())
            refs.push_back(parsed(direct));
        cos::Dictionary dict{{"Type", cos::Object::name("Page")},
                             {"Parent", cos::ObjectId{1, 0}},
                             {"MediaBox", parsed("[0 0 612 792]")},
                             {"Annots", cos::Object(std::move(refs))}};
        page = doc.add_object(std::move(dict));
        // The Kids entry needs the page's object number, which exists only once the page has been
        // added, so the page tree node at 1 0 is written last. The page's Parent already points to
        // 1 0.
        doc.replace_object(1, 0, parsed(fmt::format("<< /Type /Pages /Kids [{} {} R] /Count 1 >>",
                                                    page.number, page.generation)));
    }
};

TEST(RedactMarks, ReadAreasLookAndFallBacks) {
    Fixture f({
        "<< /Subtype /Redact /QuadPoints [10 40 30 40 10 20 30 20 1 2 3 4] /Rect [0 0 1 1] >>",
        "<< /Subtype /Redact /QuadPoints [1 2 3] /Rect [100 200 50 20] /IC [0.5] /Q 3 "
        "/DA (/Cour 0 Tf 0 g) /Repeat 1 >>",
        "<< /Subtype /Redact /Rect [1 2 3 4] /IC [0 0 0 1] /Q -1 "
        "/DA (1 0 0 rg /TiRo 12 Tf 0 g 0 0 1 rg) /Repeat true /OverlayText (Withheld) >>",
        "<< /Subtype /Redact /Rect [1 2 3] >>",
        "<< /Subtype /Square /Rect [1 2 3 4] >>",
    },
            "<< /Subtype /Redact /Rect [0 0 9 9] >>");
    // Six annotations go in. The fourth has no QuadPoints and only three Rect numbers, the fifth
    // is a Square, and the sixth is inline, which leaves three.
    const std::vector<RedactionMark> marks = collect_marks(f.doc);
    ASSERT_EQ(marks.size(), 3u) << "unusable, other and direct annotations are no marks";

    EXPECT_EQ(marks[0].annotation, f.annots[0]);
    // The first eight numbers have x values 10 and 30 and y values 40 and 20, so they bound {10,
    // 20, 30, 40}. With a usable group present, Rect [0 0 1 1] adds no area.
    EXPECT_EQ(marks[0].areas, (std::vector<Area>{{10, 20, 30, 40}})) << "a short last group is ignored";
    EXPECT_FALSE(marks[0].fill);
    EXPECT_EQ(marks[0].alignment, 1);
    EXPECT_EQ(marks[0].text_color, (Rgb{1, 0, 0}));

    // Three numbers make no complete group, so the area comes from Rect, whose swapped corners 100
    // 200 50 20 are put in ascending order.
    EXPECT_EQ(marks[1].areas, (std::vector<Area>{{50, 20, 100, 200}}));
    // A single IC component is a grey level and fills all three channels, while the four
    // components 0 0 0 1 of the next mark are CMYK and come out black.
    EXPECT_EQ(marks[1].fill, (Rgb{0.5, 0.5, 0.5}));
    EXPECT_EQ(marks[1].font, OverlayFont::Courier);
    EXPECT_EQ(marks[1].font_size, 0);
    EXPECT_EQ(marks[1].text_color, (Rgb{0, 0, 0}));
    // Out-of-range Q values are held to 0 through 2: here 3 becomes 2, and -1 in the next mark
    // becomes 0.
    EXPECT_EQ(marks[1].alignment, 2);
    EXPECT_FALSE(marks[1].repeat) << "the integer 1 is no Boolean";

    EXPECT_EQ(marks[2].fill, (Rgb{0, 0, 0}));
    EXPECT_EQ(marks[2].font, OverlayFont::Times);
    EXPECT_EQ(marks[2].font_size, 12);
    EXPECT_EQ(marks[2].text_color, (Rgb{0, 0, 1})) << "the later operator wins";
    EXPECT_EQ(marks[2].alignment, 0);
    EXPECT_TRUE(marks[2].repeat);
    EXPECT_EQ(marks[2].overlay_text, "Withheld");
}

TEST(RedactMarks, AutomaticSizeAndUnparsableColour) {
    Fixture f({"<< /Subtype /Redact /Rect [0 0 5 5] /IC [] /Q 1.5 /DA (/Helv -3 Tf x g) >>"});
    const auto marks = collect_marks(f.doc);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_FALSE(marks[0].fill) << "IC [] gives no fill";
    // A mark without Q also reads as 1, so this result fits both truncation of 1.5 and a fall back
    // to the default.
    EXPECT_EQ(marks[0].alignment, 1) << "Q 1.5";
    EXPECT_EQ(marks[0].font, OverlayFont::Helvetica);
    // The negative size -3 reads as 0, the same value that an explicit "0 Tf" gives.
    EXPECT_EQ(marks[0].font_size, 0);
    EXPECT_EQ(marks[0].text_color, (Rgb{1, 0, 0})) << "x g leaves the text red";
}

TEST(RedactMarks, RemovingUnlinksMarksAndTheirPopupsOnly) {
    Fixture f({"<< /Subtype /Redact /Rect [0 0 5 5] >>", "<< /Subtype /Text /Rect [0 0 5 5] >>"});
    // A pop-up whose parent is the mark, and the same mark listed twice.
    const cos::ObjectId popup = f.doc.add_object(parsed(
        fmt::format("<< /Subtype /Popup /Parent {} {} R >>", f.annots[0].number, f.annots[0].generation)));
    {
        // The page is edited as a clone and then put back whole under its own number and
        // generation. The array ends up with five entries: the mark, the note, the pop-up, the
        // mark again and an inline Redact dictionary.
        cos::Object page = f.doc.get_object(f.page.number)->clone();
        cos::Array annots = *page.as_dict()->get("Annots")->as_array();
        annots.push_back(popup);
        annots.push_back(f.annots[0]);
        annots.push_back(parsed("<< /Subtype /Redact /Rect [0 0 5 5] >>"));
        page.as_dict()->set("Annots", cos::Object(std::move(annots)));
        f.doc.replace_object(f.page.number, f.page.generation, std::move(page));
    }
    EXPECT_EQ(collect_marks(f.doc).size(), 2u) << "a mark listed twice is two marks";

    const auto removed = remove_marks(f.doc, std::nullopt);
    ASSERT_TRUE(removed) << removed.error().to_string();
    // The count covers the two mark entries only. The pop-up leaves the array with them but is not
    // counted, so three of the five entries go.
    EXPECT_EQ(*removed, 2u);
    const auto page = pages::catalog_pages(f.doc).front();
    const auto left = page_annots(f.doc, page.dict);
    ASSERT_EQ(left.size(), 2u) << "the note and the inline dictionary stay";
    EXPECT_EQ(left[0].as_reference(), f.annots[1]);
    EXPECT_NE(left[1].as_dict(), nullptr);

    // With nothing left to remove, the call returns an error and not a count of zero. The inline
    // Redact dictionary still in the array does not count as a mark here either.
    const auto again = remove_marks(f.doc, std::nullopt);
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().to_string(), "there are no redaction marks to remove");
}

TEST(RedactMarks, RemovingOnlyTheListedPagesAndLeavingAnEmptyArray) {
    Fixture f({"<< /Subtype /Redact /Rect [0 0 5 5] >>"});
    // Page indexes start at zero, so 1 lies past the only page. That call must fail without
    // touching the mark, or the next call, for page 0, would find nothing to remove.
    const std::vector<std::uint64_t> other_page{1};
    EXPECT_FALSE(remove_marks(f.doc, other_page));
    ASSERT_TRUE(remove_marks(f.doc, std::vector<std::uint64_t>{0}));
    const cos::Object* annots = f.doc.get_object(f.page.number)->as_dict()->get("Annots");
    ASSERT_NE(annots, nullptr) << "an empty array is left";
    EXPECT_TRUE(annots->as_array()->empty());
}

}  // namespace
}  // namespace folionix::redact
