/*
 * Wraps an MuPDF device so that drawing calls pass through a thin layer before reaching their real
 * destination. Each watched callback sends its device through noted(), which records in the
 * caller's flag whether the call may leave translucent pixels and yields the target, and then
 * repeats the call there with its arguments unchanged. Paint that states an alpha is judged by
 * that number, while images, masks, groups and tiles count whatever their values.
 */
#include "render/mupdf/translucency_watch.hpp"

#include "render/mupdf/forwarding_device.hpp"

namespace folionix::render::mupdf {

namespace {

// head has to stay the first member: MuPDF hands callbacks a plain fz_device pointer, and noted()
// casts that pointer back to this struct.
struct TranslucencyWatch {
    ForwardingDevice head;
    bool* seen;
};

// Runs while the arguments of the forwarded call are evaluated, so the flag is already set if the
// target then throws.
fz_device* noted(fz_device* dev, bool translucent) {
    auto* watch = reinterpret_cast<TranslucencyWatch*>(dev);
    // The flag is only ever raised here, so one translucent call outlasts any number of opaque
    // ones; the caller sets it to false before the run.
    if (translucent) *watch->seen = true;
    return watch->head.target;
}

void watch_fill_path(fz_context* ctx, fz_device* dev, const fz_path* path, int even_odd,
                     fz_matrix ctm, fz_colorspace* cs, const float* color, float alpha,
                     fz_color_params cp) {
    // An alpha of 1 leaves the flag as it was, 0.5 raises it. Going through fz_fill_path rather
    // than the target's own pointer lets MuPDF handle a target without that callback.
    fz_fill_path(ctx, noted(dev, alpha < 1), path, even_odd, ctm, cs, color, alpha, cp);
}
void watch_stroke_path(fz_context* ctx, fz_device* dev, const fz_path* path,
                       const fz_stroke_state* st, fz_matrix ctm, fz_colorspace* cs,
                       const float* color, float alpha, fz_color_params cp) {
    fz_stroke_path(ctx, noted(dev, alpha < 1), path, st, ctm, cs, color, alpha, cp);
}
void watch_fill_text(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm,
                     fz_colorspace* cs, const float* color, float alpha, fz_color_params cp) {
    fz_fill_text(ctx, noted(dev, alpha < 1), text, ctm, cs, color, alpha, cp);
}
void watch_stroke_text(fz_context* ctx, fz_device* dev, const fz_text* text,
                       const fz_stroke_state* st, fz_matrix ctm, fz_colorspace* cs,
                       const float* color, float alpha, fz_color_params cp) {
    fz_stroke_text(ctx, noted(dev, alpha < 1), text, st, ctm, cs, color, alpha, cp);
}
void watch_fill_shade(fz_context* ctx, fz_device* dev, fz_shade* shade, fz_matrix ctm,
                      float alpha, fz_color_params cp) {
    fz_fill_shade(ctx, noted(dev, alpha < 1), shade, ctm, alpha, cp);
}
void watch_fill_image(fz_context* ctx, fz_device* dev, fz_image* img, fz_matrix ctm, float alpha,
                      fz_color_params cp) {
    // The alpha argument alone cannot clear an image, so even a value of 1 raises the flag.
    fz_fill_image(ctx, noted(dev, true), img, ctm, alpha, cp);
}
void watch_fill_image_mask(fz_context* ctx, fz_device* dev, fz_image* img, fz_matrix ctm,
                           fz_colorspace* cs, const float* color, float alpha,
                           fz_color_params cp) {
    fz_fill_image_mask(ctx, noted(dev, true), img, ctm, cs, color, alpha, cp);
}
void watch_clip_image_mask(fz_context* ctx, fz_device* dev, fz_image* img, fz_matrix ctm,
                           fz_rect scissor) {
    fz_clip_image_mask(ctx, noted(dev, true), img, ctm, scissor);
}
void watch_begin_mask(fz_context* ctx, fz_device* dev, fz_rect area, int luminosity,
                      fz_colorspace* cs, const float* bc, fz_color_params cp) {
    fz_begin_mask(ctx, noted(dev, true), area, luminosity, cs, bc, cp);
}
void watch_begin_group(fz_context* ctx, fz_device* dev, fz_rect area, fz_colorspace* cs,
                       int isolated, int knockout, int blendmode, float alpha) {
    fz_begin_group(ctx, noted(dev, true), area, cs, isolated, knockout, blendmode, alpha);
}
int watch_begin_tile(fz_context* ctx, fz_device* dev, fz_rect area, fz_rect view, float xstep,
                     float ystep, fz_matrix ctm, int id) {
    // The result must travel back: a non-zero value tells MuPDF that the target already has the
    // tile cached and its contents need not be drawn again.
    return fz_begin_tile_id(ctx, noted(dev, true), area, view, xstep, ystep, ctm, id);
}

}  // namespace

fz_device* new_translucency_watch(fz_context* ctx, fz_device* target, bool* seen) {
    TranslucencyWatch* watch = fz_new_derived_device(ctx, TranslucencyWatch);
    watch->head.target = target;
    watch->seen = seen;
    fz_device* dev = &watch->head.super;
    // Comes before the assignments below, which replace some of the handlers it installs; in the
    // reverse order the watching callbacks would be overwritten.
    forward_everything(dev);
    dev->fill_path = watch_fill_path;
    dev->stroke_path = watch_stroke_path;
    dev->fill_text = watch_fill_text;
    dev->stroke_text = watch_stroke_text;
    dev->fill_shade = watch_fill_shade;
    dev->fill_image = watch_fill_image;
    dev->fill_image_mask = watch_fill_image_mask;
    dev->clip_image_mask = watch_clip_image_mask;
    dev->begin_mask = watch_begin_mask;
    dev->begin_group = watch_begin_group;
    dev->begin_tile = watch_begin_tile;
    return dev;
}

}  // namespace folionix::render::mupdf
