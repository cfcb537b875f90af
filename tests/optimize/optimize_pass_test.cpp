/*
 * Runs the whole optimize() pass, first over small documents put together with testing::Builder
 * and then over corpus files. The built documents pin down refusal, progress order, cancelling and
 * the removal of print settings. The corpus tests go through run(), which opens a file, optimizes
 * it and writes it to bytes; those bytes are then judged by command-line tools such as qpdf and
 * pdfinfo, or reopened and compared with the source. Both groups start from one of two Options
 * presets and change single switches on a copy.
 */
#include <gtest/gtest.h>

#include "fixtures.hpp"
#include "annot/comment_address.hpp"
#include "optimize/link_sweep.hpp"
#include "optimize/name_trees.hpp"
#include "optimize/object_store.hpp"
#include "optimize/optimize.hpp"
#include "organize/destinations.hpp"

namespace folionix::optimize {
namespace {

using testing::name;

// The fixed settings of Reduce file size.
Options reduce_settings() {
    // The values are positional, so a member moved or inserted in ImageSettings or Options shifts
    // what the row of booleans means without a compile error. The first two numbers can be seen at
    // work in the side-by-side-subfig test: an image at 691 ppi exceeds 225 and is brought to
    // about 150, while one at 197 ppi stays.
    const ImageSettings images{150, 225, ImageCompression::Jpeg, 60, true};
    return Options{images, images, true, true, true, false, false, true, true, true};
}

// Baseline with all eight switches off, so a test can turn on just the one it is about and know
// that nothing else added to the report. The image settings are still those of reduce_settings().
Options nothing_flagged() {
    const ImageSettings images{150, 225, ImageCompression::Jpeg, 60, true};
    return Options{images, images, false, false, false, false, false, false, false, false};
}

TEST(OptimizePass, ADocumentWithoutPageTreeIsRefusedUnchanged) {
    cos::Document doc = cos::Document::new_document();
    doc.trailer.remove("Root");
    // Counted after Root is taken out, so that a difference at the end can come only from
    // optimize() itself.
    const auto changes = doc.changes.size();
    auto result = optimize(doc, reduce_settings(), testing::always_go_on);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().to_string(), "the document has no page tree");
    EXPECT_EQ(doc.changes.size(), changes);
}

TEST(OptimizePass, ProgressAndCancelling) {
    testing::Builder b;
    b.page("BT ET");
    std::vector<Progress> seen;
    auto report = optimize(b.doc, nothing_flagged(), [&](const Progress& p) {
        seen.push_back(p);
        return true;
    });
    ASSERT_TRUE(report);
    EXPECT_EQ(*report, Report{});
    // Both phases are announced even with no images to handle, each with zero counts. The vectors
    // are compared whole, so an extra, missing or reordered call fails as well.
    const std::vector<Progress> expected = {{Progress::Kind::Images, 0, 0},
                                            {Progress::Kind::CleaningUp, 0, 0}};
    EXPECT_EQ(seen, expected);

    // Returning false from the callback cancels the run. Here that happens at the Images step, and
    // the caller gets an error instead of a partial report.
    auto cancelled = optimize(b.doc, reduce_settings(),
                              [](const Progress& p) { return p.kind != Progress::Kind::Images; });
    ASSERT_FALSE(cancelled);
    EXPECT_EQ(cancelled.error().to_string(), "the optimization was cancelled");
}

TEST(OptimizePass, PrintSettingsGoFromWhereTheyAre) {
    testing::Builder b;
    b.page("");
    const cos::ObjectId preferences = b.add(
        cos::Dictionary{{"Duplex", name("Simplex")}, {"NumCopies", 2}, {"HideToolbar", true}});
    b.set_catalog("ViewerPreferences", preferences);
    b.set_catalog("MarkInfo", cos::Dictionary{{"Marked", true}});
    Options options = nothing_flagged();
    options.discard_print_settings = true;
    options.discard_tags = true;
    // Object 2 is the catalog that Builder makes. The preferences live in an object of their own,
    // so removing entries there leaves the catalog's reference to them as it was.
    const cos::SharedObject catalog_before = b.doc.get_object(2);
    auto report = optimize(b.doc, options, testing::always_go_on);
    ASSERT_TRUE(report);
    // Duplex and NumCopies are print settings and make 2; HideToolbar concerns the viewer window
    // and has to survive.
    EXPECT_EQ(report->print_settings_removed, 2u);
    // MarkInfo alone is no structure tree: with discard_tags on but no StructTreeRoot set, nothing
    // is reported as removed and the catalog keeps its MarkInfo.
    EXPECT_FALSE(report->structure_removed);
    EXPECT_EQ(testing::dict_of(b.doc, preferences), (cos::Dictionary{{"HideToolbar", true}}));
    // Neither discard had anything to change in the catalog itself.
    EXPECT_EQ(b.doc.get_object(2), catalog_before);

    // With the preferences written directly into the catalog, the catalog itself has to change.
    // The emptied dictionary stays under its key; the key is not dropped.
    testing::Builder inline_prefs;
    inline_prefs.page("");
    inline_prefs.set_catalog("ViewerPreferences", cos::Dictionary{{"PrintScaling", name("None")}});
    auto inline_report = optimize(inline_prefs.doc, options, testing::always_go_on);
    ASSERT_TRUE(inline_report);
    EXPECT_EQ(inline_report->print_settings_removed, 1u);
    EXPECT_EQ(*testing::dict_of(inline_prefs.doc, {2, 0}).get("ViewerPreferences"),
              cos::Object(cos::Dictionary{}));
}

// The corpus files, optimised with the settings of Reduce file size and written anew, judged
// by outside readers.
class OptimizeCorpus : public ::testing::Test {
  protected:
    void SetUp() override { FOLIONIX_REQUIRE_CORPUS(); }

    struct Outcome {
        Report report;
        cos::Bytes bytes;
    };

    static Outcome run(const std::string& file, Options options = reduce_settings()) {
        cos::Document doc = testing::open_corpus(file);
        auto report = optimize(doc, options, testing::always_go_on);
        // EXPECT is used because ASSERT needs a function returning void. After a failure the
        // caller goes on with an empty Report and the document as it then stands, so its own
        // checks may fail too.
        EXPECT_TRUE(report) << file;
        return Outcome{report.value_or(Report{}), testing::written(doc)};
    }

    // Stderr is dropped, so a tool's warnings cannot get into the text that tests compare or
    // search.
    static std::string tool(const std::string& command, const std::string& path) {
        return testing::command_output(command + " '" + path + "' 2>/dev/null");
    }
};

TEST_F(OptimizeCorpus, ImagesAboveTheThresholdComeDownAndTheTextStays) {
    const std::string file = "big/side-by-side-subfig.pdf";
    const std::string original = (testing::kCorpus / file).string();
    const Outcome out = run(file);
    testing::TempFile result(out.bytes, "subfig.pdf");
    EXPECT_LT(out.bytes.size(), testing::read_file_bytes(original).size());
    EXPECT_EQ(out.report.images_downsampled, 1u);
    // qpdf exits with 2 on errors and 3 on warnings, so demanding 0 rules out both.
    EXPECT_EQ(std::system(("qpdf --check '" + result.path() + "' >/dev/null 2>&1").c_str()), 0);
    EXPECT_EQ(tool("pdftotext -q", original + "' -"), tool("pdftotext -q", result.path() + "' -"));
    auto pages = [&](const std::string& path) {
        const std::string info = tool("pdfinfo", path);
        // The slice starts at the label and is long enough to hold the count. If pdfinfo prints no
        // such label, find() gives npos and substr() throws, which fails the test.
        return info.substr(info.find("Pages:"), 30);
    };
    EXPECT_EQ(pages(original), pages(result.path()));
    // One row per image: the first was shown at 691 ppi, the second at 197.
    std::istringstream list(tool("pdfimages -list", result.path()));
    std::string line;
    std::vector<std::pair<int, int>> sizes_and_ppi;
    // The first two lines of the listing are the column titles and a rule of dashes.
    std::getline(list, line);
    std::getline(list, line);
    while (std::getline(list, line)) {
        std::istringstream row(line);
        // Every column up to x-ppi is read as a string, because several hold words and one failed
        // numeric read would stop the extraction of all that follow. Only width and x-ppi are
        // converted.
        std::string page, num, type, width, height, color, comp, bpc, enc, interp, object, gen,
            x_ppi;
        row >> page >> num >> type >> width >> height >> color >> comp >> bpc >> enc >> interp >>
            object >> gen >> x_ppi;
        sizes_and_ppi.emplace_back(std::stoi(width), std::stoi(x_ppi));
    }
    ASSERT_EQ(sizes_and_ppi.size(), 2u);
    // A pixel width is a whole number, so the resulting resolution can only come close to 150. The
    // second image, at 197, lies below 225 and must keep its exact 512 pixels.
    EXPECT_NEAR(sizes_and_ppi[0].second, 150, 2);
    EXPECT_EQ(sizes_and_ppi[1], (std::pair<int, int>{512, 197}));
}

TEST_F(OptimizeCorpus, RecompressedJpegsHaveFullResolutionChroma) {
    const Outcome out = run("big/side-by-side-subfig.pdf");
    testing::TempFile result(out.bytes, "chroma.pdf");
    const auto prefix = testing::unique_temp_path("folionix-optimize-chroma");
    // The -j switch writes JPEG images as they are stored, so identify sees the sampling factors
    // of the optimizer's own encoding. 1x1 for all three components means that chroma was not
    // subsampled.
    testing::command_output("pdfimages -j -f 1 -l 1 '" + result.path() + "' " + prefix.string());
    const std::string first = prefix.string() + "-000.jpg";
    EXPECT_EQ(tool("identify -format '%[jpeg:sampling-factor]'", first), "1x1,1x1,1x1");
    // The page holds two images, so pdfimages leaves two files behind. remove() merely returns
    // false for a file that isn't there.
    for (const char* suffix : {"-000.jpg", "-001.jpg"}) {
        std::filesystem::remove(prefix.string() + suffix);
    }
}

TEST_F(OptimizeCorpus, ThumbnailsAndTagsGoWhenAsked) {
    EXPECT_EQ(run("structure/lin5-thumbnails.pdf").report.thumbnails_removed, 30u);

    const std::string tagged = "tagged/tagged-nested.pdf";
    for (const bool discard : {false, true}) {
        Options options = reduce_settings();
        options.discard_tags = discard;
        const Outcome out = run(tagged, options);
        testing::TempFile result(out.bytes, "tags.pdf");
        const std::string info = tool("pdfinfo", result.path());
        // The search text includes pdfinfo's column padding, so it has to match the tool's layout
        // exactly.
        EXPECT_NE(info.find(discard ? "Tagged:          no" : "Tagged:          yes"),
                  std::string::npos)
            << info;
        EXPECT_EQ(out.report.structure_removed, discard);
    }
}

// Every link of the document as (page, its destination with the page as a number), named
// destinations looked up; the links must lead to the same places after the sweep.
std::vector<std::pair<std::size_t, std::string>> link_targets(const cos::Document& doc) {
    std::vector<std::pair<std::size_t, std::string>> targets;
    auto pages = annot::page_refs(doc);
    // An unreadable page tree gives an empty list, and two empty lists would compare equal; a
    // caller should therefore also check the number of targets.
    if (!pages) return targets;
    for (std::size_t i = 0; i < pages->size(); ++i) {
        const cos::Dictionary page = testing::dict_of(doc, (*pages)[i]);
        const cos::Object* annots = page.get("Annots");
        if (annots == nullptr) continue;
        const cos::Object list = resolve_owned(doc, *annots);
        if (!list.as_array()) continue;
        for (const cos::Object& element : *list.as_array()) {
            const cos::Object annotation = resolve_owned(doc, element);
            const cos::Dictionary* dict = annotation.as_dict();
            if (dict == nullptr || !dict->get("Subtype") || !dict->get("Subtype")->is_name("Link"))
                continue;
            std::optional<cos::Object> target = destination_target(doc, *dict);
            std::string shown = "none";
            if (target) {
                if (auto name = destination_name(*target)) {
                    target = organize::import::named_destination(doc, *name);
                }
                // A named destination may be a dictionary that holds the real array under D; one
                // without D counts as no target and is shown as "none".
                if (target && target->as_dict()) {
                    const cos::Object* d = target->as_dict()->get("D");
                    target = d != nullptr ? std::optional<cos::Object>(resolve_owned(doc, *d))
                                          : std::nullopt;
                }
            }
            if (target && target->as_array() && !target->as_array()->empty()) {
                cos::Array explicit_dest = *target->as_array();
                // The page reference becomes a page index, so the result does not hang on object
                // numbers, which may differ in a rewritten file. A link to the third page starts
                // with 2; a reference to something that is not a page gives the page count, one
                // past the last index.
                if (auto ref = explicit_dest.front().as_reference()) {
                    const auto at = std::find(pages->begin(), pages->end(), *ref);
                    explicit_dest.front() = cos::Object(static_cast<std::int64_t>(at - pages->begin()));
                }
                cos::Bytes written;
                cos::Object(explicit_dest).write_to(written);
                shown.assign(written.begin(), written.end());
            }
            targets.emplace_back(i, shown);
        }
    }
    return targets;
}

TEST_F(OptimizeCorpus, UnusedNamedDestinationsGoAndEveryLinkStays) {
    const cos::Document before = testing::open_corpus("big/geotopo-117-pages.pdf");
    const Outcome out = run("big/geotopo-117-pages.pdf");
    const auto targets = link_targets(before);
    // The fixed count guards the comparison below against passing on two empty lists.
    EXPECT_EQ(targets.size(), 509u);
    EXPECT_EQ(link_targets(testing::open_bytes(out.bytes)), targets);
    // All but the links that lead out of the document go to a page.
    EXPECT_EQ(std::count_if(targets.begin(), targets.end(),
                            [](const auto& t) { return t.second == "none"; }),
              29);
    EXPECT_EQ(out.report.destinations_removed, 917u);
    // Removing 917 names must not cost a single link, so the sweep has to tell used names from
    // unused ones before it deletes.
    EXPECT_EQ(out.report.links_removed, 0u);
    // Its pictures are JPEGs behind Flate, which the optimiser leaves alone.
    EXPECT_EQ(out.report.images_downsampled + out.report.images_recompressed, 0u);
    testing::TempFile result(out.bytes, "geotopo.pdf");
    EXPECT_EQ(std::system(("qpdf --check '" + result.path() + "' >/dev/null 2>&1").c_str()), 0);

    EXPECT_EQ(run("tagged/tagged-mcr-objr.pdf").report.links_removed, 1u);
}

}  // namespace
}  // namespace folionix::optimize
