#include "render/mupdf/recolor_device.hpp"

#include <algorithm>

namespace folionix::render::mupdf {

namespace {

struct RecolorDevice {
    fz_device super;
    fz_device* target;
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
constexpr float white_limit = 0.9f;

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
    float rgb[3] = {0, 0, 0};
    fz_convert_color(ctx, cs, color, fz_device_rgb(ctx), rgb, nullptr, fz_default_color_params);
    const float darkest = std::min({rgb[0], rgb[1], rgb[2]});
    const float lightest = std::max({rgb[0], rgb[1], rgb[2]});
    if (ink == Ink::LineArt && darkest >= white_limit)
        return dev->background;
    if (dev->only_black && lightest > black_limit)
        return nullptr;
    return dev->text;
}

void fill_path(fz_context* ctx, fz_device* dev, const fz_path* path, int even_odd, fz_matrix ctm,
               fz_colorspace* cs, const float* color, float alpha, fz_color_params cp) {
    RecolorDevice* d = self(dev);
    if (const float* c = replacement(ctx, d, Ink::LineArt, cs, color)) {
        fz_fill_path(ctx, d->target, path, even_odd, ctm, fz_device_rgb(ctx), c, alpha, cp);
    } else {
        fz_fill_path(ctx, d->target, path, even_odd, ctm, cs, color, alpha, cp);
    }
}

void stroke_path(fz_context* ctx, fz_device* dev, const fz_path* path, const fz_stroke_state* st,
                 fz_matrix ctm, fz_colorspace* cs, const float* color, float alpha,
                 fz_color_params cp) {
    RecolorDevice* d = self(dev);
    if (const float* c = replacement(ctx, d, Ink::LineArt, cs, color)) {
        fz_stroke_path(ctx, d->target, path, st, ctm, fz_device_rgb(ctx), c, alpha, cp);
    } else {
        fz_stroke_path(ctx, d->target, path, st, ctm, cs, color, alpha, cp);
    }
}

void fill_text(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm,
               fz_colorspace* cs, const float* color, float alpha, fz_color_params cp) {
    RecolorDevice* d = self(dev);
    if (const float* c = replacement(ctx, d, Ink::Text, cs, color)) {
        fz_fill_text(ctx, d->target, text, ctm, fz_device_rgb(ctx), c, alpha, cp);
    } else {
        fz_fill_text(ctx, d->target, text, ctm, cs, color, alpha, cp);
    }
}

void stroke_text(fz_context* ctx, fz_device* dev, const fz_text* text, const fz_stroke_state* st,
                 fz_matrix ctm, fz_colorspace* cs, const float* color, float alpha,
                 fz_color_params cp) {
    RecolorDevice* d = self(dev);
    if (const float* c = replacement(ctx, d, Ink::Text, cs, color)) {
        fz_stroke_text(ctx, d->target, text, st, ctm, fz_device_rgb(ctx), c, alpha, cp);
    } else {
        fz_stroke_text(ctx, d->target, text, st, ctm, cs, color, alpha, cp);
    }
}

void fill_image_mask(fz_context* ctx, fz_device* dev, fz_image* img, fz_matrix ctm,
                     fz_colorspace* cs, const float* color, float alpha, fz_color_params cp) {
    RecolorDevice* d = self(dev);
    if (const float* c = replacement(ctx, d, Ink::LineArt, cs, color)) {
        fz_fill_image_mask(ctx, d->target, img, ctm, fz_device_rgb(ctx), c, alpha, cp);
    } else {
        fz_fill_image_mask(ctx, d->target, img, ctm, cs, color, alpha, cp);
    }
}

// Everything else passes through unchanged.
void clip_path(fz_context* ctx, fz_device* dev, const fz_path* path, int even_odd, fz_matrix ctm,
               fz_rect scissor) {
    fz_clip_path(ctx, self(dev)->target, path, even_odd, ctm, scissor);
}
void clip_stroke_path(fz_context* ctx, fz_device* dev, const fz_path* path,
                      const fz_stroke_state* st, fz_matrix ctm, fz_rect scissor) {
    fz_clip_stroke_path(ctx, self(dev)->target, path, st, ctm, scissor);
}
void clip_text(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm,
               fz_rect scissor) {
    fz_clip_text(ctx, self(dev)->target, text, ctm, scissor);
}
void clip_stroke_text(fz_context* ctx, fz_device* dev, const fz_text* text,
                      const fz_stroke_state* st, fz_matrix ctm, fz_rect scissor) {
    fz_clip_stroke_text(ctx, self(dev)->target, text, st, ctm, scissor);
}
void ignore_text(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm) {
    fz_ignore_text(ctx, self(dev)->target, text, ctm);
}
void fill_shade(fz_context* ctx, fz_device* dev, fz_shade* shade, fz_matrix ctm, float alpha,
                fz_color_params cp) {
    fz_fill_shade(ctx, self(dev)->target, shade, ctm, alpha, cp);
}
void fill_image(fz_context* ctx, fz_device* dev, fz_image* img, fz_matrix ctm, float alpha,
                fz_color_params cp) {
    fz_fill_image(ctx, self(dev)->target, img, ctm, alpha, cp);
}
void clip_image_mask(fz_context* ctx, fz_device* dev, fz_image* img, fz_matrix ctm,
                     fz_rect scissor) {
    fz_clip_image_mask(ctx, self(dev)->target, img, ctm, scissor);
}
void pop_clip(fz_context* ctx, fz_device* dev) {
    fz_pop_clip(ctx, self(dev)->target);
}
void begin_mask(fz_context* ctx, fz_device* dev, fz_rect area, int luminosity, fz_colorspace* cs,
                const float* bc, fz_color_params cp) {
    fz_begin_mask(ctx, self(dev)->target, area, luminosity, cs, bc, cp);
}
void end_mask(fz_context* ctx, fz_device* dev) {
    fz_end_mask(ctx, self(dev)->target);
}
void begin_group(fz_context* ctx, fz_device* dev, fz_rect area, fz_colorspace* cs, int isolated,
                 int knockout, int blendmode, float alpha) {
    fz_begin_group(ctx, self(dev)->target, area, cs, isolated, knockout, blendmode, alpha);
}
void end_group(fz_context* ctx, fz_device* dev) {
    fz_end_group(ctx, self(dev)->target);
}
int begin_tile(fz_context* ctx, fz_device* dev, fz_rect area, fz_rect view, float xstep,
               float ystep, fz_matrix ctm, int id) {
    return fz_begin_tile_id(ctx, self(dev)->target, area, view, xstep, ystep, ctm, id);
}
void end_tile(fz_context* ctx, fz_device* dev) {
    fz_end_tile(ctx, self(dev)->target);
}
void render_flags(fz_context* ctx, fz_device* dev, int set, int clear) {
    fz_render_flags(ctx, self(dev)->target, set, clear);
}
void set_default_colorspaces(fz_context* ctx, fz_device* dev, fz_default_colorspaces* dcs) {
    fz_set_default_colorspaces(ctx, self(dev)->target, dcs);
}
void begin_layer(fz_context* ctx, fz_device* dev, const char* name) {
    fz_begin_layer(ctx, self(dev)->target, name);
}
void end_layer(fz_context* ctx, fz_device* dev) {
    fz_end_layer(ctx, self(dev)->target);
}

void set_color(float out[3], const ByteColor& in) {
    for (int i = 0; i < 3; ++i)
        out[i] = static_cast<float>(in[static_cast<std::size_t>(i)]) / 255.0f;
}

}  // namespace

fz_device* new_recolor_device(fz_context* ctx, fz_device* target, const ReadingColors& colors) {
    RecolorDevice* d = fz_new_derived_device(ctx, RecolorDevice);
    d->target = target;
    set_color(d->text, colors.text);
    set_color(d->background, colors.background);
    d->only_black = colors.only_black;
    d->line_art = colors.line_art;
    fz_device* dev = &d->super;
    dev->fill_path = fill_path;
    dev->stroke_path = stroke_path;
    dev->clip_path = clip_path;
    dev->clip_stroke_path = clip_stroke_path;
    dev->fill_text = fill_text;
    dev->stroke_text = stroke_text;
    dev->clip_text = clip_text;
    dev->clip_stroke_text = clip_stroke_text;
    dev->ignore_text = ignore_text;
    dev->fill_shade = fill_shade;
    dev->fill_image = fill_image;
    dev->fill_image_mask = fill_image_mask;
    dev->clip_image_mask = clip_image_mask;
    dev->pop_clip = pop_clip;
    dev->begin_mask = begin_mask;
    dev->end_mask = end_mask;
    dev->begin_group = begin_group;
    dev->end_group = end_group;
    dev->begin_tile = begin_tile;
    dev->end_tile = end_tile;
    dev->render_flags = render_flags;
    dev->set_default_colorspaces = set_default_colorspaces;
    dev->begin_layer = begin_layer;
    dev->end_layer = end_layer;
    return dev;
}

}  // namespace folionix::render::mupdf
