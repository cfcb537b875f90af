/*
 * Turns pages into form XObjects with page_form and reads the result back to see what would be
 * printed. form_of decodes the stream that page_form added to the document, and the tests then
 * compare its operators and dictionary with what the annotation choice allows. The helpers build
 * annotations whose geometry gives easily recognised scale factors. Real files go through the same
 * path when the corpus is present. The last test covers the number formatting used in print
 * output.
 */
#include "print/page_form.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "cos/credentials.hpp"
#include "cos/stream_data.hpp"
#include "pages/page.hpp"
#include "print/numbers.hpp"
#include "support/corpus.hpp"

namespace folionix::print {
namespace {

// The order matches the columns of the `drawn` arrays below, which are indexed with the same
// counter. Reordering one without the other would compare the wrong choices.
constexpr AnnotationChoice kChoices[] = {
    AnnotationChoice::Document, AnnotationChoice::DocumentAndMarkups,
    AnnotationChoice::DocumentAndStamps, AnnotationChoice::FormFieldsOnly};

struct Form {
    std::string content;
    cos::Dictionary dict;
};

// Takes the object number that page_form returns and gives back the decoded operators with the
// stream's dictionary. The checks are EXPECT because ASSERT cannot be used in a function that
// returns a value; an object that is not a stream yields an empty Form.
Form form_of(const cos::Document& doc, std::uint32_t number) {
    const cos::SharedObject object = doc.get_object(number);
    const cos::Stream* stream = object->as_stream();
    EXPECT_TRUE(stream);
    if (!stream)
        return {};
    auto data = stream->decode_strict();
    EXPECT_TRUE(data);
    return {std::string(data->begin(), data->end()), stream->dict};
}

// Counts placed appearances by the text that ends each placement, as in "/FXPrA0 Do Q". The page
// content used in these tests is plain enough not to contain that sequence itself.
std::size_t drawings(const std::string& content) {
    std::size_t count = 0;
    for (auto at = content.find(" Do Q"); at != std::string::npos;
         at = content.find(" Do Q", at + 1))
        ++count;
    return count;
}

// Adds an appearance form and returns a reference to it. `bbox` is not parsed: the word "flat"
// lowers the top edge to 0, giving a box of no height, and other text leaves the 10 by 10 box.
cos::Object appearance(cos::Document& doc, std::string_view bbox = "0 0 10 10") {
    cos::Array box;
    for (double v : std::vector<double>{0, 0, 10, 10})
        box.push_back(v);
    if (bbox == "flat")
        box[3] = 0.0;
    return cos::Object(
        doc.add_object(cos::Stream::make(cos::Dictionary{{"Type", cos::Object::name("XObject")},
                                                         {"Subtype", cos::Object::name("Form")},
                                                         {"BBox", cos::Object(std::move(box))}},
                                         cos::Bytes{'0', ' ', 'g'})));
}

cos::Object rect(std::vector<double> numbers) {
    cos::Array array;
    for (double v : numbers)
        array.push_back(v);
    return cos::Object(std::move(array));
}

// The rectangle is 50 wide and 20 high, so a 10 by 10 appearance box has to be scaled by 5 and 2
// to fill it. Flags and the normal appearance are passed as objects so that a case can supply a
// null, a real number or a dictionary of states.
cos::Dictionary annotation(std::string_view subtype, cos::Object flags, cos::Object normal) {
    return cos::Dictionary{{"Subtype", cos::Object::name(subtype)},
                           {"Rect", rect({100, 200, 150, 220})},
                           {"F", std::move(flags)},
                           {"AP", cos::Object(cos::Dictionary{{"N", std::move(normal)}})}};
}

TEST(PageForm, WhichAnnotationsPrintUnderEachChoice) {
    using Make = std::function<cos::Dictionary(cos::Document&)>;
    struct Case {
        std::string name;
        // Receives the document because the appearance must be added to the same one the
        // annotation will live in; otherwise its reference would lead nowhere.
        Make make;
        std::array<bool, 4> drawn;  // Document, and markups, and stamps, form fields only
    };
    // In the F entry, 4 is the Print flag and 6 is Print together with Hidden, which keeps the
    // annotation off paper. A real number counts when it is whole, so 4.0 prints and 4.5 does not.
    // Absent or null flags mean no Print flag.
    const std::vector<Case> cases = {
        {"widget",
         [](cos::Document& d) { return annotation("Widget", 4, appearance(d)); },
         {true, true, true, true}},
        {"hidden widget",
         [](cos::Document& d) { return annotation("Widget", 6, appearance(d)); },
         {false, false, false, false}},
        {"widget without flags",
         [](cos::Document& d) { return annotation("Widget", cos::Null{}, appearance(d)); },
         {false, false, false, false}},
        {"flags as 4.0",
         [](cos::Document& d) { return annotation("Widget", 4.0, appearance(d)); },
         {true, true, true, true}},
        {"flags as 4.5",
         [](cos::Document& d) { return annotation("Widget", 4.5, appearance(d)); },
         {false, false, false, false}},
        {"stamp",
         [](cos::Document& d) { return annotation("Stamp", 4, appearance(d)); },
         {false, true, true, false}},
        {"square",
         [](cos::Document& d) { return annotation("Square", 4, appearance(d)); },
         {false, true, false, false}},
        {"link",
         [](cos::Document& d) { return annotation("Link", 4, appearance(d)); },
         {false, false, false, false}},
        {"appearance written in place",
         [](cos::Document& d) {
             // Puts a copy of the stream object itself in N, where the other cases have a
             // reference. Such an appearance is not drawn.
             return annotation("Widget", 4, *d.get_object(appearance(d).as_reference()->number));
         },
         {false, false, false, false}},
        {"check box in its Off state",
         [](cos::Document& d) {
             // N holds a dictionary of states here and AS picks one. Off is a state like the
             // others: if it has an appearance, that appearance is drawn.
             auto a = annotation("Widget", 4, cos::Object(cos::Dictionary{{"Off", appearance(d)}}));
             a.set("AS", cos::Object::name("Off"));
             return a;
         },
         {true, true, true, true}},
        {"states without AS",
         [](cos::Document& d) {
             // Without AS nothing selects a state, and the sole entry is not taken as a default.
             return annotation("Widget", 4, cos::Object(cos::Dictionary{{"Off", appearance(d)}}));
         },
         {false, false, false, false}},
        {"three-number rectangle",
         [](cos::Document& d) {
             auto a = annotation("Widget", 4, appearance(d));
             a.set("Rect", rect({1, 2, 3}));
             return a;
         },
         {false, false, false, false}},
        {"flat appearance box",
         [](cos::Document& d) { return annotation("Widget", 4, appearance(d, "flat")); },
         {false, false, false, false}},
    };
    for (const Case& c : cases) {
        for (std::size_t i = 0; i < 4; ++i) {
            // page_form adds objects to the document it is given, so a new document for each
            // combination keeps one result from affecting the next.
            cos::Document doc = cos::Document::new_document();
            const cos::Dictionary page{
                {"Type", cos::Object::name("Page")},
                {"MediaBox", rect({0, 0, 612, 792})},
                {"Annots", cos::Object(cos::Array{cos::Object(doc.add_object(c.make(doc)))})}};
            // The page dictionary is passed directly and is never added to the document; just the
            // annotation and its appearance are.
            const Form form = form_of(doc, page_form(doc, page, kChoices[i]));
            EXPECT_EQ(drawings(form.content), c.drawn[i] ? 1u : 0u) << c.name << ", choice " << i;
        }
    }
}

TEST(PageForm, TheFormCarriesTheBoxResourcesAndPlacedAppearance) {
    cos::Document doc = cos::Document::new_document();
    const cos::Object shown = appearance(doc);
    cos::Dictionary widget = annotation("Widget", 4, shown);
    // Same rectangle as before with the corners swapped. The placement must still start at the
    // lower left corner, 100 200, with positive scales.
    widget.set("Rect", rect({150, 220, 100, 200}));  // corners in either order
    const cos::ObjectId content = doc.add_object(cos::Stream::make({}, cos::Bytes{'0', ' ', 'G'}));
    // The page already uses the name FXPrA0, which is the one page_form gives its first
    // appearance, so this sets up a clash of names.
    const cos::Dictionary page{
        {"MediaBox", rect({0, 0, 612, 792})},
        {"CropBox", rect({700, 700, 800, 800})},  // no overlap: the media box stands
        {"Resources",
         cos::Object(cos::Dictionary{
             {"XObject", cos::Object(cos::Dictionary{{"FXPrA0", cos::Object(cos::Null{})}})}})},
        {"Contents", cos::Object(cos::Array{cos::Object(content), cos::Object(cos::Null{}),
                                            cos::Object(content)})},
        {"Annots", cos::Object(cos::Array{cos::Object(doc.add_object(widget))})},
        {"Group", cos::Object(cos::Dictionary{{"S", cos::Object::name("Transparency")}})}};
    const Form form = form_of(doc, page_form(doc, page, AnnotationChoice::Document));
    // The two content streams are joined with line breaks and the null between them is skipped.
    // The q and Q around them undo whatever state the page leaves behind, so the appearance is
    // placed in the untouched coordinate system: 50 / 10 = 5 and 20 / 10 = 2, moved to 100 200.
    EXPECT_EQ(form.content, "q\n0 G\n0 G\n\nQ\nq 5 0 0 2 100 200 cm /FXPrA0 Do Q\n");
    EXPECT_EQ(*form.dict.get("BBox"), rect({0, 0, 612, 792}));
    EXPECT_TRUE(form.dict.get("Group"));
    EXPECT_FALSE(form.dict.get("Matrix"));
    const auto* resources = form.dict.get("Resources")->as_dict();
    ASSERT_TRUE(resources);
    EXPECT_EQ(*resources->get("XObject")->as_dict()->get("FXPrA0"), shown)
        << "the drawn appearance takes the name over";

    // Neither the page's content nor its q and Q pair remains. The second call on the same
    // document uses FXPrA0 again, so the numbering starts afresh for each form.
    const Form fields_only = form_of(doc, page_form(doc, page, AnnotationChoice::FormFieldsOnly));
    EXPECT_EQ(fields_only.content, "q 5 0 0 2 100 200 cm /FXPrA0 Do Q\n");
}

TEST(PageForm, AnIsolatedFormKeepsThePagesGroupAndAddsOneOnlyWhenAsked) {
    cos::Document doc = cos::Document::new_document();
    const cos::Dictionary knockout{{"S", cos::Object::name("Transparency")},
                                   {"CS", cos::Object::name("DeviceRGB")},
                                   {"K", cos::Object(true)}};
    const cos::Object referenced(doc.add_object(knockout));
    struct Case {
        const char* what;
        std::optional<cos::Object> page_group;
        bool isolated;
        // The group expected to be written out in the form. When empty, the form must carry the
        // page's own entry unchanged, or none if the page has none.
        std::optional<cos::Dictionary> group;
    };
    // The expected group keeps the colour space and the knockout entry and gains I. Replacing the
    // page's group with a bare isolated one would lose both.
    cos::Dictionary isolated_knockout = knockout;
    isolated_knockout.set("I", cos::Object(true));
    const Case cases[] = {
        // A page without transparency gets none: a printer need not compose what is plain.
        {"no group", std::nullopt, false, std::nullopt},
        {"no group, isolated", std::nullopt, true,
         cos::Dictionary{{"S", cos::Object::name("Transparency")}, {"I", cos::Object(true)}}},
        {"referenced group", referenced, false, std::nullopt},
        {"referenced group, isolated", referenced, true, isolated_knockout},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cos::Dictionary page{{"MediaBox", rect({0, 0, 100, 100})}};
        if (c.page_group)
            page.set("Group", *c.page_group);
        const Form form =
            form_of(doc, page_form(doc, page, AnnotationChoice::Document, c.isolated));
        const cos::Object* group = form.dict.get("Group");
        if (c.group) {
            ASSERT_TRUE(group && group->as_dict());
            EXPECT_EQ(*group->as_dict(), *c.group);
        } else if (c.page_group) {
            ASSERT_TRUE(group);
            // Compares the entries as stored, so a page that refers to its group must yield a form
            // with the same reference.
            EXPECT_EQ(*group, *c.page_group) << "the page's own group, as it is";
        } else {
            EXPECT_FALSE(group);
        }
    }
}

TEST(PageForm, RealFilesPrintWhatTheChoiceNames) {
    FOLIONIX_REQUIRE_CORPUS();
    struct Case {
        std::string file;
        std::array<std::size_t, 4> drawn;
    };
    // Three printable widgets (the other widgets, the comments and the link lack the Print
    // flag); and a highlight, an attachment, a stamp and a note, with pop-ups that never print.
    const std::vector<Case> cases = {
        {"forms/form-fields-and-annotations.pdf", {3, 3, 3, 3}},
        {"annots/example-mixed.pdf", {0, 4, 1, 0}},
    };
    for (const Case& c : cases) {
        const auto bytes = testing::read_file_bytes(testing::kCorpus / c.file);
        auto doc = cos::Document::open(cos::make_buffer(bytes), cos::Credentials{});
        ASSERT_TRUE(doc);
        const auto page_list = pages::catalog_pages(*doc);
        ASSERT_FALSE(page_list.empty());
        for (std::size_t i = 0; i < 4; ++i) {
            // Each choice works on a clone, as page_form changes the document. The page dictionary
            // comes from the opened document, and its references are looked up in the clone.
            cos::Document copy = doc->clone();
            const Form form = form_of(copy, page_form(copy, page_list[0].dict, kChoices[i]));
            EXPECT_EQ(drawings(form.content), c.drawn[i]) << c.file << ", choice " << i;
            // A leading q marks the page's own content, which is left out when just the form
            // fields are printed.
            EXPECT_EQ(form.content.starts_with("q\n"),
                      kChoices[i] != AnnotationChoice::FormFieldsOnly);
        }
    }
}

TEST(PrintNumbers, BothForms) {
    // The columns are the value, the text from pdf_number and the text from mark_number. The
    // second rounds to four decimals, so 1.23456 gives 1.2346 and 12.34999 gives 12.35 after the
    // trailing zeros go. A value that rounds to zero loses its sign. Large values are written
    // without an exponent, which PDF number syntax does not have, and infinity becomes 0.
    const std::vector<std::tuple<double, std::string, std::string>> cases = {
        {612, "612", "612"},
        {0.5, "0.5", "0.5"},
        {595.28, "595.28", "595.28"},
        {12.34999, "12.34999", "12.35"},
        {1.23456, "1.23456", "1.2346"},
        {-0.0, "0", "0"},
        {-0.00001, "-0.00001", "0"},
        {1e15, "1000000000000000", "1000000000000000"},
        {std::numeric_limits<double>::infinity(), "0", "0"},
    };
    for (const auto& [value, pdf, mark] : cases) {
        EXPECT_EQ(pdf_number(value), pdf) << value;
        EXPECT_EQ(mark_number(value), mark) << value;
    }
}

}  // namespace
}  // namespace folionix::print
