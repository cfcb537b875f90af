// The object builders and appearance texts every laid-out form is made of.
#include "xfa/pdf_objects.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "xfa/page_writer.hpp"
#include "xfa/widget_writer.hpp"

namespace folionix::xfa {
namespace {

TEST(XfaPdfObjects, PacketStreamReplacesOnlyTheObjectItNames) {
    cos::Document doc = cos::Document::new_document();
    const cos::ObjectId packet = add_object(doc, cos::Dictionary{});
    // The object is replaced only when the value is a reference and equals the expected id in
    // number and generation. Here it does, and the empty dictionary becomes a stream under the
    // same id, so references to it keep working.
    const cos::ObjectId same = store_flate_stream(doc, cos::Object(packet), packet, "<a/>");
    EXPECT_EQ(same, packet);
    ASSERT_NE(doc.get_object(packet.number)->as_stream(), nullptr);
    EXPECT_EQ(doc.get_object(packet.number)->as_stream()->dict.get_name("Filter"), "FlateDecode");

    // Another generation, no expected id, or a direct value: a new object each.
    const cos::ObjectId other_generation{packet.number, 1};
    EXPECT_NE(store_flate_stream(doc, cos::Object(packet), other_generation, "<b/>"), packet);
    EXPECT_NE(store_flate_stream(doc, cos::Object(packet), std::nullopt, "<b/>"), packet);
    EXPECT_NE(store_flate_stream(doc, cos::Object{}, packet, "<b/>"), packet);
}

TEST(XfaPdfObjects, AcroFormEntryKeepsTheCatalogsKind) {
    cos::Document doc = cos::Document::new_document();
    // The catalog is a stream here, which is unusual but shows that the entry goes into the
    // stream's dictionary and the object stays a stream.
    const cos::ObjectId stream = add_object(
        doc, cos::Stream::make(cos::Dictionary{{"AcroForm", 1}, {"Type", cos::Name{"Catalog"}}},
                               cos::Bytes{}));
    ASSERT_TRUE(set_acroform_entry(doc, stream, cos::Dictionary{{"Fields", cos::Array{}}}));
    const cos::Stream* stored = doc.get_object(stream.number)->as_stream();
    ASSERT_NE(stored, nullptr);
    // The old value 1 is replaced where it stood, ahead of Type, and not removed and added at the
    // end.
    EXPECT_EQ(stored->dict.entries()[0].key, "AcroForm");
    EXPECT_NE(stored->dict.entries()[0].value.as_dict(), nullptr);

    // A number has no dictionary to take the entry: the call fails with the object's id in the
    // message and leaves the 7 as it was.
    const cos::ObjectId number = add_object(doc, 7);
    const auto refused = set_acroform_entry(doc, number, cos::Dictionary{});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().to_string(),
              fmt::format("object {} 0 R is not a dictionary", number.number));
    EXPECT_EQ(doc.get_object(number.number)->as_integer(), 7);
}

TEST(XfaPdfObjects, FixedShapes) {
    cos::Dictionary kids{{"Kids", cos::Array{}}, {"T", cos::String{"a"}}, {"Kids", 2}};
    // With a key that stands twice, the first entry is set and the later one keeps its value:
    // index 0 becomes 1 and index 2 stays 2.
    dict_set(kids, "Kids", 1);
    EXPECT_EQ(kids.entries()[0].value.as_integer(), 1);
    EXPECT_EQ(kids.entries()[2].value.as_integer(), 2);

    const cos::Dictionary font = standard_font_dict("Times-Italic");
    ASSERT_EQ(font.size(), 4u);
    EXPECT_EQ(font.entries()[2].key, "BaseFont");
    EXPECT_EQ(font.get_name("BaseFont"), "Times-Italic");
    EXPECT_EQ(font.get_name("Encoding"), "WinAnsiEncoding");

    cos::Document doc = cos::Document::new_document();
    // The appearance draws nothing, but it still needs a box; its last two numbers are the width
    // and height given.
    const cos::Object off = empty_form_xobject(doc, 12.5, 10);
    ASSERT_TRUE(off.as_reference());
    const cos::Stream* stream = doc.get_object(off.as_reference()->number)->as_stream();
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(stream->raw_data().empty());
    const cos::Array* box = stream->dict.get("BBox")->as_array();
    ASSERT_NE(box, nullptr);
    EXPECT_DOUBLE_EQ((*box)[2].as_number().value_or(0), 12.5);
    EXPECT_DOUBLE_EQ((*box)[3].as_number().value_or(0), 10);

    const cos::Dictionary action = javascript_action("app.alert(1);");
    EXPECT_EQ(action.get_name("S"), "JavaScript");
    EXPECT_EQ(action.get("JS")->as_string()->bytes, "app.alert(1);");
    // The script is kept as a literal string and not as hex digits.
    EXPECT_FALSE(action.get("JS")->as_string()->hex);
}

TEST(XfaAppearanceText, NumbersTriplesAndOnStates) {
    EXPECT_EQ(format_number(-0.0006), "-0.001");
    EXPECT_EQ(format_number(2.9999), "3");
    // Dropping zeros must stop at the decimal point: 10.000 becomes 10 and not 1.
    EXPECT_EQ(format_number(10.0001), "10");
    EXPECT_EQ(format_number(std::numeric_limits<double>::infinity()), "0");
    // Plain notation whatever the size: every digit, the point and zeros dropped.
    const std::string huge = format_number(1e300);
    // 1e300 is a 1 with 300 zeros, so 301 digits. The nearest double isn't exactly that power of
    // ten, so only the first two digits are compared.
    EXPECT_EQ(huge.size(), 301u);
    EXPECT_EQ(huge.substr(0, 2), "10");
    EXPECT_EQ(huge.find_first_not_of("0123456789"), std::string::npos);
    // The largest double has 309 digits, and the minus sign makes 310, so the text may not be cut
    // to a short buffer.
    EXPECT_EQ(format_number(-std::numeric_limits<double>::max()).size(), 310u);

    EXPECT_EQ(format_triple(1, 0.5, -0.0004), "1 0.5 0");
    FontStyle times;
    times.typeface = Typeface::Times;
    times.italic = true;
    times.colour = {0, 0.25, 1};
    // TiIt is the same name the page writer gives this face among its font resources; the size of
    // 10 is what a FontStyle has when none is set.
    EXPECT_EQ(default_appearance(times), "/TiIt 10 Tf 0 0.25 1 rg");

    // Blanks at the ends go first, then each character a name can't take turns into one
    // underscore. "Off " becomes Off, which PDF reserves for the unchecked state, so it is
    // replaced by Yes, as is a value with nothing left. Case counts, so off stays. U+0080 is two
    // bytes in UTF-8 but gives a single underscore. The literal with \x7f is split because the b
    // after it would be read as another hex digit.
    for (const auto& [value, name] :
         std::vector<std::pair<std::string, std::string>>{{"1", "1"},
                                                          {"  on me ", "on_me"},
                                                          {"a/(b)", "a__b_"},
                                                          {"Off ", "Yes"},
                                                          {"off", "off"},
                                                          {"", "Yes"},
                                                          {"\u00a0", "Yes"},
                                                          {"\u00e9t\u00e9", "\u00e9t\u00e9"},
                                                          {"a\x7f"
                                                           "b",
                                                           "a_b"},
                                                          {"a\u0080b\u009fc", "a_b_c"}})
        EXPECT_EQ(on_state_name(value), name) << value;
}

}  // namespace
}  // namespace folionix::xfa
