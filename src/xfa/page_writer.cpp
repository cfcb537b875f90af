/*
 * Turns laid-out items into PDF drawing operators and stores the result as page objects.
 * write_page goes through the items once, in order, so later items paint over earlier ones, and
 * gathers fonts, pictures and widgets as it goes; these become the page's resources and
 * annotations at the end. Pictures are looked up by digest first and are decoded only when no
 * stored image matches. Notes, digests and the pixel budget live in the context, so pages written
 * with the same context share their pictures and their limits. A picture that can't be used adds a
 * note, and the rest of the page is still written.
 */
#include "xfa/page_writer.hpp"

#include <fmt/format.h>
#include <unicode/uchar.h>

#include <charconv>
#include <cmath>

#include "base/utf8.hpp"
#include "crypt/digest.hpp"
#include "fonts/pdf_literal_string.hpp"
#include "fonts/winansi.hpp"
#include "xfa/pdf_objects.hpp"
#include "xfa/picture_decode.hpp"
#include "xfa/widget_writer.hpp"

namespace folionix::xfa {
namespace {

// This text is both the start of the note and the mark by which note_undrawable finds that the
// note was already given. The formatted note must go on beginning with it, or the note would be
// added again for later texts.
constexpr std::string_view kUndrawableNote =
    "some of the form's text has characters the standard fonts can't draw";

std::string rgb(const Rgb& colour) {
    return format_triple(colour.red, colour.green, colour.blue);
}

// A character as the note shows it: itself when printable, else escaped.
std::string shown_character(char32_t c) {
    if (c == 0)
        return "\\0";
    // The Unicode category decides. Marks are hidden as well as controls, because a combining mark
    // would attach itself to the quote mark before it in the note.
    const auto type = static_cast<UCharCategory>(u_charType(static_cast<UChar32>(c)));
    const bool hidden =
        type == U_CONTROL_CHAR || type == U_FORMAT_CHAR || type == U_LINE_SEPARATOR ||
        type == U_PARAGRAPH_SEPARATOR || (type == U_SPACE_SEPARATOR && c != U' ') ||
        type == U_PRIVATE_USE_CHAR || type == U_UNASSIGNED || type == U_NON_SPACING_MARK ||
        type == U_ENCLOSING_MARK || type == U_COMBINING_SPACING_MARK || type == U_SURROGATE;
    if (hidden)
        return fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(c));
    std::string out;
    base::append_utf8(out, c);
    return out;
}

// One note per conversion about the first character WinAnsi has no code for.
void note_undrawable(WriteContext& context, std::string_view text) {
    // The index moves by the length of each decoded step, so a multi-byte character is judged once
    // and as a whole.
    for (std::size_t at = 0; at < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, at);
        at += step.length;
        const char32_t c = step.code_point;
        // Tab and line breaks are passed over because they aren't glyphs the reader would miss.
        if (c == U'\t' || c == U'\n' || c == U'\r' || fonts::winansi_byte(c))
            continue;
        // The notes are searched only once an undrawable character turns up, so ordinary text
        // costs no search.
        for (const std::string& note : context.notes)
            if (note.starts_with(kUndrawableNote))
                return;
        context.notes.push_back(fmt::format(
            "{} (the first is \"{}\" (U+{:04X})); they are shown as ? until Folionix can embed "
            "fonts for them",
            kUndrawableNote, shown_character(c), static_cast<std::uint32_t>(c)));
        return;
    }
}

std::string hex_digest(const std::array<std::uint8_t, 32>& digest) {
    std::string out;
    // Two digits for each byte keep leading zeros: 0x0a gives "0a", and 32 bytes give 64
    // characters.
    for (const std::uint8_t byte : digest)
        out += fmt::format("{:02x}", byte);
    return out;
}

// The image XObject of a picture: one stored before with the same bytes, else a new one;
// none, with a note, for a picture that cannot be used.
std::optional<cos::ObjectId> image_object(WriteContext& context, const PictureItem& picture) {
    // The reference below needs an object that outlives the expression. A picture without bytes is
    // handled as an empty one, which matches none of the signatures and gets the last branch's
    // note.
    static const std::vector<std::uint8_t> kNoBytes;
    const std::vector<std::uint8_t>& bytes = picture.bytes ? *picture.bytes : kNoBytes;
    const auto digest = crypt::sha256({crypt::ByteView(bytes.data(), bytes.size())});
    if (const auto known = context.digests.find(digest); known != context.digests.end()) {
        // The remembered object is looked at again before it is reused. If its number no longer
        // holds an image stream, the picture is stored anew.
        const cos::SharedObject stored = context.document.get_object(known->second.number);
        const cos::Stream* stream = stored->as_stream();
        if (stream != nullptr && stream->dict.get_name("Subtype") == "Image")
            return known->second;
    }
    const std::string name = picture.name.empty() ? "picture" : picture.name;
    // The digest is also written into the image dictionary under a private key, so it stays with
    // the object in the document.
    cos::Dictionary dict{{"FXXfaSHA256", cos::String{hex_digest(digest)}},
                         {"Type", cos::Name{"XObject"}},
                         {"Subtype", cos::Name{"Image"}},
                         {"BitsPerComponent", 8}};
    // The cast matters where char is signed: there 0xFF in the literal is -1 and wouldn't equal
    // the byte 255.
    const auto starts = [&](std::string_view magic) {
        return bytes.size() >= magic.size() &&
               std::equal(magic.begin(), magic.end(), bytes.begin(),
                          [](char m, std::uint8_t b) { return static_cast<std::uint8_t>(m) == b; });
    };
    std::optional<cos::Stream> image;
    // A JPEG is embedded without decoding, so it draws nothing from the pixel budget. Only its
    // header is read, for the entries the image dictionary needs.
    if (starts("\xFF\xD8")) {
        const auto header = jpeg_header(bytes);
        if (!header) {
            context.notes.push_back(
                fmt::format("a {} image is not a readable JPEG and is left out", name));
            return std::nullopt;
        }
        dict.set("Width", static_cast<std::int64_t>(header->width));
        dict.set("Height", static_cast<std::int64_t>(header->height));
        dict.set("ColorSpace", cos::Name{header->components == 4   ? "DeviceCMYK"
                                         : header->components == 1 ? "DeviceGray"
                                                                   : "DeviceRGB"});
        // CMYK JPEGs with an Adobe segment commonly store their inks inverted. This Decode array
        // turns each component round, so a stored 0 is read as 1 and a stored 255 as 0.
        if (header->components == 4 && header->adobe)
            dict.set("Decode", cos::Array{1, 0, 1, 0, 1, 0, 1, 0});
        dict.set("Filter", cos::Name{"DCTDecode"});
        image = cos::Stream::make(std::move(dict), cos::Bytes(bytes.begin(), bytes.end()));
    } else if (starts("\x89PNG\r\n\x1A\n") || starts("GIF87a") || starts("GIF89a")) {
        // The size its header states is what decoding costs; a header that cannot be read is
        // the decoder's to report.
        if (const auto size = image_size(bytes)) {
            // The product is taken in 64 bits because two 32-bit sides can exceed 32 bits: 70,000
            // by 70,000 is 4.9 thousand million.
            const std::uint64_t pixels = std::uint64_t{size->width} * size->height;
            // The budget is what is left for the whole conversion. After sixteen pictures of 4000
            // by 3000, 192 of the 200 million pixels are gone: a seventeenth is refused, yet one
            // of 1000 by 1000 still fits.
            if (pixels > context.pixel_budget) {
                context.notes.push_back(fmt::format(
                    "a {} image is left out: the form's pictures have more than {} million "
                    "pixels in all",
                    name, kMaxDecodedPixels / 1'000'000));
                return std::nullopt;
            }
            // The share is taken off before decoding, so a picture that then fails to decode has
            // used it too.
            context.pixel_budget -= pixels;
        }
        auto decoded = decode_picture(bytes);
        if (!decoded) {
            // The error is already a complete note for the user, so it goes in unchanged.
            context.notes.push_back(std::move(decoded.error()));
            return std::nullopt;
        }
        dict.set("Width", static_cast<std::int64_t>(decoded->width));
        dict.set("Height", static_cast<std::int64_t>(decoded->height));
        dict.set("ColorSpace", cos::Name{decoded->color_space});
        if (decoded->alpha) {
            // The mask is stored before the image because the image's SMask entry needs its id. It
            // has the same size as the image, with one gray byte a pixel, where 255 is opaque.
            const cos::ObjectId mask = add_object(context.document, cos::Stream::new_flate(
                cos::Dictionary{{"Type", cos::Name{"XObject"}},
                                {"Subtype", cos::Name{"Image"}},
                                {"Width", static_cast<std::int64_t>(decoded->width)},
                                {"Height", static_cast<std::int64_t>(decoded->height)},
                                {"ColorSpace", cos::Name{"DeviceGray"}},
                                {"BitsPerComponent", 8}},
                *decoded->alpha));
            dict.set("SMask", mask);
        }
        image = cos::Stream::new_flate(std::move(dict), decoded->samples);
    } else {
        context.notes.push_back(
            fmt::format("a {} image is not a JPEG, PNG or GIF and is left out", name));
        return std::nullopt;
    }
    const cos::ObjectId id = add_object(context.document, std::move(*image));
    // Past the limit a picture is still stored and drawn, but isn't remembered, so a repeat of it
    // becomes a second object. Replacing the entry also renews one whose old object was no longer
    // an image.
    if (context.digests.size() < kMaxSharedPictures)
        context.digests.insert_or_assign(digest, id);
    return id;
}

}  // namespace

StandardFont standard_font(Typeface typeface, bool bold, bool italic) {
    static constexpr StandardFont table[3][4] = {{{"Helv", "Helvetica"},
                                                  {"HeOb", "Helvetica-Oblique"},
                                                  {"HeBo", "Helvetica-Bold"},
                                                  {"HeBO", "Helvetica-BoldOblique"}},
                                                 {{"Cour", "Courier"},
                                                  {"CoOb", "Courier-Oblique"},
                                                  {"CoBo", "Courier-Bold"},
                                                  {"CoBO", "Courier-BoldOblique"}},
                                                 {{"TiRo", "Times-Roman"},
                                                  {"TiIt", "Times-Italic"},
                                                  {"TiBo", "Times-Bold"},
                                                  {"TiBI", "Times-BoldItalic"}}};
    // Typefaces other than Helvetica and Courier take the Times row.
    const int family = typeface == Typeface::Helvetica ? 0 : typeface == Typeface::Courier ? 1 : 2;
    // The columns run plain, italic, bold, bold italic. Bold italic Times is therefore
    // table[2][3], "TiBI", and the table's order can't change without this sum.
    return table[family][(bold ? 2 : 0) + (italic ? 1 : 0)];
}

std::string format_number(double value) {
    // NaN and infinity have no form in PDF, and values under half a thousandth would round to
    // zero.
    if (!std::isfinite(value) || std::fabs(value) < 0.0005)
        return "0";
    // Room for every digit of the largest double in plain notation (309 before the point).
    char buffer[320];
    // Fixed notation is required because PDF numbers have no exponent form. The longest result is
    // a sign, 309 digits, the point and three decimals, 314 characters, so the buffer can't run
    // out.
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3).ptr;
    std::string text(buffer, end);
    // There are always three decimals here, so the loop stops at the point at the latest and
    // leaves whole-number zeros alone: "100.000" becomes "100." and then "100", while "12.500"
    // becomes "12.5".
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    if (text == "-0")
        return "0";
    return text;
}

std::string format_triple(double a, double b, double c) {
    return fmt::format("{} {} {}", format_number(a), format_number(b), format_number(c));
}

cos::ObjectId write_page(WriteContext& context, const LaidOutPage& page, cos::ObjectId parent) {
    cos::Document& document = context.document;
    // An empty dictionary holds the page's number until the real one replaces it at the end.
    const cos::ObjectId page_id = add_object(document, cos::Dictionary{});
    const double h = page.height;
    std::string content;
    // Keyed by resource name, so a font used by many texts is listed once, and the fonts come out
    // in a fixed order.
    std::map<std::string, std::string> fonts_used;
    cos::Dictionary xobjects;
    cos::Array annots;
    for (std::size_t n = 0; n < page.items.size(); ++n) {
        const PageItem& item = page.items[n];
        if (const auto* fill = std::get_if<FillItem>(&item)) {
            // Layout measures y downwards from the top, PDF upwards from the bottom, and a
            // rectangle is given by its lower edge. On a page 792 high, a box at y 100 with height
            // 20 is drawn at 792 - 120 = 672.
            content += fmt::format("{} rg {} {} {} {} re f\n", rgb(fill->colour),
                                   format_number(fill->x), format_number(h - (fill->y + fill->h)),
                                   format_number(fill->w), format_number(fill->h));
        } else if (const auto* line = std::get_if<LineItem>(&item)) {
            // The q and Q pair keeps the dash pattern and width from reaching later items; a solid
            // line relies on this, as it sets no dash of its own.
            content += fmt::format("q {} RG {} w {}{} {} m {} {} l S Q\n", rgb(line->colour),
                                   format_number(line->width), line->dashed ? "[2 2] 0 d " : "",
                                   format_number(line->x1), format_number(h - line->y1),
                                   format_number(line->x2), format_number(h - line->y2));
        } else if (const auto* text = std::get_if<TextItem>(&item)) {
            note_undrawable(context, text->text);
            const StandardFont font = standard_font(text->typeface, text->bold, text->italic);
            // The resource name must be the one written after BT, or the viewer couldn't find the
            // font.
            fonts_used.emplace(font.resource, font.base_font);
            content += fmt::format("BT /{} {} Tf {} rg 1 0 0 1 {} {} Tm {} Tj ET\n", font.resource,
                                   format_number(text->size), rgb(text->colour),
                                   format_number(text->x), format_number(h - text->y),
                                   fonts::pdf_literal_string(fonts::winansi_text(text->text)));
        } else if (const auto* picture = std::get_if<PictureItem>(&item)) {
            const auto image = image_object(context, *picture);
            if (!image)
                continue;
            // The item's index makes the name unique on the page. Numbers may have gaps, and a
            // picture used twice gets two names for one object.
            const std::string name = fmt::format("Im{}", n);
            xobjects.entries().push_back({name, *image});
            // An image fills the unit square, so the matrix scales it to width and height and
            // moves its lower left corner into place.
            content += fmt::format("q {} 0 0 {} {} {} cm /{} Do Q\n", format_number(picture->w),
                                   format_number(picture->h), format_number(picture->x),
                                   format_number(h - (picture->y + picture->h)), name);
        } else if (const auto* field = std::get_if<PlacedField>(&item)) {
            // The reserved number lets the widget name its page before the page is stored.
            annots.push_back(write_widget(context, *field, h, page_id.number));
        }
    }
    cos::Dictionary font_resources;
    for (const auto& [resource, base_font] : fonts_used) {
        font_resources.entries().push_back({resource, standard_font_dict(base_font)});
    }
    cos::Dictionary resources{{"Font", std::move(font_resources)}};
    // The XObject entry is written only when a picture was drawn, while Font is always there, even
    // if empty.
    if (!xobjects.empty())
        resources.set("XObject", std::move(xobjects));
    const cos::ObjectId contents = add_object(document, cos::Stream::new_flate(
        cos::Dictionary{},
        cos::ByteView(reinterpret_cast<const std::uint8_t*>(content.data()), content.size())));
    cos::Dictionary dict{{"Type", cos::Name{"Page"}},
                         {"Parent", parent},
                         {"MediaBox", cos::Array{0.0, 0.0, page.width, page.height}},
                         {"Resources", std::move(resources)},
                         {"Contents", contents}};
    if (!annots.empty())
        dict.set("Annots", std::move(annots));
    // Stored last, under the reserved number and generation, so references made to the page
    // meanwhile now reach the finished dictionary.
    set_object(document, page_id.number, page_id.generation, std::move(dict));
    return page_id;
}

}  // namespace folionix::xfa
