// Measurement annotations written and read back in a small document held in memory: the keys
// creation adds to the comment, the order of its checks, reading stored geometry, the listing
// over a document and its CSV.
#include <gtest/gtest.h>

#include <string>

#include "annot/annot_store.hpp"
#include "annot/dict_values.hpp"
#include "annot/edit/appearance_refresh.hpp"
#include "annot/edit/create_comment.hpp"
#include "annot/measure/measurement_list.hpp"
#include "base/csv_cell.hpp"
#include "annot/measure/scale_reading.hpp"
#include "annot_fixture.hpp"
#include "cos/text_string.hpp"

namespace folionix::annot::measure {
namespace {

using annot::testing::dict_of_text;
using annot::testing::document_of;
using Points = std::vector<geom::Point>;

// Objects 1 to 3 are the catalogue, the page tree and the page, so tests number their own objects
// from 4 and pass 3 to page_annots. The argument is spliced into the page dictionary and must
// bring its own key, such as /Annots.
cos::Document one_page(std::string_view annots = "") {
    static std::string page;
    page = "<</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]" + std::string(annots) + ">>";
    return document_of({{1, "<</Type/Catalog/Pages 2 0 R>>"},
                        {2, "<</Type/Pages/Kids[3 0 R]/Count 1>>"},
                        {3, page}});
}

// One point is one inch / 72: 72 points measure 1.00 in.
Scale inches() {
    return *scale_from_points(1.0 / 72, "in", 2);
}

NewMeasurement request(MeasureKind kind, Points vertices) {
    NewMeasurement r;
    r.style.colour = {0, 0.47, 0.84};
    r.vertices = std::move(vertices);
    r.scale = inches();
    r.kind = kind;
    return r;
}

// The position counts from 0 in the page's annotations and is the number create_measurement
// returns. An entry that resolves to no dictionary comes back as an empty one, so the checks on
// its keys fail.
cos::Dictionary stored(const cos::Document& doc, std::uint64_t position) {
    return doc.resolve_dict(page_annots(doc, 3).at(position)).value_or(cos::Dictionary());
}

std::string text_of(const cos::Dictionary& dict, std::string_view key) {
    return dict_text(dict, key);
}

// Success becomes the empty string, so a table can state both outcomes in one column.
std::string error_of(const MeasureResultOf<std::uint64_t>& result) {
    return result ? "" : result.error().to_string();
}

// With a factor of 1 throughout, values equal plain lengths in points, so L[0 0 7 0] measures 7.
// The text has no outer brackets because tests splice it into an annotation dictionary.
const char* kMeasureDict =
    "/Measure<</Type/Measure/Subtype/RL/R(1 pt = 1 pt)/X[<</U(pt)/C 1/D 100>>]"
    "/D[<</U(pt)/C 1/D 100>>]/A[<</U(sq pt)/C 1/D 100>>]>>";

TEST(CreateMeasurement, DistanceCarriesScaleLabelAndValue) {
    cos::Document doc = one_page();
    NewMeasurement r = request(MeasureKind::Distance, {{100, 300}, {172, 300}});
    r.label = "wall";
    r.author = "Ann";
    const auto position = create_measurement(doc, r, EditContext{"m-1", "D:20260101000000Z"});
    ASSERT_TRUE(position) << position.error().to_string();
    const cos::Dictionary dict = stored(doc, *position);

    EXPECT_EQ(dict.get_name("Subtype"), "Line");
    EXPECT_EQ(dict.get_name("IT"), "LineDimension");
    EXPECT_EQ(text_of(dict, "Subj"), "distance");
    // 72 points times 1 / 72 make 1 in, shown with the scale's two decimals. Contents and
    // FXMeasureValue carry the same text.
    EXPECT_EQ(text_of(dict, "Contents"), "1.00 in");
    EXPECT_EQ(text_of(dict, "FXMeasureValue"), "1.00 in");
    EXPECT_EQ(text_of(dict, "FXMeasureLabel"), "wall");
    EXPECT_EQ(text_of(dict, "T"), "Ann");
    EXPECT_EQ(text_of(dict, "NM"), "m-1");
    EXPECT_EQ(*dict.get("LE"), cos::Object(cos::Array{cos::Object::name("OpenArrow"),
                                                      cos::Object::name("OpenArrow")}));
    EXPECT_EQ(dict.get("Cap")->as_bool(), true);
    EXPECT_EQ(dict.get_name("CP"), "Top");
    ASSERT_TRUE(dict.get("Measure"));
    // This compares the whole scale, ratio text and precision included; a failed read would
    // compare unequal too.
    EXPECT_EQ(read_measure_dict(doc, *dict.get("Measure")), inches());

    // The appearance is drawn after the keys are in, so it shows the value.
    ASSERT_TRUE(has_normal_appearance(doc, dict));
    const auto ap = doc.resolve_dict(*dict.get("AP"));
    const auto normal = doc.resolve(*ap->get("N"));
    const auto content = normal->as_stream()->decode_strict();
    ASSERT_TRUE(content);
    // Tj paints the literal string before it, so the value has to be drawn in one piece for this
    // search to succeed.
    EXPECT_NE(std::string(content->begin(), content->end()).find("(1.00 in) Tj"),
              std::string::npos);
}

TEST(CreateMeasurement, RectangleIsWidenedAroundTheCentreForTheLabel) {
    // The creator's own rectangle for the same line, then room for the label.
    const Points line{{100, 300}, {110, 300}};
    cos::Document plain = one_page();
    // The plain comment has the same end points and contents, since 10 / 72 in rounds to 0.14 in.
    // Its Rect is the baseline, which keeps the creator's own margins out of this test.
    NewComment comment;
    comment.contents = "0.14 in";
    comment.tool = tool::Line{0, 4, Point{100, 300}, Point{110, 300}};
    ASSERT_TRUE(create_comment(plain, comment, EditContext{}));
    const auto before = *dict_get_numbers(stored(plain, 0), "Rect");

    cos::Document doc = one_page();
    ASSERT_TRUE(create_measurement(doc, request(MeasureKind::Distance, line), EditContext{}));
    const auto after = *dict_get_numbers(stored(doc, 0), "Rect");
    const double cx = (before[0] + before[2]) / 2;
    const double half = 6.0 * 7 / 2;  // six points for each byte of "0.14 in"
    // Here half is 6 * 7 / 2 = 21 points. With min and max the rectangle can grow on either side
    // but not shrink; the bottom stays and the top rises by 16.
    EXPECT_EQ(after, (std::vector<double>{std::min(before[0], cx - half), before[1],
                                          std::max(before[2], cx + half), before[3] + 16}));
}

TEST(CreateMeasurement, ChecksComeBeforeAnyWrite) {
    const std::string label512(512, 'x'), text513(513, 'x');
    struct Case {
        const char* what;
        MeasureKind kind;
        Points points;
        std::string label, author;
        std::string error;  // empty: created
    };
    // Half a point satisfies the geometry rule, whose limit is 1e-6, yet is too short to create a
    // line. The collinear points are refused for their area of 0, not for their shape. Label and
    // author are limited in bytes, and 512 itself is accepted.
    const Case cases[] = {
        {"points 0.5 apart",
         MeasureKind::Distance,
         {{0, 0}, {0.5, 0}},
         "",
         "",
         "invalid line (too short)"},
        {"collinear area",
         MeasureKind::Area,
         {{0, 0}, {1, 0}, {2, 0}},
         "",
         "",
         "measurement must have a positive length or area"},
        {"512-byte label", MeasureKind::Distance, {{0, 0}, {50, 0}}, label512, "", ""},
        {"513-byte label",
         MeasureKind::Distance,
         {{0, 0}, {50, 0}},
         text513,
         "",
         "measurement label and author must be at most 512 bytes"},
        {"513-byte author",
         MeasureKind::Distance,
         {{0, 0}, {50, 0}},
         "",
         text513,
         "measurement label and author must be at most 512 bytes"},
        {"self-crossing area",
         MeasureKind::Area,
         {{0, 0}, {10, 10}, {10, 0}, {0, 10}},
         "",
         "",
         "area boundary must not intersect itself"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets a new document, so the check for an empty page below sees only what this
        // row wrote.
        cos::Document doc = one_page();
        NewMeasurement r = request(c.kind, c.points);
        r.label = c.label;
        r.author = c.author;
        EXPECT_EQ(error_of(create_measurement(doc, r, EditContext{})), c.error);
        if (!c.error.empty()) {
            EXPECT_TRUE(page_annots(doc, 3).empty());
        }
    }
}

TEST(CreateMeasurement, EachKindListsBackWithItsValue) {
    cos::Document doc = one_page();
    // The perimeter stays open: 72 + 144 = 216 points make 3 in, with no edge added back to the
    // start. The area is 144 * 72 / 72^2 = 2 in^2.
    NewMeasurement perimeter = request(MeasureKind::Perimeter, {{0, 0}, {72, 0}, {72, 144}});
    perimeter.label = "fence";
    NewMeasurement area = request(MeasureKind::Area, {{0, 0}, {144, 0}, {144, 72}, {0, 72}});
    ASSERT_TRUE(
        create_measurement(doc, request(MeasureKind::Distance, {{0, 0}, {0, 36}}), EditContext{}));
    ASSERT_TRUE(create_measurement(doc, perimeter, EditContext{}));
    ASSERT_TRUE(create_measurement(doc, area, EditContext{}));

    const MeasurementList list = list_measurements(doc);
    EXPECT_TRUE(list.unsupported.empty());
    EXPECT_FALSE(list.truncated);
    ASSERT_EQ(list.saved.size(), 3u);
    // The list follows the order of creation, so the distance comes first although its request is
    // built last.
    EXPECT_EQ(list.saved[0].result.value, 0.5);
    EXPECT_EQ(list.saved[1].result.value, 3.0);
    EXPECT_EQ(list.saved[1].label, "fence");
    EXPECT_EQ(list.saved[2].result.value, 2.0);
    EXPECT_EQ(list.saved[2].result.kind, MeasureKind::Area);
    EXPECT_EQ(stored(doc, 2).get_name("Subtype"), "Polygon");
    EXPECT_EQ(text_of(stored(doc, 2), "FXMeasureLabel"), "") << "an empty label is still written";
    // An empty author leaves T out altogether, unlike an empty label.
    EXPECT_FALSE(stored(doc, 2).contains_key("T"));
    // Page and Index count from 1 here, whereas positions elsewhere in these tests count from 0.
    // Values are bare numbers, not padded to the scale's precision, and texts are quoted.
    EXPECT_EQ(export_csv(list.saved),
              "Page,Index,Type,Value,Unit,Label,Author,Scale\r\n"
              "1,1,distance,0.5,\"in\",\"\",\"\",\"1 pt = 0.013888888888888888 in\"\r\n"
              "1,2,perimeter,3,\"in\",\"fence\",\"\",\"1 pt = 0.013888888888888888 in\"\r\n"
              "1,3,area,2,\"in^2\",\"\",\"\",\"1 pt = 0.013888888888888888 in\"\r\n");
}

TEST(ReadMeasurement, StoredGeometryErrors) {
    struct Case {
        const char* what;
        MeasureKind kind;
        std::string dict;
        const char* error;
    };
    const std::string m = kMeasureDict;
    // A distance reads L, so Vertices does not stand in for it. Seven numbers cannot form pairs;
    // six entries can, and then the name among them is refused. Three points in L have a valid
    // count of numbers and fail only the rule for the kind.
    const Case cases[] = {
        {"no Measure", MeasureKind::Distance, "<</L[0 0 10 0]>>", "measurement has no scale"},
        {"no L", MeasureKind::Distance, "<<" + m + "/Vertices[0 0 10 0]>>",
         "measurement has no vertices"},
        {"L not an array", MeasureKind::Distance, "<<" + m + "/L 5>>",
         "invalid measurement vertices"},
        {"seven numbers", MeasureKind::Area, "<<" + m + "/Vertices[0 0 1 0 1 1 0]>>",
         "invalid measurement vertex count"},
        {"a name", MeasureKind::Area, "<<" + m + "/Vertices[0 0 1 0 1 /x]>>", "invalid vertex"},
        {"distance of three points", MeasureKind::Distance, "<<" + m + "/L[0 0 1 0 2 0]>>",
         "distance needs exactly two points"},
    };
    const cos::Document doc = one_page();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The kind comes from the caller, so these dictionaries need no Subtype or IT.
        const auto read = read_measurement(doc, dict_of_text(c.dict), c.kind, 0, 0);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().to_string(), c.error);
    }

    std::string long_list = "<<" + m + "/Vertices[";
    // 4098 numbers make 2049 points, one over the limit of 2048. The message expected is the one
    // about the count, so the list must be refused before the geometry rule sees it.
    for (int i = 0; i < 4098; ++i)
        long_list += "1 ";
    EXPECT_EQ(read_measurement(doc, dict_of_text(long_list + "]>>"), MeasureKind::Area, 0, 0)
                  .error()
                  .to_string(),
              "invalid measurement vertex count");
}

TEST(ReadMeasurement, TextsMustBeDirectStrings) {
    cos::Document doc = one_page();
    // Object 9 really holds a text, so the empty name below shows that the reference was not
    // followed, rather than that its target was missing.
    doc.replace_object(9, 0, cos::Object(cos::text_string("hidden")));
    // The label is UTF-16 with a byte order mark and must arrive as UTF-8. The indexes 4 and 7 are
    // only carried into the result; the document itself has a single page.
    const auto read =
        read_measurement(doc,
                         dict_of_text(std::string("<<") + kMeasureDict +
                                      "/L[0 0 7 0]/NM 9 0 R/T(Bo)" + "/FXMeasureLabel<FEFF00E9>>>"),
                         MeasureKind::Distance, 4, 7);
    ASSERT_TRUE(read) << read.error().to_string();
    EXPECT_EQ(read->name, "");
    EXPECT_EQ(read->author, "Bo");
    EXPECT_EQ(read->label, "\xC3\xA9");
    EXPECT_EQ(read->result.value, 7.0);
    EXPECT_EQ(read->page_index, 4u);
    EXPECT_EQ(read->annot_index, 7u);
}

TEST(FindAnnotationDict, AddressErrors) {
    // Positions 0 to 2 are a reference to a dictionary, a reference to a number, and a dictionary
    // written in place, which has no object number of its own.
    cos::Document doc = one_page("/Annots[4 0 R 5 0 R <</Subtype/Line>>]");
    doc.replace_object(4, 0, cos::Object(dict_of_text("<</Subtype/Line>>")));
    doc.replace_object(5, 0, cos::Object(7));
    // Both arguments count from 0; page is the place of the page in the document, not its object
    // number 3.
    const auto error = [&](std::uint64_t page, std::uint64_t position) {
        const auto found = find_annotation_dict(doc, page, position);
        return found ? std::string() : found.error().to_string();
    };
    EXPECT_EQ(error(0, 0), "");
    EXPECT_EQ(error(0, 1), "invalid annotation dictionary");
    EXPECT_EQ(error(0, 2), "inline measurement annotations cannot be edited yet");
    EXPECT_EQ(error(0, 3), "measurement annotation does not exist");
    EXPECT_EQ(error(1, 0), "measurement page does not exist");
    // A page without Annots has its own message, apart from the one for a position past the end.
    const cos::Document bare = one_page();
    EXPECT_EQ(find_annotation_dict(bare, 0, 0).error().to_string(), "page has no annotations");
}

TEST(ListMeasurements, KindFromIntentAndUnreadableKeptApart) {
    // An indirect Annots array; a Polygon that says PolyLineDimension is a perimeter; an IT
    // stored as a string is no measurement.
    cos::Document doc = one_page("/Annots 4 0 R");
    // The first entry's open path measures 3 + 4 = 7 points. The Square ends up in neither list,
    // as it has no measurement intent.
    doc.replace_object(4, 0,
                       annot::testing::object_of(
                           std::string("[<</Subtype/Polygon/IT/PolyLineDimension") + kMeasureDict +
                           "/Vertices[0 0 3 0 3 4]>> <</Subtype/Square>> "
                           "<</Subtype/Polygon/IT/PolygonDimension/Vertices[0 0 1 0 1 1]>> "
                           "<</Subtype/Line/IT(LineDimension)/L[0 0 1 0]>>]"));
    const MeasurementList list = list_measurements(doc);
    ASSERT_EQ(list.saved.size(), 1u);
    EXPECT_EQ(list.saved[0].result.kind, MeasureKind::Perimeter);
    EXPECT_EQ(list.saved[0].result.value, 7.0);
    // Position 2 counts the skipped Square, so it still addresses the entry in the Annots array.
    EXPECT_EQ(list.unsupported,
              (std::vector<UnsupportedMeasurement>{{"measurement has no scale", 0, 2}}));
}

TEST(ListMeasurements, StopsAfterTheExaminedLimit) {
    // Both sizes matter: a page with exactly the limit is listed completely and must not be marked
    // as truncated. The entries are plain numbers, so even what is no annotation counts towards
    // the limit.
    for (const std::size_t entries : {kMaxListedAnnotations, kMaxListedAnnotations + 1}) {
        cos::Document doc = one_page("/Annots 4 0 R");
        doc.replace_object(4, 0, cos::Object(cos::Array(entries, cos::Object(0))));
        EXPECT_EQ(list_measurements(doc).truncated, entries > kMaxListedAnnotations) << entries;
    }
    EXPECT_FALSE(list_measurements(cos::Document()).truncated);
}

TEST(MeasurementCsv, FieldsAreQuotedAndFormulasGuarded) {
    // Spreadsheets may run a cell that starts with =, +, - or @ as a formula, so an apostrophe
    // goes in front of the whole text, even if blanks precede the sign. A leading tab gets one
    // too, though a plain letter follows; spaces alone do not. Quotes inside a field are doubled,
    // while commas and line breaks stay as they are.
    const struct {
        std::string text, field;
    } cases[] = {
        {"abc", "\"abc\""},
        {"", "\"\""},
        {"=SUM(A1)", "\"'=SUM(A1)\""},
        {"  -5", "\"'  -5\""},
        {"\tx", "\"'\tx\""},
        {"@me", "\"'@me\""},
        {"+1", "\"'+1\""},
        {"   ", "\"   \""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"a,b\r\nc", "\"a,b\r\nc\""},
        {"\xC2\xA0=1", "\"'\xC2\xA0=1\""},  // a no-break space is white space too
    };
    for (const auto& c : cases)
        EXPECT_EQ(csv_field(c.text), c.field) << c.text;
}

TEST(MeasurementCsv, ValuesAreShortestDecimalsWithoutExponent) {
    // The kind and the indexes keep their defaults, which export as a distance with Page 1 and
    // Index 1.
    SavedMeasurement m;
    m.scale = inches();
    m.result.unit = "in";
    std::string rows;
    for (const double value : {12.5, 3.0, 0.1, 1e-7}) {
        m.result.value = value;
        const std::string csv = export_csv(std::span(&m, 1));
        // This cuts out the row from behind the header's line break up to the quoted unit. The
        // header contains no quotes, so the first comma followed by a quote is the one after the
        // value.
        rows += csv.substr(csv.find("\r\n") + 2, csv.find(",\"") - csv.find("\r\n") - 2) + "|";
    }
    EXPECT_EQ(rows, "1,1,distance,12.5|1,1,distance,3|1,1,distance,0.1|1,1,distance,0.0000001|");
    EXPECT_EQ(export_csv({}), "Page,Index,Type,Value,Unit,Label,Author,Scale\r\n");
}

}  // namespace
}  // namespace folionix::annot::measure
