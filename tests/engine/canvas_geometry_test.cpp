// The measuring tools' calls into the measurement code, as the canvas reads their answers.
#include <gtest/gtest.h>

#include <string>

#include "engine/session/canvas_geometry.hpp"
#include "engine/session/engine.hpp"
#include "session_fixtures.hpp"
#include "support/pdf_text.hpp"

namespace folionix::engine {
namespace {

// Builds a single 612 by 792 page whose shown orientation depends on the /Rotate given. The bodies
// are listed in object order, so the references 2 0 R to 4 0 R rely on their places in the list.
// The one stroked line gives the snapping call some artwork to read.
cos::SharedBuffer turned_page(int rotate) {
    const std::string content = "0 0 m 100 0 l S\n";
    const std::string pdf = folionix::testing::pdf_of(
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Rotate " + std::to_string(rotate) +
             " /Contents 4 0 R >>",
         "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream"});
    return cos::make_buffer(cos::Bytes(pdf.begin(), pdf.end()));
}

// Each wrapper maps the page as displayed (y down from its top-left corner) and gives the
// measurement code's failures, and an unparsed document's, as texts.
TEST(CanvasGeometry, MeasurementCallsMapThePageAsShownAndFailAsTexts) {
    Engine engine = testing::fixed_clock_engine();
    const auto upright = engine.open_bytes("upright.pdf", std::nullopt, turned_page(0));
    const auto turned = engine.open_bytes("turned.pdf", std::nullopt, turned_page(90));
    ASSERT_TRUE(upright && turned);
    const OpenDocument& doc = *engine.find(*upright);

    struct Mapped {
        const char* name;
        const OpenDocument* doc;
        bool to_page;
        geom::Point in;
        geom::Point out;
    };
    // The upright page is 792 high, so y becomes 792 - y in both directions and 0 gives 792 either
    // way. A quarter turn clockwise brings the page's bottom-left corner to the shown top-left, so
    // there (0, 0) stays (0, 0); a mapping that ignored /Rotate would answer (0, 792).
    for (const Mapped& c : std::vector<Mapped>{
             {"page origin shown", &doc, false, {0, 0}, {0, 792}},
             {"shown origin in page space", &doc, true, {0, 0}, {0, 792}},
             {"turned page's shown origin", engine.find(*turned), true, {0, 0}, {0, 0}}}) {
        SCOPED_TRACE(c.name);
        const auto p = c.to_page ? display_point_to_page(*c.doc, 0, c.in)
                                 : check_measurement(*c.doc, 0, c.in);
        ASSERT_TRUE(p.has_value()) << p.error();
        EXPECT_NEAR(p->x, c.out.x, 1e-9);
        EXPECT_NEAR(p->y, c.out.y, 1e-9);
    }
    // A point is 1/72 inch, so this scale measures the page at its real size in inches.
    const auto scale = measure_on_page(doc, 0, {10, 10}, 1.0 / 72, "in");
    ASSERT_TRUE(scale.has_value()) << scale.error();
    EXPECT_EQ(scale->unit, "in");
    const auto snaps = snap_geometry(doc, 0);
    ASSERT_TRUE(snaps.has_value()) << snaps.error();

    // Default-constructed, with nothing opened into it: the wrappers have to notice this before
    // they look for a page.
    const OpenDocument unparsed;
    const std::string missing = "measurement page does not exist";
    const std::string unreadable = "the document can't be read";
    struct Refused {
        const char* name;
        // Held by value, because the text comes from a temporary result that is gone before the
        // loop compares it.
        std::string got;
        std::string expected;
    };
    // Pages count from 0 and the document has one, so 5 is past the end. 1e300 * 1e300 overflows a
    // double to infinity, which is how a point that is not finite gets in.
    for (const Refused& c : std::vector<Refused>{
             {"snap, no page", snap_geometry(doc, 5).error(), missing},
             {"map, no page", check_measurement(doc, 5, {0, 0}).error(), missing},
             {"unmap, no page", display_point_to_page(doc, 5, {0, 0}).error(), missing},
             {"measure, no page", measure_on_page(doc, 5, {0, 0}, 1, "in").error(), missing},
             {"map, not finite", check_measurement(doc, 0, {1e300 * 1e300, 0}).error(),
              "measurement geometry must be finite, within 1e9 user units, and have at most "
              "2048 vertices"},
             {"snap, unparsed", snap_geometry(unparsed, 0).error(), unreadable},
             {"map, unparsed", check_measurement(unparsed, 0, {0, 0}).error(), unreadable},
             {"unmap, unparsed", display_point_to_page(unparsed, 0, {0, 0}).error(), unreadable},
             {"measure, unparsed", measure_on_page(unparsed, 0, {0, 0}, 1, "in").error(),
              unreadable}}) {
        EXPECT_EQ(c.got, c.expected) << c.name;
    }
}

}  // namespace
}  // namespace folionix::engine
