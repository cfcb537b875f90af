// A picture chosen for a button through the session: the button shows it, and in an XFA form
// the form's data keeps it for an image field, in a format other readers of the data decode.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "codec/encode.hpp"
#include "cos/save_options.hpp"
#include "engine/commands/edit_op.hpp"
#include "forms/field_list.hpp"
#include "session_fixtures.hpp"
#include "support/document_fixtures.hpp"
#include "support/qpdf_check.hpp"
#include "engine/session/page_objects.hpp"
#include "xfa/layout_entry.hpp"
#include "xfa/packets.hpp"

namespace folionix::engine {
namespace {

// The datasets hold just an empty form1, so a photo element with a contentType can only come from
// the change under test. The template's names match the AcroForm names that `button_form` builds.
constexpr std::string_view kXdp =
    "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\">"
    "<template xmlns=\"http://www.xfa.org/schema/xfa-template/3.3/\"><subform name=\"form1\">"
    "<field name=\"photo\"><ui><imageEdit/></ui></field>"
    "<field name=\"go\"><ui><button/></ui></field></subform></template>"
    "<xfa:datasets xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\"><xfa:data><form1/>"
    "</xfa:data></xfa:datasets></xdp:xdp>";

// One page with two push buttons, form1[0].photo[0] and form1[0].go[0], the first an image
// field and the second a button of the XFA template when the form has one.
cos::SharedBuffer button_form(bool xfa) {
    auto doc = cos::Document::open(testing::build_fixture({}), cos::PasswordCredentials{});
    const cos::ObjectId root = *doc->trailer.get_reference("Root");
    cos::Dictionary catalog = *doc->get_object(root.number)->as_dict();
    const cos::ObjectId tree = *catalog.get_reference("Pages");
    const cos::ObjectId page_id =
        *doc->get_object(tree.number)->as_dict()->get("Kids")->as_array()->front().as_reference();
    // The parent is added empty to get its object number, since each kid must name it in Parent
    // while it must list the kids in Kids. It gets its content once both kids exist.
    const cos::ObjectId parent = doc->add_object(cos::Dictionary{});
    cos::Array kids;
    for (const char* name : {"photo[0]", "go[0]"}) {
        // Each kid is field and widget in one dictionary, so the same object can stand in the
        // parent's Kids and in the page's Annots. Ff 65536 is bit 17, the push button flag;
        // without it a Btn field would be a check box.
        kids.push_back(doc->add_object(testing::dict({{"FT", cos::Object::name("Btn")},
                                                      {"Ff", 65536},
                                                      {"T", cos::Object::string(name)},
                                                      {"Parent", parent},
                                                      {"Type", cos::Object::name("Annot")},
                                                      {"Subtype", cos::Object::name("Widget")},
                                                      {"Rect", cos::Array{72, 600, 172, 700}},
                                                      {"P", page_id}})));
    }
    doc->replace_object(parent.number, 0,
                        testing::dict({{"T", cos::Object::string("form1[0]")}, {"Kids", kids}}));
    cos::Dictionary page = *doc->get_object(page_id.number)->as_dict();
    page.set("Annots", kids);
    doc->replace_object(page_id.number, 0, std::move(page));
    cos::Dictionary form = testing::dict({{"Fields", cos::Array{parent}}});
    if (xfa)
        form.set("XFA", doc->add_object(cos::Stream::make({}, cos::Bytes(kXdp.begin(), kXdp.end()))));
    catalog.set("AcroForm", std::move(form));
    doc->replace_object(root.number, 0, std::move(catalog));
    return cos::make_buffer(*doc->save(cos::SaveOptions{}));
}

SharedBytes png_picture() {
    const std::vector<std::uint8_t> pixels(4 * 4 * 4, 255);
    return share_bytes(*codec::write_png(4, 4, pixels));
}

// One red pixel as a GIF, and one as a 24-bit BMP.
SharedBytes gif_picture() {
    return share_bytes({'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0, 0, 0, 0,
                        0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, 0x3B});
}

SharedBytes bmp_picture() {
    return share_bytes({'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0,
                        0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0x13, 0x0B,
                        0, 0, 0x13, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0});
}

bool has_icon(const cos::Document& doc, std::string_view field) {
    for (const forms::Field& f : forms::fields(doc).fields) {
        if (f.name != "form1[0]." + std::string(field) || f.widgets.empty()) continue;
        const auto widget = doc.resolve_dict(cos::Object(f.widgets.front().id));
        const cos::Object* mk = widget ? widget->get("MK") : nullptr;
        const auto look = mk ? doc.resolve_dict(*mk) : std::nullopt;
        return look && look->get("I");
    }
    return false;
}

TEST(FieldImages, TheButtonShowsThePictureAndAnXfaImageFieldsDataKeepsIt) {
    struct Case {
        bool xfa;
        std::string_view field;
        SharedBytes picture;
        std::string_view refusal;  // empty: the change is made
        std::string_view in_data;  // empty: the data keeps no picture
    };
    // The BMP is refused for the XFA image field yet taken for the same field when the form has no
    // XFA, so the refusal comes from what the data can keep and not from what the button can show.
    const Case cases[] = {
        {true, "photo[0]", png_picture(), "", "<photo xfa:contentType=\"image/png\">"},
        {true, "photo[0]", gif_picture(), "", "<photo xfa:contentType=\"image/gif\">"},
        {true, "photo[0]", bmp_picture(),
         "form1[0].photo[0]: an XFA form keeps a PNG, JPEG or GIF picture; choose one of those", ""},
        // A button of the template shows no data: its picture is the button's alone.
        {true, "go[0]", png_picture(), "", ""},
        // Without XFA any picture the image reader takes will do.
        {false, "photo[0]", bmp_picture(), "", ""},
    };
    for (const Case& c : cases) {
        // The picture's size is in the trace because the first three rows have the same form and
        // field and differ only in the picture and its outcome.
        SCOPED_TRACE(fmt::format("{} {} {}", c.xfa, c.field, c.picture->size()));
        Engine engine;
        const auto id = engine.open_bytes("form.pdf", std::nullopt, button_form(c.xfa));
        ASSERT_TRUE(id);
        const auto set = engine.apply_change(
            *id, EditOp::SetFieldImage{"form1[0]." + std::string(c.field), c.picture});
        if (!c.refusal.empty()) {
            ASSERT_FALSE(set);
            EXPECT_EQ(set.error().to_string(), c.refusal);
            // The document was only just opened, so an undo that succeeds here would mean the
            // refused change had still recorded a step.
            EXPECT_FALSE(engine.undo(*id)) << "no step was recorded";
            continue;
        }
        ASSERT_TRUE(set) << set.error().to_string();
        const cos::Document& doc = *engine.find(*id)->document;
        EXPECT_TRUE(has_icon(doc, c.field));
        if (c.xfa) {
            const auto packets = xfa::read_packets(doc);
            ASSERT_TRUE(packets && *packets);
            const std::string& text = (*packets)->text;
            if (c.in_data.empty()) {
                // kXdp has no contentType anywhere, so searching the whole text is enough to show
                // that the button's picture stayed out of the data.
                EXPECT_EQ(text.find("contentType"), std::string::npos) << text;
            } else {
                // Only the opening tag is compared, which ties the declared type to the picture's
                // own format; the content after it isn't checked here.
                EXPECT_NE(text.find(c.in_data), std::string::npos) << text;
            }
        }
        const auto saved = engine.find(*id)->current_bytes();
        ASSERT_TRUE(saved);
        EXPECT_TRUE(folionix::testing::qpdf_accepts_bytes((*saved)->bytes()));
        // By now the field has an icon and, if it is an XFA image field, a data element with a
        // contentType. Setting the picture again must cope with both; the test asks only that it
        // succeeds.
        const auto again = engine.apply_change(
            *id, EditOp::SetFieldImage{"form1[0]." + std::string(c.field), c.picture});
        EXPECT_TRUE(again) << again.error().to_string();
    }
}

// A form this program laid out is laid out again once its data holds the picture, so that the
// page draws it where the image field stands.
TEST(FieldImages, ALaidOutFormDrawsThePictureFromItsData) {
    auto doc = cos::Document::open(testing::build_fixture({}), cos::PasswordCredentials{});
    // The field has a size of its own, 2 by 2 inches, for the layout to place. Unlike in
    // `button_form`, no AcroForm field is written by hand.
    const std::string xdp =
        "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><template "
        "xmlns=\"http://www.xfa.org/schema/xfa-template/3.3/\"><subform name=\"form1\" "
        "layout=\"tb\"><field name=\"photo\" w=\"2in\" h=\"2in\"><ui><imageEdit/></ui></field>"
        "</subform></template><xfa:datasets xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\">"
        "<xfa:data><form1/></xfa:data></xfa:datasets></xdp:xdp>";
    const cos::ObjectId packets =
        doc->add_object(cos::Stream::make({}, cos::Bytes(xdp.begin(), xdp.end())));
    const cos::ObjectId root = *doc->trailer.get_reference("Root");
    cos::Dictionary catalog = *doc->get_object(root.number)->as_dict();
    catalog.set("AcroForm", testing::dict({{"XFA", packets}}));
    catalog.set("NeedsRendering", true);
    doc->replace_object(root.number, 0, std::move(catalog));
    // The layout runs before the save, so the engine opens a form that already has its field.
    // Asserting it here keeps a failed layout from looking like a failed picture change.
    ASSERT_TRUE(xfa::layout_form(*doc, [](std::string_view) { return false; }));
    Engine engine;
    const auto id = engine.open_bytes("laid-out.pdf", std::nullopt,
                                      cos::make_buffer(*doc->save(cos::SaveOptions{})));
    ASSERT_TRUE(id);
    // Looks the session up on each call, so the count after the change comes from the document as
    // it then is. A failed listing counts as 0, which can't exceed an unsigned earlier count, so a
    // failure after the change still fails the test.
    const auto images_shown = [&] {
        const auto images = page_images(*engine.find(*id), 0);
        return images ? images->size() : 0u;
    };
    const std::size_t before = images_shown();
    // This is the test's own copy of the list, so the name stays usable while the change rebuilds
    // the form. It is read from the layout's field rather than spelled out.
    const std::vector<forms::Field> fields = forms::fields(*engine.find(*id)->document).fields;
    ASSERT_EQ(fields.size(), 1u) << "the layout made the image field";
    const auto set = engine.apply_change(*id, EditOp::SetFieldImage{fields[0].name, png_picture()});
    ASSERT_TRUE(set) << set.error().to_string();
    EXPECT_GT(images_shown(), before) << "the new layout draws the data's picture";
    const auto saved = engine.find(*id)->current_bytes();
    ASSERT_TRUE(saved);
    EXPECT_TRUE(folionix::testing::qpdf_accepts_bytes((*saved)->bytes()));
}

}  // namespace
}  // namespace folionix::engine
