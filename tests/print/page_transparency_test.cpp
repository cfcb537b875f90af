/*
 * Checks when a page counts as blending with what lies beneath it. Each case is written out as PDF
 * text, opened by the real parser and passed to page_blends_with_backdrop, so references are
 * resolved as in a file. A blend mode other than Normal is what counts, wherever the page's
 * resources, forms, patterns or annotation appearances hold it. Opacity, soft masks and
 * transparency groups alone do not.
 */
#include "print/page_transparency.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cos/credentials.hpp"
#include "pages/page.hpp"
#include "support/pdf_text.hpp"

namespace folionix::print {
namespace {

// A one-page file whose page has `page_entries` and whose objects 4 on are `more`.
bool blends(const std::string& page_entries, const std::vector<std::string>& more = {}) {
    // Position gives the object number, starting at 1. In the cases below, "4 0 R" is therefore
    // the first string of `more` and "5 0 R" the second; another entry in this list would shift
    // them.
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] " + page_entries + " >>",
    };
    objects.insert(objects.end(), more.begin(), more.end());
    const std::string file = testing::pdf_of(objects);
    auto doc = cos::Document::open(cos::make_buffer(cos::Bytes(file.begin(), file.end())),
                                   cos::Credentials{});
    EXPECT_TRUE(doc);
    // A file that does not open is already recorded as a failure above. Returning here avoids
    // reading pages from a document that is not there.
    if (!doc)
        return false;
    const auto pages = pages::catalog_pages(*doc);
    EXPECT_EQ(pages.size(), 1u);
    return !pages.empty() && page_blends_with_backdrop(*doc, pages[0].dict);
}

TEST(PageTransparency, FoundWhereverThePageMayBlendWithItsBackdrop) {
    // The stream is empty, as in the other forms and the pattern below, and no page has Contents.
    // A blend mode is thus found through the resources alone, whether or not an operator uses it.
    const std::string form = "<< /Type /XObject /Subtype /Form /BBox [0 0 1 1] /Length 0 >>\n"
                             "stream\n\nendstream";
    struct Case {
        const char* what;
        std::string page;
        std::vector<std::string> more;
        // For an array of blend modes the first name decides in these cases: [/Compatible
        // /Multiply] is opaque because Compatible means Normal, while [/Multiply /Normal] blends.
        // An annotation's N entry may be a form or a dictionary of states, and both are covered.
        bool expected;
    } cases[] = {
        {"no resources", "", {}, false},
        {"opaque states", "/Resources << /ExtGState << /A << /LW 2 /CA 1 /ca 1.0 /BM /Normal "
                          "/SMask /None >> /B << /BM [/Compatible /Multiply] >> >> >>",
         {}, false},
        {"a page group", "/Group << /S /Transparency /CS /DeviceRGB >>", {}, false},
        {"fill alpha", "/Resources << /ExtGState << /A << /ca 0.5 >> >> >>", {}, false},
        {"stroke alpha", "/Resources << /ExtGState << /A 4 0 R >> >>", {"<< /CA 0 >>"}, false},
        {"a referenced blend mode", "/Resources << /ExtGState << /A 4 0 R >> >>",
         {"<< /BM /Difference >>"}, true},
        {"a blend mode", "/Resources << /ExtGState << /A << /BM /Multiply >> >> >>", {}, true},
        {"a soft mask", "/Resources << /ExtGState << /A << /SMask << /S /Luminosity >> >> >> >>",
         {}, false},
        {"an image's soft mask",
         "/Resources << /XObject << /Im 4 0 R >> >>",
         {"<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 "
          "/ColorSpace /DeviceGray /SMask 5 0 R /Length 1 >>\nstream\n\x80\nendstream",
          "<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 "
          "/ColorSpace /DeviceGray /Length 1 >>\nstream\n\x80\nendstream"},
         false},
        {"an opaque form", "/Resources << /XObject << /Fm 4 0 R >> >>", {form}, false},
        {"a form that is a group", "/Resources << /XObject << /Fm 4 0 R >> >>",
         {"<< /Type /XObject /Subtype /Form /BBox [0 0 1 1] /Group << /S /Transparency /K true >> "
          "/Length 0 >>\nstream\n\nendstream"},
         false},
        {"a form's own state", "/Resources << /XObject << /Fm 4 0 R >> >>",
         {"<< /Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources << /ExtGState << /G << "
          "/BM /Lighten >> >> >> /Length 0 >>\nstream\n\nendstream"},
         true},
        {"a form drawing itself", "/Resources << /XObject << /Fm 4 0 R >> >>",
         {"<< /Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources << /XObject << /Me 4 0 R "
          ">> >> /Length 0 >>\nstream\n\nendstream"},
         false},
        {"a tiling pattern's state", "/Resources << /Pattern << /P 4 0 R >> >>",
         {"<< /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 1 1] /XStep 1 /YStep 1 "
          "/Resources << /ExtGState << /G << /BM /Screen >> >> >> /Length 0 >>\n"
          "stream\n\nendstream"},
         true},
        {"an annotation's appearance", "/Annots [4 0 R]",
         {"<< /Type /Annot /Subtype /Square /Rect [0 0 10 10] /AP << /N 5 0 R >> >>",
          "<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << /ExtGState << /G "
          "<< /BM [/Multiply /Normal] >> >> >> /Length 0 >>\nstream\n\nendstream"},
         true},
        {"an opaque annotation", "/Annots [4 0 R]",
         {"<< /Type /Annot /Subtype /Square /Rect [0 0 10 10] /AP << /N << /Off 5 0 R >> >> >>",
          form},
         false},
    };
    // The form that lists itself in its own resources also checks that the search ends: it must
    // come back with false and not descend forever.
    for (const Case& c : cases)
        EXPECT_EQ(blends(c.page, c.more), c.expected) << c.what;
}

}  // namespace
}  // namespace folionix::print
