/*
 * Exercises the steps of signing a PDF one at a time, without a key or a real signature.
 * Placeholders are located in raw file bytes and overwritten at the same width, and the visible
 * appearance is compared as decoded content stream text. Readers for dates, dictionary entries and
 * hex contents run on small literal inputs. The later tests build documents in memory, change them
 * through the object setters and field binding, and read the stored objects again, because a
 * change counts only once it is in the document.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "cos/document.hpp"
#include "cos/text_string.hpp"
#include "sign/pdf/appearance.hpp"
#include "sign/pdf/dict_readers.hpp"
#include "sign/pdf/field_binding.hpp"
#include "sign/pdf/pdf_date.hpp"
#include "sign/pdf/placeholders.hpp"
#include "sign/pdf/signature_fields.hpp"

namespace folionix::sign::pdf {
namespace {

std::string text_of(ByteView bytes) {
    return {bytes.begin(), bytes.end()};
}

// The offsets found here are what the patching step writes through, so both halves depend on the
// placeholder keeping its exact length.
TEST(SignaturePlaceholders, FoundOnceAndPatchedToTheirWidth) {
    const std::string head = "5 0 obj\n<</Type/Sig/ByteRange[0 1111111111 2222222222 3333333333]";
    const std::string file_text = head + "/Contents <0000>/M(D:2025)>>\nendobj\n%%EOF\n";
    const Bytes file(file_text.begin(), file_text.end());
    // The 2 is the size of the contents in bytes, which matches the four hex digits in <0000>.
    const auto found = find_placeholders(file, 2);
    ASSERT_TRUE(found) << found.error().to_string();
    // The offset points at the first digit, after the opening bracket, so patching leaves the
    // brackets alone.
    EXPECT_EQ(found->byte_range, head.find("0 1111"));
    // The contents range includes both angle brackets. The signed ranges of a PDF leave out the
    // whole hex string, delimiters included.
    EXPECT_EQ(text_of(ByteView(file).subspan(found->contents_start,
                                             found->contents_end - found->contents_start)),
              "<0000>");

    // Doubling the file makes the placeholder ambiguous, and that is reported like a missing one.
    // The next two texts lack the object's start and its endobj. In the last, <0000> stands behind
    // endobj, which shows that the contents are searched for only inside the object that holds the
    // ByteRange.
    const std::vector<std::pair<std::string, std::string>> refused = {
        {file_text + file_text, "ByteRange placeholder not found"},
        {"<</ByteRange [0 1111111111 2222222222 3333333333]/Contents <0000>>>endobj",
         "signature object not found"},
        {"1 0 obj <</ByteRange [0 1111111111 2222222222 3333333333]/Contents <0000>>>",
         "unterminated signature object"},
        {"1 0 obj <</ByteRange [0 1111111111 2222222222 3333333333]>> endobj <0000>",
         "Contents placeholder not found"},
    };
    for (const auto& [text, error] : refused) {
        EXPECT_EQ(find_placeholders(as_bytes(text), 2).error().to_string(), error) << text;
    }

    // 123456 bytes with the hole from 1000 to 19386: 19 characters and 15 spaces.
    Bytes big(123456, ' ');
    // The placeholder is 34 characters long: one digit, three numbers of ten digits and three
    // spaces.
    const std::string placeholder = "0 1111111111 2222222222 3333333333";
    std::ranges::copy(placeholder, big.begin() + 50);
    // The last number is worked out from the size of the file: 123456 - 19386 = 104070. Spaces
    // fill the rest of the 34 characters, so no byte behind them moves and the offsets stay true.
    ASSERT_TRUE(patch_byte_range(big, {50, 1000, 19386}));
    EXPECT_EQ(text_of(ByteView(big).subspan(50, 34)), "0 1000 19386 104070" + std::string(15, ' '));
    Bytes huge(50, ' ');
    // The first three numbers and their spaces already take 24 of the 34 characters, which leaves
    // ten for the last one. The hole also ends far past this 50-byte buffer, and the refusal comes
    // back as an error value.
    EXPECT_EQ(patch_byte_range(huge, {0, 1'000'000'000, 9'999'999'999}).error().to_string(),
              "the document is too large to sign");
}

// Comparing decoded text keeps the tests independent of how the stream is compressed. A stream
// that can't be decoded fails the test through value().
std::string appearance_text(const cos::Stream& stream) {
    return text_of(stream.decode_strict().value());
}

TEST(SignatureAppearance, LaysOutTheNameAndDetails) {
    cos::Document document = cos::Document::new_document();
    x509::Certificate signer;
    // The last two texts are absent, so only the name and the date can give detail lines.
    const AppearanceTexts texts{"Test Signer", "D:20240501134510+03'00'", std::nullopt,
                                std::nullopt};
    AppearanceOptions only_name_and_date;
    only_name_and_date.show_reason = false;
    only_name_and_date.show_location = false;
    only_name_and_date.show_labels = false;
    const auto stream =
        build_appearance(document, {0, 0, 400, 60}, texts, signer, only_name_and_date);
    ASSERT_TRUE(stream) << stream.error().to_string();
    // The large name stands in the left half and the details in the right: 203.6 is half of 400
    // plus the same 3.6 inset. The detail baselines are 45.6 - 31.8 = 13.8 apart, which is 1.15
    // times the font size of 12.
    EXPECT_EQ(appearance_text(*stream),
              "BT\n0 g\n"
              "/Helv 24 Tf 1 0 0 1 3.6 22.8 Tm (Test Signer) Tj\n"
              "/Helv 12 Tf 1 0 0 1 203.6 45.6 Tm (Test Signer) Tj\n"
              "/Helv 12 Tf 1 0 0 1 203.6 31.8 Tm (2024.05.01 13:45:10 +03'00') Tj\n"
              "ET\n");
    const cos::Array& box = *stream->dict.get("BBox")->as_array();
    // The rectangle starts at the origin, so its upper right corner is also the width and height.
    EXPECT_EQ(box[2].as_number(), 400);
    EXPECT_EQ(box[3].as_number(), 60);

    // In a narrow box the details shrink until the date fits on one line, its zone included.
    const AppearanceTexts utc{"Test Signer", "D:20250301120000Z", std::nullopt, std::nullopt};
    const std::string narrow =
        appearance_text(*build_appearance(document, {0, 0, 120, 60}, utc, signer, only_name_and_date));
    EXPECT_NE(narrow.find("(2025.03.01 12:00:00 Z) Tj"), std::string::npos) << narrow;
    // A zone wrapped onto a line of its own would show up as this string.
    EXPECT_EQ(narrow.find("(Z) Tj"), std::string::npos) << narrow;

    AppearanceOptions nothing;
    nothing.show_name = nothing.show_date = nothing.show_reason = nothing.show_location = false;
    nothing.show_labels = false;
    // With everything switched off the text block is still written, only without any text in it.
    EXPECT_EQ(appearance_text(*build_appearance(document, {0, 0, 100, 50}, texts, signer, nothing)),
              "BT\n0 g\nET\n");
    // A sliver draws nothing and checks no text.
    const AppearanceTexts undrawable{"\u2603", "", std::nullopt, std::nullopt};
    EXPECT_EQ(appearance_text(*build_appearance(document, {0, 0, 1, 50}, undrawable, signer, {})),
              "");
    // The same text in a box of usable size does reach the font check, which names the character,
    // its code point and the part of the appearance it came from.
    EXPECT_EQ(
        build_appearance(document, {0, 0, 100, 50}, undrawable, signer, {}).error().to_string(),
        "not supported: the standard fonts can't draw \"\u2603\" (U+2603) in the signer's "
        "name of the visible signature; only Western European characters can be written "
        "there for now; sign without a visible appearance, or leave the signer's name out "
        "of it");
}

TEST(SignatureAppearance, GraphicsAreCheckedAndPlaced) {
    cos::Document document = cos::Document::new_document();
    const x509::Certificate signer;
    const AppearanceTexts texts{"A", "D:2024", std::nullopt, std::nullopt};
    AppearanceOptions options;
    options.show_name = options.show_date = false;
    using G = SignatureGraphic;
    // The graphic is stored in the shared options, so each call replaces the one before, while the
    // other settings stay as they were.
    const auto drawn = [&](G graphic) {
        options.graphic = std::move(graphic);
        return build_appearance(document, {0, 0, 200, 100}, texts, signer, options);
    };
    // No detail lines: the graphic takes the whole box inside the 6-point margin. A dot is a
    // move and a line to the same point, drawn with round caps at the widest line.
    EXPECT_EQ(appearance_text(*drawn(G{G::Strokes{{{{5, 5}}}}})),
              "q 0 G 4 w 1 J 1 j\n100 50 m\n100 50 l\nS\nQ\nBT\n0 g\nET\n");
    // Two pixels of four bytes each, red and blue, with the alpha last. The first alpha is 254,
    // just short of opaque.
    const auto pixels = std::make_shared<const Bytes>(Bytes{255, 0, 0, 254, 0, 0, 255, 255});
    const auto picture = drawn(G{G::Image{2, 1, pixels}});
    ASSERT_TRUE(picture);
    // The margin leaves 188 by 88. A picture of 2 by 1 is limited by the height, so it becomes 176
    // by 88, and centring it gives x = (200 - 176) / 2 = 12 and y = 6.
    EXPECT_EQ(appearance_text(*picture), "q 176 0 0 88 12 6 cm /Im1 Do Q\nBT\n0 g\nET\n");
    const auto image = picture->dict.get("Resources")->as_dict()->get("XObject");
    ASSERT_NE(image, nullptr);
    // A PDF stream has to be an indirect object, so the picture is looked up through the document
    // that the appearance was built in.
    const auto image_object = document.resolve(*image->as_dict()->get("Im1"));
    // One pixel that isn't fully opaque is enough to require a soft mask.
    EXPECT_TRUE(image_object->as_stream()->dict.contains_key("SMask"));

    // Two points make a line, which encloses no area. The image of 8192 by 2049 keeps to the limit
    // per side and fails on its 16,785,408 pixels. Both oversized images carry only eight bytes,
    // so the size limits are checked before the length of the pixel data. For 3 by 1 that length
    // would have to be 12.
    const std::vector<std::pair<G, std::string>> refused = {
        {G{G::Outlines{{{{0, 0}, {1, 1}}}}},
         "the signature graphic has no outline that encloses anything"},
        {G{G::Strokes{{{}}}}, "the signature graphic is empty"},
        {G{G::Strokes{{{{0, std::nan("")}}}}},
         "the signature graphic has a point that isn't a number"},
        {G{G::Image{8193, 1, pixels}},
         "the signature graphic image is 8193 x 1 pixels; at most 8192 per side and 16 megapixels"},
        {G{G::Image{8192, 2049, pixels}},
         "the signature graphic image is 8192 x 2049 pixels; at most 8192 per side and 16 "
         "megapixels"},
        {G{G::Image{3, 1, pixels}}, "the signature graphic image's pixels don't match its size"},
    };
    for (const auto& [graphic, error] : refused) {
        EXPECT_EQ(drawn(graphic).error().to_string(), error);
    }
}

TEST(SignatureDates, ShownAsSignaturesShowThem) {
    // Each part is read from a fixed position, and a part that is missing or incomplete shows as
    // 00, even the year. A zero offset behind Z is dropped, and the D: prefix is optional. The
    // last literal is split because a hex escape would otherwise swallow the digits that follow
    // it.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"D:20240501134510+03'00'", "2024.05.01 13:45:10 +03'00'"},
        {"D:20240501134510Z", "2024.05.01 13:45:10 Z"},
        {"D:20240501134510Z00'00'", "2024.05.01 13:45:10 Z"},
        {"D:20240501", "2024.05.01 00:00:00"},
        {"D:2024", "2024.00.00 00:00:00"},
        {"D:202", "00.00.00 00:00:00"},
        {"", "00.00.00 00:00:00"},
        {"D:", "00.00.00 00:00:00"},
        {"20240501134510", "2024.05.01 13:45:10"},
        // Byte 4 is inside "é": the year and the month read 00.
        {"202\xC3\xA9"
         "0501",
         "00.00.50 00:00:00"},
    };
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(format_pdf_date(text), shown) << text;
    }
}

TEST(SignatureDictionaryReaders, TextsNumbersAndContents) {
    const cos::Document document = cos::Document::new_document();
    // The blank string is built with an explicit length, because its first byte is NUL and would
    // end a plain C string at once.
    const cos::Dictionary dict{
        {"Blank", cos::Object::string(std::string("\0 \t\0", 4))},
        {"Name", cos::Object::name("Anna")},
        {"Padded", cos::Object(cos::text_string("  Köln "))},
        {"Rect", cos::Object(cos::Array{cos::Object(1), cos::Object(2.5), cos::Object::name("x"),
                                        cos::Object(3), cos::Object(4)})},
        {"Number", cos::Object(7)},
    };
    // NUL bytes are trimmed like spaces and tabs, and a text with nothing left counts as absent.
    EXPECT_EQ(dict_text(document, dict, "Blank"), std::nullopt);
    // A name object is accepted in place of a string.
    EXPECT_EQ(dict_text(document, dict, "Name"), "Anna");
    EXPECT_EQ(dict_text(document, dict, "Padded"), "Köln");
    EXPECT_EQ(dict_text(document, dict, "Number"), std::nullopt);
    // Entries that aren't numbers are skipped, so the result can be shorter than the array and the
    // positions shift.
    EXPECT_EQ(dict_numbers(document, dict, "Rect"), (std::vector<double>{1, 2.5, 3, 4}));
    EXPECT_EQ(dict_numbers(document, dict, "Number"), std::nullopt);
    EXPECT_EQ(dict_numbers(document, dict, "Missing"), std::nullopt);

    // White space is ignored and an odd last digit is completed with a zero: 0a, B1 and c give 0A
    // B1 C0.
    EXPECT_EQ(decode_hex_contents("0a B\n1c"), (Bytes{0x0A, 0xB1, 0xC0}));
    EXPECT_EQ(decode_hex_contents(""), Bytes{});
    // A NUL byte is not skipped the way a space or newline is; it makes the whole text invalid.
    EXPECT_EQ(decode_hex_contents(std::string("00\0", 3)), std::nullopt);
    EXPECT_EQ(decode_hex_contents("0G"), std::nullopt);
}

TEST(SignatureFieldListing, WalksTheFieldTree) {
    cos::Document document = cos::Document::new_document();
    const auto ref = [](cos::ObjectId id) { return cos::Object(id); };
    // The widget has no T, so it belongs to the parent field instead of being a field itself.
    const cos::ObjectId widget = document.add_object(cos::Object(cos::Dictionary{
        {"Subtype", cos::Object::name("Widget")}, {"Rect", cos::Object(cos::Array{})}}));
    // The child is added without Kids first, because the parent's id doesn't exist yet. It is
    // replaced once the parent has been added.
    const cos::ObjectId child =
        document.add_object(cos::Object(cos::Dictionary{{"T", cos::Object::name("a")}}));
    // The child inherits the type given here. The spaces around the name are trimmed before it
    // enters the full name.
    const cos::ObjectId parent = document.add_object(
        cos::Object(cos::Dictionary{{"FT", cos::Object::name("Sig")},
                                    {"T", cos::Object::string(" sig ")},
                                    {"Kids", cos::Object(cos::Array{ref(child), ref(widget)})}}));
    // A kid that points back at its parent ends the walk there.
    document.replace_object(
        child.number, 0,
        cos::Object(cos::Dictionary{{"T", cos::Object::name("a")},
                                    {"Kids", cos::Object(cos::Array{ref(parent)})}}));
    // Field and widget share one dictionary here, so the object is listed as its own widget. Its V
    // is a direct, empty dictionary, which is enough to count as signed.
    const cos::ObjectId merged =
        document.add_object(cos::Object(cos::Dictionary{{"FT", cos::Object::name("Sig")},
                                                        {"T", cos::Object::string("own")},
                                                        {"Subtype", cos::Object::name("Widget")},
                                                        {"V", cos::Object(cos::Dictionary{})}}));
    // A root field without a name is left out of the list, although its type is right.
    const cos::ObjectId nameless =
        document.add_object(cos::Object(cos::Dictionary{{"FT", cos::Object::name("Sig")}}));
    const cos::ObjectId text = document.add_object(cos::Object(
        cos::Dictionary{{"FT", cos::Object::name("Tx")}, {"T", cos::Object::string("text")}}));
    const cos::ObjectId catalog = *document.root_id();
    cos::Dictionary catalog_dict = *document.resolve_dict(cos::Object(catalog));
    catalog_dict.set("AcroForm",
                     cos::Object(cos::Dictionary{
                         {"Fields", cos::Object(cos::Array{ref(parent), ref(merged), ref(nameless),
                                                           ref(text)})}}));
    document.replace_object(catalog.number, 0, cos::Object(catalog_dict));

    const std::vector<SignatureField> fields = signature_fields(document);
    std::vector<std::string> names;
    for (const SignatureField& field : fields) {
        names.push_back(field.full_name);
    }
    // A parent comes before its kids, and the roots keep the order of Fields. The loop back to the
    // parent adds no second entry for sig.
    EXPECT_EQ(names, (std::vector<std::string>{"sig", "sig.a", "own"}));
    ASSERT_EQ(fields[0].widgets.size(), 1u);
    EXPECT_EQ(fields[0].widgets[0].id, widget);
    EXPECT_TRUE(fields[1].widgets.empty());
    ASSERT_EQ(fields[2].widgets.size(), 1u);
    EXPECT_EQ(fields[2].widgets[0].id, merged);
    EXPECT_TRUE(fields[2].is_signed);
    EXPECT_FALSE(fields[0].is_signed);
}

TEST(SignatureObjectStore, NumbersStaysAboveStoredObjectsAndSetsTheAppearance) {
    cos::Document document = cos::Document::new_document();
    // An object stored under a number ahead of the document's pushes later new ones past it.
    set_object(document, 40, 2, cos::Object(cos::Dictionary{{"Type", cos::Object::name("Annot")}}));
    // The highest number in use is now 40, so the next new object gets 41 and can't overwrite the
    // stored one.
    EXPECT_EQ(add_object(document, cos::Object(cos::Dictionary{})), 41u);
    ASSERT_TRUE(document.get_object(40));

    cos::Dictionary ap{{"N", cos::Object(cos::ObjectId{41, 0})}};
    ASSERT_TRUE(set_widget_appearance(document, cos::ObjectId{40, 2}, ap));
    // The widget is fetched after the setter ran, so the checks see the stored state. The Type
    // entry has to survive beside the new AP.
    const cos::SharedObject widget = document.get_object(40);
    ASSERT_TRUE(widget && widget->as_dict());
    EXPECT_EQ(widget->as_dict()->get_name("Type"), "Annot");
    const cos::Object* appearance = widget->as_dict()->get("AP");
    ASSERT_TRUE(appearance && appearance->as_dict());
    EXPECT_EQ(appearance->as_dict()->get_reference("N"), (cos::ObjectId{41, 0}));

    // A widget that is no dictionary is refused with the document error.
    const std::uint32_t number = add_object(document, cos::Object(std::int64_t{7}));
    const auto refused = set_widget_appearance(document, cos::ObjectId{number, 0}, ap);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().to_string(),
              fmt::format("object {} 0 R is not a dictionary", number));
}

// The one-entry setters each change their own key of a loaded object and store it back.
TEST(SignatureObjectStore, EntrySettersReplaceTheirKeyInPlace) {
    cos::Document document = cos::Document::new_document();
    const cos::ObjectId catalog = *document.root_id();
    // Annots stands between two other entries, so replacing it by removal and appending would show
    // as a changed position.
    const cos::ObjectId page = document.add_object(cos::Object(cos::Dictionary{
        {"Type", cos::Object::name("Page")}, {"Annots", cos::Object(cos::Array{})}, {"Rotate", 0}}));
    const cos::ObjectId field = document.add_object(cos::Object(
        cos::Dictionary{{"FT", cos::Object::name("Sig")}, {"V", cos::Object()}, {"T", cos::Object::string("s")}}));
    // The setter for V takes only an object number, so the id it is compared with is rebuilt with
    // generation 0.
    const cos::ObjectId widget{document.add_object(cos::Object(cos::Dictionary{})).number, 0};
    const cos::Dictionary form{{"SigFlags", 3}};
    struct Case {
        cos::ObjectId id;
        std::string key;
        // The call is stored here and runs only in the loop below, so the cases share one document
        // and change it one after another.
        std::function<Result<void>()> set;
        std::size_t position;  // where the key stands among the entries afterwards
    };
    // V and Annots exist already and keep position 1. AcroForm is new to this catalog and goes
    // behind the entries already there, to position 2.
    const std::vector<Case> cases = {
        {field, "V", [&] { return set_signature_value(document, field, widget.number); }, 1},
        {page, "Annots",
         [&] { return set_page_annots(document, page, cos::Array{cos::Object(widget)}); }, 1},
        {catalog, "AcroForm", [&] { return set_catalog_acroform(document, catalog, form); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(c.set());
        const cos::SharedObject stored = document.get_object(c.id.number);
        ASSERT_TRUE(stored && stored->as_dict());
        const cos::Dictionary& dict = *stored->as_dict();
        // The size is checked first, since the next line indexes the entries directly.
        ASSERT_GT(dict.size(), c.position);
        EXPECT_EQ(dict.entries()[c.position].key, c.key);
    }
    EXPECT_EQ(document.resolve_dict(cos::Object(field))->get_reference("V"), widget);
    const cos::Dictionary catalog_dict = *document.resolve_dict(cos::Object(catalog));
    const cos::Object* acroform = catalog_dict.get("AcroForm");
    ASSERT_TRUE(acroform && acroform->as_dict());
    EXPECT_EQ(acroform->as_dict()->get_integer("SigFlags"), 3);
    // A target that is no dictionary keeps its value and says which object it was.
    const std::uint32_t number = add_object(document, cos::Object(std::int64_t{7}));
    const auto refused = set_page_annots(document, cos::ObjectId{number, 0}, {});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().to_string(), fmt::format("object {} 0 R is not a dictionary", number));
}

// Without a form dictionary there are no fields to sign: a signature widget on a page is not
// found as a field, and a new field brings a direct form with itself as its one field.
TEST(SignatureFieldBinding, ACatalogWithoutAFormGetsADirectOne) {
    cos::Document document = cos::Document::new_document();
    const cos::ObjectId catalog = *document.root_id();
    const cos::ObjectId page = document.add_object(cos::Object(cos::Dictionary{
        {"Type", cos::Object::name("Page")}}));
    const cos::ObjectId loose = document.add_object(cos::Object(cos::Dictionary{
        {"Subtype", cos::Object::name("Widget")}, {"FT", cos::Object::name("Sig")},
        {"T", cos::Object::string("Sig1")}, {"P", cos::Object(page)}}));
    // The widget now looks complete from the page's side, with a type, a name and a page, and only
    // the form is missing.
    ASSERT_TRUE(set_page_annots(document, page, cos::Array{cos::Object(loose)}));
    const std::uint32_t signature = add_object(document, cos::Object(cos::Dictionary{}));

    const auto existing = bind_existing_field(document, catalog, "Sig1", signature);
    ASSERT_FALSE(existing);
    EXPECT_EQ(existing.error().to_string(), "there is no signature field Sig1");
    // The failed attempt must leave the catalog as it was, with no empty form added on the way.
    EXPECT_EQ(document.resolve_dict(cos::Object(catalog))->get("AcroForm"), nullptr);

    const auto added = bind_new_field(document, catalog, NewFieldPlace{page, std::nullopt, {}},
                                      signature);
    ASSERT_TRUE(added) << added.error().to_string();
    const cos::Dictionary catalog_dict = *document.resolve_dict(cos::Object(catalog));
    const cos::Object* form = catalog_dict.get("AcroForm");
    ASSERT_TRUE(form && form->as_dict());
    // The 3 combines the two signature flags of PDF: signatures exist, and the file may only be
    // appended to.
    EXPECT_EQ(form->as_dict()->get_integer("SigFlags"), 3);
    const cos::Object* fields = form->as_dict()->get("Fields");
    ASSERT_TRUE(fields && fields->as_array());
    // The new field's own id is the one entry, so field and widget are the same object, and the
    // loose widget isn't adopted into the form.
    EXPECT_EQ(*fields->as_array(), cos::Array{cos::Object(added->widget)});
    const cos::Dictionary page_dict = *document.resolve_dict(cos::Object(page));
    const cos::Object* annots = page_dict.get("Annots");
    ASSERT_TRUE(annots && annots->as_array());
    // The new widget joins the loose one in the page's annotations and doesn't replace it.
    EXPECT_EQ(annots->as_array()->size(), 2u);
}

}  // namespace
}  // namespace folionix::sign::pdf
