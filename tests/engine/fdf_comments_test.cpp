// Comments through FDF: out of a document, into a copy of it without comments, and hostile or
// foreign FDF files that must import what they can and never crash or hang.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "annot/dict_values.hpp"
#include "cos/text_string.hpp"
#include "engine/commands/edit_op.hpp"
#include "engine/exchange/field_data.hpp"
#include "forms/field_list.hpp"
#include "pages/page.hpp"
#include "session_fixtures.hpp"
#include "support/command_output.hpp"
#include "support/temp_path.hpp"

namespace folionix::engine::exchange {
namespace {

cos::Document fdf_test_open(std::string_view corpus_file) {
    auto document = cos::Document::open(testing::read_file(testing::kCorpus / corpus_file),
                                        cos::PasswordCredentials{});
    EXPECT_TRUE(document) << corpus_file;
    return std::move(*document);
}

// Borrows the text without copying it, so the string must outlive the view. A temporary built
// inside the import call is good enough, because it lives until the end of that whole expression.
cos::ByteView fdf_test_view(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The returned pointer looks into the object kept by holder, so the caller must keep holder alive
// for as long as it reads the array. The result is null both when the page has no /Annots and when
// the entry doesn't resolve to an array.
const cos::Array* fdf_test_annots(const cos::Document& document, const pages::Page& page,
                                  cos::SharedObject& holder) {
    const cos::Object* annots = page.dict.get("Annots");
    if (annots == nullptr)
        return nullptr;
    holder = document.resolve(*annots);
    return holder->as_array();
}

// Follows references through arrays and copies what they hold; a dictionary or stream is returned
// as it stands, with its own references left alone. Levels 0 to 8 are expanded and anything deeper
// becomes a default object, which is what ends the recursion for an array that contains itself.
cos::Object fdf_test_deep(const cos::Document& document, const cos::Object& value, int depth) {
    if (depth > 8)
        return cos::Object();
    const cos::SharedObject resolved = document.resolve(value);
    if (const cos::Array* array = resolved->as_array()) {
        cos::Array out;
        for (const cos::Object& item : *array)
            out.push_back(fdf_test_deep(document, item, depth + 1));
        return out;
    }
    return *resolved;
}

// The value in PDF syntax with references followed; text strings decoded.
std::string fdf_test_text(const cos::Document& document, const cos::Dictionary& dict,
                          std::string_view key) {
    // A missing entry prints as a dash, so it can be told from an entry that holds an empty
    // string.
    const cos::Object* value = dict.get(key);
    if (value == nullptr)
        return "-";
    const cos::Object deep = fdf_test_deep(document, *value, 0);
    if (const cos::String* s = deep.as_string())
        return cos::decode_text_string(s->bytes);
    cos::Bytes out;
    deep.write_to(out);
    return std::string(out.begin(), out.end());
}

std::string fdf_test_numbers(const cos::Document& document, const cos::Dictionary& dict,
                             std::string_view key) {
    return fmt::format("{}", annot::resolve_numbers(document, dict.get(key)));
}

// Every comment of the document as one line: what it is, where, what it says and looks like,
// its pop-up (unless left out) and the comment it answers (by name), page by page.
std::string fdf_test_comments(const cos::Document& document, bool with_popups = true) {
    // The dump is what the tests compare, so two documents count as having the same comments when
    // these lines match. Object numbers aren't part of it, except where a reference sits inside a
    // printed dictionary, and so comments can be compared after they were renumbered on import.
    std::string out;
    const std::vector<pages::Page> pages = pages::catalog_pages(document);
    for (std::size_t index = 0; index < pages.size(); ++index) {
        // Declared outside the inner loop because annots points into the object it holds.
        cos::SharedObject holder;
        const cos::Array* annots = fdf_test_annots(document, pages[index], holder);
        if (annots == nullptr)
            continue;
        for (const cos::Object& item : *annots) {
            const cos::SharedObject object = document.resolve(item);
            const cos::Dictionary* dict = annot::dictionary_of(*object);
            // Pop-ups, links and form widgets share /Annots with the comments but aren't comments
            // themselves. An empty dump therefore doesn't mean that /Annots is empty.
            if (dict == nullptr || dict->get_name("Subtype") == "Popup" ||
                dict->get_name("Subtype") == "Link" || dict->get_name("Subtype") == "Widget")
                continue;
            out += fmt::format("page {}", index);
            for (const char* key : {"Subtype", "Rect", "Contents", "NM", "T", "C", "IC", "CA", "F",
                                    "QuadPoints", "InkList", "Vertices", "L", "LE", "Name"})
                out += fmt::format(" {}={}", key, fdf_test_text(document, *dict, key));
            if (const cos::Object* popup = with_popups ? dict->get("Popup") : nullptr) {
                const cos::SharedObject p = document.resolve(*popup);
                if (const cos::Dictionary* pd = annot::dictionary_of(*p))
                    out += fmt::format(" popup={} open={}", fdf_test_numbers(document, *pd, "Rect"),
                                       pd->get("Open") && pd->get("Open")->as_bool() == true);
            }
            // The answered comment is shown by its /NM, which survives a copy, and not by its
            // object number. A target without a name gives a dash, and a target that isn't a
            // dictionary gives a question mark.
            if (const cos::Object* irt = dict->get("IRT")) {
                const cos::SharedObject target = document.resolve(*irt);
                const cos::Dictionary* td = annot::dictionary_of(*target);
                out += " reply-to=" + (td ? fdf_test_text(document, *td, "NM") : "?");
            }
            out += "\n";
        }
    }
    return out;
}

// The document with every page's /Annots removed.
cos::Document fdf_test_without_annots(cos::Document document) {
    // Works on its own copy of the document, taken by value. The page objects are replaced under
    // their existing number and generation, so references to the pages still hold. Links and
    // widgets go along with the comments.
    for (const pages::Page& page : pages::catalog_pages(document)) {
        cos::Dictionary dict = page.dict;
        dict.remove("Annots");
        document.replace_object(page.id.number, page.id.generation, std::move(dict));
    }
    return document;
}

// A reply at the head of the first page answering the page's first comment held by reference,
// named so the test can see the link come back; false when the page has no such comment.
bool fdf_test_add_reply(cos::Document& document) {
    // The first page must have an /Annots array, since it is read without a check. Nothing has
    // been changed yet when the function returns false.
    const pages::Page page = pages::catalog_pages(document).front();
    cos::Array annots = *document.resolve(*page.dict.get("Annots"))->as_array();
    const auto commented = std::find_if(annots.begin(), annots.end(), [&](const cos::Object& item) {
        const cos::SharedObject object = document.resolve(item);
        const cos::Dictionary* dict = annot::dictionary_of(*object);
        const auto subtype = dict ? dict->get_name("Subtype") : std::nullopt;
        // The comment has to be held by reference because the reply's /IRT needs an object number
        // to point at; a dictionary written directly into the array has none.
        return item.as_reference() && subtype && subtype != "Popup" && subtype != "Link" &&
               subtype != "Widget";
    });
    if (commented == annots.end())
        return false;
    const cos::ObjectId first = *commented->as_reference();
    // Any name the comment already had is overwritten, so the dump of the reply ends in
    // reply-to=parent whichever file was opened.
    cos::Dictionary parent = *document.get_object(first.number)->as_dict();
    parent.set("NM", cos::text_string("parent"));
    document.replace_object(first.number, first.generation, std::move(parent));
    cos::Dictionary reply{{"Type", cos::Object::name("Annot")},
                          {"Subtype", cos::Object::name("Text")},
                          {"Rect", cos::Array{10, 10, 30, 30}},
                          {"Contents", cos::text_string("I agree \u2713")},
                          {"NM", cos::text_string("reply")},
                          {"IRT", first},
                          {"P", page.id}};
    // Ahead of its comment: the file must number a comment before it copies a reply to it.
    annots.insert(annots.begin(), cos::Object(document.add_object(std::move(reply))));
    // The array is a changed copy, so it has to be put back into the page. If /Annots was a
    // reference before, the page now holds the array directly.
    cos::Dictionary page_dict = page.dict;
    page_dict.set("Annots", std::move(annots));
    document.replace_object(page.id.number, page.id.generation, std::move(page_dict));
    return true;
}

TEST(FdfComments, ExportedCommentsComeBackIntoACopyWithoutThem) {
    FOLIONIX_REQUIRE_CORPUS();
    for (const char* file : {"annots/highlight-square-popup.pdf", "annots/commented.pdf",
                             "annots/annotated-simple.pdf", "annots/markup-no-ap.pdf",
                             "annots/ink-multiple.pdf", "annots/line.pdf", "annots/polygon.pdf",
                             "annots/annots-mixed.pdf", "annots/example-mixed.pdf"}) {
        SCOPED_TRACE(file);
        cos::Document source = fdf_test_open(file);
        // A page whose comments are all direct dictionaries gets no reply.
        const bool replied = fdf_test_add_reply(source);
        // FDF carries no pop-ups: the note's text travels in the comment itself.
        const std::string expected = fdf_test_comments(source, false);
        // Guards the comparison below: when a reply was added, the expected text must show its
        // link, or losing that link on import would go unnoticed.
        EXPECT_EQ(expected.find("reply-to=parent") != std::string::npos, replied);
        // The two flags select comments and form fields, in that order. This call asks for
        // comments without fields, hence no /Fields in the output.
        auto fdf = export_form_data(source, DataFormat::Fdf, true, false, "source.pdf");
        ASSERT_TRUE(fdf) << fdf.error().to_string();
        const std::string text(fdf->begin(), fdf->end());
        EXPECT_TRUE(text.starts_with("%FDF-1.2\n")) << text.substr(0, 20);
        EXPECT_EQ(text.find("/Fields"), std::string::npos);
        EXPECT_EQ(text.find("/AP"), std::string::npos) << "appearances stay behind";
        EXPECT_EQ(text.find("/Popup"), std::string::npos) << "pop-ups stay behind";

        // The copy is opened from the corpus again and not taken from source, so the reply and the
        // name parent can reach it through the FDF file and in no other way.
        cos::Document copy = fdf_test_without_annots(fdf_test_open(file));
        ASSERT_EQ(fdf_test_comments(copy), "");
        auto imported = import_fdf_comments(copy, *fdf);
        ASSERT_TRUE(imported) << imported.error().to_string();
        // The dump of the copy includes pop-ups while the expected text was made without them, so
        // equality also shows that the import added none.
        EXPECT_EQ(fdf_test_comments(copy), expected);
        // Importing the same file again replaces each named comment rather than adding one.
        ASSERT_TRUE(import_fdf_comments(copy, *fdf));
        const std::string twice = fdf_test_comments(copy);
        // The spaces around the names make the search match a whole NM entry; the reply-to=parent
        // text at the end of a line isn't counted as a second parent.
        for (const std::string name : {" NM=parent ", " NM=reply "}) {
            if (!replied)
                break;
            const std::size_t at = twice.find(name);
            EXPECT_NE(at, std::string::npos) << name;
            EXPECT_EQ(twice.find(name, at + 1), std::string::npos) << name;
        }
    }
}

// The written frame holds: every cross-reference entry points at its object, and a PDF tool
// reads every object back.
TEST(FdfComments, WrittenFileParsesInAnotherReader) {
    FOLIONIX_REQUIRE_CORPUS();
    cos::Document source = fdf_test_open("annots/highlight-square-popup.pdf");
    ASSERT_TRUE(fdf_test_add_reply(source));
    auto fdf = export_form_data(source, DataFormat::Fdf, true, false, "notes (1).pdf");
    ASSERT_TRUE(fdf);
    const std::string text(fdf->begin(), fdf->end());
    // The 10 skips the word startxref and its line break, and stoul stops reading at the end of
    // the digits. The search runs from the back because the offset stands near the end of the
    // file.
    const std::size_t xref = std::stoul(text.substr(text.rfind("startxref\n") + 10));
    ASSERT_EQ(text.compare(xref, 5, "xref\n"), 0);
    std::istringstream table(text.substr(xref + 5));
    std::uint32_t first = 1, count = 0;
    table >> first >> count;
    EXPECT_EQ(first, 0u);
    for (std::uint32_t number = 0; number < count; ++number) {
        std::string offset, generation, kind;
        table >> offset >> generation >> kind;
        // Entry 0 heads the list of free objects in a cross-reference table, so it has no object
        // to look up. Its three fields are still read, to leave the stream at entry 1.
        if (number == 0)
            continue;
        const std::string header = fmt::format("{} 0 obj\n", number);
        // Each offset must land exactly on the header of its own object: for entry 3 the text
        // there has to begin with "3 0 obj". An offset wrong by a single byte fails.
        EXPECT_EQ(text.compare(std::stoul(offset), header.size(), header), 0) << number;
    }
    // /Size counts entry 0 as well, so it equals the count given in the table's heading.
    EXPECT_NE(text.find(fmt::format("/Size {} /Root 1 0 R", count)), std::string::npos);

    // The checks on offsets above need no outside tool and have already run by now, so a machine
    // without mutool skips just the second half.
    if (::folionix::testing::command_output("command -v mutool").empty())
        GTEST_SKIP() << "no mutool";
    const std::filesystem::path path = ::folionix::testing::unique_temp_path("comments.fdf");
    std::ofstream(path, std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
    // Error output is merged into the normal output, so the complaints of the tool can be searched
    // together with the objects it shows.
    const std::string shown = ::folionix::testing::command_output(
        fmt::format("mutool show '{}' trailer 1 2 3 4 2>&1", path.string()));
    std::filesystem::remove(path);
    // The FDF header is not a PDF version marker, so mutool says so; nothing else may fail.
    std::istringstream lines(shown);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("error") && line.find("version marker") == std::string::npos)
            ADD_FAILURE() << line;
    // Object 1 is the catalog and the comments follow in page order. The reply was placed at the
    // head of the array, so it is object 2 and the comment it answers is object 3, which gives
    // /IRT 3 0 R. The parentheses in the file name must come out escaped.
    for (const char* part :
         {"/Root 1 0 R", "/Annots [ 2 0 R 3 0 R 4 0 R ]", "/F (notes \\(1\\).pdf)",
          "/Subtype /Highlight", "/Subtype /Square", "/IRT 3 0 R", "/Page 0"})
        EXPECT_NE(shown.find(part), std::string::npos) << part << "\n" << shown;
}

// What an FDF written elsewhere may hold: every case is a one-comment FDF imported into a
// two-page document, and the line it leaves (or nothing).
TEST(FdfComments, ForeignCommentsLandWhereTheirPageSays) {
    FOLIONIX_REQUIRE_CORPUS();
    // Builds a file with the comment as object 2; further objects are passed in more and start at
    // number 3. There is no cross-reference table, so the importer has to find the objects without
    // offsets.
    const auto fdf_of = [](std::string annot, std::string more = {}) {
        return "%FDF-1.2\n1 0 obj << /FDF << /Annots [2 0 R] >> >> endobj\n2 0 obj " + annot +
               " endobj\n" + more + "trailer << /Root 1 0 R >>\n%%EOF\n";
    };
    // Leaves out /Page, so that the cases can supply their own or, in one of them, none.
    const std::string square = "/Type /Annot /Subtype /Square /Rect [1 2 3 4] /NM (n) ";
    const struct {
        const char* what;
        std::string fdf;
        std::string expected;  // the comment line, or empty when it must be skipped
    } cases[] = {
        {"whole real page", fdf_of("<< " + square + "/Page 1.0 >>"), "page 1 Subtype=/Square"},
        {"indirect page", fdf_of("<< " + square + "/Page 3 0 R >>", "3 0 obj 1 endobj\n"),
         "page 1 Subtype=/Square"},
        {"fractional page", fdf_of("<< " + square + "/Page 1.5 >>"), ""},
        {"negative page", fdf_of("<< " + square + "/Page -1 >>"), ""},
        {"page past the end", fdf_of("<< " + square + "/Page 2 >>"), ""},
        {"no page", fdf_of("<< " + square + ">>"), ""},
        {"kind in small letters", fdf_of("<< /Subtype /square /Rect [1 2 3 4] /Page 0 >>"), ""},
        {"pop-up on its own", fdf_of("<< /Subtype /Popup /Rect [1 2 3 4] /Page 0 >>"), ""},
        {"widget", fdf_of("<< /Subtype /Widget /Rect [1 2 3 4] /Page 0 >>"), ""},
        {"rectangle too large for a number",
         fdf_of("<< /Subtype /Square /Rect [1 2 3 " + std::string(400, '9') + "] /Page 0 >>"), ""},
        {"appearance streams dropped",
         fdf_of("<< " + square + "/Page 0 /AP << /N 3 0 R >> >>",
                "3 0 obj << /Length 2 >> stream\nq\nendstream endobj\n"),
         "page 0 Subtype=/Square"},
        // A comment written as a stream is imported from its dictionary; its data is dropped.
        {"comment as a stream",
         fdf_of("<< " + square + "/Page 0 /Length 3 >> stream\nabc\nendstream"),
         "page 0 Subtype=/Square"},
        {"reply to itself", fdf_of("<< " + square + "/Page 0 /IRT 2 0 R >>"),
         "page 0 Subtype=/Square"},
        {"reference loop",
         fdf_of("<< " + square + "/Page 0 /X 3 0 R >>", "3 0 obj [2 0 R 3 0 R] endobj\n"),
         "page 0 Subtype=/Square"},
        // References find their object by number, whatever generation they give.
        {"page by a reference of another generation",
         fdf_of("<< " + square + "/Page 3 2 R >>", "3 0 obj 1 endobj\n"), "page 1 Subtype=/Square"},
        {"pop-up by reference",
         fdf_of("<< " + square + "/Page 0 /Popup 3 0 R >>",
                "3 0 obj << /Subtype /Popup /Rect [5 6 7 8] /Open true /Parent 2 0 R >> endobj\n"),
         "page 0 Subtype=/Square"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new target for each case keeps comments from earlier cases out of the dump and the
        // count.
        cos::Document target = fdf_test_without_annots(fdf_test_open("annots/annots-mixed.pdf"));
        auto count = import_fdf_comments(target, fdf_test_view(c.fdf));
        ASSERT_TRUE(count) << count.error().to_string();
        const std::string lines = fdf_test_comments(target);
        // A comment that can't be placed is skipped without an error, so the import succeeds with
        // a count of 0. For example, /Page 2 lies past the end of a document whose pages are 0 and
        // 1, while /Page 1.0 is accepted as page 1.
        EXPECT_EQ(*count, c.expected.empty() ? 0u : 1u) << lines;
        if (!c.expected.empty()) {
            EXPECT_TRUE(lines.starts_with(c.expected)) << lines;
        }
        // Matters for the comment that answers itself: it is imported, but its /IRT must be gone.
        EXPECT_EQ(lines.find("reply-to"), std::string::npos) << lines;
        EXPECT_EQ(lines.find("AP="), std::string::npos);
    }
    // The table looks at the start of the line, so the pop-up is checked here. This one has
    // neither /Subtype nor /Parent, and its rectangle and open state must still arrive.
    cos::Document target = fdf_test_without_annots(fdf_test_open("annots/annots-mixed.pdf"));
    ASSERT_TRUE(import_fdf_comments(
        target, fdf_test_view(fdf_of("<< " + square + "/Page 0 /Popup 3 0 R >>",
                                     "3 0 obj << /Rect [5 6 7 8] /Open true >> endobj\n"))));
    EXPECT_NE(fdf_test_comments(target).find("popup=[5, 6, 7, 8] open=true"), std::string::npos)
        << fdf_test_comments(target);
}

// A reply whose comment isn't in the file is linked to the document's comment of that name.
// The name in the file may be a text string or a name.
TEST(FdfComments, ReplyFindsItsCommentByName) {
    FOLIONIX_REQUIRE_CORPUS();
    for (const char* nm : {"(parent)", "/parent"}) {
        SCOPED_TRACE(nm);
        // The target keeps its own comments this time, and the added reply has given one of them
        // the name parent.
        cos::Document target = fdf_test_open("annots/highlight-square-popup.pdf");
        ASSERT_TRUE(fdf_test_add_reply(target));
        // Object 3 is not listed in /Annots, so it isn't a comment to import; it serves to carry
        // the name by which the reply's /IRT is matched.
        const std::string fdf =
            "%FDF-1.2\n1 0 obj << /FDF << /Annots [2 0 R] >> >> endobj\n"
            "2 0 obj << /Subtype /Text /Rect [0 0 9 9] /Page 0 /NM (answer) /IRT 3 0 R >> "
            "endobj\n3 0 obj << /Subtype /Highlight /NM " +
            std::string(nm) + " >> endobj\ntrailer << /Root 1 0 R >>\n";
        ASSERT_TRUE(import_fdf_comments(target, fdf_test_view(fdf)));
        const std::string lines = fdf_test_comments(target);
        // The dashes prove that the new comment has none of those entries, and the end of the line
        // proves that /IRT now leads to the document's own comment, since the file's object 3 was
        // not brought in.
        EXPECT_NE(lines.find("NM=answer T=- C=- IC=- CA=- F=- QuadPoints=- InkList=- Vertices=- "
                             "L=- LE=- Name=- reply-to=parent"),
                  std::string::npos)
            << lines;
    }
}

// Through the session: one undoable edit, and files that can't be used say why.
TEST(FdfComments, ImportIsOneUndoableEditAndBadFilesSayWhy) {
    FOLIONIX_REQUIRE_CORPUS();
    cos::Document source = fdf_test_open("annots/highlight-square-popup.pdf");
    auto fdf = export_form_data(source, DataFormat::Fdf, true, false, "source.pdf");
    ASSERT_TRUE(fdf);
    // Saved to bytes because the session opens a document from bytes, the same way as it would
    // open a file.
    auto stripped = fdf_test_without_annots(fdf_test_open("annots/highlight-square-popup.pdf"))
                        .save(cos::SaveOptions{});
    ASSERT_TRUE(stripped);
    Engine engine = testing::fixed_clock_engine();
    const auto id =
        engine.open_bytes("copy.pdf", std::nullopt, cos::make_buffer(std::move(*stripped)));
    ASSERT_TRUE(id);
    const auto import = [&](std::string name, cos::Bytes bytes) {
        return engine.apply_change(
            *id, EditOp{EditOp::ImportFormData{std::move(name), share_bytes(std::move(bytes))}});
    };
    ASSERT_TRUE(import("notes.fdf", *fdf));
    EXPECT_EQ(fdf_test_comments(*engine.find(*id)->document), fdf_test_comments(source, false));
    // A single undo must take away every imported comment, which shows that the import was
    // recorded as one edit however many comments it brought. It also leaves the document without
    // comments for the failing imports below.
    ASSERT_TRUE(engine.undo(*id));
    EXPECT_EQ(fdf_test_comments(*engine.find(*id)->document), "");

    std::string fan_out =
        "%FDF-1.2\n1 0 obj << /FDF << /Annots [2 0 R] >> >> endobj\n"
        "2 0 obj << /Subtype /Square /Rect [0 0 1 1] /Page 0 /X 3 0 R >> endobj\n";
    // Each object names the next one ten times: copied in place that is 10^15 values.
    for (int level = 3; level < 20; ++level) {
        fan_out += fmt::format("{} 0 obj [", level);
        for (int i = 0; i < 10; ++i)
            fan_out += fmt::format("{} 0 R ", level + 1);
        fan_out += "] endobj\n";
    }
    fan_out += "trailer << /Root 1 0 R >>\n";
    const auto as_bytes = [](std::string_view text) {
        return cos::Bytes(text.begin(), text.end());
    };
    const struct {
        const char* what;
        std::string contents;
        std::string error;
    } cases[] = {
        {"no trailer", "%FDF-1.2\n1 0 obj << /X 1 >> endobj\n", "the file can't be read: no /Root"},
        {"no FDF dictionary", "%FDF-1.2\n1 0 obj << /X 1 >> endobj\ntrailer << /Root 1 0 R >>\n",
         "this file isn't XFDF, FDF, XML or text form data"},
        {"nothing usable",
         "%FDF-1.2\n1 0 obj << /FDF << /Annots [<< /Subtype /Link >>] >> >> endobj\n"
         "trailer << /Root 1 0 R >>\n",
         "nothing in the file matches this document"},
        // The catalog is the trailer's /Root, never an object that merely looks like one.
        {"an FDF dictionary but no trailer",
         "%FDF-1.2\n1 0 obj << /FDF << /Fields [<< /T (a) /V (1) >>] >> >> endobj\n",
         "the file can't be read: no /Root"},
        {"a trailer without /Root",
         "%FDF-1.2\n1 0 obj << /FDF << /Fields [<< /T (a) /V (1) >>] >> >> endobj\n"
         "trailer << /Size 2 >>\n",
         "the file can't be read: no /Root"},
        {"cut short", "%FDF-1.2\n1 0 obj << /FDF << /Annots [ << /Subtype /Square /Rect [",
         "the file can't be read: no /Root"},
        {"copies without end", fan_out,
         "the file can't be read: its comments refer to too many objects"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto result = import("bad.fdf", as_bytes(c.contents));
        // A failed import must give the reason and leave the document alone. "Nothing usable" is
        // an error at this level, although import_fdf_comments itself reports skipped comments as
        // a count of 0.
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().to_string(), c.error);
        EXPECT_EQ(fdf_test_comments(*engine.find(*id)->document), "");
    }
}

// Button states are held in their text form ("#23" for "#"), FDF holds the name's bytes: another
// program's file must match the field's state, and ours must carry the real name.
TEST(FdfComments, ButtonStatesTravelAsTheirNamesBytes) {
    FOLIONIX_REQUIRE_CORPUS();
    cos::Document form = fdf_test_open("forms/field-types.pdf");
    // Gives checkbox2 a state whose name contains a number sign, the character that PDF name
    // syntax uses to start an escape.
    for (const forms::Field& field : forms::fields(form).fields)
        if (field.name == "checkbox2") {
            cos::Dictionary dict = *form.get_object(field.id.number)->as_dict();
            dict.set("V", cos::Object::name("A#B"));
            form.replace_object(field.id.number, field.id.generation, std::move(dict));
        }
    const auto written = export_form_data(form, DataFormat::Fdf, false, true, "a.pdf");
    ASSERT_TRUE(written);
    // The state A#B is held as A#23B and must be written as /A#23B. Escaping the held form once
    // more would give /A#2323B, which is a different name.
    EXPECT_NE(std::string(written->begin(), written->end()).find("/T (checkbox2) /V /A#23B >>"),
              std::string::npos);
    const std::string foreign =
        "%FDF-1.2\n1 0 obj << /FDF << /Fields [<< /T (box) /V /A#23B >>] >> >> endobj\n"
        "trailer << /Root 1 0 R >>\n";
    const auto read = read_fdf(fdf_test_view(foreign));
    ASSERT_TRUE(read);
    // Reading keeps the text form A#23B and doesn't decode it to A#B, so the value can be compared
    // with the state held for a field.
    EXPECT_EQ(*read, (std::vector<FieldData>{{"box", {"A#23B"}, true}}));
}

TEST(FdfComments, ExportDropsPageLinksAndRespectsItsLimits) {
    FOLIONIX_REQUIRE_CORPUS();
    cos::Document source = fdf_test_open("annots/line.pdf");
    const pages::Page page = pages::catalog_pages(source).front();
    const cos::ObjectId line =
        *source.resolve(*page.dict.get("Annots"))->as_array()->front().as_reference();
    cos::Dictionary dict = *source.get_object(line.number)->as_dict();
    // An action reaching back to the page must not drag the page into the file.
    dict.set("A", cos::Dictionary{{"S", cos::Object::name("GoTo")},
                                  {"D", cos::Array{page.id, cos::Object::name("Fit")}}});
    dict.set("P", page.id);
    source.replace_object(line.number, line.generation, std::move(dict));
    auto fdf = export_form_data(source, DataFormat::Fdf, true, false, "a.pdf");
    ASSERT_TRUE(fdf);
    const std::string text(fdf->begin(), fdf->end());
    EXPECT_NE(text.find("/Page 0"), std::string::npos) << text;
    // The space after /P keeps the search from matching the /Page entry that the file is supposed
    // to have.
    EXPECT_EQ(text.find("/P "), std::string::npos) << text;
    EXPECT_EQ(text.find("/Type /Page"), std::string::npos) << text;
    // The destination keeps its shape: the page reference is still there, but it leads to an
    // object written as null, so neither the page nor anything it refers to enters the file.
    EXPECT_NE(text.find("/D [4 0 R /Fit]"), std::string::npos) << text;
    EXPECT_NE(text.find("4 0 obj\nnull\nendobj"), std::string::npos) << text;

    // The file name has 8388609 characters, one more than 8 MiB, and that is already enough to
    // reach the limit. The export then returns an error and no partial output.
    const auto too_long =
        export_form_data(source, DataFormat::Fdf, true, false, std::string((8u << 20) + 1, 'a'));
    ASSERT_FALSE(too_long);
    EXPECT_EQ(too_long.error().to_string(),
              "FDF export exceeds the 64 MiB data limit; no data was exported");
}

// The first comment of annots/line.pdf given an entry /X, through the session as the export
// command reads it: the writer's limits reach the user as a failed write, with their own texts.
TEST(FdfComments, ExportLimitsAndTypeChainsAsTheUserSeesThem) {
    FOLIONIX_REQUIRE_CORPUS();
    // A chain of `length` references from the comment's /X << /Type ... >>; the last object
    // holds `end`, or, for an end of none, a reference back to the chain's first object.
    const auto type_chain = [](cos::Document& doc, std::size_t length,
                               std::optional<cos::Object> end) {
        // The objects are created first and filled afterwards, because each one names the next and
        // the last may name the first. With a length of 64 and an end of /Page, the /Type entry is
        // reference 1 and object 64 holds the name, so 64 references lead to it. With no end,
        // object 64 holds a 65th reference back to the first.
        std::vector<cos::ObjectId> ids;
        for (std::size_t i = 0; i < length; ++i) ids.push_back(doc.add_object(cos::Object()));
        for (std::size_t i = 0; i < length; ++i) {
            cos::Object value = i + 1 < length ? cos::Object(ids[i + 1])
                                : end          ? *end
                                               : cos::Object(ids.front());
            doc.replace_object(ids[i].number, ids[i].generation, std::move(value));
        }
        return cos::Object(cos::Dictionary{{"Type", ids.front()}});
    };
    // Wraps the number 7 in the given count of arrays. With 63 arrays the number itself is at
    // depth 64, the last one allowed; one more array puts it at depth 65.
    const auto nested = [](std::size_t arrays) {
        cos::Object value(7);
        for (std::size_t i = 0; i < arrays; ++i) value = cos::Array{std::move(value)};
        return value;
    };
    const std::string too_deep = "FDF export exceeds the 64 direct nesting levels limit; no data was exported";
    const std::string too_long = "FDF export exceeds the 64 Type reference levels limit; no data was exported";
    const struct {
        const char* what;
        std::function<cos::Object(cos::Document&)> value;
        std::string error;  // empty: exported, its /X as `written`
        std::string written;
    } cases[] = {
        {"a value at depth 64", [&](cos::Document&) { return nested(63); }, "", ""},
        {"a value at depth 65", [&](cos::Document&) { return nested(64); }, too_deep, ""},
        {"a page behind 64 references",
         [&](cos::Document& doc) { return type_chain(doc, 64, cos::Object::name("Page")); }, "",
         "/X null"},
        {"a page behind 65 references",
         [&](cos::Document& doc) { return type_chain(doc, 65, cos::Object::name("Page")); },
         too_long, ""},
        {"a 65th reference back into the chain",
         [&](cos::Document& doc) { return type_chain(doc, 64, std::nullopt); }, "", "/X <</Type"},
        {"a 65th reference of an old generation",
         [&](cos::Document& doc) {
             // A first chain of one object supplies an existing object number. The last object of
             // the second chain then refers to that number under generation 1. This is a 65th
             // reference, yet the export must succeed and write the dictionary.
             const cos::ObjectId first = *type_chain(doc, 1, cos::Object()).as_dict()->get("Type")
                                              ->as_reference();
             return type_chain(doc, 64, cos::Object(cos::ObjectId{first.number, 1}));
         },
         "", "/X <</Type"},
    };
    // Read once and handed to every engine; each case opens its own document from these bytes, so
    // the edits of one case don't show in the next.
    const cos::SharedBuffer original = testing::read_file(testing::kCorpus / "annots/line.pdf");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine = testing::fixed_clock_engine();
        const auto id = engine.open_bytes("line.pdf", std::nullopt, original);
        ASSERT_TRUE(id);
        ASSERT_TRUE(folionix::testing::commit(engine, *id, "test", [&](cos::Document& doc) -> Result<void> {
            const pages::Page page = pages::catalog_pages(doc).front();
            const cos::ObjectId line =
                *doc.resolve(*page.dict.get("Annots"))->as_array()->front().as_reference();
            cos::Dictionary dict = *doc.get_object(line.number)->as_dict();
            dict.set("X", c.value(doc));
            doc.replace_object(line.number, line.generation, std::move(dict));
            return {};
        }));
        const auto fdf = engine.export_form_data(*id, DataFormat::Fdf, true, false);
        // The session puts its own words in front of the writer's text. A successful export is
        // mapped to an empty string below, so one comparison covers both outcomes and prints the
        // error if an export fails unexpectedly.
        const std::string failed_write =
            c.error.empty() ? c.error : "the edited document could not be written: " + c.error;
        EXPECT_EQ(fdf ? std::string() : fdf.error().to_string(), failed_write);
        if (fdf) {
            // For the page behind 64 references the file must hold "/X null": the /Type chain was
            // followed, found to end in a page, and the dictionary was replaced. The chains that
            // don't end in a page keep their dictionary, so "/X <</Type" is expected.
            EXPECT_NE(std::string(fdf->begin(), fdf->end()).find(c.written), std::string::npos)
                << std::string(fdf->begin(), fdf->end()).substr(0, 400);
        }
    }

    // A file never holds a stream inside another object; a document built in memory can.
    cos::Document source = fdf_test_open("annots/line.pdf");
    const pages::Page page = pages::catalog_pages(source).front();
    const cos::ObjectId line =
        *source.resolve(*page.dict.get("Annots"))->as_array()->front().as_reference();
    cos::Dictionary dict = *source.get_object(line.number)->as_dict();
    dict.set("X", cos::Stream::new_flate(cos::Dictionary{}, cos::Bytes{1, 2, 3}));
    source.replace_object(line.number, line.generation, std::move(dict));
    // Calls the exporter itself and not the session, so the message lacks the words about the
    // edited document and has the opening used for unreadable files.
    const auto direct = export_form_data(source, DataFormat::Fdf, true, false, "a.pdf");
    ASSERT_FALSE(direct);
    EXPECT_EQ(direct.error().to_string(),
              "the file can't be read: FDF export encountered a direct stream");
}

}  // namespace
}  // namespace folionix::engine::exchange
