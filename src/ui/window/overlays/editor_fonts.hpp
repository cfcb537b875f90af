#pragma once

#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string_view>
#include <utility>
#include <string>
#include <vector>

#include <imgui.h>

#include "edit/text/document_fonts.hpp"
#include "engine/session/open_document.hpp"
#include "ui_services/interface_font_set.hpp"
#include "ui/text/paragraph_preview.hpp"
#include "ui/window/overlays/glyph_advances.hpp"
#include "ui/window/overlays/type3_glyph_images.hpp"

// The faces a paragraph being retyped is previewed in: the page's own embedded font programs, the
// interface's proportional, semibold and monospaced faces and the installed Times stand-in, baked into an atlas of their own
// so the interface's atlas is never rebuilt while a document is edited.
namespace folionix::ui::canvas {

// One bake of the preview's faces: the atlas and what the preview asks of it.
struct BakedFaces;

// What a page's fonts are previewed from, read off the frame: the embedded programs, and the
// glyphs of its Type 3 fonts drawn as images.
struct PageFonts {
    std::vector<edit::DocumentFont> programs;
    std::vector<Type3Face> type3;
};

// The em size, in device pixels, that preview faces are baked at for text whose em takes
// `em_pixels` on the screen: a step of a ladder 1/24 of an octave apart, so the glyphs are drawn
// within 1.5% of the size they were rasterised at (crisp: a glyph scaled by more smears its edges
// over neighbouring pixels, thin when scaled down, blurred when scaled up) while a zoom bakes
// again only when it crosses a step. Kept between 10
// and 96 pixels: smaller is unreadable anyway, larger costs more atlas than it shows.
float preview_bake_em(float em_pixels);

class EditorFonts {
public:
    EditorFonts();
    ~EditorFonts();
    EditorFonts(const EditorFonts&) = delete;
    EditorFonts& operator=(const EditorFonts&) = delete;

    // Bakes the page's fonts once they are read when the document, its revision or the page
    // changed since the last call, or when the text's em on the screen (in device pixels) moved
    // to another bake size and stayed there since the call before; fonts that can't be read, or
    // pass the 32 MiB budget, are left out. The page's font programs are read (a Type 1 program
    // converted) on a thread of their own, asked for by the first call that needs them: until
    // they come the faces baked before stay, or the interface's own when there are none.
    void load(const engine::OpenDocument& doc, std::uint64_t page, float em_pixels);

    // Whether the faces of the document's page, as it is now, are baked (at whatever size).
    bool loaded_for(const engine::OpenDocument& doc, std::uint64_t page) const;

    // Whether a paragraph of the page can be opened in its faces now: true once its font
    // programs have been read (the caller's load then bakes them), false while they are read,
    // the reading started by the first ask, so the frame never waits for it.
    bool ready_for(const engine::OpenDocument& doc, std::uint64_t page);

    // Whether page fonts asked for are still being read: the caller draws again soon to take them.
    bool reading() const { return reading_.valid(); }
    // Waits until the page fonts being read are read: for a driver that steps frames itself
    // (tests) and wants the next frame to find them as one a little later would.
    void finish_reading() const {
        if (reading_.valid()) reading_.wait();
    }

    // The characters a paragraph being edited needs, set in the page faces of `families`
    // (preview family names, as registered() gives them), asked again each frame as it is typed.
    // A character such a face lacks is drawn in the installed face a rewrite sets it in: the
    // faces are baked again on a thread of their own with the glyphs of those characters only,
    // the faces baked before drawing meanwhile. Forgotten when another document or page is baked.
    void want(std::string_view text, const std::set<std::string>& families);
    // Whether faces are being baked for characters wanted: the caller draws again soon to take them.
    bool baking() const { return baking_.valid(); }
    // Waits until the faces being baked are baked; the next call to want or load installs them.
    void finish_baking() const {
        if (baking_.valid()) baking_.wait();
    }

    // Font key (or "res:" and a resource name) -> the preview family of the page's font.
    const std::map<std::string, std::string>& registered() const;

    // The name of the face a character of the format is drawn in ("pdf-source-0" for a page's
    // own face, the family of an installed or interface face), and how many glyphs each face
    // holds in the atlas: what the preview shows, and costs.
    std::string face_of(char32_t c, const edit_text::PreviewFormat& format) const;
    struct BakedFace {
        std::string name;
        std::size_t glyphs = 0;
    };
    std::vector<BakedFace> baked_faces() const;

    // The width of a character in the format; characters the page's face lacks come from the
    // installed face of its family, weight and slant, else the face of the format's fallback
    // kind and weight.
    float advance(char32_t c, const edit_text::PreviewFormat& format) const;
    float ascent(const edit_text::PreviewFormat& format) const;
    float measure(std::string_view text, const edit_text::PreviewFormat& format) const;

    // The ligature glyph the page's own face of the format draws for the letters `text` starts
    // with, where it lacks the first of them alone (a TeX subset that keeps "fl" and no "f") or
    // is a TeX bitmap font, whose ligatures a rewrite writes for their letters, and how many
    // letters it stands for: the preview draws it as the commit writes it. None else.
    struct Ligature {
        char32_t code = 0;
        std::size_t letters = 0;
    };
    std::optional<Ligature> ligature(std::u32string_view text,
                                     const edit_text::PreviewFormat& format) const;

    // The private character the page's own face of the format draws a code of its font by,
    // where the face's character map gives the code's character to another glyph (a small cap
    // the page reads as its lower-case letter) and that glyph is baked; none else.
    std::optional<char32_t> own_glyph(std::uint32_t code, const edit_text::PreviewFormat& format) const;

    // Whether `form`, a presentation form that joins an Arabic letter to its neighbours, is
    // drawn by the format's face (for a page's face, by it or an installed face standing in for
    // it): the page's subset maps each letter to one of its glyphs alone, and the faces draw one
    // character at a time, so joined letters are drawn by their forms where a face has them.
    bool draws_joined(char32_t form, const edit_text::PreviewFormat& format) const;

    // Draws one character whose left edge is at x on the baseline, slanted when the format is
    // italic. Call between begin_glyphs and end_glyphs.
    void draw(ImDrawList& list, char32_t c, const edit_text::PreviewFormat& format, float x,
              float baseline, std::uint32_t colour) const;
    // A character's glyph in a format as `draw` places it, its face chosen and its measures
    // scaled once: a paragraph of long rows draws the same few characters hundreds of thousands
    // of times a frame. Valid while the faces shown and the window's pixel scale stay.
    struct PreparedGlyph {
        const ImFontGlyph* glyph = nullptr;  // none: nothing is drawn (a space, no faces)
        float left = 0;                      // the glyph's left edge from the pen
        float ascent = 0;                    // the face's ascent
        float top = 0, bottom = 0;           // the glyph's top and bottom below the ascent
        float width = 0;
        bool slanted = false;
    };
    PreparedGlyph prepare(char32_t c, const edit_text::PreviewFormat& format) const;
    // A glyph placed on the screen as `draw` puts it: its box on whole pixels, its bitmap, and
    // the baseline it is slanted about (not a number when upright).
    struct GlyphQuad {
        ImVec2 min, max;
        const ImFontGlyph* glyph = nullptr;
        std::uint32_t colour = 0;
        float slant_baseline = 0;
    };
    // Where the prepared glyph is drawn with its left edge at x on the baseline; none when it
    // draws nothing.
    std::optional<GlyphQuad> place(const PreparedGlyph& glyph, float x, float baseline,
                                   std::uint32_t colour) const;
    // Draws placed glyphs, the list's commands split where one glyph drawn after the other
    // splits them.
    static void draw_quads(ImDrawList& list, std::span<const GlyphQuad> quads);
    // How much of the glyph's box its bitmap inks, from 0 to 1: what a glyph smaller than a
    // pixel leaves of itself on the pixels it lands on.
    float ink(const ImFontGlyph& glyph) const;
    void begin_glyphs(ImDrawList& list) const;
    void end_glyphs(ImDrawList& list) const;

    bool ready() const;
    // Counts the faces shown: a change of them may change every width and face measured before.
    std::uint64_t faces_shown() const { return faces_shown_; }

private:
    struct Choice {
        const ImFont* font;
        float size;
        bool slanted;
    };
    Choice choose(char32_t c, const edit_text::PreviewFormat& format) const;
    // The character that draws `c` in the format's page face: a character past 16 bits is
    // drawn by the private one the face's map gives its glyph, others by themselves.
    char32_t drawn_character(char32_t c, const edit_text::PreviewFormat& format) const;
    float em_ratio_of(const ImFont* font) const;
    struct Wish {
        std::uint64_t document = 0;
        std::uint64_t revision = 0;
        std::uint64_t page = 0;
        bool operator==(const Wish&) const = default;
    };
    static Wish wish_of(const engine::OpenDocument& doc, std::uint64_t page);
    // Starts reading the page's font programs unless they are read or being read already; true
    // once they are at hand in fonts_.
    bool take_fonts(const engine::OpenDocument& doc, std::uint64_t page);
    // Bakes the faces on this thread and shows them; the interface's alone without page fonts.
    void rebuild(const PageFonts* page_fonts);
    // Shows baked faces: their atlas becomes the texture glyphs are drawn from.
    void install(std::unique_ptr<BakedFaces> faces);
    // Installs the faces baked for the wanted characters once they are done, when they are still
    // of the page and size shown; starts the next bake when characters came meanwhile.
    void take_baked();
    // Whether a wanted character is drawn by none of the faces baked for a family it is set in.
    bool lacks(char32_t c) const;

    std::unique_ptr<BakedFaces> faces_;
    std::uint64_t faces_shown_ = 0;
    std::uintptr_t texture_ = 0;
    std::optional<Wish> baked_for_;  // the page whose fonts are baked; none for the interface's alone
    float bake_em_ = preview_bake_em(0);  // the em, in device pixels, the faces are baked for
    float settling_em_ = 0;               // the bake size the last call asked for
    // The page fonts read last, kept so a bake at another size reads none again, and the read
    // under way.
    std::optional<Wish> fonts_for_;
    std::shared_ptr<const PageFonts> fonts_;
    Wish reading_for_;
    std::future<PageFonts> reading_;
    // The characters the open paragraph needs and the families it is set in; whether some are
    // drawn by no face baked for them; the bake under way, for which page and size.
    std::set<char32_t> wanted_;
    std::string wanted_text_;  // the text given last
    std::set<std::string> wanted_families_;
    bool wanted_unbaked_ = false;
    std::future<std::unique_ptr<BakedFaces>> baking_;
    std::optional<std::pair<Wish, float>> baking_for_;
};

// The toolkit sizes a face by its line (ascender to descender), not by its em square as PDF
// sizes are: the toolkit size that draws a face's em at one point, for the interface's
// proportional face (1 when it can't be read).
float interface_em_ratio();


// The process's preview fonts, shared by the tabs (one paragraph is edited at a time).
EditorFonts& editor_fonts();

}  // namespace folionix::ui::canvas
