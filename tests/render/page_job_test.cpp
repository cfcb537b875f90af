// Raster planning, crash texts, job identity, results, settings and the font provider.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <unordered_set>

#include "render/font_fallback.hpp"
#include "render/page_job.hpp"
#include "render/render_result.hpp"
#include "render/render_settings.hpp"

namespace folionix::render {
namespace {

// The fourth argument decides what happens to a whole page that is too large: with false the
// raster is shrunk to the limit, with true the job is refused and the error string gives the
// largest scale that fits.
TEST(PlanRaster, WholePagesAreCappedAndTilesClamped) {
    std::string error;
    PageJob job = page_image_job(0, 1);
    // At scale 1 this page would be 14400 pixels square. It is cut to 8000, and 8000 / 14400 =
    // 0.5555…, the maximum scale quoted in the refusal below.
    auto huge = plan_raster(job, 14400, 14400, false, error);
    ASSERT_TRUE(huge.has_value());
    EXPECT_EQ(huge->width, 8000u);
    EXPECT_EQ(huge->height, 8000u);
    EXPECT_FALSE(plan_raster(job, 14400, 14400, true, error).has_value());
    EXPECT_TRUE(error.starts_with(
        "requested page 1 raster scale 1 exceeds renderer limits (maximum scale 0.555555"))
        << error;

    job.scale = 0;  // no usable scale: the limit is used
    // The longer side decides here: 8192 / 792 is about 10.34 pixels per point. The square page
    // above stopped at 8000, short of 8192, so a bound on the side length alone does not explain
    // both results.
    auto limit = plan_raster(job, 612, 792, false, error);
    ASSERT_TRUE(limit.has_value());
    EXPECT_EQ(limit->height, 8192u);

    job.scale = 1;
    // A tile outside the allowed range is adjusted, not refused: width 0 becomes 1 and height 5000
    // becomes 4096, while the x origin stays at 10.
    job.area = Tile{10, 20, 0, 5000};
    auto tile = plan_raster(job, 612, 792, false, error);
    ASSERT_TRUE(tile.has_value());
    EXPECT_EQ(tile->width, 1u);
    EXPECT_EQ(tile->height, 4096u);
    EXPECT_EQ(tile->origin_x, 10u);

    // Page indices count from zero, but messages count from one, so index 2 is reported as page 3.
    // The exact comparison also shows that the earlier text in error is replaced, not appended to.
    PageJob third = page_image_job(2, 1);
    EXPECT_FALSE(plan_raster(third, 0.25f, 100, false, error).has_value());
    EXPECT_EQ(error, "page 3 has an empty or invalid page box (0.25×100 pt)");
}

TEST(PanicMessage, TextOfWhatWasThrown) {
    // The by-value parameter makes the literal "static" decay to const char*, so that type is
    // thrown. current_exception() has to be called inside the handler, since outside it there is
    // no exception to return.
    auto message = [](auto thrown) {
        try {
            throw thrown;
        } catch (...) {
            return panic_message(std::current_exception());
        }
    };
    EXPECT_EQ(message(std::runtime_error("formatted 3")), "formatted 3");
    EXPECT_EQ(message(std::string("owned")), "owned");
    EXPECT_EQ(message("static"), "static");
    // A thrown type that carries no text gets a fixed fallback message.
    EXPECT_EQ(message(42), "unknown panic");
}

TEST(PageJobIdentity, ExtraIsIgnoredAndNaNEqualsNothing) {
    PageJob a = page_image_job(1, 2, 7);
    PageJob b = a;
    b.extra = JobExtra{5, 6};
    EXPECT_EQ(a, b);
    // The lookup needs equal hashes as well as equality, so PageJobHash must leave extra out just
    // as operator== does.
    std::unordered_set<PageJob, PageJobHash> set{a};
    EXPECT_TRUE(set.contains(b));
    PageJob n = a;
    n.scale = NAN;
    // Written with == because EXPECT_NE would test operator!= instead. A job with a NaN scale put
    // in such a set could not be found again.
    EXPECT_FALSE(n == n);
}

TEST(RenderResultSize, CountsReservedStorage) {
    RenderResult r;
    // The vector stays empty, so a size based on size() would miss this memory. The expectation
    // reads capacity() because reserve may allocate more than asked.
    r.pixels.reserve(1000);
    const std::uint64_t base = sizeof(RenderResult);
    EXPECT_EQ(r.accounted_size(), base + 4 * r.pixels.capacity());
    auto text = std::make_shared<PageText>();
    // Forty characters are too long for the usual in-object string buffer, so the text has a heap
    // block of its own to be counted.
    text->chars.push_back(PageChar{std::string(40, 'x'), {}, {}, {1, 0}});
    text->lines.push_back(0);
    text->space_before.push_back(0);
    RenderResult t;
    // The text is counted in full even though the result shares its ownership with the local
    // pointer.
    t.text = text;
    EXPECT_EQ(t.accounted_size(), base + sizeof(PageText) + sizeof(PageChar) * text->chars.capacity() +
                                      4 * text->lines.capacity() + text->space_before.capacity() +
                                      text->chars[0].text.capacity());
}

TEST(RenderSettings, CustomReadingColoursAreReadAsHexAndRefusedWithTheirReason) {
    EXPECT_EQ(parse_reading_colors("custom", "#FFFF00", "#000080", true, false).value(),
              (ReadingColors{{255, 255, 0}, {0, 0, 128}, true, false}));
    // The omitted last argument defaults to true; the preset case in the next test shows that the
    // one before it defaults to false.
    EXPECT_EQ(parse_reading_colors("white-on-black", std::nullopt, std::nullopt, true).value(),
              (ReadingColors{{255, 255, 255}, {0, 0, 0}, true, true}));
    // Both colours missing gives one joint message instead of two. The short form #0f0 is refused,
    // and a leading space is not trimmed but quoted back in the message.
    const struct {
        std::string_view mode;
        std::optional<std::string_view> text, background;
        std::string message;
    } refused[] = {
        {"custom", std::nullopt, std::nullopt, "custom needs text and background as #rrggbb"},
        {"custom", std::nullopt, "#000000", "custom needs text as #rrggbb"},
        {"custom", "#000000", std::nullopt, "custom needs background as #rrggbb"},
        {"custom", "#0f0", "#000000",
         "invalid text colour \"#0f0\"; expected #rrggbb (six hex digits, e.g. #00ff00)"},
        {"custom", "#00ff00", " #000000",
         "invalid background colour \" #000000\"; expected #rrggbb (six hex digits, e.g. "
         "#00ff00)"},
        {"sepia", std::nullopt, std::nullopt,
         "unknown mode sepia; expected one of: off, black-on-white, white-on-black, "
         "yellow-on-black, green-on-black, custom"},
    };
    for (const auto& c : refused) {
        const auto read = parse_reading_colors(c.mode, c.text, c.background);
        ASSERT_FALSE(read.has_value()) << c.message;
        EXPECT_EQ(read.error(), c.message);
    }
}

TEST(RenderSettings, PresetsAndWarnings) {
    const auto yellow = parse_reading_colors("yellow-on-black");
    // The result has two layers: the outer one holds a value or an error, the inner one colours or
    // nothing. Both are checked before the double dereference.
    ASSERT_TRUE(yellow.has_value() && yellow->has_value());
    EXPECT_EQ(**yellow, (ReadingColors{{255, 255, 0}, {0, 0, 0}, false, true}));
    ASSERT_TRUE(parse_reading_colors("off").has_value());
    // Turning the colours off is a success without colours, which callers must tell apart from a
    // refused mode.
    EXPECT_FALSE(parse_reading_colors("off")->has_value());

    auto collector = std::make_shared<WarningCollector>();
    const InterpreterSettings s = job_settings(interpreter_settings(nullptr, true), collector);
    EXPECT_TRUE(s.hide_comments);
    // Not every kind of warning is kept: this one leaves the collector empty.
    s.warning(WarningKind::Other);
    EXPECT_TRUE(collector->take().empty());
    s.warning(WarningKind::ContentUnreadable);
    s.warning(WarningKind::ContentUnreadable);  // several broken streams: one warning
    EXPECT_EQ(collector->take().size(), 1u);
}

TEST(FontFallback, SymbolFontsAndJapaneseSerif) {
    // A subset prefix is dropped only when its letters are all capitals, so "AbCDEF+" blocks the
    // match. Case and the space before the digit do not matter, but an added style such as
    // "-Regular" does.
    const std::vector<std::pair<std::string, std::optional<std::string>>> names{
        {"ABCDEF+Wingdings", "wingding.ttf"}, {"AbCDEF+Wingdings", std::nullopt},
        {"Wingdings 2", "wingdng2.ttf"},      {"WINGDINGS2", "wingdng2.ttf"},
        {"Wingdings-Regular", std::nullopt},  {"Webdings", "webdings.ttf"},
        {"Wingdings3", "wingdng3.ttf"}};
    for (const auto& [name, file] : names) EXPECT_EQ(symbol_font_file(name), file) << name;

    const CharCollection japan{"Adobe", "Japan1"};
    auto request = [&](std::string name, bool serif, std::optional<CharCollection> cc) {
        FontRequest r;
        r.name = std::move(name);
        r.serif = serif;
        r.collection = std::move(cc);
        return r;
    };
    // The font name outweighs the serif flag in both directions: Ryumin-Light passes without it
    // and MS-Gothic fails with it. The Japan1 collection is required as well.
    EXPECT_TRUE(wants_japanese_serif(request("Ryumin-Light", false, japan)));
    EXPECT_FALSE(wants_japanese_serif(request("MS-Gothic", true, japan)));
    EXPECT_TRUE(wants_japanese_serif(request("HeiseiKakuW5x", false, japan)) == false);
    EXPECT_FALSE(wants_japanese_serif(request("Ryumin-Light", true, CharCollection{"Adobe", "GB1"})));
    EXPECT_FALSE(wants_japanese_serif(request("Ryumin-Light", true, std::nullopt)));

    // The provider answers from its sources and otherwise leaves the request to the default.
    FontSources sources;
    // Three bytes of value 1 are no real font, so a successful answer below cannot depend on their
    // being parsed.
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(3, 1);
    sources.symbol_font = [&](std::string_view file) -> std::optional<FontData> {
        if (file == "wingding.ttf") return FontData{bytes, 0};
        return std::nullopt;
    };
    sources.japanese_faces = [] { return std::vector<FontData>{}; };
    // The source knows only "wingding.ttf", so the request's name must be mapped to that file
    // before the source is asked.
    EXPECT_TRUE(resolve_font(sources, request("ABCDEF+Wingdings", false, std::nullopt)));
    EXPECT_FALSE(resolve_font(sources, request("Webdings", false, std::nullopt)));
    EXPECT_FALSE(resolve_font(sources, request("Ryumin-Light", true, japan)));  // no built-in face
    FontRequest standard;
    // With standard set, even a name that the symbol source could serve is left to the default.
    standard.standard = 4;
    standard.name = "Wingdings";
    EXPECT_FALSE(resolve_font(sources, standard));
}

}  // namespace
}  // namespace folionix::render
