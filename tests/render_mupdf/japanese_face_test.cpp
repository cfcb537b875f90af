// A Japanese Mincho font the document leaves out is drawn with the program's own Japanese face
// when the build carries one; a Gothic one, and every request of a build without it, goes to
// MuPDF's own lookup.
#include <gtest/gtest.h>

extern "C" {
#include <mupdf/fitz.h>
}

#include <string>

#include "fonts/builtin_fonts.hpp"
#include "render/mupdf/fontconfig_fonts.hpp"

namespace folionix::render {
namespace {

std::string loaded_family(fz_context* ctx, const char* name, int serif) {
    fz_font* font = fz_load_system_cjk_font(ctx, name, FZ_ADOBE_JAPAN, serif);
    const std::string family = font ? fz_font_name(ctx, font) : "";
    fz_drop_font(ctx, font);
    return family;
}

TEST(JapaneseFace, AMinchoRequestTakesTheBuiltInFace) {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    ASSERT_NE(ctx, nullptr);
    mupdf::install_font_provider(ctx);
    const bool built_in = !fonts::empty_list().empty();
    EXPECT_EQ(!loaded_family(ctx, "Ryumin-Light", 0).empty(), built_in);
    EXPECT_EQ(loaded_family(ctx, "MS-Gothic", 1), "");
    fz_drop_context(ctx);
}

}  // namespace
}  // namespace folionix::render
