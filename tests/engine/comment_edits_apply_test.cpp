// FOLIONIX_ALONE: its file-local helpers share their names with another test's.
// Comment edits through the session on a real file: every kind of new comment is written so
// that qpdf accepts the file and mutool draws it, and undo gives back the same bytes; edits of
// existing comments keep what the user did not touch.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <array>
#include <cstdio>
#include <optional>
#include <filesystem>
#include <string>

#include "annot/annot_store.hpp"
#include "annot/comment_address.hpp"
#include "annot/dict_values.hpp"
#include "codec/encode.hpp"
#include "cos/text_string.hpp"
#include "engine/commands/edit_op.hpp"
#include "session_fixtures.hpp"
#include "support/command_output.hpp"
#include "support/temp_files.hpp"

namespace folionix::engine {
namespace {

using testing::bytes_of;

// The length is passed along with the pointer, so zero bytes inside the PDF do not cut the written
// file short. The returned path is what the qpdf and mutool helpers below take.
std::filesystem::path write_in(const folionix::testing::TempFolder& folder,
                               const cos::SharedBuffer& bytes, const std::string& name) {
    const auto data = bytes->bytes();
    return folder.put(name, {reinterpret_cast<const char*>(data.data()), data.size()});
}

// Acceptance means exit status 0. qpdf exits with another status for warnings as well as for
// errors, so a file it merely warns about counts as refused.
bool qpdf_accepts(const std::filesystem::path& path) {
    return std::system(("qpdf --check '" + path.string() + "' >/dev/null 2>&1").c_str()) == 0;
}

// The first page drawn by mutool at 72 dpi as RGB bytes, with its width.
struct Raster {
    // A default Raster, with zero sizes and no bytes, stands for "nothing drawn". Otherwise rgb
    // holds three bytes for a pixel, row after row.
    int width = 0, height = 0;
    std::string rgb;
};
Raster mutool_page(const std::filesystem::path& path) {
    const std::string ppm = folionix::testing::command_output("mutool draw -q -r 72 -F ppm -o - '" +
                                                              path.string() + "' 1 2>/dev/null");
    Raster r;
    int maxval = 0, consumed = 0;
    // %n stores how many characters were read and is not counted in the result, so a full header
    // gives 3. Empty output from a failed command does not, and yields the empty Raster.
    if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &r.width, &r.height, &maxval, &consumed) != 3)
        return {};
    // One whitespace byte separates the header from the pixels, hence the + 1. For "P6\n612
    // 792\n255\n" consumed is 14, the newline sits at index 14 and the pixels start at 15.
    r.rgb = ppm.substr(static_cast<std::size_t>(consumed) + 1);
    return r;
}

// Pixels that differ between two drawings of the same page.
std::size_t changed_pixels(const Raster& a, const Raster& b) {
    if (a.rgb.size() != b.rgb.size())
        return a.rgb.size() + b.rgb.size();
    std::size_t n = 0;
    // Steps over whole RGB triples, so a pixel counts once however many of its channels differ.
    // The i + 2 bound keeps an incomplete triple at the end out of the count.
    for (std::size_t i = 0; i + 2 < a.rgb.size(); i += 3)
        n += a.rgb.compare(i, 3, b.rgb, i, 3) != 0;
    return n;
}

// The id must belong to an open document, since the result of find is dereferenced unchecked.
const cos::Document& document_of(const Engine& engine, std::uint64_t id) {
    return *engine.find(id)->document;
}

// The entry of the page's /Annots at `position`, loaded.
cos::Dictionary annotation_at(const Engine& engine, std::uint64_t id, std::uint64_t position) {
    // Looks at the first page only. An entry that does not resolve to a dictionary comes back as
    // an empty one, so a caller's key checks fail with a message. The result is returned by value,
    // which lets a test hold the state from before an edit and compare it afterwards.
    const cos::Document& doc = document_of(engine, id);
    const auto pages = annot::page_refs(doc);
    const cos::Array annots = annot::page_annots(doc, (*pages)[0].number);
    const auto dict = doc.resolve_dict(annots.at(position));
    return dict.value_or(cos::Dictionary());
}

std::size_t annots_count(const Engine& engine, std::uint64_t id) {
    // Taken before an edit that adds a comment, this count is also the position at which the tests
    // then look for the new annotation, because additions go to the end of /Annots.
    const cos::Document& doc = document_of(engine, id);
    const auto pages = annot::page_refs(doc);
    return annot::page_annots(doc, (*pages)[0].number).size();
}

// Gives every geometry the same author, blue fill and width of 2, so that the cases differ in
// their geometry alone. The contents are not empty by default, as the tests look for a Contents
// entry.
NewComment comment(NewComment::Geometry geometry, std::string contents = "a comment") {
    NewComment c;
    c.geometry = std::move(geometry);
    c.contents = std::move(contents);
    c.author = "Ann";
    c.style.fill = Colour{0.2, 0.6, 1};
    c.style.width = 2;
    return c;
}

TEST(CommentEdits, EveryKindIsWrittenDrawnAndUndone) {
    FOLIONIX_REQUIRE_CORPUS();
    // Both programs must be present for the outside checks to run. Without them the dictionary and
    // undo checks still do their work.
    const bool tools = std::system("qpdf --version >/dev/null 2>&1") == 0 &&
                       !folionix::testing::command_output("command -v mutool").empty();
    Engine engine = testing::fixed_clock_engine();
    const auto id =
        engine.open_bytes("commented.pdf", std::nullopt,
                          testing::read_file(testing::kCorpus / "annots/commented.pdf"));
    ASSERT_TRUE(id) << id.error().to_string();
    // The baseline is the engine's own rewritten output, not the corpus file. Rewriting may lay
    // the file out differently, so only two results of save_rewritten can be compared byte for
    // byte.
    const auto original = engine.save_rewritten(*id);
    ASSERT_TRUE(original);
    const folionix::testing::TempFolder folder("folionix-comments");
    ASSERT_FALSE(folder.path().empty());
    const auto original_path = write_in(folder, *original, "original.pdf");
    const Raster before = tools ? mutool_page(original_path) : Raster{};

    // The box is 160 points wide and 80 high. The quad lists its corners as upper left, upper
    // right, lower left, lower right, the order in which highlights are commonly stored.
    const Rect box{100, 300, 260, 380};
    const std::vector<Stroke> strokes = {{{100, 300}, {150, 360}, {200, 310}, {250, 370}}};
    const Quad quad{100, 412, 300, 412, 100, 400, 300, 400};
    // Four bytes for each of 16 pixels. The loop sets the first and the last byte of every group,
    // which makes opaque red and leaves green and blue at zero.
    std::vector<std::uint8_t> pixels(4 * 4 * 4, 0);
    for (std::size_t i = 0; i < pixels.size(); i += 4)
        pixels[i] = pixels[i + 3] = 255;
    // Two different corners describe a dragged box, here 100 by 100 points. The clicked stamp in
    // the next test passes the same point twice instead.
    EditOp::AddStamp picture;
    picture.picture = PictureSource{"red.png", share_bytes(*codec::write_png(4, 4, pixels)), 0};
    picture.corner_a = {100, 300};
    picture.corner_b = {200, 400};
    picture.label = "Logo";
    picture.author = "Ann";
    // Typed signatures keep their outlines in the box's unit square.
    const std::vector<Stroke> outline = {{{0.1, 0.1}, {0.9, 0.2}, {0.5, 0.9}}};

    struct Case {
        const char* what;
        EditOp op;
        const char* subtype;
        std::vector<const char*> keys;  // besides the common ones
        // At 72 dpi one point is one pixel. The default asks for a visible mark of more than 20
        // pixels. The picture stamp's box covers about 10000, so its limit of 5000 fails if the
        // picture fills less than half of the box.
        std::size_t least_changed = 20;  // pixels mutool draws differently
    };
    // Several tools share a subtype, so the extra keys tell them apart. Text box, typewriter and
    // callout are all FreeText, yet the callout must also carry CL and the typewriter FXFillSign.
    // Likewise pencil and signature are both Ink, and FXFillSign marks the signature. A new tool
    // needs a row here with the keys that set it apart.
    const std::vector<Case> cases = {
        {"note",
         {EditOp::AddComment{comment(comment_tool::StickyNote{{100, 380}, 1})}},
         "Text",
         {"Name", "Open", "Popup"}},
        {"highlight",
         {EditOp::AddComment{comment(comment_tool::TextMarkup{{quad}, 0})}},
         "Highlight",
         {"QuadPoints"}},
        {"rectangle",
         {EditOp::AddComment{comment(comment_tool::Rectangle{box})}},
         "Square",
         {"IC", "BS"}},
        {"oval", {EditOp::AddComment{comment(comment_tool::Oval{box})}}, "Circle", {"IC", "BS"}},
        {"arrow",
         {EditOp::AddComment{comment(comment_tool::Line{{100, 300}, {250, 380}, 0, 4})}},
         "Line",
         {"L", "LE", "BS"}},
        {"pencil",
         {EditOp::AddComment{comment(comment_tool::Drawing{strokes})}},
         "Ink",
         {"InkList", "BS"}},
        {"text box",
         {EditOp::AddComment{comment(comment_tool::TextBox{box, 14, "Hello there"})}},
         "FreeText",
         {"DA", "Q", "RC", "DS"}},
        {"typewriter",
         {EditOp::AddComment{comment(comment_tool::Typewriter{box, 12, "Typed"})}},
         "FreeText",
         {"IT", "DA", "FXFillSign"}},
        {"check mark",
         {EditOp::AddComment{comment(comment_tool::Symbol{box, 0})}},
         "Stamp",
         {"Name", "FXFillSign"}},
        {"signature",
         {EditOp::AddComment{comment(comment_tool::Signature{strokes})}},
         "Ink",
         {"InkList", "FXFillSign"}},
        {"stamp",
         {EditOp::AddComment{comment(comment_tool::Stamp{box, 0, "Ann"})}},
         "Stamp",
         {"Name", "FXStamp", "FXByLine"}},
        {"typed signature",
         {EditOp::AddComment{comment(comment_tool::SignatureBox{box, outline})}},
         "Stamp",
         {"FXOutline", "FXFillSign"}},
        // The red picture fills its 100 x 100 box, not a corner of it.
        {"picture stamp", {picture}, "Stamp", {"FXPicture", "FXPictureSize"}, 5000},
        {"redaction",
         {EditOp::AddComment{comment(comment_tool::RedactionMark{box, {quad}, "Withheld"})}},
         "Redact",
         {"IC", "QuadPoints", "OverlayText", "DA"}},
        {"cloud",
         {EditOp::AddComment{
             comment(comment_tool::Polygon{{{100, 300}, {250, 300}, {180, 380}}, true})}},
         "Polygon",
         {"Vertices", "IT", "BE"}},
        {"connected lines",
         {EditOp::AddComment{
             comment(comment_tool::ConnectedLines{{{100, 300}, {250, 300}, {180, 380}}, 0, 5})}},
         "PolyLine",
         {"Vertices", "LE"}},
        {"callout",
         {EditOp::AddComment{comment(comment_tool::Callout{box, {60, 340}, {30, 300}, 12, 4})}},
         "FreeText",
         {"IT", "CL", "LE", "RD", "DA"}},
        {"caret", {EditOp::AddComment{comment(comment_tool::InsertedText{box})}}, "Caret", {"Sy"}},
        {"file attachment",
         {EditOp::AddComment{comment(comment_tool::FileAttachment{
             {100, 380}, "  notes.txt ", share_bytes({'h', 'i'}), 2})}},
         "FileAttachment",
         {"FS", "Name"}},
    };
    // One engine serves the whole table. A case must end undone, because the next one measures its
    // position, its drawing and its undo against the original state.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Must be read before the edit, while the count still equals the index the new annotation
        // will get.
        const std::size_t position = annots_count(engine, *id);
        const auto applied = engine.apply_change(*id, c.op);
        ASSERT_TRUE(applied) << applied.error().to_string();
        const cos::Dictionary annotation = annotation_at(engine, *id, position);
        EXPECT_EQ(annotation.get_name("Subtype"), std::optional<std::string_view>(c.subtype));
        // Entries every kind must have, whatever its geometry. AP is among them, so each comment
        // brings its own appearance and a viewer need not invent one.
        for (const char* key :
             {"Type", "Rect", "Contents", "T", "M", "CreationDate", "NM", "P", "F", "Subj", "AP"})
            EXPECT_TRUE(annotation.contains_key(key)) << key;
        for (const char* key : c.keys)
            EXPECT_TRUE(annotation.contains_key(key)) << key;

        // Saved while the edit is in force. The undo below would otherwise leave nothing for qpdf
        // and mutool to look at.
        const auto changed = engine.save_rewritten(*id);
        ASSERT_TRUE(changed);
        if (tools) {
            const auto path = write_in(folder, *changed, "changed.pdf");
            EXPECT_TRUE(qpdf_accepts(path));
            EXPECT_GT(changed_pixels(before, mutool_page(path)), c.least_changed)
                << "mutool shows nothing";
        }
        // A single undo has to take back the whole addition. Comparing complete files also catches
        // leftovers outside /Annots, wherever the save would write them.
        ASSERT_TRUE(engine.undo(*id));
        const auto undone = engine.save_rewritten(*id);
        ASSERT_TRUE(undone);
        EXPECT_EQ(bytes_of(*undone), bytes_of(*original));
    }
}

// A click places a picture stamp centred on the point at no more than 200 points on its longer
// side; on a turned page the box turns with the page and the picture is turned upright.
TEST(CommentEdits, AClickedPictureStampIsCentredAndStandsUprightOnATurnedPage) {
    // An opaque white picture four times as wide as it is high, so a box with its sides swapped is
    // easy to tell from the right one.
    std::vector<std::uint8_t> pixels(400 * 100 * 4, 255);
    const SharedBytes png = share_bytes(*codec::write_png(400, 100, pixels));
    struct Case {
        int rotate;
        std::array<double, 4> rect;
        // No value means that the appearance stream must have no Matrix entry at all.
        std::optional<cos::Array> matrix;
    };
    // The longer side of 400 pixels becomes 200 points and the shorter 50. Around (300, 400) that
    // gives x from 200 to 400 and y from 375 to 425. On a quarter turn the sides swap: x from 275
    // to 325, y from 300 to 500. /Rotate 90 turns the page clockwise, and the matrix 0 1 -1 0
    // turns the picture counterclockwise to cancel it; 270 needs the opposite.
    const std::vector<Case> cases = {
        {0, {200, 375, 400, 425}, std::nullopt},
        {90, {275, 300, 325, 500}, cos::Array{0.0, 1.0, -1.0, 0.0, 0.0, 0.0}},
        {270, {275, 300, 325, 500}, cos::Array{0.0, -1.0, 1.0, 0.0, 0.0, 0.0}},
    };
    const folionix::testing::TempFolder folder("folionix-comments");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotate);
        // A minimal file without a cross-reference table, so opening it depends on the reader
        // finding the objects by itself. The only braces in the text are the placeholder for the
        // rotation.
        const std::string pdf = fmt::format(
            "%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
            "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
            "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Rotate {} >> endobj\n"
            "trailer << /Root 1 0 R /Size 4 >>\n%%EOF\n",
            c.rotate);
        Engine engine = testing::fixed_clock_engine();
        const auto id = engine.open_bytes("turned.pdf", std::nullopt,
                                          cos::make_buffer(cos::Bytes(pdf.begin(), pdf.end())));
        ASSERT_TRUE(id) << id.error().to_string();
        EditOp::AddStamp stamp;
        stamp.picture = PictureSource{"logo.png", png, 0};
        // Equal corners mean a click, so the size has to come from the picture.
        stamp.corner_a = stamp.corner_b = {300, 400};
        stamp.label = "Logo";
        const auto applied = engine.apply_change(*id, EditOp{stamp});
        ASSERT_TRUE(applied) << applied.error().to_string();
        // The page starts without /Annots, so the stamp is its first entry.
        const cos::Dictionary annotation = annotation_at(engine, *id, 0);
        EXPECT_EQ(annot::dict_get_numbers(annotation, "Rect"),
                  std::vector<double>(c.rect.begin(), c.rect.end()));
        const cos::Dictionary* appearance = annotation.get("AP") ? annotation.get("AP")->as_dict() : nullptr;
        ASSERT_TRUE(appearance);
        // A stream is always an indirect object in PDF, so N holds a reference that must be
        // resolved before its dictionary can be read.
        const auto normal = document_of(engine, *id).resolve(*appearance->get("N"));
        ASSERT_TRUE(normal->as_stream());
        const cos::Object* matrix = normal->as_stream()->dict.get("Matrix");
        EXPECT_EQ(matrix ? std::optional<cos::Array>(*matrix->as_array()) : std::nullopt, c.matrix);
        const auto saved = engine.save_rewritten(*id);
        ASSERT_TRUE(saved);
        if (std::system("qpdf --version >/dev/null 2>&1") == 0) {
            EXPECT_TRUE(qpdf_accepts(write_in(folder, *saved, "turned.pdf")));
        }
    }
}

TEST(CommentEdits, RedactionMarkKeepsItsOverlayLook) {
    FOLIONIX_REQUIRE_CORPUS();
    Engine engine = testing::fixed_clock_engine();
    const auto id =
        engine.open_bytes("commented.pdf", std::nullopt,
                          testing::read_file(testing::kCorpus / "annots/commented.pdf"));
    ASSERT_TRUE(id);
    // The empty list means no quads: the mark consists of its box alone.
    comment_tool::RedactionMark mark{{100, 300, 260, 380}, {}, "SECRET"};
    mark.font_size = 14;
    mark.text_colour = {1, 0, 0};
    mark.align = 2;
    mark.font = 2;
    mark.repeat = true;
    const std::size_t position = annots_count(engine, *id);
    ASSERT_TRUE(engine.apply_change(*id, EditOp{EditOp::AddComment{comment(mark)}}));
    const cos::Dictionary annotation = annotation_at(engine, *id, position);
    const cos::String* da = annotation.get("DA") ? annotation.get("DA")->as_string() : nullptr;
    ASSERT_NE(da, nullptr);
    // Three settings meet in this one string: the red text colour as "1 0 0 rg", font 2 as /Cour
    // and the size as 14. The alignment goes to Q and the repetition to Repeat, which are checked
    // below.
    EXPECT_EQ(da->bytes, "1 0 0 rg /Cour 14 Tf");
    EXPECT_EQ(annotation.get_integer("Q"), 2);
    ASSERT_NE(annotation.get("Repeat"), nullptr);
    EXPECT_EQ(annotation.get("Repeat")->as_bool(), true);
}

TEST(CommentEdits, TextBoxTextReachesTextExtraction) {
    FOLIONIX_REQUIRE_CORPUS();
    // The whole test rests on mutool's text output, so it is skipped without the tool instead of
    // running in part.
    if (folionix::testing::command_output("command -v mutool").empty())
        GTEST_SKIP() << "mutool is not installed";
    Engine engine = testing::fixed_clock_engine();
    const auto id =
        engine.open_bytes("commented.pdf", std::nullopt,
                          testing::read_file(testing::kCorpus / "annots/commented.pdf"));
    ASSERT_TRUE(id);
    // The search below needs the phrase unbroken on one line. The box is 200 points wide for 17
    // characters at 12 points; a wrap between the two words would make the search fail.
    ASSERT_TRUE(engine.apply_change(*id, EditOp{EditOp::AddComment{comment(comment_tool::TextBox{
                                             {100, 300, 300, 340}, 12, "Quarterly figures"})}}));
    const auto saved = engine.save_rewritten(*id);
    ASSERT_TRUE(saved);
    const folionix::testing::TempFolder folder("folionix-comments");
    ASSERT_FALSE(folder.path().empty());
    const auto path = write_in(folder, *saved, "text.pdf");
    const std::string text = folionix::testing::command_output("mutool draw -q -F txt -o - '" +
                                                               path.string() + "' 1 2>/dev/null");
    EXPECT_NE(text.find("Quarterly figures"), std::string::npos) << text;
}

// Every key the edit does not concern keeps its value.
void expect_kept(const cos::Dictionary& before, const cos::Dictionary& after,
                 const std::vector<std::string_view>& touched) {
    // Walks the old entries only, so a key that the edit adds is not reported. Keys in touched may
    // change, vanish or stay as they are.
    for (const auto& entry : before.entries()) {
        if (std::find(touched.begin(), touched.end(), entry.key) != touched.end())
            continue;
        const cos::Object* now = after.get(entry.key);
        // A failed ASSERT leaves this helper but not the calling test, which goes on to its next
        // check.
        ASSERT_TRUE(now) << entry.key << " was dropped";
        EXPECT_EQ(*now, entry.value) << entry.key << " was changed";
    }
}

TEST(CommentEdits, EditsOfExistingCommentsKeepUntouchedKeys) {
    FOLIONIX_REQUIRE_CORPUS();
    struct Case {
        const char* file;
        std::uint64_t index;
        EditOp op;
        std::vector<std::string_view> touched;
    };
    // Page and index both count from zero, and the index is the position in /Annots that
    // annotation_at takes.
    const auto ref = [](std::uint64_t index) { return CommentRef{0, index}; };
    // The touched lists are part of what is tested. Moving a line may change L and Rect but not
    // AP: a viewer fits the appearance into Rect, so it can stay as it is. Locking may change F
    // and not even the date in M. Widening a list to make a case pass weakens that promise.
    const std::vector<Case> cases = {
        {"annots/line.pdf", 0, {EditOp::MoveComment{ref(0), 5, -3}}, {"Rect", "L", "M"}},
        {"annots/polygon.pdf", 0, {EditOp::MoveComment{ref(0), 5, -3}}, {"Rect", "Vertices", "M"}},
        {"annots/ink-multiple.pdf",
         0,
         {EditOp::MoveComment{ref(0), 5, -3}},
         {"Rect", "InkList", "M"}},
        {"annots/commented.pdf",
         0,
         {EditOp::EditCommentText{"New text", ref(0)}},
         {"Contents", "RC", "M"}},
        {"annots/commented.pdf", 0, {EditOp::SetCommentLocked{ref(0), true}}, {"F"}},
        {"annots/freetext-no-da.pdf",
         0,
         {EditOp::SetFontSize{ref(0), 20}},
         {"DA", "RC", "DS", "Rect", "RD", "M", "AP", "FXUndrawn"}},
        {"annots/highlight-square-popup.pdf",
         2,
         {EditOp::SetFillColour{Colour{0, 1, 0}, ref(2)}},
         {"IC", "M", "AP", "AS"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + std::string(" ") + std::string(kind_name(c.op.kind())));
        // A new engine for each case keeps one edit from showing up in the next, so no undo is
        // needed here.
        Engine engine = testing::fixed_clock_engine();
        const auto id =
            engine.open_bytes(c.file, std::nullopt, testing::read_file(testing::kCorpus / c.file));
        ASSERT_TRUE(id) << id.error().to_string();
        const cos::Dictionary before = annotation_at(engine, *id, c.index);
        const auto applied = engine.apply_change(*id, c.op);
        ASSERT_TRUE(applied) << applied.error().to_string();
        const cos::Dictionary after = annotation_at(engine, *id, c.index);
        expect_kept(before, after, c.touched);
        // Without this, an edit that reports success and does nothing would pass expect_kept.
        EXPECT_NE(before, after) << "nothing changed";
    }
}

TEST(CommentEdits, RepliesDeletionAndRefusalsThroughTheSession) {
    FOLIONIX_REQUIRE_CORPUS();
    Engine engine = testing::fixed_clock_engine();
    const auto id =
        engine.open_bytes("commented.pdf", std::nullopt,
                          testing::read_file(testing::kCorpus / "annots/commented.pdf"));
    ASSERT_TRUE(id);
    const std::size_t count = annots_count(engine, *id);
    ASSERT_TRUE(engine.apply_change(*id, EditOp{EditOp::ReplyToComment{"Agreed", "Bo", {0, 0}}}));
    ASSERT_TRUE(engine.apply_change(*id, EditOp{EditOp::SetReviewStatus{"Bo", {0, 0}, 1}}));
    // The reply and the review status are separate annotations, at positions count and count + 1.
    EXPECT_EQ(annots_count(engine, *id), count + 2);
    const auto with_reply = engine.save_rewritten(*id);
    ASSERT_TRUE(with_reply);
    const std::string reply_file(with_reply->get()->bytes().begin(),
                                 with_reply->get()->bytes().end());
    // Finding the text here gives the search after the deletion its meaning: it shows that the
    // save writes this text in readable form.
    EXPECT_NE(reply_file.find("Agreed"), std::string::npos);
    const cos::Dictionary status = annotation_at(engine, *id, count + 1);
    // Status 1 reads as "Accepted". The stored bytes are decoded first, since a PDF text string
    // can be in more than one encoding.
    EXPECT_EQ(cos::decode_text_string(status.get("Contents")->as_string()->bytes),
              "Accepted set by Bo");

    // Deleting the comment takes its replies with it; locking first refuses the deletion.
    ASSERT_TRUE(engine.apply_change(*id, EditOp{EditOp::SetCommentLocked{{0, 0}, true}}));
    const auto refused = engine.apply_change(*id, EditOp{EditOp::DeleteComment{{0, 0}}});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().to_string(), "the comment is locked");
    // A locked comment still accepts the change that unlocks it.
    ASSERT_TRUE(engine.apply_change(*id, EditOp{EditOp::SetCommentLocked{{0, 0}, false}}));
    ASSERT_TRUE(engine.apply_change(*id, EditOp{EditOp::DeleteComment{{0, 0}}}));
    // With 5 entries at first, the two additions make 7. Removing only the comment would leave 6,
    // so a result below 5 shows that the reply and the status went too.
    EXPECT_LT(annots_count(engine, *id), count);
    // A rewritten file keeps no trace of the deleted reply's text.
    const auto saved = engine.save_rewritten(*id);
    ASSERT_TRUE(saved);
    const std::string written(saved->get()->bytes().begin(), saved->get()->bytes().end());
    EXPECT_EQ(written.find("Agreed"), std::string::npos);

    // Every row breaks one rule. The short line is about 0.7 points long, 200 is no known line
    // ending and 22 no known stamp. Page index 7 is reported as page 8, because messages count
    // pages from one.
    const std::vector<std::pair<EditOp, std::string>> refusals = {
        {EditOp{EditOp::SetReviewStatus{"Bo", {0, 0}, 9}}, "invalid review status"},
        {EditOp{EditOp::MoveComment{{0, 0}, std::nan(""), 0}}, "invalid offset"},
        {EditOp{EditOp::AddComment{comment(comment_tool::Line{{0, 0}, {0.5, 0.5}, 0, 0})}},
         "invalid line (too short)"},
        {EditOp{EditOp::AddComment{comment(comment_tool::Line{{0, 0}, {50, 50}, 0, 200})}},
         "invalid style"},
        {EditOp{EditOp::AddComment{comment(comment_tool::Stamp{{0, 0, 50, 50}, 22, {}})}},
         "invalid style"},
        {EditOp{EditOp::DeleteComment{{7, 0}}}, "page 8 does not exist"},
    };
    for (const auto& [op, text] : refusals) {
        // A refused edit must not add an undo step, or the user's next undo would appear to do
        // nothing.
        const std::size_t undo_before = engine.find(*id)->undo.size();
        const auto result = engine.apply_change(*id, op);
        ASSERT_FALSE(result) << text;
        EXPECT_EQ(result.error().to_string(), text);
        EXPECT_EQ(engine.find(*id)->undo.size(), undo_before) << text;
    }
}

}  // namespace
}  // namespace folionix::engine
