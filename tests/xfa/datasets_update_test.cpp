/*
 * Runs updates against small datasets texts and compares what comes back, mostly as whole texts,
 * so that a stray change to white space or prefixes fails. An update returns the new text, or an
 * empty optional when nothing is written, and appends its messages to a notes vector that the
 * tests clear or replace between checks. Later tests cover the groundwork: XML names and escapes,
 * values read from parsed data, and SOM paths split into names and indexes.
 */
#include "xfa/datasets_update.hpp"

#include <gtest/gtest.h>

#include "xfa/data_tree.hpp"
#include "xfa/xml_text.hpp"

namespace folionix::xfa {
namespace {

// The attribute value x/> is a trap: a scan for the end of the form1 tag that ignored quotes would
// stop inside it and take form1 for an empty element.
constexpr std::string_view kPacket =
    "<xfa:datasets xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\">\n"
    "<xfa:data>\n<form1 a='x/>'>\n  <name>Ann</name>\n  <n/>\n  <r><v>1</v></r>\n"
    "  <b>1</b>\n  <b>2</b>\n  <b>3</b>\n</form1>\n</xfa:data>\n</xfa:datasets>\n";

ValueBatch batch(std::vector<std::pair<std::string, std::string>> values) {
    ValueBatch out;
    for (auto& [som, value] : values) out.changes.push_back({som, split_som(som), value, ValueChange::Kind::Set});
    return out;
}

// Each update splices only what it changes; the table gives the text around the change.
TEST(XfaDatasetsUpdate, ValuesAreSplicedIntoTheText) {
    // Two rows need counting. b[4] asks for a fifth b where three exist, so an empty b[3] is made
    // before b[4] gets its 5. Removing b[1] takes the line feed and indent before it, so the third
    // b follows the first without a gap.
    const struct {
        const char* what;
        DataUpdate update;
        // The first match of from in kPacket is the one replaced to build the expected text, so
        // from must occur there and its first occurrence must be the place meant.
        std::optional<std::string> from, to;  // the one change, none when nothing changes
        std::vector<std::string> notes;
    } cases[] = {
        {"old text replaced, escaped", batch({{"form1[0].name[0]", "A<&>\r"}}), "Ann",
         "A&lt;&amp;&gt;&#xD;", {}},
        {"an empty element opened", batch({{"form1[0].n[0]", "v"}}), "<n/>", "<n>v</n>", {}},
        {"the same value changes nothing", batch({{"form1[0].name[0]", "Ann"}}), std::nullopt,
         std::nullopt, {}},
        {"structured content is left alone", batch({{"form1[0].r[0]", "2"}}), std::nullopt,
         std::nullopt, {"XFA data not written for fields whose data node holds structured content: form1[0].r[0]"}},
        {"missing nodes are appended in the anchor", batch({{"form1[0].b[4]", "5"}}),
         "  <b>3</b>\n</form1>", "  <b>3</b>\n<b></b><b>5</b></form1>", {}},
        {"an empty value creates nothing", batch({{"form1[0].q[0]", ""}}), std::nullopt,
         std::nullopt, {}},
        {"controls are dropped and noted", batch({{"form1[0].name[0]", "a\x01"}}), "Ann", "a",
         {"Characters XML can't hold were left out of the XFA data of: form1[0].name[0]"}},
        {"removal takes the white space before it", RemoveNode{split_som("form1[0].b[1]")},
         "  <b>1</b>\n  <b>2</b>\n", "  <b>1</b>\n", {}},
        {"a missing node to remove is no change", RemoveNode{split_som("form1[0].b[7]")},
         std::nullopt, std::nullopt, {}},
        {"a picture replaces the node", PictureValue{split_som("form1[0].n[0]"), "image/png", "AAEC"},
         "<n/>", "<n xfa:contentType=\"image/png\">AAEC</n>", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> notes;
        const auto out = update_datasets_text(kPacket, false, c.update, notes);
        // Compared ahead of the branch, so that a row without a change has its notes checked too.
        EXPECT_EQ(notes, c.notes) << c.what;
        if (!c.from) {
            EXPECT_FALSE(out) << c.what;
            continue;
        }
        ASSERT_TRUE(out) << c.what;
        std::string expected(kPacket);
        expected.replace(expected.find(*c.from), c.from->size(), *c.to);
        EXPECT_EQ(*out, expected) << c.what;
    }
}

TEST(XfaDatasetsUpdate, SameNodeTwiceAndCreatedPackets) {
    std::vector<std::string> notes;
    const auto twice = update_datasets_text(
        kPacket, false, batch({{"form1[0].name[0]", "x"}, {"form1[0].name[0]", "y"}}), notes);
    ASSERT_TRUE(twice);
    // The first change to a node wins: x is written, and y is left out with a note.
    EXPECT_NE(twice->find("<name>x</name>"), std::string::npos);
    EXPECT_EQ(notes, (std::vector<std::string>{
                         "XFA data not written for fields bound to the same data node as another field"}));

    // A packet whose prefix is declared in another packet is written through the wrapper.
    notes.clear();
    const std::string undeclared = "<xfa:datasets><xfa:data><f><a/></f></xfa:data></xfa:datasets>";
    EXPECT_EQ(update_datasets_text(undeclared, false, batch({{"f[0].a[0]", "1"}}), notes),
              "<xfa:datasets><xfa:data><f><a>1</a></f></xfa:data></xfa:datasets>");
    EXPECT_TRUE(notes.empty());
    // With true the text is read as a whole document, and its unbound prefix is an error. The note
    // stays in this vector until it is checked below, so the nesting case in between needs a
    // vector of its own.
    EXPECT_FALSE(update_datasets_text(undeclared, true, batch({{"f[0].a[0]", "1"}}), notes));
    std::string deep = "<datasets><data>";
    // Together with datasets and data this opens 1025 nested elements and closes none. The
    // expected note is about depth, so the limit must stop the reader before the missing end tags
    // do.
    for (int i = 0; i < 1023; ++i) deep += "<a>";
    std::vector<std::string> deep_notes;
    EXPECT_FALSE(update_datasets_text(deep, false, batch({{"a[0]", "1"}}), deep_notes));
    EXPECT_EQ(deep_notes, (std::vector<std::string>{
                              "The XFA data nests XML elements deeper than the reader accepts; "
                              "the field values were not written to it"}));
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], "The XFA data could not be read (unbound prefix); the field values were "
                        "not written to it");

    // A whole XDP without datasets gets a packet before its end tag; a data element is made
    // with the datasets' own prefix.
    notes.clear();
    EXPECT_EQ(update_datasets_text("<xdp><template/></xdp>", true, batch({{"f[0].a[0]", "1"}}), notes),
              "<xdp><template/><xfa:datasets xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\">"
              "<xfa:data><f><a>1</a></f></xfa:data></xfa:datasets></xdp>");
    // The empty datasets tag has to be opened up to take the new elements. An xfa prefix on data
    // would be unbound here, as this packet declares dd.
    EXPECT_EQ(update_datasets_text("<dd:datasets xmlns:dd=\"http://www.xfa.org/schema/xfa-data/1.0/\"/>",
                                   false, batch({{"f[0].a[0]", "1"}}), notes),
              "<dd:datasets xmlns:dd=\"http://www.xfa.org/schema/xfa-data/1.0/\"><dd:data><f><a>1"
              "</a></f></dd:data></dd:datasets>");
    EXPECT_TRUE(notes.empty());
}

TEST(XfaDatasetsUpdate, ReplacingTheDataKeepsThePrefix) {
    DataNode record{"form1", std::nullopt, {{"k", std::nullopt, "a\"b"}}, "", {{"v", std::nullopt, {}, "1 < 2", {}}}};
    std::vector<std::string> notes;
    // Everything between the xfa:data tags goes, white space included, while the line breaks
    // outside them stay.
    const auto out = update_datasets_text(kPacket, false, ReplaceData{{record}}, notes);
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, "<xfa:datasets xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\">\n"
                    "<xfa:data><form1 k=\"a&quot;b\"><v>1 &lt; 2</v></form1></xfa:data>\n"
                    "</xfa:datasets>\n");
}

TEST(XfaXmlText, NamesEscapesAndNotes) {
    // A digit can't start an XML name, so an underscore goes in front of it.
    EXPECT_EQ(xml_name("2nd total"), "_2nd_total");
    EXPECT_EQ(xml_name("Name"), "Name");
    EXPECT_EQ(xml_name(""), "_");
    EXPECT_EQ(xml_name("\xC3\xA9t\xC3\xA9"), "_t_");
    // An XML parser would read a raw carriage return back as a line feed, so it is written as a
    // character reference. U+0085, the last two bytes, is left out.
    EXPECT_EQ(escape_xml_text("\r\n'\xC2\x85").text, "&#xD;\n'");
    EXPECT_TRUE(escape_xml_text("\xC2\x85").dropped);
    EXPECT_EQ(tag_name_at("<xfa:data/>", 0, 11), "xfa:data");
    EXPECT_EQ(tag_name_at("< a>", 0, 4), std::nullopt);
    EXPECT_EQ(tag_name_at("<>", 0, 2), std::nullopt);
    std::vector<std::string> notes;
    // Four names are listed, the fifth turns into an ellipsis, and the last two leave the note as
    // it is.
    for (const char* field : {"A", "B", "C", "D", "E", "F", "G"}) add_field_note(notes, "M", field);
    EXPECT_EQ(notes, (std::vector<std::string>{"M: A, B, C, D, \u2026"}));
    for (int i = 0; i < 25; ++i) notes.push_back("other");
    add_field_note(notes, "N", "x");
    EXPECT_EQ(notes.size(), 26u);
}

TEST(XfaDataTree, ValuesAlongPaths) {
    const auto data = parse_xml(
        "<xdp><xfa:datasets xmlns:xfa='http://www.xfa.org/schema/xfa-data/1.0/'><xfa:data>"
        "<form1><t> spaced </t><list><value> 1 </value><value/><value>2</value></list>"
        "<mixed><value>1</value><other/></mixed><c>1<!--x-->2</c><b>x</b><b>y</b></form1>"
        "</xfa:data></xfa:datasets></xdp>");
    ASSERT_TRUE(data);
    // An empty string means the node exists without a usable value, nullopt that there is no such
    // node. The value children of list are trimmed and joined by line feeds, the empty one
    // skipped; the other element in mixed prevents such joining.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"form1[0].t[0]", " spaced "}, {"form1[0].list[0]", "1\n2"}, {"form1[0].mixed[0]", ""},
        {"form1[0].c[0]", "12"},       {"form1[0].b[1]", "y"},       {"form1[0].b[2]", std::nullopt},
        {"form1[0].T[0]", std::nullopt},
    };
    for (const auto& [som, value] : cases) EXPECT_EQ(data_value_at(*data, split_som(som)), value) << som;
    // The element's own text: nothing joined or trimmed, empty above element children.
    EXPECT_EQ(data_text_at(*data, split_som("form1[0].t[0]")), " spaced ");
    EXPECT_EQ(data_text_at(*data, split_som("form1[0].list[0]")), "");
    EXPECT_EQ(data_text_at(*data, split_som("form1[0].b[2]")), std::nullopt);
    EXPECT_EQ(data_text_at(*data, {}), "");
    EXPECT_EQ(data_instance_count(*data, split_som("form1[0]"), "b"), 2u);
    EXPECT_EQ(data_instance_count(*data, split_som("form1[0]"), "B"), 0u);
    EXPECT_EQ(data_instance_count(*data, split_som("form1[0].b[2]"), "x"), 0u);
    EXPECT_FALSE(parse_xml("<xdp><datasets/></xdp>"));
    // A data element in a second datasets doesn't make up for a first one without it.
    EXPECT_FALSE(parse_xml("<xdp><datasets><x/></datasets><datasets><data/></datasets></xdp>"));
    EXPECT_FALSE(parse_xml("<!DOCTYPE x><datasets><data/></datasets>"));
}

TEST(XfaDataTree, SomSegmentsAndTemplatePaths) {
    // Steps starting with # or $ are dropped. The space before root goes, but the one between x
    // and its bracket belongs to the name. The indexes -1 and x become 0, and 999999 is capped at
    // 100000.
    const auto path = split_som(" root[0] . #pageArea[1].$record.x [1].a[3]]].b[+4].c[-1].d[999999].e[x]");
    const std::vector<SomSegment> expected = {{"root", 0}, {"x ", 1}, {"a", 3}, {"b", 4},
                                              {"c", 0},    {"d", 100000}, {"e", 0}};
    EXPECT_EQ(path, expected);

    Subform root;
    root.common.name = "form1";
    Area area;
    area.common.name = "area1";
    Field total;
    total.common.name = "Total";
    area.items.emplace_back(total);
    Subform unnamed;
    Field inner;
    inner.common.name = "Inner";
    unnamed.items.emplace_back(inner);
    root.items.emplace_back(base::Boxed<Area>(area));
    root.items.emplace_back(base::Boxed<Subform>(unnamed));
    EXPECT_EQ(template_ref_to_data_path(root, "form1[0].area1[0].Total[0]"),
              (std::vector<SomSegment>{{"form1", 0}, {"Total", 0}}));
    EXPECT_EQ(template_ref_to_data_path(root, "form1[0].#subform[0].Inner[0]"),
              (std::vector<SomSegment>{{"form1", 0}, {"Inner", 0}}));
    // The first step doesn't match the root's name, so the path isn't resolved against the
    // template: area1 stays, and missing indexes become 0.
    EXPECT_EQ(template_ref_to_data_path(root, "other.area1.Total"),
              (std::vector<SomSegment>{{"other", 0}, {"area1", 0}, {"Total", 0}}));
}

}  // namespace
}  // namespace folionix::xfa
