/*
 * Holds the fixed texts of the accessibility checker and the default choice of rules. A rule id is
 * simply a position in kRules, and the accessors for name, passed text, description and group all
 * go through rule_at, which wraps ids into the table. Group names come from a second table indexed
 * by the enum value, and statuses are turned into text by two switches, one for readers and one
 * for HTML. Everything returned as a string_view points to string literals, so callers may keep
 * the views for the life of the program.
 */
#include "a11y/checker/rules.hpp"

#include <array>

namespace folionix::a11y::checker {

namespace {

// One row of the rule table. It has no id field, because the row's position is the id.
struct Rule {
    RuleGroup group;
    // Short title of the rule, which stays the same whatever the result.
    std::string_view name;
    // A whole sentence stating the condition the rule asks for, such as "Bookmarks are present in
    // large documents" for "Bookmarks".
    std::string_view passed;
    // Tells why the rule matters and what the user can do about it, independent of any single
    // finding.
    std::string_view description;
};

using G = RuleGroup;

// The order of the rows is part of the program's logic. page_rule_findings switches on the numbers
// 8 to 12, 17 and 18, and default_options leaves out number 7, so inserting, removing or moving a
// row shifts the ids after it and has to be matched there. Counting from 0, "Color contrast" is 7,
// "Tagged content" is 8 and "Field descriptions" is 18. A surplus row doesn't compile, but a
// lacking one does: the last entry is then filled with empty texts and the group Document.
constexpr std::array<Rule, kRuleCount> kRules{{
    {G::Document, "Accessibility permission flag", "Accessibility permission flag is set",
     "Security settings must allow assistive technology to read the content (\"Enable text "
     "access for screen reader devices\"). Change the document's security to allow it."},
    {G::Document, "Image-only PDF", "Document is not image-only PDF",
     "Pages that are only pictures of text can't be read aloud or searched. Recognize text (OCR) "
     "to add a text layer."},
    {G::Document, "Tagged PDF", "Document is tagged PDF",
     "Tags give the document a logical structure that assistive technology follows. Tag the "
     "document (Automatically tag PDF)."},
    {G::Document, "Logical Reading Order", "Document structure provides a logical reading order",
     "Check that the tags read in the order a sighted reader would. Use the Reading Order tool or "
     "the Tags panel to correct it."},
    {G::Document, "Primary language", "Text language is specified",
     "Screen readers choose their voice from the document's language. Set it in Document "
     "Properties > Advanced > Language."},
    {G::Document, "Title", "Document title is showing in title bar",
     "The window should show a meaningful title rather than the file name. Set a title and "
     "Initial View > Show: Document Title."},
    {G::Document, "Bookmarks", "Bookmarks are present in large documents",
     "Documents of more than 20 pages need bookmarks for navigation. Add bookmarks for the main "
     "sections."},
    {G::Document, "Color contrast", "Document has appropriate color contrast",
     "Text must contrast enough with its background for people with low vision. Check the "
     "colours by eye or with a contrast tool."},
    {G::PageContent, "Tagged content", "All page content is tagged",
     "Everything on a page must be tagged or marked as an artifact (decoration, headers, "
     "footers). Tag the untagged content."},
    {G::PageContent, "Tagged annotations", "All annotations are tagged",
     "Comments, links and fields must be in the tag tree to be announced. Tag the annotations."},
    {G::PageContent, "Tab order", "Tab order is consistent with structure order",
     "Pages with links, comments or fields should tab in structure order. The fix sets each "
     "page's tab order to Use Document Structure."},
    {G::PageContent, "Character encoding", "Reliable character encoding is provided",
     "Fonts must map their characters to Unicode so text can be read and copied. Fix the fonts "
     "or recreate the PDF."},
    {G::PageContent, "Tagged multimedia", "All multimedia objects are tagged",
     "Video, sound and rich media must be tagged to be announced. Tag the multimedia "
     "annotations."},
    {G::PageContent, "Screen flicker", "Page will not cause screen flicker",
     "Animation that flashes can cause seizures. Check scripts and media for flicker."},
    {G::PageContent, "Scripts", "No inaccessible scripts",
     "Scripted content must be usable with a keyboard and assistive technology. Check the "
     "document's scripts."},
    {G::PageContent, "Timed responses", "Page does not require timed responses",
     "People may need more time to respond. Check that nothing has a time limit."},
    {G::PageContent, "Navigation links", "Navigation links are not repetitive",
     "Repeated navigation links should be skippable. Check links that appear on every page."},
    {G::Forms, "Tagged form fields", "All form fields are tagged",
     "Form fields must be in the tag tree (Form tags) to be announced. Tag the form fields."},
    {G::Forms, "Field descriptions", "All form fields have description",
     "Each field needs a tooltip that says what to enter. Add one in Field Properties > General "
     "> Tooltip."},
    {G::AlternateText, "Figures alternate text", "Figures require alternate text",
     "Pictures need alternate text that describes them, or must be marked decorative. Add "
     "alternate text to each figure."},
    {G::AlternateText, "Nested alternate text", "Alternate text that will never be read",
     "Alternate text inside an element that already has alternate text is never read. Remove "
     "the inner alternate text."},
    {G::AlternateText, "Associated with content",
     "Alternate text must be associated with some content",
     "Alternate text on an element without page content is never reached. Remove it or attach "
     "the element to content."},
    {G::AlternateText, "Hides annotation", "Alternate text should not hide annotation",
     "Alternate text on an element that contains a link or field hides that annotation from "
     "assistive technology. Move the alternate text."},
    {G::AlternateText, "Other elements alternate text",
     "Other elements that require alternate text",
     "Formulas and similar non-text elements need alternate text. Add alternate text to them."},
    {G::Tables, "Rows", "TR must be a child of Table, THead, TBody, or TFoot",
     "Table rows belong directly in a table or its head, body or foot. Fix the table's tags."},
    {G::Tables, "TH and TD", "TH and TD must be children of TR",
     "Table cells belong in a row. Fix the table's tags."},
    {G::Tables, "Headers", "Tables should have headers",
     "Header cells (TH) tell listeners what each column or row holds. Mark the header cells."},
    {G::Tables, "Regularity",
     "Tables must contain the same number of columns in each row and rows in each column",
     "Irregular tables confuse cell navigation. Give every row the same number of cells "
     "(counting spans)."},
    {G::Tables, "Summary", "Tables must have a summary",
     "A summary describes the table's purpose and layout. Add a Summary attribute to each "
     "table."},
    {G::Lists, "List items", "LI must be a child of L",
     "List items belong in a list. Fix the list's tags."},
    {G::Lists, "Lbl and LBody", "Lbl and LBody must be children of LI",
     "List labels and bodies belong in a list item. Fix the list's tags."},
    {G::Headings, "Appropriate nesting", "Appropriate nesting",
     "Heading levels shouldn't skip (an H1 followed by an H3). Retag the headings."},
}};

// Has to keep the order of the RuleGroup enumerators, since group_name uses the enum value as the
// index: Forms has the value 2 and finds the third name.
constexpr std::array<std::string_view, kGroupCount> kGroupNames{
    "Document", "Page Content", "Forms", "Alternate Text", "Tables", "Lists", "Headings"};

// The remainder keeps every possible RuleId inside the table, so no accessor needs a range check.
// An id past the end isn't reported but wraps round: 32 gives row 0 and 40 gives row 8. Callers
// that need to reject unknown ids have to compare with kRuleCount first.
const Rule& rule_at(RuleId rule) { return kRules[rule % kRuleCount]; }

}  // namespace

std::string_view rule_name(RuleId rule) { return rule_at(rule).name; }
std::string_view rule_passed_text(RuleId rule) { return rule_at(rule).passed; }
std::string_view rule_description(RuleId rule) { return rule_at(rule).description; }
RuleGroup rule_group(RuleId rule) { return rule_at(rule).group; }

// Wraps like rule_at, so a value cast from outside the enum, such as 7, gives "Document" rather
// than reading past the array.
std::string_view group_name(RuleGroup group) {
    return kGroupNames[static_cast<std::size_t>(group) % kGroupCount];
}

// Text meant for people, which may contain spaces. The class used in HTML comes from status_class,
// so the wording can change here without touching style sheets.
std::string_view status_label(RuleStatus status) {
    switch (status) {
        case RuleStatus::Passed: return "Passed";
        case RuleStatus::Failed: return "Failed";
        case RuleStatus::Manual: return "Needs manual check";
        case RuleStatus::Skipped: return "Skipped";
    }
    // Reached only when the value is none of the enumerators, for instance after a cast. The
    // switch has no default label, so compilers that warn about unhandled enumerators can point
    // out a status added later.
    return "Skipped";
}

// Differs from status_label for Manual, where "Needs manual check" would be read as three separate
// classes in an HTML attribute. A style sheet that selects on these words has to change together
// with them.
std::string_view status_class(RuleStatus status) {
    switch (status) {
        case RuleStatus::Passed: return "Passed";
        case RuleStatus::Failed: return "Failed";
        case RuleStatus::Manual: return "Manual";
        case RuleStatus::Skipped: return "Skipped";
    }
    return "Skipped";
}

// Leaves pages unset, which stands for the whole document; an empty list would instead be a
// selection of no pages.
Options default_options() {
    // Position of "Color contrast" in kRules, so it has to follow that row if the table is
    // reordered.
    constexpr RuleId kColorContrast = 7;
    Options options;
    // Runs from 0 to 31 and puts 31 ids into the set, all but 7. A rule added to the table is
    // therefore switched on by default once kRuleCount is raised.
    for (RuleId rule = 0; rule < kRuleCount; ++rule) {
        if (rule != kColorContrast) options.rules.insert(rule);
    }
    return options;
}

}  // namespace folionix::a11y::checker
