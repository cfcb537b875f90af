/*
 * Implements a pass-through layer for MuPDF devices: forward_everything fills the callback table,
 * and each callback repeats its call on the target with the arguments unchanged. The target is
 * called through the public fz_* functions, not through its callback pointers, so MuPDF skips
 * callbacks the target lacks and keeps the target's own stack of open clips, masks, groups and
 * tiles. A device that replaces one half of a begin/end or clip/pop pair must therefore treat the
 * other half alike, or that stack loses its balance.
 */
#include "render/mupdf/forwarding_device.hpp"

namespace folionix::render::mupdf {

namespace {

// Valid only for a device allocated as a ForwardingDevice, whose `super` comes first so that both
// pointers share an address. The target is read anew on each call and must be set before the first
// one.
fz_device* next_device(fz_device* dev) {
    return forwarding(dev)->target;
}

void pass_fill_path(fz_context* ctx, fz_device* dev, const fz_path* path, int even_odd, fz_matrix ctm,
               fz_colorspace* cs, const float* color, float alpha, fz_color_params cp) {
    fz_fill_path(ctx, next_device(dev), path, even_odd, ctm, cs, color, alpha, cp);
}
void pass_stroke_path(fz_context* ctx, fz_device* dev, const fz_path* path, const fz_stroke_state* st,
                 fz_matrix ctm, fz_colorspace* cs, const float* color, float alpha,
                 fz_color_params cp) {
    fz_stroke_path(ctx, next_device(dev), path, st, ctm, cs, color, alpha, cp);
}
// Opens a clip on the target that stays in force until a matching pop_clip. The matrix and the
// scissor go on as they came, so both devices work in the same coordinates.
void pass_clip_path(fz_context* ctx, fz_device* dev, const fz_path* path, int even_odd, fz_matrix ctm,
               fz_rect scissor) {
    fz_clip_path(ctx, next_device(dev), path, even_odd, ctm, scissor);
}
void pass_clip_stroke_path(fz_context* ctx, fz_device* dev, const fz_path* path,
                      const fz_stroke_state* st, fz_matrix ctm, fz_rect scissor) {
    fz_clip_stroke_path(ctx, next_device(dev), path, st, ctm, scissor);
}
void pass_fill_text(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm,
               fz_colorspace* cs, const float* color, float alpha, fz_color_params cp) {
    fz_fill_text(ctx, next_device(dev), text, ctm, cs, color, alpha, cp);
}
void pass_stroke_text(fz_context* ctx, fz_device* dev, const fz_text* text, const fz_stroke_state* st,
                 fz_matrix ctm, fz_colorspace* cs, const float* color, float alpha,
                 fz_color_params cp) {
    fz_stroke_text(ctx, next_device(dev), text, st, ctm, cs, color, alpha, cp);
}
void pass_clip_text(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm,
               fz_rect scissor) {
    fz_clip_text(ctx, next_device(dev), text, ctm, scissor);
}
void pass_clip_stroke_text(fz_context* ctx, fz_device* dev, const fz_text* text,
                      const fz_stroke_state* st, fz_matrix ctm, fz_rect scissor) {
    fz_clip_stroke_text(ctx, next_device(dev), text, st, ctm, scissor);
}
// Carries text that is not painted, such as an invisible layer over a scan; a target that extracts
// text still needs it.
void pass_ignore_text(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm) {
    fz_ignore_text(ctx, next_device(dev), text, ctm);
}
void pass_fill_shade(fz_context* ctx, fz_device* dev, fz_shade* shade, fz_matrix ctm, float alpha,
                fz_color_params cp) {
    fz_fill_shade(ctx, next_device(dev), shade, ctm, alpha, cp);
}
void pass_fill_image(fz_context* ctx, fz_device* dev, fz_image* img, fz_matrix ctm, float alpha,
                fz_color_params cp) {
    fz_fill_image(ctx, next_device(dev), img, ctm, alpha, cp);
}
void pass_fill_image_mask(fz_context* ctx, fz_device* dev, fz_image* img, fz_matrix ctm,
                     fz_colorspace* cs, const float* color, float alpha, fz_color_params cp) {
    fz_fill_image_mask(ctx, next_device(dev), img, ctm, cs, color, alpha, cp);
}
void pass_clip_image_mask(fz_context* ctx, fz_device* dev, fz_image* img, fz_matrix ctm,
                     fz_rect scissor) {
    fz_clip_image_mask(ctx, next_device(dev), img, ctm, scissor);
}
// Closes the latest clip, whichever clip callback opened it, and also the clip that a finished
// mask leaves behind.
void pass_pop_clip(fz_context* ctx, fz_device* dev) {
    fz_pop_clip(ctx, next_device(dev));
}
// What is drawn from here to end_mask defines the mask and is not painted itself.
void pass_begin_mask(fz_context* ctx, fz_device* dev, fz_rect area, int luminosity, fz_colorspace* cs,
                const float* bc, fz_color_params cp) {
    fz_begin_mask(ctx, next_device(dev), area, luminosity, cs, bc, cp);
}
// Turns the finished mask into a clip on the target, so the sequence is begin_mask, end_mask, the
// masked content, then pop_clip.
void pass_end_mask(fz_context* ctx, fz_device* dev) {
    fz_end_mask(ctx, next_device(dev));
}
void pass_begin_group(fz_context* ctx, fz_device* dev, fz_rect area, fz_colorspace* cs, int isolated,
                 int knockout, int blendmode, float alpha) {
    fz_begin_group(ctx, next_device(dev), area, cs, isolated, knockout, blendmode, alpha);
}
void pass_end_group(fz_context* ctx, fz_device* dev) {
    fz_end_group(ctx, next_device(dev));
}
// The result must travel back: nonzero tells the caller that the target already holds the tile
// with this id and its content need not be drawn again. The plain fz_begin_tile would lose both
// the id and that answer.
int pass_begin_tile(fz_context* ctx, fz_device* dev, fz_rect area, fz_rect view, float xstep,
               float ystep, fz_matrix ctm, int id) {
    return fz_begin_tile_id(ctx, next_device(dev), area, view, xstep, ystep, ctm, id);
}
void pass_end_tile(fz_context* ctx, fz_device* dev) {
    fz_end_tile(ctx, next_device(dev));
}
void pass_render_flags(fz_context* ctx, fz_device* dev, int set, int clear) {
    fz_render_flags(ctx, next_device(dev), set, clear);
}
void pass_set_default_colorspaces(fz_context* ctx, fz_device* dev, fz_default_colorspaces* dcs) {
    fz_set_default_colorspaces(ctx, next_device(dev), dcs);
}
void pass_begin_layer(fz_context* ctx, fz_device* dev, const char* name) {
    fz_begin_layer(ctx, next_device(dev), name);
}
void pass_end_layer(fz_context* ctx, fz_device* dev) {
    fz_end_layer(ctx, next_device(dev));
}

}  // namespace

// Call this before installing a device's own callbacks, since it overwrites the entries it sets.
// It leaves close_device and drop_device alone, so closing the outer device does not by itself
// close or release the target; that stays with whoever owns them.
void forward_everything(fz_device* dev) {
    dev->fill_path = pass_fill_path;
    dev->stroke_path = pass_stroke_path;
    dev->clip_path = pass_clip_path;
    dev->clip_stroke_path = pass_clip_stroke_path;
    dev->fill_text = pass_fill_text;
    dev->stroke_text = pass_stroke_text;
    dev->clip_text = pass_clip_text;
    dev->clip_stroke_text = pass_clip_stroke_text;
    dev->ignore_text = pass_ignore_text;
    dev->fill_shade = pass_fill_shade;
    dev->fill_image = pass_fill_image;
    dev->fill_image_mask = pass_fill_image_mask;
    dev->clip_image_mask = pass_clip_image_mask;
    dev->pop_clip = pass_pop_clip;
    dev->begin_mask = pass_begin_mask;
    dev->end_mask = pass_end_mask;
    dev->begin_group = pass_begin_group;
    dev->end_group = pass_end_group;
    dev->begin_tile = pass_begin_tile;
    dev->end_tile = pass_end_tile;
    dev->render_flags = pass_render_flags;
    dev->set_default_colorspaces = pass_set_default_colorspaces;
    dev->begin_layer = pass_begin_layer;
    dev->end_layer = pass_end_layer;
}

}  // namespace folionix::render::mupdf
