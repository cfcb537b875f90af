// The link dialog's address check and edits, the page mapping a drawn link rectangle goes
// through, the comment properties' edits and the custom stamp form.
#include <gtest/gtest.h>

#include "ui/canvas/page_coordinates.hpp"
#include "ui/dialogs/comment_props.hpp"
#include "ui/dialogs/link_dialog.hpp"
#include "ui/dialogs/stamp_dialog.hpp"

namespace folionix::ui {
namespace {

using engine::EditOp;

TEST(LinkAddress, OnlyCompleteWebAndMailAddressesPass) {
    struct Case {
        std::string_view address;
        bool accepted;
    };
    const Case cases[] = {
        {"https://", false},
        {"  https://  ", false},
        {"ab", false},
        {"", false},
        {"https://example.com/a?b=c", true},
        {" http://example.org ", true},
        {"www.example.com", true},  // written with https:// by the link writer
        {"mailto:someone@example.com", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"data:text/html,<b>x</b>", false},
        {"abcd", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!links::address_problem(c.address), c.accepted) << c.address;
    EXPECT_EQ(links::address_problem("https://"), "Type the web address.");
    // The browser gets the address as one word: a space inside a web address is refused with
    // its reason, while a mail address's subject may hold spaces.
    EXPECT_EQ(links::address_problem("https://example.org/annual report.pdf"),
              "A web address can't hold a space: write it as %20.");
    EXPECT_FALSE(links::address_problem("https://example.org/annual%20report.pdf"));
    EXPECT_FALSE(links::address_problem("mailto:a@example.org?subject=Annual report"));
    const auto refused = links::address_problem("javascript:alert(1)");
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find("javascript"), std::string::npos) << *refused;
}

// The field opens with "https://" in it: a whole address typed or pasted after it must not be
// written as "https://https://…", a link that opens nowhere.
TEST(LinkDialog, AWholeAddressTypedAfterThePresetReplacesIt) {
    const struct {
        std::string_view typed, written;
    } cases[] = {
        {"https://https://example.org/report", "https://example.org/report"},
        {"https://http://example.org/", "http://example.org/"},
        {"https://HTTPS://example.org/", "HTTPS://example.org/"},
        {"https://mailto:someone@example.org", "mailto:someone@example.org"},
        {" https://https://example.org ", "https://example.org"},
        {"https://example.org/https://x", "https://example.org/https://x"},
        {"https://example.org:8080/", "https://example.org:8080/"},
        // Pasted after the preset with the spaces around the copied address.
        {"https://  https://example.org/report  ", "https://example.org/report"},
        {"https:// example.org/report ", "https://example.org/report"},
        {"www.example.org", "https://www.example.org"},
    };
    for (const auto& c : cases) {
        links::LinkDialogState s = links::new_link_state(0, {0, 0, 10, 10});
        s.web_address = std::string(c.typed);
        ASSERT_TRUE(links::link_valid(s)) << c.typed;
        const EditOp op = link_ui::link_edit(s);
        const auto* add = std::get_if<EditOp::AddLink>(&op.data);
        ASSERT_NE(add, nullptr);
        const std::string& address = std::get<engine::LinkTarget::Web>(add->target.target).address;
        // The link writer gives a bare www. host its https:// itself.
        EXPECT_EQ(address == "www.example.org" ? "https://" + address : address, c.written)
            << c.typed;
    }
}

TEST(LinkDialog, NewLinkEditsAndValidity) {
    links::LinkDialogState s = links::new_link_state(2, {300, 700, 100, 650});
    EXPECT_EQ(s.rect, (std::array<double, 4>{100, 650, 300, 700})) << "corners ordered";
    EXPECT_FALSE(links::link_valid(s)) << "opens with https:// only";
    s.web_address = " https://example.com ";
    ASSERT_TRUE(links::link_valid(s));
    EditOp op = link_ui::link_edit(s);
    const auto* add = std::get_if<EditOp::AddLink>(&op.data);
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(std::get<engine::LinkTarget::Web>(add->target.target).address, "https://example.com");
    EXPECT_EQ(add->page, 2u);
    EXPECT_EQ(add->rect, (engine::Rect{100, 650, 300, 700}));
    EXPECT_EQ(add->look.highlight, 1) << "Invert";
    EXPECT_FALSE(add->look.visible);

    // A page target is valid whatever the address holds.
    s.web_address = "javascript:void(0)";
    s.web_choice = false;
    s.target_page = 4;
    ASSERT_TRUE(links::link_valid(s));
    op = link_ui::link_edit(s);
    EXPECT_EQ(std::get<engine::LinkTarget::Page>(std::get<EditOp::AddLink>(op.data).target.target).page, 3u);
}

TEST(LinkDialog, ExistingLinkKeepsAnActionItCannotEdit) {
    annot::LinkInfo link;
    link.page = 1;
    link.index = 4;
    link.rect = {10, 20, 30, 40};
    link.target = annot::OtherTarget{"Launch"};
    link.style.visible = true;
    link.style.width = 2;
    link.style.dashed = true;
    links::LinkDialogState s = links::existing_link_state(link);
    EXPECT_TRUE(s.keep_action);
    EXPECT_TRUE(links::link_valid(s));
    EXPECT_EQ(links::thickness_label(s.appearance.width), "Medium");
    EXPECT_EQ(links::line_style_label(s.appearance), "Dashed");
    s.appearance.visible = false;
    const EditOp op = link_ui::link_edit(s);
    const auto* change = std::get_if<EditOp::ChangeLinkProperties>(&op.data);
    ASSERT_NE(change, nullptr);
    EXPECT_FALSE(change->target) << "the existing action stays";
    EXPECT_EQ(change->index, 4u);
    EXPECT_EQ(change->page, 1u);
    ASSERT_TRUE(change->look);
    EXPECT_FALSE(change->look->visible);

    link.target = annot::PageTarget{6};
    s = links::existing_link_state(link);
    EXPECT_FALSE(s.web_choice);
    EXPECT_EQ(s.target_page, 7u);
    EXPECT_EQ(s.web_address, "https://");
}

// A rectangle dragged on the screen comes back in page units whatever the view rotation: the
// link tool orders the two converted corners.
TEST(LinkRectangle, CornersMapUnderViewRotation) {
    engine::PageInfo page;
    page.x1 = 612;
    page.y1 = 792;
    page.width = 612;
    page.height = 792;
    const canvas::DocumentPages document{{&page, 1}};
    struct Case {
        std::uint16_t rotation;
        canvas::ScreenRect screen;  // the whole shown page
    };
    const Case cases[] = {{0, {{100, 100}, {406, 496}}},
                          {90, {{100, 100}, {496, 406}}},
                          {180, {{100, 100}, {406, 496}}},
                          {270, {{100, 100}, {496, 406}}}};
    for (const Case& c : cases) {
        const canvas::PagePlacement placement{c.screen, 612, 792, c.rotation};
        const canvas::DrawnPage drawn{0, placement, document};
        const geom::Rect whole = drawn.screen_to_page_rect(c.screen);
        EXPECT_NEAR(whole.x0, 0, 0.01) << c.rotation;
        EXPECT_NEAR(whole.y0, 0, 0.01) << c.rotation;
        EXPECT_NEAR(whole.x1, 612, 0.01) << c.rotation;
        EXPECT_NEAR(whole.y1, 792, 0.01) << c.rotation;
    }
    // Unturned, the top-left screen corner is the box's left and top edges.
    const canvas::PagePlacement upright{cases[0].screen, 612, 792, 0};
    const canvas::DrawnPage drawn{0, upright, document};
    const geom::Point corner = drawn.screen_to_page_point({100, 100});
    EXPECT_NEAR(corner.x, 0, 0.01);
    EXPECT_NEAR(corner.y, 792, 0.01);
    // Turned a quarter, the same screen corner is another page corner.
    const canvas::PagePlacement turned{cases[1].screen, 612, 792, 90};
    const geom::Point other =
        canvas::DrawnPage{0, turned, document}.screen_to_page_point({100, 100});
    EXPECT_FALSE(std::abs(other.x - 0) < 0.01 && std::abs(other.y - 792) < 0.01);
}

comment_props::CommentPropsForm comment_form(bool locked) {
    annot::CommentStyle style;
    style.subtype = "Square";
    style.colour = comment_props::Rgb{1, 0, 0};
    style.opacity = 0.5;
    style.border_width = 1;
    style.author = "Ann";
    style.subject = "Box";
    style.restylable = true;
    style.fillable = true;
    style.locked = locked;
    return comment_props::form_for(style, engine::CommentRef{0, 3});
}

std::vector<std::size_t> kinds_of(const std::vector<EditOp>& edits) {
    std::vector<std::size_t> kinds;
    for (const EditOp& e : edits)
        kinds.push_back(e.kind());
    return kinds;
}

template <typename K>
constexpr std::size_t kind_index() {
    return EditOp(K{}).kind();
}

TEST(CommentProps, IconAndLineEndsAreSentOnlyWhenChanged) {
    annot::CommentStyle style;
    style.subtype = "Text";
    style.restylable = true;
    style.note_icon = 1;
    style.line_endings = std::vector<std::uint8_t>{0, 0};
    auto form = comment_props::form_for(style, engine::CommentRef{0, 2});
    EXPECT_EQ(form.note_icon, 1);
    EXPECT_FALSE(comment_props::confirmed_edit(form)) << "nothing chosen, nothing sent";

    form.note_icon = 3;
    (*form.line_endings)[1] = 5;
    const auto edits = comment_props::comment_edits(form);
    ASSERT_EQ(edits.size(), 2u);
    EXPECT_EQ(std::get<EditOp::RestyleComment>(edits[0].data).line_endings,
              (std::optional<std::vector<std::uint8_t>>{{0, 5}}));
    const auto& note = std::get<EditOp::SetNoteProperties>(edits[1].data);
    EXPECT_EQ(note.icon, 3);
    EXPECT_FALSE(note.author);

    form.appearance_editable = false;
    EXPECT_TRUE(comment_props::comment_edits(form).empty()) << "a fixed look sends neither";
}

TEST(CommentProps, BorderStyleIsReadAndSentOnlyWhenChanged) {
    annot::CommentStyle style;
    style.subtype = "Circle";
    style.restylable = true;
    style.border_width = 2;
    style.border_style = "S";
    auto form = comment_props::form_for(style, engine::CommentRef{0, 1});
    EXPECT_EQ(form.appearance.border_style, std::optional<std::string>("S"));
    EXPECT_FALSE(comment_props::confirmed_edit(form));

    form.appearance.border_style = "D";
    const auto edit = comment_props::confirmed_edit(form);
    ASSERT_TRUE(edit);
    const auto& restyle = std::get<EditOp::RestyleComment>(edit->data);
    EXPECT_EQ(restyle.border_style, std::optional<std::string>("D"));
    EXPECT_FALSE(restyle.width) << "the width did not change and is not sent";

    form.appearance.border_style = "S";
    EXPECT_FALSE(comment_props::confirmed_edit(form)) << "picked back: no change";
}

TEST(CommentProps, EditsInTheOrderTheDocumentAccepts) {
    auto form = comment_form(false);
    EXPECT_FALSE(comment_props::confirmed_edit(form)) << "no change, no edit";
    form.appearance.opacity = 0.5000001;
    EXPECT_FALSE(comment_props::confirmed_edit(form)) << "within 1e-6 is no change";

    form.author = "Bob";
    auto edit = comment_props::confirmed_edit(form);
    ASSERT_TRUE(edit);
    const auto* texts = std::get_if<EditOp::SetNoteProperties>(&edit->data);
    ASSERT_NE(texts, nullptr) << "one change applies alone";
    EXPECT_EQ(texts->author, "Bob");
    EXPECT_FALSE(texts->subject);

    // Locking and a new subject: the subject first, the lock last, as one step.
    form = comment_form(false);
    form.subject = "New";
    form.locked = true;
    edit = comment_props::confirmed_edit(form);
    const auto* batch = std::get_if<EditOp::Batch>(&edit->data);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->name, "Change comment properties");
    EXPECT_EQ(kinds_of(batch->operations),
              (std::vector<std::size_t>{kind_index<EditOp::SetNoteProperties>(),
                                        kind_index<EditOp::SetCommentLocked>()}));

    // Unlocking and a new colour and fill: the unlock first.
    form = comment_form(true);
    form.locked = false;
    form.appearance.colour = comment_props::Rgb{0, 0, 1};
    form.appearance.fill = comment_props::Rgb{1, 1, 0};
    const auto edits = comment_props::comment_edits(form);
    EXPECT_EQ(kinds_of(edits), (std::vector<std::size_t>{kind_index<EditOp::SetCommentLocked>(),
                                                         kind_index<EditOp::RestyleComment>(),
                                                         kind_index<EditOp::SetFillColour>()}));
    EXPECT_FALSE(std::get<EditOp::SetCommentLocked>(edits[0].data).locked);
    const auto& restyle = std::get<EditOp::RestyleComment>(edits[1].data);
    EXPECT_EQ(restyle.colour, (engine::Colour{0, 0, 1}));
    EXPECT_FALSE(restyle.opacity);
    EXPECT_FALSE(restyle.width);

    // A comment whose look can't be edited sends no look change.
    form = comment_form(false);
    form.appearance_editable = false;
    form.appearance.colour = comment_props::Rgb{0, 1, 0};
    EXPECT_TRUE(comment_props::comment_edits(form).empty());
}

TEST(CommentProps, DefaultToolDatesAndHistory) {
    using K = settings::CommentToolKind;
    EXPECT_EQ(comment_props::tool_for("Line", std::vector<std::uint8_t>{0, 5}), K::Arrow);
    EXPECT_EQ(comment_props::tool_for("Line", std::vector<std::uint8_t>{0, 2}), K::Line);
    EXPECT_EQ(comment_props::tool_for("Square", std::nullopt), K::Square);
    EXPECT_FALSE(comment_props::tool_for("Widget", std::nullopt));

    auto styles = settings::default_comment_styles();
    comment_props::Appearance look;
    look.colour = comment_props::Rgb{0, 0.5, 1};
    look.opacity = 0.3;
    look.width = 4;
    ASSERT_TRUE(comment_props::make_style_default(styles, K::Arrow, look));
    const auto arrow = std::find_if(styles.begin(), styles.end(),
                                    [](const settings::CommentStyle& s) { return s.tool == K::Arrow; });
    EXPECT_EQ(arrow->color, (settings::Rgb{0, 0.5, 1}));
    EXPECT_EQ(arrow->width, 4);

    EXPECT_EQ(comment_props::date_text("D:20240131094500+01'00'"), "2024-01-31 09:45");
    EXPECT_EQ(comment_props::date_text(std::nullopt), "—");
    EXPECT_EQ(comment_props::date_text("yesterday"), "yesterday");
    EXPECT_EQ(comment_props::date_text("D:20240501"), "D:20240501") << "no minute: as stored";
    EXPECT_EQ(comment_props::date_text("D:D:202401310945"), "2024-01-31 09:45")
        << "every leading prefix goes, as the inspection's dates";

    std::vector<annot::Comment> list(4);
    list[0].index = 0;
    list[0].name = "c1";
    list[1].index = 1;
    list[1].in_reply_to = "c1";
    list[1].state = "Accepted";
    list[1].author = "Ann";
    list[1].modified = "D:20240101120000Z";
    list[2].index = 2;
    list[2].in_reply_to = "c1";  // a reply without a state is no review step
    list[3].index = 3;
    list[3].in_reply_to = "other";
    list[3].state = "Rejected";
    EXPECT_EQ(comment_props::review_lines(list, {0, 0}),
              (std::vector<std::string>{"Accepted — Ann  2024-01-01 12:00"}));
    EXPECT_TRUE(comment_props::review_lines(list, {0, 9}).empty());
}

TEST(CustomStamps, FormCategoriesAndList) {
    std::vector<settings::CustomStamp> saved;
    auto form = stamps::form_for_file("logo.v2.png", nullptr, saved);
    EXPECT_EQ(form.name, "logo.v2");
    EXPECT_EQ(form.category, "My stamps");
    EXPECT_EQ(stamps::form_for_file("README", nullptr, saved).name, "README");

    saved = {{"Work", "a", "a.png", 0, nullptr},
             {"Home", "b", "b.png", 0, nullptr},
             {"Work", "c", "c.png", 0, nullptr}};
    EXPECT_EQ(stamps::category_list(saved), (std::vector<std::string>{"Home", "Work"}));
    // Stamps of a category apart in the list are shown together; an empty category comes first
    // and a capital before the same word in lower case.
    std::vector<settings::CustomStamp> grouped = saved;
    grouped.push_back({"work", "d", "d.png", 0, nullptr});
    grouped.push_back({"", "e", "e.png", 0, nullptr});
    EXPECT_EQ(stamps::stamp_categories(grouped),
              (std::vector<stamps::StampCategory>{{"", {4}}, {"Home", {1}}, {"Work", {0, 2}}, {"work", {3}}}));
    EXPECT_EQ(stamps::form_for_file("x.png", nullptr, saved).category, "Work");

    form.category = "  ";
    form.name = "n";
    EXPECT_FALSE(stamps::stamp_ok(form));
    form.category = " Office ";
    form.name = "";
    EXPECT_FALSE(stamps::stamp_ok(form));
    form.name = "  Approved ";
    ASSERT_TRUE(stamps::stamp_ok(form));
    EXPECT_EQ(stamps::add_custom_stamp(form, saved), 3u);
    EXPECT_EQ(saved.back().category, "Office");
    EXPECT_EQ(saved.back().name, "Approved");
    EXPECT_TRUE(form.name.empty()) << "the form is emptied";

    stamps::delete_stamp(saved, 1);
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[0].name, "a");
    EXPECT_EQ(saved[1].name, "c");

    EXPECT_FALSE(stamps::size_refusal("big.png", 4u << 20));
    EXPECT_EQ(stamps::size_refusal("big.png", (4u << 20) + 1),
              "big.png is too large for a stamp (at most 4 MB)");
}

}  // namespace
}  // namespace folionix::ui
