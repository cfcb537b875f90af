/*
 * Turns glyphs newly drawn into the font atlas into colour pixels and copies just those rectangles
 * into the OpenGL font texture. The glyphs must be in the atlas's alpha pixels before the upload
 * reads them, so the draw step runs first and passes its list of changed rectangles on.
 */
#include "ui/window/native/glyph_upload.hpp"

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <vector>

#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/theme.hpp"

namespace folionix::ui::native {

bool upload_glyph_pixels(const ImFontAtlas& atlas, std::span<const theme::ChangedPixels> changed,
                         bool dark) {
    // Without alpha pixels in memory there is nothing to convert, so the texture stays untouched
    // and the answer is false.
    if (changed.empty() || atlas.TexPixelsAlpha8 == nullptr)
        return false;
    const std::array<std::uint8_t, 256> opacity = theme::text_opacity_table(dark);
    // The caller's texture binding is remembered here and put back after the last part.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<std::intptr_t>(atlas.TexID)));
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    std::vector<std::uint32_t> pixels;
    for (const theme::ChangedPixels& part : changed) {
        const auto width = static_cast<std::size_t>(part.width);
        pixels.resize(width * static_cast<std::size_t>(part.height));
        for (int row = 0; row < part.height; ++row) {
            const unsigned char* alpha =
                atlas.TexPixelsAlpha8 + static_cast<std::ptrdiff_t>(part.y + row) * atlas.TexWidth +
                part.x;
            std::uint32_t* out = pixels.data() + static_cast<std::size_t>(row) * width;
            // White in every pixel lets the vertex colour tint the text; coverage passes through
            // the theme's table into alpha alone.
            for (std::size_t col = 0; col < width; ++col)
                out[col] = IM_COL32(255, 255, 255, opacity[alpha[col]]);
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, part.x, part.y, part.width, part.height, GL_RGBA,
                        GL_UNSIGNED_BYTE, pixels.data());
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    return true;
}

bool draw_and_upload_glyphs(ImDrawData& data, ImFontAtlas& atlas, bool dark, bool& more) {
    const std::vector<theme::ChangedPixels> changed =
        theme::draw_glyphs_on_demand(data, atlas, more);
    return upload_glyph_pixels(atlas, changed, dark);
}

}  // namespace folionix::ui::native
