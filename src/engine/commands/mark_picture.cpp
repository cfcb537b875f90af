#include "engine/commands/mark_picture.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "codec/decode.hpp"
#include "codec/pixels.hpp"
#include "engine/session/engine.hpp"
#include "organize/page_form.hpp"

namespace folionix::engine {
namespace {

bool starts_with_bytes(std::span<const std::uint8_t> bytes, std::string_view prefix) {
    return bytes.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), bytes.begin(),
                      [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

cos::Dictionary image_dict(const codec::Rgba& picture, std::string_view colour_space) {
    return cos::Dictionary{{"Type", cos::Object::name("XObject")},
                           {"Subtype", cos::Object::name("Image")},
                           {"Width", picture.width},
                           {"Height", picture.height},
                           {"ColorSpace", cos::Object::name(colour_space)},
                           {"BitsPerComponent", 8}};
}

// Readers accept a PDF file whose header comes after some leading bytes (a mail or download
// wrapper), as long as it starts within the first kilobyte.
bool holds_pdf_header(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t kHeaderWindow = 1024;
    constexpr std::string_view kHeader = "%PDF-";
    const std::span<const std::uint8_t> head = bytes.first(std::min(bytes.size(), kHeaderWindow));
    return std::search(head.begin(), head.end(), kHeader.begin(), kHeader.end(),
                       [](std::uint8_t b, char a) { return static_cast<std::uint8_t>(a) == b; }) !=
           head.end();
}

// A page of another PDF file, copied in as a form XObject drawn as that page is displayed. The
// file is only read: its own restrictions on changing it do not apply to drawing its page.
Result<edit::PlacedXObject> store_mark_page(cos::Document& document, const PictureSource& source) {
    auto opened = open_pdf_bytes_named(source.name, cos::make_buffer(cos::Bytes(*source.bytes)),
                                       std::nullopt);
    if (!opened) return std::unexpected(std::move(opened.error()));
    const auto page = organize::page_as_form_xobject(
        document, std::make_shared<const cos::Document>(std::move(*opened)), source.page);
    if (!page) {
        return std::unexpected(
            Error::could_not_use(fmt::format("{}: {}", source.name, page.error().to_string())));
    }
    return edit::PlacedXObject{page->form, page->width, page->height, edit::PlacedXObject::Page};
}

}  // namespace

Result<edit::PlacedXObject> store_mark_picture(cos::Document& document,
                                               const PictureSource& source) {
    const std::span<const std::uint8_t> bytes = source.bytes
                                                    ? std::span<const std::uint8_t>(*source.bytes)
                                                    : std::span<const std::uint8_t>();
    if (holds_pdf_header(bytes)) {
        return store_mark_page(document, source);
    }
    const bool png = starts_with_bytes(bytes, "\x89PNG");
    if (!png && !starts_with_bytes(bytes, "\xFF\xD8")) {
        return std::unexpected(Error::could_not_use(fmt::format(
            "{}: only PDF pages and PNG and JPEG pictures can be placed on pages", source.name)));
    }
    const auto decoded = png ? codec::decode_png(bytes) : codec::decode_jpeg(bytes);
    if (!decoded) {
        return std::unexpected(
            Error::could_not_use(fmt::format("{}: {}", source.name, decoded.error().to_string())));
    }
    const codec::Rgba& picture = *decoded;
    std::vector<std::uint8_t> rgb;
    std::vector<std::uint8_t> alpha;
    rgb.reserve(std::size_t(picture.width) * picture.height * 3);
    alpha.reserve(std::size_t(picture.width) * picture.height);
    bool transparent = false;
    for (std::size_t i = 0; i + 3 < picture.pixels.size(); i += 4) {
        rgb.insert(rgb.end(), picture.pixels.begin() + i, picture.pixels.begin() + i + 3);
        alpha.push_back(picture.pixels[i + 3]);
        transparent |= picture.pixels[i + 3] != 255;
    }
    cos::Dictionary dict = image_dict(picture, "DeviceRGB");
    if (transparent) {
        const cos::ObjectId mask =
            document.add_object(cos::Stream::new_flate(image_dict(picture, "DeviceGray"), alpha));
        dict.set("SMask", mask);
    }
    const cos::ObjectId image = document.add_object(cos::Stream::new_flate(std::move(dict), rgb));
    return edit::PlacedXObject{image, double(picture.width), double(picture.height),
                               edit::PlacedXObject::Image};
}

}  // namespace folionix::engine
