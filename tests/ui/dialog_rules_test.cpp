// The rules behind the main window's dialogs and prompts: widths and button rows of the host,
// which addresses a prompt may offer, and what the page dialogs' choices turn into.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ui/dialogs/dialog_frame.hpp"
#include "ui/dialogs/page_dialogs.hpp"
#include "ui/dialogs/prompt_rules.hpp"

namespace folionix::ui::dialogs {
namespace {

// Each row pairs a dialog with its width, and the two are compared exactly, which works because
// these whole numbers have exact float values. A mismatch prints the dialog's name, since the loop
// would otherwise not show which row failed.
TEST(DialogFrame, ContentWidthsFollowTheDialog) {
    const std::pair<Dialog, float> cases[] = {
        {Dialog::About, 780},          {Dialog::RedactProps, 780},   {Dialog::Properties, 640},
        {Dialog::JsConsole, 640},      {Dialog::DocumentJs, 640},    {Dialog::ActionWizard, 620},
        {Dialog::FieldProps, 600},     {Dialog::BulkFieldProps, 600}, {Dialog::Print, 820},
        {Dialog::Marks, 720},          {Dialog::CertificateViewer, 700},
        {Dialog::RemoveHidden, 440},   {Dialog::Sanitize, 440},      {Dialog::RedactSearch, 420},
        {Dialog::RedactApply, 420},    {Dialog::Split, 520},         {Dialog::RotatePages, 520},
        {Dialog::Recovery, 520},       {Dialog::LinkProps, 520},
    };
    for (const auto& [dialog, width] : cases)
        EXPECT_EQ(content_width(dialog), width) << settings::printed_name(dialog);
}

// Only the labels are compared, as an ordered list, so swapping the confirming and the dismissing
// button fails just as a wrong label does.
TEST(DialogFrame, StandardRowChoosesItsButtonsByDialog) {
    const auto labels = [](Dialog dialog, bool ok) {
        std::vector<std::string_view> out;
        // The row returned by standard_buttons is gone after this loop while the collected views
        // live on, so a label has to refer to text that outlives the row, such as a string
        // literal.
        for (const FooterButton& b : standard_buttons(dialog, ok))
            out.push_back(b.label);
        return out;
    };
    using L = std::vector<std::string_view>;
    EXPECT_EQ(labels(Dialog::Split, false), (L{"Split", "Cancel"}));
    EXPECT_EQ(labels(Dialog::NumberPages, false), (L{"OK", "Cancel"}));
    EXPECT_EQ(labels(Dialog::Recovery, false), (L{"Recover", "Discard"}));
    EXPECT_EQ(labels(Dialog::Properties, true), (L{"OK", "Cancel"}));
    EXPECT_EQ(labels(Dialog::About, false), (L{"Close"}));
    // Rotate pages draws its own buttons while Recovery takes the standard row, so footer_of has
    // to separate the two.
    EXPECT_EQ(footer_of(Dialog::RotatePages), Footer::Own);
    EXPECT_EQ(footer_of(Dialog::Recovery), Footer::Standard);
}

TEST(LinkPrompt, MailAddressesAreKnownByTheirSchemeInAnyCase) {
    const std::pair<std::string_view, bool> cases[] = {
        {"MAILTO:a@b.example", true}, {"mailto:a@b.example", true}, {"MailTo:x", true},
        {"mailto", false},            {"mail", false},              {"", false},
        {"https://mailto:x", false},
    };
    for (const auto& [address, mail] : cases)
        EXPECT_EQ(is_mail_address(address), mail) << address;
    EXPECT_EQ(link_prompt_texts(true).confirm, "Open email app");
    EXPECT_EQ(link_prompt_texts(false).title, "Open this web page?");
    EXPECT_EQ(source_text(LinkSource::Script), "A script");
}

// Only checked addresses reach the user, and a prompt already waiting is never replaced.
TEST(LinkPrompt, OfferStoresOnlySafeAddressesOneAtATime) {
    // The same optional is passed to each offer, so the order of the calls matters: the refusals
    // have to leave it empty for the later offer to be stored.
    std::optional<LinkPrompt> link;
    EXPECT_EQ(offer_link(link, false, "javascript:alert(1)", LinkSource::Link), LinkOffer::Refused);
    EXPECT_EQ(offer_link(link, false, "file:///etc/passwd", LinkSource::Link), LinkOffer::Refused);
    EXPECT_FALSE(link);
    // With the second argument true the answer is Busy even though no link is held and the address
    // is acceptable, and nothing is stored for later.
    EXPECT_EQ(offer_link(link, true, "https://example.org/", LinkSource::Link), LinkOffer::Busy);
    EXPECT_FALSE(link);
    // The surrounding spaces are dropped before storing, so the address kept is the bare one
    // checked below.
    EXPECT_EQ(offer_link(link, false, "  https://example.org/a  ", LinkSource::Button),
              LinkOffer::Stored);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->address, "https://example.org/a");
    // This time the link already held causes Busy, although the flag is false. Address and source
    // both stay those of the first offer, so the prompt can't show one link's address with
    // another's origin.
    EXPECT_EQ(offer_link(link, false, "https://other.example/", LinkSource::Link), LinkOffer::Busy);
    EXPECT_EQ(link->address, "https://example.org/a");
    EXPECT_EQ(link->source, LinkSource::Button);
}

// Eighty characters is the longest name left alone. In a longer one the cut falls in the middle,
// so that the ending with its extension stays readable: the last 20 characters here are sixteen
// z's and ".pdf", and the word "middle" is what drops out.
TEST(UnsavedPrompt, LongNamesAreShortenedWithoutSplittingACharacter) {
    const std::string eighty(80, 'a');
    EXPECT_EQ(shortened_name(eighty), eighty);
    // 81 characters: the first 59, "…" and the last 20, 80 in all.
    const std::string long_name = std::string(59, 'a') + "middle" + std::string(16, 'z') + ".pdf";
    EXPECT_EQ(shortened_name(long_name), std::string(59, 'a') + "…" + std::string(16, 'z') + ".pdf");
    // Two-byte letters are counted and cut as characters.
    std::string letters;
    // This makes 60 "é" and 21 "ü", 162 bytes in UTF-8. The first 59 characters take 118 bytes and
    // the last 20 take 40, so the tail starts at byte 122, and the four bytes between are one "é"
    // and one "ü". Counting bytes instead of characters would cut at other places.
    for (int i = 0; i < 81; ++i)
        letters += i < 60 ? "é" : "ü";
    EXPECT_EQ(shortened_name(letters), letters.substr(0, 118) + "…" + letters.substr(122));
}

// Ages are rounded down: 3599 seconds is 59 minutes, and 3600 is the first full hour. Hours are
// the largest unit, so two days read as 48 h. A time 500 seconds in the future has to be caught
// before subtracting, because the unsigned difference would wrap to a huge age.
TEST(RecoveryRows, AgeTextsChangeAtTheMinuteAndHourBounds) {
    const std::uint64_t now = 1'000'000;
    const std::pair<std::uint64_t, std::string> cases[] = {
        {now - 59, "just now"},   {now - 60, "1 min ago"},    {now - 3599, "59 min ago"},
        {now - 3600, "1 h ago"},  {now - 2 * 86400, "48 h ago"}, {now + 500, "just now"},
    };
    for (const auto& [saved, text] : cases)
        EXPECT_EQ(snapshot_age_text(saved, now), text) << saved;
}

// Only the size is filled in, since the orientation filter tested below works from width and
// height.
engine::PageInfo page(float width, float height) {
    engine::PageInfo info;
    info.width = width;
    info.height = height;
    return info;
}

// Five pages: portrait, landscape, square, portrait, landscape.
std::vector<engine::PageInfo> five_pages() {
    return {page(612, 792), page(792, 612), page(500, 500), page(612, 792), page(792, 612)};
}

// Returns the page indexes of the edit that the choices produce, or an empty list when there is no
// edit, so a case expecting no pages passes when rotate_edit declines. The angle is checked here
// too, which covers each case that yields an edit.
std::vector<std::uint64_t> rotated_pages(const RotateOptions& choices, const PageScope& scope,
                                         const std::vector<engine::PageInfo>& pages) {
    const auto edit = rotate_edit(choices, scope, pages);
    if (!edit)
        return {};
    const auto& op = std::get<engine::EditOp::RotatePages>(edit->data);
    EXPECT_EQ(op.degrees, static_cast<std::int64_t>(choices.angle));
    return op.pages;
}

// The numbers in the choices are angle, first page and last page, then after the page choice the
// parity filter (1 even, 2 odd) and the orientation filter (1 landscape, 2 portrait), with 0 for
// no filter. First and last page count from 1, while selection, current page and result count from
// 0. Even page numbers 2 and 4 therefore come out as 1 and 3, and a range of 3 to 50 in five pages
// as 2, 3 and 4.
TEST(RotateDialog, ChoicesAndFiltersNameThePagesTurned) {
    using P = std::vector<std::uint64_t>;
    const auto pages = five_pages();
    struct Case {
        const char* what;
        RotateOptions choices;
        std::set<std::uint64_t> selection;
        std::uint64_t current = 0;
        P turned;
    };
    const Case cases[] = {
        {"all, even page numbers", {90, 1, 5, PageChoice::All, 1, 0}, {}, 0, P{1, 3}},
        {"all, odd page numbers", {180, 1, 5, PageChoice::All, 2, 0}, {}, 0, P{0, 2, 4}},
        {"square counts as portrait", {90, 1, 5, PageChoice::All, 0, 2}, {}, 0, P{0, 2, 3}},
        {"landscape skips the square", {270, 1, 5, PageChoice::All, 0, 1}, {}, 0, P{1, 4}},
        {"range past the end stops at the last page", {90, 3, 50, PageChoice::Range, 0, 0}, {}, 0,
         P{2, 3, 4}},
        {"a first page of 0 counts as 1", {90, 0, 2, PageChoice::Range, 0, 0}, {}, 0, P{0, 1}},
        {"empty selection turns the current page", {90, 1, 5, PageChoice::Selection, 0, 0}, {}, 3,
         P{3}},
        {"selection in page order", {90, 1, 5, PageChoice::Selection, 0, 0}, {4, 1}, 0, P{1, 4}},
        {"odd pages of a selection of page 2: none", {90, 1, 5, PageChoice::Selection, 2, 0},
         {1}, 0, P{}},
        {"even pages of range 1 to 1: none", {90, 1, 1, PageChoice::Range, 1, 0}, {}, 0, P{}},
    };
    for (const Case& c : cases) {
        // The scope holds the page count, the selection and the current page. The selection is a
        // set, so {4, 1} is already ordered when it is read.
        PageScope scope{5, c.selection, c.current};
        EXPECT_EQ(rotated_pages(c.choices, scope, pages), c.turned) << c.what;
    }
}

// One options object is prepared twice, as when the dialog is opened again for another document.
// The page choice and the range end are set afresh on each opening, so the 7 and the Selection
// left by the first call must not survive into the three-page scope.
TEST(RotateDialog, OpeningPreselectsTheSelectionAndEndsTheRangeAtTheLastPage) {
    RotateOptions choices;
    choices.angle = 270;
    prepare_rotate(choices, PageScope{7, {1, 2}, 0});
    EXPECT_EQ(choices.choice, PageChoice::Selection);
    EXPECT_EQ(choices.to, 7u);
    EXPECT_EQ(choices.angle, 270u);  // the direction stays as last chosen
    prepare_rotate(choices, PageScope{3, {}, 0});
    EXPECT_EQ(choices.choice, PageChoice::All);
    EXPECT_EQ(choices.to, 3u);
}

// An empty selection stands for the current page, here 6, and a selection takes precedence over
// it. The count text uses the singular for exactly 1, so 0 takes the plural.
TEST(ExtractDialog, CountsTheSelectionOrTheCurrentPage) {
    EXPECT_EQ(extract_page_list(PageScope{10, {}, 6}, true), (std::vector<std::uint64_t>{6}));
    EXPECT_EQ(extract_page_list(PageScope{10, {8, 1, 4}, 0}, true),
              (std::vector<std::uint64_t>{1, 4, 8}));
    EXPECT_TRUE(extract_page_list(PageScope{}, false).empty());
    EXPECT_EQ(extract_count_text(1), "1 page selected.");
    EXPECT_EQ(extract_count_text(12), "12 pages selected.");
    EXPECT_EQ(extract_count_text(0), "0 pages selected.");
}

// A plan exists only where the choices would make more than one file, apart from the file size
// mode. Ten pages at 3 per file give 3 + 3 + 3 + 1, so four files; a cut before the first page
// adds none, so cuts at indexes 0 and 4 give two files, though the plan still lists both.
TEST(SplitDialog, PlanAndSummaryFollowTheMode) {
    struct Case {
        const char* what;
        SplitChoices choices;
        std::uint64_t pages;
        std::set<std::uint64_t> selection;
        std::vector<std::uint64_t> bookmarks;
        std::optional<SplitRequest> plan;
        std::string summary;
    };
    using R = SplitRequest;
    const Case cases[] = {
        {"3 per file of 10", {SplitMode::PagesPerFile, 3, 10}, 10, {}, {}, R{R::EveryN{3}},
         "Creates 4 files from 10 pages."},
        {"10 per file of 10 is no split", {SplitMode::PagesPerFile, 10, 10}, 10, {}, {},
         std::nullopt, "Creates 1 file from 10 pages."},
        {"before pages 1 and 5", {SplitMode::BeforeSelected, 1, 10}, 10, {0, 4}, {},
         R{R::AtPages{{0, 4}}}, "Creates 2 files from 10 pages."},
        {"before page 1 only", {SplitMode::BeforeSelected, 1, 10}, 10, {0}, {}, std::nullopt,
         "Creates 1 file from 10 pages."},
        {"bookmarks all on page 1", {SplitMode::Bookmarks, 1, 10}, 10, {}, {0, 0}, std::nullopt,
         "Creates 1 file from 10 pages."},
        {"bookmarks on pages 1 and 6", {SplitMode::Bookmarks, 1, 10}, 10, {}, {0, 5},
         R{R::TopLevelBookmarks{}}, "Creates 2 files from 10 pages."},
        {"file size always splits", {SplitMode::FileSize, 1, 0.05}, 1, {}, {},
         R{R::MaxBytes{52428}}, "Each file holds as many of the 1 pages as fit."},
    };
    // Each case is copied because split_view takes the choices by reference and may change their
    // mode, which a const element would not allow.
    for (Case c : cases) {
        const SplitView view = split_view(c.choices, c.pages, c.selection, c.bookmarks);
        EXPECT_EQ(view.plan, c.plan) << c.what;
        EXPECT_EQ(view.summary, c.summary) << c.what;
    }
}

// The mode is changed in the caller's choices as well as in the plan, so the dialog shows the mode
// that is really used. The pages per file value of 2 that was already there then decides the
// split.
TEST(SplitDialog, EmptySelectionFallsBackToPagesPerFile) {
    SplitChoices choices{SplitMode::BeforeSelected, 2, 10};
    const SplitView view = split_view(choices, 4, {}, {});
    EXPECT_EQ(choices.mode, SplitMode::PagesPerFile);
    EXPECT_EQ(view.plan, (SplitRequest{SplitRequest::EveryN{2}}));
}

// A twentieth of a megabyte is 52428.8 bytes, and the fraction is dropped. Negative, NaN and
// oversized values need handling before the conversion, since casting a double that doesn't fit
// the integer type is undefined behaviour.
TEST(SplitDialog, MegabytesBecomeWholeBytesWithSaturation) {
    EXPECT_EQ(megabytes_to_bytes(1), 1048576u);
    EXPECT_EQ(megabytes_to_bytes(0.05), 52428u);  // towards zero
    EXPECT_EQ(megabytes_to_bytes(-3), 0u);
    EXPECT_EQ(megabytes_to_bytes(std::nan("")), 0u);
    EXPECT_EQ(megabytes_to_bytes(1e300), std::numeric_limits<std::uint64_t>::max());
}

}  // namespace
}  // namespace folionix::ui::dialogs

namespace folionix::ui::dialogs {
namespace {

organize::boxes::PageBoxes boxes_with_crop(organize::boxes::Rect crop) {
    const organize::boxes::Rect media{0, 0, 612, 792};
    // Bleed, trim and art boxes not written default to the crop box.
    return {media, crop, crop, crop, crop};
}

// The reference points into op, so op has to outlive its use. Any other kind of edit makes
// std::get throw, which fails the test.
const engine::BoxChange& change_of(const engine::EditOp& op) {
    return std::get<engine::EditOp::SetPageBoxes>(op.data).change;
}

// All-zero margins remove a box only when its default is the MediaBox the margins start from.
TEST(PageBoxesDialog, ZeroMarginsRemoveOnlyABoxThatFallsBackToTheMediaBox) {
    const std::vector<organize::boxes::PageBoxes> cropped{boxes_with_crop({10, 20, 582, 752})};
    const std::vector<organize::boxes::PageBoxes> plain{boxes_with_crop({0, 0, 612, 792})};
    struct Case {
        const char* what;
        BoxKind kind;
        const std::vector<organize::boxes::PageBoxes>* pages;
        bool removes;
    };
    // Removing the trim box of the cropped page would let it fall back to the crop box {10, 20,
    // 582, 752}, not to the full page that zero margins ask for, so a box has to be written there.
    // On the uncropped page both are the same rectangle and removal is enough. The MediaBox has no
    // such fallback and is kept.
    const Case cases[] = {
        {"trim box of a cropped page", BoxKind::Trim, &cropped, false},
        {"art box of a cropped page", BoxKind::Art, &cropped, false},
        {"crop box", BoxKind::Crop, &cropped, true},
        {"trim box of an uncropped page", BoxKind::Trim, &plain, true},
        {"media box", BoxKind::Media, &plain, false},
    };
    for (const Case& c : cases) {
        PageBoxChoices choices;
        choices.kind = c.kind;
        const engine::EditOp op = page_boxes_edit(choices, *c.pages, 0);
        EXPECT_EQ(std::holds_alternative<engine::BoxChange::Remove>(change_of(op).change), c.removes)
            << c.what;
        EXPECT_EQ(std::get<engine::EditOp::SetPageBoxes>(op.data).box_kind,
                  static_cast<std::uint8_t>(c.kind));
    }
}

// Margins are distances from the MediaBox edges in points: 612 - 594 and 792 - 774 both give 18.
// An inset as small as 0.004 reads as 0 too, so a tiny rounding difference doesn't show up as a
// margin.
TEST(PageBoxesDialog, MarginsAreReadInsideTheMediaBoxAndShownInTheUnit) {
    const auto boxes = boxes_with_crop({18, 18, 594, 774});
    EXPECT_EQ(box_margins(boxes, BoxKind::Trim), (std::array<double, 4>{18, 18, 18, 18}));
    EXPECT_EQ(box_margins(boxes, BoxKind::Media), (std::array<double, 4>{0, 0, 0, 0}));
    EXPECT_NEAR(18 * box_units[1].per_point, 6.35, 1e-9);  // mm
    EXPECT_NEAR(18 * box_units[0].per_point, 0.25, 1e-9);  // in
    // A box reaching past the MediaBox reads as no margin, never a negative one.
    EXPECT_EQ(box_margins(boxes_with_crop({-5, 0.004, 612, 792}), BoxKind::Crop),
              (std::array<double, 4>{0, 0, 0, 0}));
}

// A range whose start lies after its end names no pages and is not swapped. From 9 to 40 in ten
// pages gives indexes 8 and 9, and a current page of 30 falls back to the last index, 9.
TEST(PageBoxesDialog, RangeNamesItsPages) {
    PageBoxChoices choices;
    choices.range = BoxRange::Range;
    choices.from = 4;
    choices.to = 2;
    EXPECT_TRUE(box_pages(choices, 0, 10).empty());
    choices.from = 9;
    choices.to = 40;
    EXPECT_EQ(box_pages(choices, 0, 10), (std::vector<std::uint64_t>{8, 9}));
    choices.range = BoxRange::Current;
    EXPECT_EQ(box_pages(choices, 30, 10), (std::vector<std::uint64_t>{9}));
}

}  // namespace
}  // namespace folionix::ui::dialogs
