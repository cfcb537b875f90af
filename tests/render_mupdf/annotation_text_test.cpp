// Which annotation appearances the page text reads, and where their text lands.
#include <gtest/gtest.h>

#include "pdf_builder.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "render/pdf_context.hpp"

namespace folionix::render {
namespace {

using testing::bytes_of;
using testing::first_extra_object;
using testing::FixtureExtras;
using testing::make_pdf;

// A page without content of its own whose annotations each show one word through an
// appearance 200 by 200 units large, drawn at twice the size from (8, 8).
std::string annotated_pdf() {
    FixtureExtras extras;
    // Number of the next object to be added. Each push_back into extras.objects must go with
    // exactly one increment, in the same order, or the references built from it point at the wrong
    // objects.
    std::size_t next = first_extra_object(1);
    std::string annots;
    const auto appearance = [&](const std::string& word) {
        // The text matrix doubles the 10-point font, so the word is 20 units high in the form's
        // own space, before the form is fitted into the annotation's rectangle.
        const std::string content = "BT /F1 10 Tf 2 0 0 2 8 8 Tm (" + word + ") Tj ET";
        extras.objects.push_back(fmt::format(
            "<< /Type /XObject /Subtype /Form /BBox [0 0 200 200] /Resources << /Font << /F1 3 "
            "0 R >> >> /Length {} >>\nstream\n{}\nendstream",
            content.size(), content));
        return next++;
    };
    // The ap string is inserted as written, so it can be a single reference or a dictionary of
    // appearance states.
    const auto annotation = [&](const std::string& entries, const std::string& ap) {
        extras.objects.push_back("<< /Type /Annot " + entries + " /AP << /N " + ap + " >> >>");
        annots += fmt::format("{} 0 R ", next++);
    };
    std::size_t ap = appearance("LinkWord");
    // Corners given the other way round; the appearance is fitted into 100 by 100.
    annotation("/Subtype /Link /Rect [400 400 300 300]", fmt::format("{} 0 R", ap));
    ap = appearance("CommentWord");
    annotation("/Subtype /Square /Rect [50 500 250 700]", fmt::format("{} 0 R", ap));
    // Both states are present and /AS names On, so only the first word may be read.
    const std::size_t on = appearance("CheckedWord");
    const std::size_t off = appearance("UncheckedWord");
    annotation("/Subtype /Widget /Rect [50 100 250 300] /AS /On",
               fmt::format("<< /On {} 0 R /Off {} 0 R >>", on, off));
    // A state dictionary without /AS: no state is selected, and the word must not show up.
    ap = appearance("StatelessWord");
    annotation("/Subtype /Widget /Rect [300 500 500 700]", fmt::format("<< /On {} 0 R >>", ap));
    ap = appearance("HiddenWord");
    // Flag value 2 is Hidden and, in the next annotation, 32 is NoView; either keeps the
    // appearance off the screen.
    annotation("/Subtype /Square /F 2 /Rect [300 100 500 300]", fmt::format("{} 0 R", ap));
    ap = appearance("NoViewWord");
    annotation("/Subtype /Square /F 32 /Rect [300 100 500 300]", fmt::format("{} 0 R", ap));
    annotation("/Subtype /Square /Rect [0 0 10 10]", "999 0 R");  // appearance missing
    return make_pdf({{"", "/Annots [" + annots + "]"}}, extras);
}

TEST(AnnotationText, ShownAppearancesAreReadInTheirRectangles) {
    struct Case {
        bool hide_comments;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    // Hiding comments removes the Square annotation's word but leaves the link and the form field,
    // which do not count as comments.
    const std::vector<Case> cases = {
        {false,
         {"LinkWord", "CommentWord", "CheckedWord"},
         {"UncheckedWord", "StatelessWord", "HiddenWord", "NoViewWord"}},
        {true, {"LinkWord", "CheckedWord"}, {"CommentWord", "HiddenWord"}},
    };
    for (const Case& c : cases) {
        RenderSettings settings;
        settings.hide_comments = c.hide_comments;
        PdfContext context(mupdf::mupdf_engine(), bytes_of(annotated_pdf()), settings);
        auto text = context.extract_text(0, {});
        ASSERT_TRUE(text.has_value()) << text.error();
        const std::string all = text->text_range(0, text->chars.size());
        for (const std::string& w : c.present) {
            EXPECT_NE(all.find(w), std::string::npos) << w << " in: " << all;
        }
        for (const std::string& w : c.absent) {
            EXPECT_EQ(all.find(w), std::string::npos) << w << " in: " << all;
        }
        // The link's word starts at (300 + 16 / 2, 792 - 300 - 16 / 2 - ascent) on the page.
        const auto link = all.find("LinkWord");
        ASSERT_NE(link, std::string::npos);
        // Of the words that can be present, only LinkWord has a capital L, so the filter picks out
        // its first letter.
        for (const PageChar& ch : text->chars) {
            if (ch.text != "L") continue;
            // Fitting 200 units into 100 halves the offset of 8 to 4, hence 300 + 4 = 304. An
            // unscaled appearance would give 308, well outside the tolerance.
            EXPECT_NEAR(ch.rect.x0, 304, 0.5);
            // The font ends up at 10 * 2 / 2 = 10 units, so 0.2 em is the 2 added below the
            // baseline at 488.
            EXPECT_NEAR(ch.rect.y1, 792 - 300 - 4 + 2, 0.5);  // the box reaches 0.2 em below
            EXPECT_LT(ch.rect.x1, 400);
        }
    }
}

}  // namespace
}  // namespace folionix::render
