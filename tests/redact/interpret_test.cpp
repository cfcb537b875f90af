// The content interpreter on small contents: text cut out with its place kept, paths removed or
// clipped, streams rewritten only where they changed, and paths that run on from one stream into
// the next.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "redact/interp/interpret.hpp"
#include "redact/xobject_reading.hpp"

namespace folionix::redact::interp {
namespace {

cos::Bytes bytes_of(std::string_view text) { return {text.begin(), text.end()}; }
std::string text_of(const std::optional<cos::Bytes>& bytes) {
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<unchanged>";
}

struct Interpreted {
    ContentOutcome outcome;
    ContentCounters counters;
};

Interpreted run(std::vector<std::string_view> streams, std::vector<Area> marks, bool count_only = false) {
    cos::Document doc = cos::Document::new_document();
    std::vector<cos::Bytes> data;
    for (std::string_view s : streams)
        data.push_back(bytes_of(s));
    Interpreted r;
    PassContext context;
    context.marks = std::move(marks);
    context.report = &r.counters;
    context.count_only = count_only;
    r.outcome = redact_content(doc, context, data, cos::Dictionary{}, geom::Matrix{});
    return r;
}

// "ABC" in Helvetica 12 from x 100: A 100-108.004, B 108.004-116.008, C 116.008-124.672.
constexpr std::string_view kAbc = "BT /F1 12 Tf 100 700 Td (ABC) Tj ET";
const Area kOverB{110, 695, 114, 715};

TEST(RedactInterpreter, CutsCoveredGlyphsAndKeepsThePlaceOfTheRest) {
    struct Case {
        std::string_view content;
        std::vector<Area> marks;
        std::string shown;  // the rewritten show operation
    };
    const std::vector<Case> cases{
        {kAbc, {kOverB}, "[(A) -667 (C)] TJ"},
        {kAbc, {{90, 690, 130, 720}}, "[-2056] TJ"},
        {"BT /F1 12 Tf 100 700 Td [(AB) -120 (CD)] TJ ET", {{110, 695, 122, 715}}, "[(A) -1509 (D)] TJ"},
        {"BT /F1 12 Tf 100 700 Td <414243> Tj ET", {kOverB}, "[(A) -667 (C)] TJ"},
        {"BT /F1 12 Tf 100 700 Td [(A) 0 (B)] TJ ET", {{99, 695, 105, 715}}, "[-667 (B)] TJ"},
        {"BT /F1 12 Tf 3 Tw 100 700 Td ( A) Tj ET", {{99, 695, 102.5, 715}}, "[-528 (A)] TJ"},
        {"BT /F1 12 Tf 14 TL 100 714 Td (X) ' ET", {{99, 695, 110, 715}}, "T*\n[-667] TJ"},
        {"BT /F1 12 Tf 14 TL 100 714 Td 5 2 (X) \" ET", {{99, 695, 110, 715}},
         "5 Tw\n2 Tc\nT*\n[-833.6667] TJ"},
    };
    for (const Case& c : cases) {
        const Interpreted r = run({c.content}, c.marks);
        const std::string out = text_of(r.outcome.streams.at(0));
        EXPECT_NE(out.find(c.shown), std::string::npos) << c.content << " gave " << out;
        EXPECT_GT(r.counters.glyphs_removed, 0u) << c.content;
    }
}

TEST(RedactInterpreter, AGlyphGoesWhenAMarkHoldsAFifthOfItsHeight) {
    // A, B and C span x 100-108.004-116.008-124.672 and, with their font boxes, y 697-710.8:
    // 13.8 high, a fifth of it 2.76.
    struct Case {
        const char* what;
        Area mark;
        std::uint64_t covered;
    };
    const Case cases[] = {
        {"a mark over the line above reaches 1.8 into the font boxes", {90, 709, 130, 720}, 0},
        {"a mark over the lower third of the line", {90, 690, 130, 701.5}, 3},
        {"a mark 1.5 into A's width", {90, 690, 101.5, 720}, 1},
        {"a mark exactly 1.0 into A's width", {90, 690, 101, 720}, 0},
        {"a mark 3.5 into B and 2 into C", {112.5, 690, 118, 720}, 2},
        {"a mark that holds the centres of B and C", {112, 703, 140, 720}, 2},
        {"a NaN left edge stands for the glyphs' own: A and B", {std::nan(""), 690, 113, 720}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run({kAbc}, {c.mark}, true).outcome.items_under_marks, c.covered) << c.what;
}

TEST(RedactInterpreter, ASectionThatLostContentLosesTheTextsDescribingIt) {
    const Interpreted cut = run({"/Span <</ActualText (ABC) /T (Customer ABC) /Lang (en)>> BDC " + std::string(kAbc) +
                                 " EMC /Span <</Alt (kept)>> BDC 0 0 m 1 1 l S EMC"},
                                {kOverB});
    const std::string out = text_of(cut.outcome.streams[0]);
    EXPECT_EQ(out.find("ActualText"), std::string::npos) << out;
    EXPECT_EQ(out.find("Customer"), std::string::npos) << "a title tells what was there: " << out;
    EXPECT_NE(out.find("/Lang (en)"), std::string::npos) << out;
    EXPECT_NE(out.find("/Alt (kept)"), std::string::npos) << "a section that lost nothing keeps it";
    EXPECT_EQ(cut.counters.property_lists_cleaned, 1u);
}

// The property list of a section that lost a glyph is cleaned wherever it is given: inline, by
// name in the resources, or by reference. The cleaned list is written inline; the one stored in
// the file stays as it was for any other content naming it.
TEST(RedactInterpreter, ASectionsPropertyListIsCleanedHoweverItIsGiven) {
    cos::Document doc = cos::Document::new_document();
    const cos::Dictionary described{{"ActualText", cos::Object::string("ABC")},
                                    {"MCID", std::int64_t{3}}};
    const cos::ObjectId stored = doc.add_object(described);
    const cos::Dictionary resources{{"Properties", cos::Dictionary{{"P1", stored}}}};
    for (const std::string& property :
         {std::string("<</ActualText (ABC) /MCID 3>>"), std::string("/P1"),
          std::to_string(stored.number) + " 0 R"}) {
        ContentCounters counters;
        PassContext context;
        context.marks = {kOverB};
        context.report = &counters;
        const std::vector<cos::Bytes> data{
            bytes_of("/Span " + property + " BDC " + std::string(kAbc) + " EMC")};
        const ContentOutcome outcome = redact_content(doc, context, data, resources, geom::Matrix{});
        const std::string out = text_of(outcome.streams[0]);
        EXPECT_NE(out.find("/Span <</MCID 3>> BDC"), std::string::npos) << property << ": " << out;
        EXPECT_EQ(counters.property_lists_cleaned, 1u) << property;
        EXPECT_EQ(*doc.get_object(stored.number), cos::Object(described)) << property;
    }
}

// Content of an off layer removed from inside a visible section takes the texts describing that
// section with it; a section that lost nothing keeps them.
TEST(RedactInterpreter, ASectionThatLostHiddenContentLosesTheTextsDescribingIt) {
    cos::Document doc = cos::Document::new_document();
    const cos::ObjectId layer = doc.add_object(cos::Dictionary{{"Type", cos::Object::name("OCG")}});
    const cos::ObjectId form = doc.add_object(cos::Stream::make(
        cos::Dictionary{{"Type", cos::Object::name("XObject")}, {"Subtype", cos::Object::name("Form")},
                        {"BBox", cos::Array{std::int64_t{0}, std::int64_t{0}, std::int64_t{9}, std::int64_t{9}}},
                        {"OC", layer}},
        bytes_of("0 0 m 1 1 l S")));
    const cos::Dictionary resources{
        {"Properties", cos::Dictionary{{"oc1", layer}}},
        {"XObject", cos::Dictionary{{"Fm1", form}}}};
    for (const std::string_view hidden : {"/OC /oc1 BDC 0 0 m 5 5 l S EMC", "/Fm1 Do"}) {
        const std::string content = "/Span <</ActualText (Secret)>> BDC " + std::string(hidden) +
                                    " EMC /Span <</Alt (kept)>> BDC 1 1 m 2 2 l S EMC";
        ContentCounters counters;
        PassContext context;
        context.report = &counters;
        context.remove_hidden_content = true;
        context.off_groups = {layer};
        const std::vector<cos::Bytes> data{bytes_of(content)};
        const ContentOutcome outcome = redact_content(doc, context, data, resources, geom::Matrix{});
        const std::string out = text_of(outcome.streams[0]);
        EXPECT_EQ(out.find("Secret"), std::string::npos) << hidden << ": " << out;
        EXPECT_NE(out.find("/Alt (kept)"), std::string::npos) << hidden << ": " << out;
        EXPECT_EQ(counters.property_lists_cleaned, 1u) << hidden;
        // The form that went is named among the XObjects the pass touched.
        EXPECT_EQ(outcome.affected_xobjects,
                  (hidden == "/Fm1 Do" ? std::vector<cos::ObjectId>{form} : std::vector<cos::ObjectId>{}))
            << hidden;
    }
}

// Sections of a layer that is off go, with what they hold, before anything is interpreted: in
// counting as well, by a property given by reference as well as by name, every stream written
// anew, and a form drawn inside one neither looked into nor counted again.
TEST(RedactInterpreter, HiddenSectionsGoBeforeAnythingIsInterpreted) {
    cos::Document doc = cos::Document::new_document();
    const cos::ObjectId layer = doc.add_object(cos::Dictionary{{"Type", cos::Object::name("OCG")}});
    const cos::Dictionary properties{{"oc1", layer}};
    const cos::ObjectId form = doc.add_object(cos::Stream::make(
        cos::Dictionary{{"Type", cos::Object::name("XObject")}, {"Subtype", cos::Object::name("Form")},
                        {"Resources", cos::Dictionary{{"Properties", properties}}}},
        bytes_of("/OC /oc1 BDC 0 0 m 1 1 l S EMC")));
    const cos::Dictionary resources{{"Properties", properties},
                                    {"XObject", cos::Dictionary{{"Fm1", form}}}};
    const std::string by_reference =
        "/OC " + std::to_string(layer.number) + " 0 R BDC (x) Tj EMC 0 0 m 1 1 l S";
    struct Case {
        const char* what;
        std::vector<std::string> streams;
        bool count_only;
        std::vector<std::string> written;
    };
    const Case cases[] = {
        {"counting", {"/OC /oc1 BDC (x) Tj EMC 0 0 m 1 1 l S"}, true, {"0 0 m\n1 1 l\nS\n"}},
        {"by reference", {by_reference}, false, {"0 0 m\n1 1 l\nS\n"}},
        {"three streams", {"q", "/OC /oc1 BDC (x) Tj EMC", "Q"}, false, {"q\n", "", "Q\n"}},
        {"a form inside, counting", {"/OC /oc1 BDC /Fm1 Do EMC"}, true, {""}},
    };
    for (const Case& c : cases) {
        ContentCounters counters;
        PassContext context;
        context.report = &counters;
        context.count_only = c.count_only;
        context.remove_hidden_content = true;
        context.off_groups = {layer};
        std::vector<cos::Bytes> data;
        for (const std::string& stream : c.streams)
            data.push_back(bytes_of(stream));
        const ContentOutcome outcome = redact_content(doc, context, data, resources, geom::Matrix{});
        ASSERT_EQ(outcome.streams.size(), c.written.size()) << c.what;
        for (std::size_t i = 0; i < c.written.size(); ++i)
            EXPECT_EQ(text_of(outcome.streams[i]), c.written[i]) << c.what << ", stream " << i;
        EXPECT_EQ(context.hidden_content_count, 1u) << c.what;
    }
}

// A form whose membership dictionary is its own is decided once for all its invocations: the
// stored answer stands for the next ones.
TEST(RedactInterpreter, AFormWithItsOwnMembershipIsDecidedOncePerForm) {
    cos::Document doc = cos::Document::new_document();
    const cos::ObjectId layer = doc.add_object(cos::Dictionary{{"Type", cos::Object::name("OCG")}});
    const cos::ObjectId form = doc.add_object(cos::Stream::make(
        cos::Dictionary{{"Type", cos::Object::name("XObject")}, {"Subtype", cos::Object::name("Form")},
                        {"OC", cos::Dictionary{{"Type", cos::Object::name("OCMD")}, {"OCGs", layer}}}},
        bytes_of("0 0 m 1 1 l S")));
    const cos::Dictionary resources{{"XObject", cos::Dictionary{{"Fm1", form}}}};
    std::string content;
    for (int i = 0; i < 10; ++i)
        content += "/Fm1 Do ";
    struct Case {
        std::map<cos::ObjectId, bool> known;
        std::uint64_t hidden;
    };
    for (const Case& c : {Case{{}, 10}, Case{{{form, false}}, 0}}) {
        ContentCounters counters;
        PassContext context;
        context.report = &counters;
        context.remove_hidden_content = true;
        context.off_groups = {layer};
        context.xobject_visibility = c.known;
        const std::vector<cos::Bytes> data{bytes_of(content)};
        const ContentOutcome outcome = redact_content(doc, context, data, resources, geom::Matrix{});
        EXPECT_EQ(context.hidden_content_count, c.hidden) << c.known.size();
        EXPECT_EQ(context.xobject_visibility, (std::map<cos::ObjectId, bool>{{form, c.hidden > 0}}));
    }
}

// Thirteen forms nested in each other over a mark: the twelfth loses its Do of the thirteenth.
// Counting leaves them all; it counts the one it cannot look into as hidden content only when
// hidden content is searched.
TEST(RedactInterpreter, AFormNestedTooDeepGoesAndIsCountedOnlyWhenSearched) {
    cos::Document doc = cos::Document::new_document();
    cos::ObjectId inner = doc.add_object(cos::Stream::make(
        cos::Dictionary{{"Type", cos::Object::name("XObject")}, {"Subtype", cos::Object::name("Form")}},
        bytes_of("0 0 m 5 5 l S")));
    for (int level = 12; level >= 1; --level) {
        inner = doc.add_object(cos::Stream::make(
            cos::Dictionary{{"Type", cos::Object::name("XObject")}, {"Subtype", cos::Object::name("Form")},
                            {"Resources", cos::Dictionary{{"XObject", cos::Dictionary{{"Fm", inner}}}}}},
            bytes_of("/Fm Do")));
    }
    const cos::Dictionary resources{{"XObject", cos::Dictionary{{"Fm", inner}}}};
    struct Case {
        const char* pass;
        bool count_only;
        bool page_box;
        std::uint64_t forms_removed;
        std::uint64_t hidden;
    };
    for (const Case& c : {Case{"applying", false, false, 1, 0}, Case{"counting", true, false, 0, 0},
                          Case{"searching", true, true, 0, 1}}) {
        ContentCounters counters;
        PassContext context;
        context.report = &counters;
        context.count_only = c.count_only;
        if (c.page_box)
            context.page_box = Area{0, 0, 600, 800};
        else
            context.marks = {{0, 0, 10, 10}};
        const std::vector<cos::Bytes> data{bytes_of("/Fm Do")};
        const ContentOutcome outcome = redact_content(doc, context, data, resources, geom::Matrix{});
        EXPECT_EQ(counters.forms_removed, c.forms_removed) << c.pass;
        EXPECT_EQ(counters.forms_rewritten, c.count_only ? 0u : 12u) << c.pass;
        EXPECT_EQ(context.hidden_content_count, c.hidden) << c.pass;
        EXPECT_EQ(outcome.items_under_marks, 0u) << c.pass;
        EXPECT_EQ(outcome.streams[0].has_value(), !c.count_only) << c.pass;
    }
}

TEST(RedactInterpreter, RewritesOnlyTheStreamsThatChange) {
    const Interpreted r = run({"BT /F1 12 Tf 100 700 Td ET", "BT /F1 12 Tf 100 700 Td (ABC) Tj ET",
                       "0 0 m 10 10 l S"},
                      {kOverB});
    ASSERT_EQ(r.outcome.streams.size(), 3u);
    EXPECT_FALSE(r.outcome.streams[0]);
    EXPECT_TRUE(r.outcome.streams[1]);
    EXPECT_FALSE(r.outcome.streams[2]);

    const Interpreted counted = run({kAbc}, {{90, 690, 130, 720}}, true);
    EXPECT_EQ(counted.outcome.items_under_marks, 3u);
    EXPECT_FALSE(counted.outcome.streams[0]) << "counting changes nothing";
    EXPECT_EQ(counted.counters.glyphs_removed, 0u);

    const Interpreted none = run({kAbc}, {{300, 300, 400, 400}});
    EXPECT_FALSE(none.outcome.streams[0]);
}

TEST(RedactInterpreter, PathsUnderMarksGoOrAreClippedAcrossStreams) {
    // Begun in one stream and painted in the next: both are rewritten, nothing of it is left.
    const Interpreted split = run({"0 0 m 100 0 l 100 50 l", "h f"}, {{-5, -5, 105, 55}});
    EXPECT_EQ(split.counters.paths_removed, 1u);
    EXPECT_EQ(text_of(split.outcome.streams[0]), "");
    EXPECT_EQ(text_of(split.outcome.streams[1]), "");

    // The same path beside the mark stays where it was, though the second stream changes.
    const Interpreted beside = run({"0 0 m 100 0 l 100 50 l", "h f " + std::string(kAbc)}, {kOverB});
    EXPECT_FALSE(beside.outcome.streams[0]);
    const std::string second = text_of(beside.outcome.streams[1]);
    EXPECT_EQ(second.find(" m\n"), std::string::npos) << "not copied twice: " << second;
    EXPECT_NE(second.find("h\nf\n"), std::string::npos) << second;

    const Interpreted clipped = run({"0 0 m 100 0 l 100 2 l S"}, {{50, -5, 60, 5}});
    EXPECT_EQ(clipped.counters.paths_clipped, 1u);
    EXPECT_EQ(text_of(clipped.outcome.streams[0]),
              "q\n-10 -10 m\n110 -10 l\n110 12 l\n-10 12 l\nh\n50 -5 m\n50 5 l\n60 5 l\n60 -5 l\n"
              "h\nW*\nn\n0 0 m\n100 0 l\n100 2 l\nS\nQ\n");

    const Interpreted clip_path = run({"10 10 50 50 re W f"}, {{0, 0, 100, 100}});
    EXPECT_EQ(text_of(clip_path.outcome.streams[0]), "10 10 50 50 re\nW\nn\n")
        << "the clip stays, its painting goes";

    const Interpreted image = run({"q 10 0 0 10 20 20 cm BI /W 1 /H 1 /CS /G /BPC 8 ID \x80 EI Q"},
                          {{22, 22, 24, 24}});
    EXPECT_EQ(image.counters.images_removed, 1u);
    EXPECT_EQ(text_of(image.outcome.streams[0]), "q\n10 0 0 10 20 20 cm\nQ\n");
}

// An image placed at 20..30 both ways: a mark that holds it to within a hundredth of a point
// takes it whole; one that misses more of it leaves a blanked copy.
TEST(RedactInterpreter, AnImageInsideAMarkGoesWhole) {
    for (const auto& [mark, removed] :
         {std::pair{Area{20.005, 20.005, 29.995, 29.995}, true},
          std::pair{Area{20.05, 20.0, 30.0, 30.0}, false}}) {
        cos::Document doc = cos::Document::new_document();
        const cos::ObjectId image = doc.add_object(cos::Stream::make(
            cos::Dictionary{{"Type", cos::Object::name("XObject")},
                            {"Subtype", cos::Object::name("Image")},
                            {"Width", std::int64_t{2}},
                            {"Height", std::int64_t{2}},
                            {"ColorSpace", cos::Object::name("DeviceGray")},
                            {"BitsPerComponent", std::int64_t{8}}},
            cos::Bytes{0x80, 0x80, 0x80, 0x80}));
        const cos::Dictionary resources{{"XObject", cos::Dictionary{{"Im0", image}}}};
        const std::vector<cos::Bytes> data{bytes_of("q 10 0 0 10 20 20 cm /Im0 Do Q")};
        ContentCounters counters;
        PassContext context;
        context.marks = {mark};
        context.report = &counters;
        redact_content(doc, context, data, resources, geom::Matrix{});
        EXPECT_EQ(counters.images_removed, removed ? 1u : 0u) << mark.x0;
        EXPECT_EQ(counters.images_redacted, removed ? 0u : 1u) << mark.x0;
    }
}

// The mark over "B" on a page whose one stream draws `form` as /Fm0: the outcome and the pass's
// counts.
struct FormPass {
    ContentOutcome outcome;
    ContentCounters counters;
};
FormPass redact_page_drawing(cos::Document& doc, cos::ObjectId form) {
    const cos::Dictionary resources{{"XObject", cos::Dictionary{{"Fm0", form}}}};
    const std::vector<cos::Bytes> data{bytes_of("/Fm0 Do")};
    FormPass pass;
    PassContext context;
    context.marks = {kOverB};
    context.report = &pass.counters;
    pass.outcome = redact_content(doc, context, data, resources, geom::Matrix{});
    return pass;
}

// A form whose text under a mark goes is drawn from a copy. The copy's resources are compared
// after pruning: when pruning leaves them as they were they stay the form's own shared object,
// else the copy holds the pruned ones directly (an XObject dictionary, even an empty one, is
// always written).
TEST(RedactInterpreter, AFormCopyKeepsResourcesItDidNotChange) {
    struct Case {
        const char* what;
        bool names_an_image;  // the shared resources hold the image the form still draws
    };
    for (const Case& c : {Case{"resources already naming what the copy draws", true},
                          Case{"resources without XObject", false}}) {
        cos::Document doc = cos::Document::new_document();
        const cos::ObjectId image = doc.add_object(cos::Stream::make(
            cos::Dictionary{{"Subtype", cos::Object::name("Image")}}, bytes_of("")));
        cos::Dictionary shared_entries{{"ProcSet", cos::Array{cos::Object::name("PDF")}}};
        if (c.names_an_image)
            shared_entries.set("XObject", cos::Dictionary{{"Im0", image}});
        const cos::ObjectId shared = doc.add_object(shared_entries);
        // The image fills the unit square, far from the mark, and stays drawn.
        const std::string form_content =
            (c.names_an_image ? "q /Im0 Do Q " : "") + std::string(kAbc);
        const cos::ObjectId form = doc.add_object(cos::Stream::make(
            cos::Dictionary{{"Type", cos::Object::name("XObject")},
                            {"Subtype", cos::Object::name("Form")},
                            {"BBox", cos::Array{0, 0, 600, 800}},
                            {"Resources", shared}},
            bytes_of(form_content)));
        const auto [outcome, counters] = redact_page_drawing(doc, form);
        ASSERT_EQ(outcome.added_xobjects.size(), 1u) << c.what;
        EXPECT_FALSE(outcome.error) << c.what;  // nothing to abandon the page for
        const auto copy = doc.resolve_dict(cos::Object(outcome.added_xobjects[0].second));
        ASSERT_TRUE(copy) << c.what;
        if (c.names_an_image) {
            EXPECT_EQ(copy->get_reference("Resources"), shared) << c.what;
        } else {
            cos::Dictionary pruned = shared_entries;
            pruned.set("XObject", cos::Dictionary{});
            EXPECT_EQ(*copy->get("Resources"), cos::Object(pruned)) << c.what;
        }
    }
}

// A form copy is made only when what its new content draws could be read in full: a form it
// still draws that inherits the resources and cannot be decoded leaves the invocation as it was,
// with the error for the caller, whether property lists or only XObjects were to be trimmed.
TEST(RedactInterpreter, AFormCopyWhoseResourcesCannotBeReadIsNotMade) {
    for (const bool with_properties : {true, false}) {
        cos::Document doc = cos::Document::new_document();
        // Far from the mark, so it is drawn on without being looked into.
        const cos::ObjectId unreadable = doc.add_object(cos::Stream::make(
            cos::Dictionary{{"Type", cos::Object::name("XObject")},
                            {"Subtype", cos::Object::name("Form")},
                            {"BBox", cos::Array{0, 0, 1, 1}},
                            {"Filter", cos::Object::name("NoSuchDecode")}},
            bytes_of("0 0 m 1 1 l S")));
        cos::Dictionary own{{"XObject", cos::Dictionary{{"Fm1", unreadable}}}};
        if (with_properties)
            own.set("Properties", cos::Dictionary{{"P1", cos::Dictionary{{"MCID", 1}}}});
        const cos::ObjectId form = doc.add_object(cos::Stream::make(
            cos::Dictionary{{"Type", cos::Object::name("XObject")},
                            {"Subtype", cos::Object::name("Form")},
                            {"BBox", cos::Array{0, 0, 600, 800}},
                            {"Resources", own}},
            bytes_of("/Fm1 Do " + std::string(kAbc))));
        const auto [outcome, counters] = redact_page_drawing(doc, form);
        EXPECT_TRUE(outcome.error) << with_properties;
        EXPECT_EQ(text_of(outcome.streams[0]), "<unchanged>") << with_properties;
        EXPECT_TRUE(outcome.added_xobjects.empty()) << with_properties;
        EXPECT_TRUE(outcome.dropped_xobject_names.empty()) << with_properties;
        EXPECT_EQ(counters.forms_rewritten, 0u) << with_properties;
    }
}

TEST(RedactInterpreter, TheFirstErrorMetIsTheOneKept) {
    const auto text = [](const std::optional<cos::Error>& e) { return e ? e->to_string() : ""; };
    const cos::Error outer = cos::Error::decode("outer form");
    const cos::Error inner = cos::Error::decode("nested form");
    EXPECT_EQ(text(first_error(outer, inner)), outer.to_string());
    EXPECT_EQ(text(first_error(std::nullopt, inner)), inner.to_string());
    EXPECT_EQ(text(first_error(outer, std::nullopt)), outer.to_string());
    EXPECT_FALSE(first_error(std::nullopt, std::nullopt));
}

// What an invocation is judged by: a form's box as four numbers ordered low to high, a NaN
// giving way to the other coordinate of its pair; and the first mark holding a placement whole.
TEST(RedactXObjects, BoxesAreReadFromFourNumbersAndMarksHoldThemWithinAHundredth) {
    cos::Document document = cos::Document::new_document();
    const double nan = std::nan("");
    const cos::ObjectId stored =
        document.add_object(cos::Array{std::int64_t{0}, std::int64_t{0}, 10.5, std::int64_t{20}});
    struct Case {
        const char* name;
        cos::Object value;
        std::optional<Area> box;
    };
    const std::vector<Case> cases{
        {"ordered", cos::Array{std::int64_t{0}, std::int64_t{0}, 10.5, std::int64_t{20}},
         Area{0, 0, 10.5, 20}},
        {"swapped corners", cos::Array{std::int64_t{10}, std::int64_t{20}, std::int64_t{0}, -5.0},
         Area{0, -5, 10, 20}},
        {"by reference", stored, Area{0, 0, 10.5, 20}},
        {"a name skipped", cos::Array{std::int64_t{1}, cos::Object::name("x"), std::int64_t{2},
                                      std::int64_t{3}, std::int64_t{4}},
         Area{1, 2, 3, 4}},
        {"NaN gives way", cos::Array{nan, std::int64_t{0}, std::int64_t{10}, std::int64_t{10}},
         Area{10, 0, 10, 10}},
        {"three numbers", cos::Array{std::int64_t{0}, std::int64_t{0}, std::int64_t{1}}, std::nullopt},
        {"five numbers", cos::Array{std::int64_t{0}, std::int64_t{0}, std::int64_t{1},
                                    std::int64_t{1}, std::int64_t{1}},
         std::nullopt},
        {"not an array", cos::Object(std::int64_t{4}), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read_box(document, c.value), c.box) << c.name;

    const std::vector<Area> marks{{0, 0, 5, 5}, {0, 0, 100, 100}, {0, 0, 200, 200}};
    EXPECT_EQ(containing_mark(marks, Area{1, 1, 5.005, 5}), std::size_t{0});
    EXPECT_EQ(containing_mark(marks, Area{1, 1, 5.02, 5}), std::size_t{1});
    EXPECT_EQ(containing_mark(marks, Area{-1, 1, 50, 50}), std::nullopt);
}

}  // namespace
}  // namespace folionix::redact::interp
