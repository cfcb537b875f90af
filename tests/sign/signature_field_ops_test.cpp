/*
 * Checks the helpers that find signature fields, judge their values and write small pieces of PDF.
 * A form with nested fields is built in memory, and lookups go from the catalog through its
 * AcroForm entry to a field's full dotted name. Whether a field is signed depends on what its V
 * entry resolves to, which a table of value kinds pins down. The remaining helpers are tested on
 * plain values without a document.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "cos/document.hpp"
#include "sign/pdf/signature_field_ops.hpp"

namespace folionix::sign::pdf {
namespace {

// A document whose form holds the signature field Form.Approval (signed or not) and the text
// field Name.
cos::Document form_document(bool signed_field) {
    cos::Document document = cos::Document::new_document();
    // The child has no FT of its own and counts as a signature field only through the one on its
    // parent.
    cos::Dictionary approval{{"T", cos::Object::string("Approval")}};
    if (signed_field) {
        approval.set("V", document.add_object(cos::Dictionary{{"Type", cos::Object::name("Sig")}}));
    }
    // Objects are added from the leaves up, because Kids and Fields need the ids of what they
    // point to.
    const cos::ObjectId child = document.add_object(approval);
    const cos::ObjectId parent =
        document.add_object(cos::Dictionary{{"T", cos::Object::string("Form")},
                                            {"FT", cos::Object::name("Sig")},
                                            {"Kids", cos::Array{cos::Object(child)}}});
    const cos::ObjectId text = document.add_object(
        cos::Dictionary{{"T", cos::Object::string("Name")}, {"FT", cos::Object::name("Tx")}});
    const cos::ObjectId form = document.add_object(
        cos::Dictionary{{"Fields", cos::Array{cos::Object(parent), cos::Object(text)}}});
    const cos::ObjectId root = *document.root_id();
    // The catalog is changed as a copy and has no effect on the document until it is stored back
    // under its own number and generation.
    cos::Dictionary catalog = *document.resolve_dict(cos::Object(root));
    catalog.set("AcroForm", form);
    document.replace_object(root.number, root.generation, catalog);
    return document;
}

TEST(SignatureFieldOps, FindsFieldsByWholeName) {
    const cos::Document document = form_document(true);
    const auto found = find_signature_field(document, "Form.Approval");
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->is_signed);
    // The parent has a type and a name of its own, so it is a signature field too.
    EXPECT_FALSE(find_signature_field(document, "Form").value().is_signed);
    // A partial name without its parent, a field of another type and a name with a trailing dot
    // all miss.
    for (const std::string_view missing : {"Approval", "Name", "Form."}) {
        const auto not_found = find_signature_field(document, missing);
        ASSERT_FALSE(not_found);
        EXPECT_EQ(not_found.error().kind(), Error::Kind::Document);
        EXPECT_EQ(not_found.error().to_string(),
                  fmt::format("there is no signature field {}", missing));
    }
    EXPECT_EQ(field_not_indirect().to_string(), "the field is not an indirect object");
    EXPECT_EQ(field_without_widget().to_string(), "the field has no widget");

    const auto catalog = *document.resolve_dict(cos::Object(*document.root_id()));
    const auto form = acroform_of(catalog);
    ASSERT_TRUE(form);
    // The entry comes back as it stands in the catalog, here still a reference, so the caller has
    // to resolve it.
    EXPECT_TRUE(form->as_reference());
    EXPECT_FALSE(acroform_of(cos::Dictionary{}));
}

TEST(SignatureFieldOps, ValueKinds) {
    cos::Document document = cos::Document::new_document();
    const cos::ObjectId signature =
        document.add_object(cos::Dictionary{{"Type", cos::Object::name("Sig")}});
    const cos::ObjectId as_stream = document.add_object(
        cos::Stream::make(cos::Dictionary{{"Type", cos::Object::name("Sig")}}, {}));
    const cos::ObjectId inner = document.add_object(cos::Object(5));
    // This object holds nothing but another reference. Such a value is counted as something other
    // than a signature.
    const cos::ObjectId to_reference = document.add_object(cos::Object(inner));
    struct Case {
        // With nullopt the field gets no V entry at all, which is a different case from a V that
        // is null.
        std::optional<cos::Object> value;
        bool is_signature;
        bool is_other;
    };
    // A stream counts by its dictionary, so it passes as a signature. A missing object, a null and
    // an absent entry give false for both questions: the field is simply empty.
    const std::vector<Case> cases = {
        {cos::Object(signature), true, false},
        {cos::Object(as_stream), true, false},
        {cos::Object(cos::ObjectId{999, 0}), false, false},  // a missing object
        {cos::Object::string("abc"), false, true},
        {cos::Object::name("Off"), false, true},
        {cos::Object(cos::Array{}), false, true},
        {cos::Object(true), false, true},
        {cos::Object(to_reference), false, true},
        {cos::Object(cos::Null{}), false, false},
        {std::nullopt, false, false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        cos::Dictionary field{{"FT", cos::Object::name("Sig")}};
        if (cases[i].value) {
            field.set("V", cases[i].value->clone());
        }
        EXPECT_EQ(signature_value_dict(field, document).has_value(), cases[i].is_signature);
        EXPECT_EQ(has_non_signature_value(field, document), cases[i].is_other);
    }
}

TEST(SignatureFieldOps, NamesRectsImagesAndPoints) {
    EXPECT_EQ(new_field_name({}), "Signature1");
    // The lowest free number is taken, so the gap at 2 is filled before 4 is used.
    EXPECT_EQ(new_field_name({"Signature1", "Signature3"}), "Signature2");

    EXPECT_EQ(normalized_rect({200, 700, 100, 650}), (std::array<double, 4>{100, 650, 200, 700}));
    // Where one corner's coordinate is NaN, the other corner's value serves for both: x becomes
    // 100 twice and y 700 twice.
    EXPECT_EQ(normalized_rect({NAN, 700, 100, NAN}), (std::array<double, 4>{100, 700, 100, 700}));

    const cos::Dictionary image = image_xobject_dict(30, 20, "DeviceGray");
    std::vector<std::string> keys;
    for (const cos::DictEntry& entry : image) {
        keys.push_back(entry.key);
    }
    // The order of the keys is compared too, since the dictionary keeps its entries in sequence.
    EXPECT_EQ(keys, (std::vector<std::string>{"Type", "Subtype", "Width", "Height", "ColorSpace",
                                              "BitsPerComponent"}));
    EXPECT_EQ(image.get_integer("Width"), 30);
    EXPECT_EQ(image.get_integer("Height"), 20);
    EXPECT_EQ(image.get_name("ColorSpace"), "DeviceGray");
    EXPECT_EQ(image.get_integer("BitsPerComponent"), 8);

    // The first two numbers are subtracted, the third scales and the last two are added: (30 - 10)
    // * 0.5 + 3 = 13 and (40 - 20) * 0.5 + 4 = 14.
    EXPECT_EQ(point_text({10, 20, 0.5, 3, 4}, 30, 40), "13 14");
    EXPECT_EQ(point_text({10, 20, 0.5, 3.25, 4}, 30, 40), "13.25 14");
    // Two decimals are kept and trailing zeros dropped. The double nearest 1.005 lies just below
    // it and rounds to 1.00, and -0.001 comes out as 0 without a minus sign.
    EXPECT_EQ(point_text({0, 0, 1, 0, 0}, 1.005, -0.001), "1 0");
}

}  // namespace
}  // namespace folionix::sign::pdf
