#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cos/document.hpp"
#include "sign/appearance_labels.hpp"
#include "sign/error.hpp"
#include "sign/pdf/signature_field_ops.hpp"
#include "sign/x509/certificate.hpp"

namespace folionix::sign {

// The graphic on the left of a visible signature.
struct SignatureGraphic {
    struct Point {
        double x = 0;
        double y = 0;
    };
    // Hand-drawn strokes, smoothed and stroked.
    struct Strokes {
        std::vector<std::vector<Point>> strokes;
    };
    // Closed shapes filled with the even-odd rule (typed signatures as glyph outlines).
    struct Outlines {
        std::vector<std::vector<Point>> polygons;
    };
    // 8-bit RGBA pixels, first row at the top.
    struct Image {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        std::shared_ptr<const Bytes> pixels;
    };
    std::variant<Strokes, Outlines, Image> shape;
};

// What a visible signature shows.
struct AppearanceOptions {
    AppearanceLabels labels;
    std::optional<SignatureGraphic> graphic;
    bool show_name = true;
    bool show_date = true;
    bool show_reason = true;
    bool show_location = true;
    bool show_distinguished_name = false;
    bool show_labels = true;
};

}  // namespace folionix::sign

namespace folionix::sign::pdf {

// The texts a visible signature draws besides the options' flags.
struct AppearanceTexts {
    std::string signer_name;
    std::string signing_time;  // a PDF date
    std::optional<std::string> reason;
    std::optional<std::string> location;
};

// The normal appearance of a signature widget of the rectangle's size: a Form XObject drawing
// the graphic and the details in Helvetica. Refuses texts the standard font cannot draw. A
// picture graphic's image objects are added to the document.
Result<cos::Stream> build_appearance(cos::Document& document, const std::array<double, 4>& rect,
                                     const AppearanceTexts& texts, const x509::Certificate& signer,
                                     const AppearanceOptions& options);

}  // namespace folionix::sign::pdf
