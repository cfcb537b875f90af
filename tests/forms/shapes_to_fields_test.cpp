/*
 * Checks how boxes, lines and words found on a page become proposed form fields with a kind, a
 * rectangle and a unique name. Most cases run through detect, which calls shapes_to_fields and
 * reduces each result to an Expected that can be compared and printed. The later tests call
 * add_detected_field, which refuses overlapping proposals, and label_to_field_name, which turns a
 * printed label into a field name, on their own. Coordinates have y growing upwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "forms/detect/shapes_to_fields.hpp"

namespace folionix::forms {
namespace {

using Rect = std::array<double, 4>;

struct Expected {
    std::uint64_t kind;
    // The number of cells of a comb, 0 for the other kinds in these tests.
    std::uint64_t cells;
    std::string name;
    Rect rect;
};

std::vector<Expected> detect(std::vector<PageWord> words, PageShapes shapes,
                             std::vector<Rect> widgets = {}, std::vector<std::string> names = {}) {
    std::vector<Expected> out;
    for (const DetectedField& f : shapes_to_fields(words, shapes, widgets, names))
        out.push_back({f.kind, f.extra, f.label, f.rect});
    return out;
}

// GoogleTest finds this operator and PrintTo through the namespace of Expected, so both have to
// stay in it. The rectangles are compared exactly, without tolerance.
bool operator==(const Expected& a, const Expected& b) {
    return a.kind == b.kind && a.cells == b.cells && a.name == b.name && a.rect == b.rect;
}
void PrintTo(const Expected& e, std::ostream* os) {
    *os << e.kind << "/" << e.cells << " '" << e.name << "' " << e.rect[0] << "," << e.rect[1]
        << "," << e.rect[2] << "," << e.rect[3];
}

TEST(ShapesToFields, ProposalsFromBoxesLinesAndUnderscores) {
    struct Case {
        const char* what;
        std::vector<PageWord> words;
        PageShapes shapes;
        // Order matters in the comparison: proposals come row by row from the top, and from left
        // to right within a row.
        std::vector<Expected> fields;
    };
    // A line from 100 to 200 at height 50 gives a field from 51 to 67, one unit above it and 16
    // high. Underscores get 4 units more than their height, 10 to 14, but no more than 22. For the
    // check box ending at 10, "Yes" is 5 away and "please" 10 further, so both join the label,
    // while "far" follows a gap of 30 and is left out.
    const Case cases[] = {
        {"two cells sharing an edge make one comb; the squares are not check boxes too",
         {},
         {{{0, 0, 10, 10}, {10, 0, 20, 10}}, {}},
         {{kDetectedComb, 2, "Text1", {0, 0, 20, 10}}}},
        {"a lone square is a check box",
         {},
         {{{0, 0, 10, 10}}, {}},
         {{kDetectedCheckBox, 0, "Check Box1", {0, 0, 10, 10}}}},
        {"an empty wide box is a text field one point inside",
         {},
         {{{0, 0, 100, 20}}, {}},
         {{kDetectedText, 0, "Text1", {1, 1, 99, 19}}}},
        {"a box holding a word is no field",
         {{"Hello", {10, 5, 40, 15}}},
         {{{0, 0, 100, 20}}, {}},
         {}},
        {"a line too short", {}, {{}, {{0, 50, 39.9, 50}}}, {}},
        {"a line gives the field above it",
         {},
         {{}, {{100, 50, 200, 50}}},
         {{kDetectedText, 0, "Text1", {100, 51, 200, 67}}}},
        {"a word over the line keeps it empty",
         {{"over", {120, 55, 150, 65}}},
         {{}, {{100, 50, 200, 50}}},
         {}},
        {"three underscores, 10 high",
         {{"___", {0, 0, 30, 10}}},
         {},
         {{kDetectedText, 0, "Text1", {0, 0, 30, 14}}}},
        {"underscores 20 high are capped at 22",
         {{"____", {0, 0, 40, 20}}},
         {},
         {{kDetectedText, 0, "Text1", {0, 0, 40, 22}}}},
        {"two underscores are a word, not a field", {{"__", {0, 0, 30, 10}}}, {}, {}},
        {"labels on the left name text fields",
         {{"First", {0, 52, 30, 62}}, {"name:", {34, 52, 64, 62}}},
         {{}, {{100, 50, 200, 50}}},
         {{kDetectedText, 0, "First name", {100, 51, 200, 67}}}},
        {"a colon alone on the left gives way to the words above",
         {{":", {90, 52, 95, 62}},
          {"Date", {100, 80, 120, 88}},
          {"(mm/dd/yyyy)", {122, 80, 180, 88}}},
         {{}, {{100, 50, 200, 50}}},
         {{kDetectedText, 0, "Date mm/dd/yyyy", {100, 51, 200, 67}}}},
        {"check box labels lie right of the box, gaps of at most 24",
         {{"Yes", {15, 0, 30, 10}}, {"please", {40, 0, 70, 10}}, {"far", {100, 0, 120, 10}}},
         {{{0, 0, 10, 10}}, {}},
         {{kDetectedCheckBox, 0, "Yes please", {0, 0, 10, 10}}}},
        {"a check box whose word lies 30 beyond has no label",
         {{"Late", {40, 0, 60, 10}}},
         {{{0, 0, 10, 10}}, {}},
         {{kDetectedCheckBox, 0, "Check Box1", {0, 0, 10, 10}}}},
        {"rows: centres 100 and 93 share one, ordered by x",
         {},
         {{{300, 90, 400, 110}, {0, 83, 100, 103}}, {}},
         {{kDetectedText, 0, "Text1", {1, 84, 99, 102}},
          {kDetectedText, 0, "Text 2", {301, 91, 399, 109}}}},
        {"rows: centres 100 and 91 are two, the upper first",
         {},
         {{{300, 81, 400, 101}, {0, 90, 100, 110}}, {}},
         {{kDetectedText, 0, "Text1", {1, 91, 99, 109}},
          {kDetectedText, 0, "Text 2", {301, 82, 399, 100}}}},
        {"equal labels are numbered",
         {{"Name", {0, 52, 40, 62}}, {"Name", {0, 102, 40, 112}}},
         {{}, {{100, 50, 200, 50}, {100, 100, 200, 100}}},
         {{kDetectedText, 0, "Name", {100, 101, 200, 117}},
          {kDetectedText, 0, "Name 2", {100, 51, 200, 67}}}},
    };
    // No widgets or names are in use here, so numbering starts afresh in each case.
    for (const Case& c : cases)
        EXPECT_EQ(detect(c.words, c.shapes), c.fields) << c.what;
}

TEST(ShapesToFields, NamesAndWidgetsInUseAreAvoided) {
    const PageShapes shapes{{{0, 0, 100, 20}, {0, 100, 100, 120}}, {}};
    // The widget covers the lower box; "Text1" is taken already.
    std::vector<std::string> names{"Text1"};
    // The lower box is covered and gives nothing, so the one field left is the upper box, inset by
    // one on each side.
    const auto fields = detect({}, shapes, {{0, 0, 100, 20}}, names);
    ASSERT_EQ(fields.size(), 1u);
    // The first choice "Text1" is taken, so the name moves on to the next number, which is written
    // with a space.
    EXPECT_EQ(fields[0].name, "Text 2");
    EXPECT_EQ(fields[0].rect, (Rect{1, 101, 99, 119}));
}

// A proposal is kept unless it lies more than one unit both ways over a widget or a proposal
// already accepted; one that only touches stays.
TEST(ShapesToFields, ProposalsOverWidgetsOrEarlierProposalsAreDropped) {
    const std::vector<Rect> widgets = {{0, 0, 100, 20}};
    std::vector<DetectedField> accepted;
    // It overlaps the widget by 100 - 99 = 1 unit across, which is not more than one, so it stays.
    add_detected_field(widgets, accepted, kDetectedText, 0, {99, 0, 150, 20}, "touches");
    // Here the overlap with the widget is 2 units across and 2 up, just enough to be dropped.
    add_detected_field(widgets, accepted, kDetectedText, 0, {98, 18, 150, 40}, "over widget");
    // This one is clear of the widget but lies 30 by 10 units over the accepted "touches", which
    // shows that earlier proposals count too.
    add_detected_field(widgets, accepted, kDetectedComb, 3, {120, 5, 160, 15}, "over proposal");
    add_detected_field(widgets, accepted, kDetectedCheckBox, 0, {200, 0, 210, 10}, "apart");
    ASSERT_EQ(accepted.size(), 2u);
    EXPECT_EQ(accepted[0].label, "touches");
    EXPECT_EQ(accepted[1].label, "apart");
    EXPECT_EQ(accepted[1].kind, kDetectedCheckBox);
}

TEST(ShapesToFields, LabelsBecomeNames) {
    EXPECT_EQ(label_to_field_name("First name:"), "First name");
    EXPECT_EQ(label_to_field_name("Date (mm/dd/yyyy)"), "Date mm/dd/yyyy");
    // The tab, the full stop and the no-break space end up as single spaces, and the ends are
    // trimmed. Letters and signs beyond ASCII, such as ß and ½, are kept.
    EXPECT_EQ(label_to_field_name("  Straße\tNr.\u00a0½  "), "Straße Nr ½");
    // The label has 39 + 1 + 20 = 60 characters. It is too long, and the cut falls at the space,
    // so no part of the second word remains.
    EXPECT_EQ(label_to_field_name(std::string(39, 'a') + " bcdefghijklmnopqrstu"),
              std::string(39, 'a'));
    // A control character, a byte that is not UTF-8 and a colon leave nothing, so a label can give
    // an empty name.
    EXPECT_EQ(label_to_field_name("\x01\xff:"), "");
}

}  // namespace
}  // namespace folionix::forms
