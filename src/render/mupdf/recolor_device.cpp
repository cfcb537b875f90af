/*
 * Sits between the page interpreter and a target device and swaps colours on the way through. The
 * five handlers that paint with a plain colour each ask replacement() for a substitute, then make
 * the same call on the target, either with that substitute in device RGB or with the original
 * colour space and values. The reading colours are copied into the device when it is made, so the
 * settings need not outlive that call.
 */
#include "render/mupdf/recolor_device.hpp"

#include <algorithm>

#include "render/mupdf/forwarding_device.hpp"

namespace folionix::render::mupdf {

namespace {

// MuPDF allocates this struct as raw zeroed memory and frees it without running a destructor, so
// its members must stay plain data. `head` must stay first, because self() casts the fz_device
// pointer straight back to this type.
struct RecolorDevice {
    ForwardingDevice head;
    float text[3];
    float background[3];
    bool only_black;
    bool line_art;
};

RecolorDevice* self(fz_device* dev) {
    return reinterpret_cast<RecolorDevice*>(dev);
}

// Dark enough to count as black ink (black, near-black greys, rich CMYK black), and light
// enough to count as paper.
constexpr float black_limit = 0.1f;
// A path counts as paper when its darkest component reaches this limit, and ink counts as black
// when its lightest component stays within black_limit. Dark blue (0, 0, 0.5) is therefore not
// black, and pale yellow (1, 1, 0.6) is not paper.
constexpr float white_limit = 0.9f;

// Stencil masks are treated as LineArt too, since they are painted in a plain colour just as paths
// are.
enum class Ink { Text, LineArt };

// The colour to paint with instead of (cs, color), or null to keep it. A path the colour of
// paper becomes the reading background, so that a page that paints its own white backdrop
// still reads in the chosen colours.
const float* replacement(fz_context* ctx, RecolorDevice* dev, Ink ink, fz_colorspace* cs,
                         const float* color) {
    if (cs == nullptr || color == nullptr)
        return nullptr;
    if (ink == Ink::LineArt && !dev->line_art)
        return nullptr;
    // The limits are compared in RGB whatever space the page used, so grey, CMYK and spot colours
    // are all judged alike.
    float rgb[3] = {0, 0, 0};
    fz_convert_color(ctx, cs, color, fz_device_rgb(ctx), rgb, nullptr, fz_default_color_params);
    const float darkest = std::min({rgb[0], rgb[1], rgb[2]});
    const float lightest = std::max({rgb[0], rgb[1], rgb[2]});
    // Paper is tested before only_black, or a white backdrop would be kept as "not black" in that
    // mode. Text skips this test: white text takes the text colour, or stays white with
    // only_black.
    if (ink == Ink::LineArt && darkest >= white_limit)
        return dev->background;
    if (dev->only_black && lightest > black_limit)
        return nullptr;
    // With only_black off, a red path (1, 0, 0) gets here and takes the text colour; with it on,
    // its lightest component of 1 has already kept it red.
    return dev->text;
}

void fill_path(fz_context* ctx, fz_device* dev, const fz_path* path, int even_odd, fz_matrix ctm,
               fz_colorspace* cs, const float* color, float alpha, fz_color_params cp) {
    RecolorDevice* d = self(dev);
    // The result points at three RGB floats inside the device, so the colour space passed on has
    // to change together with the colour.
    if (const float* c = replacement(ctx, d, Ink::LineArt, cs, color)) {
        fz_fill_path(ctx, d->head.target, path, even_odd, ctm, fz_device_rgb(ctx), c, alpha, cp);
    } else {
        fz_fill_path(ctx, d->head.target, path, even_odd, ctm, cs, color, alpha, cp);
    }
}

void stroke_path(fz_context* ctx, fz_device* dev, const fz_path* path, const fz_stroke_state* st,
                 fz_matrix ctm, fz_colorspace* cs, const float* color, float alpha,
                 fz_color_params cp) {
    RecolorDevice* d = self(dev);
    if (const float* c = replacement(ctx, d, Ink::LineArt, cs, color)) {
        fz_stroke_path(ctx, d->head.target, path, st, ctm, fz_device_rgb(ctx), c, alpha, cp);
    } else {
        fz_stroke_path(ctx, d->head.target, path, st, ctm, cs, color, alpha, cp);
    }
}

void fill_text(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm,
               fz_colorspace* cs, const float* color, float alpha, fz_color_params cp) {
    RecolorDevice* d = self(dev);
    if (const float* c = replacement(ctx, d, Ink::Text, cs, color)) {
        fz_fill_text(ctx, d->head.target, text, ctm, fz_device_rgb(ctx), c, alpha, cp);
    } else {
        fz_fill_text(ctx, d->head.target, text, ctm, cs, color, alpha, cp);
    }
}

void stroke_text(fz_context* ctx, fz_device* dev, const fz_text* text, const fz_stroke_state* st,
                 fz_matrix ctm, fz_colorspace* cs, const float* color, float alpha,
                 fz_color_params cp) {
    RecolorDevice* d = self(dev);
    if (const float* c = replacement(ctx, d, Ink::Text, cs, color)) {
        fz_stroke_text(ctx, d->head.target, text, st, ctm, fz_device_rgb(ctx), c, alpha, cp);
    } else {
        fz_stroke_text(ctx, d->head.target, text, st, ctm, cs, color, alpha, cp);
    }
}

void fill_image_mask(fz_context* ctx, fz_device* dev, fz_image* img, fz_matrix ctm,
                     fz_colorspace* cs, const float* color, float alpha, fz_color_params cp) {
    RecolorDevice* d = self(dev);
    if (const float* c = replacement(ctx, d, Ink::LineArt, cs, color)) {
        fz_fill_image_mask(ctx, d->head.target, img, ctm, fz_device_rgb(ctx), c, alpha, cp);
    } else {
        fz_fill_image_mask(ctx, d->head.target, img, ctm, cs, color, alpha, cp);
    }
}

// Maps 0..255 to the 0..1 range MuPDF paints with: 255 gives 1.0 and 51 gives 0.2.
void set_color(float out[3], const ByteColor& in) {
    for (int i = 0; i < 3; ++i)
        out[i] = static_cast<float>(in[static_cast<std::size_t>(i)]) / 255.0f;
}

}  // namespace

fz_device* new_recolor_device(fz_context* ctx, fz_device* target, const ReadingColors& colors) {
    RecolorDevice* d = fz_new_derived_device(ctx, RecolorDevice);
    d->head.target = target;
    set_color(d->text, colors.text);
    set_color(d->background, colors.background);
    d->only_black = colors.only_black;
    d->line_art = colors.line_art;
    fz_device* dev = &d->head.super;
    forward_everything(dev);
    // These are set after forward_everything so that they replace the handlers it installed.
    dev->fill_path = fill_path;
    dev->stroke_path = stroke_path;
    dev->fill_text = fill_text;
    dev->stroke_text = stroke_text;
    dev->fill_image_mask = fill_image_mask;
    return dev;
}

}  // namespace folionix::render::mupdf
