/*
 * Builds a fixed tree at compile time for the tools page: TOOLS_CATALOGUE holds groups, a group
 * refers to an array of sections, and a section to an array of tools. It is written bottom-up,
 * since an array must be declared before the initializer that names it. A tool entry carries a
 * status, a label, an icon name, a dotted id and a list of related ids. The pieces are joined by
 * name, so a tool list takes effect once a section names it, and a section array once a group
 * does. Nothing here checks repeated ids or statuses against each other.
 */
#pragma once

// The tools catalogue's data: the groups of the "All tools" page with their sections and tools.

#include <array>
#include <string_view>

#include "engine/commands/tool_types.hpp"

namespace folionix::engine::catalogue_data {

// Shared empty list for tools without related ids. An entry's last field takes this zero-length
// array as well as the three-element ones below, so tools with and without related ids can stand
// in one list.
inline constexpr std::array<std::string_view, 0> kNoRelated = {};
// The tool's own id comes first, then those for update and removal. The last two have no entry of
// their own in the catalogue, so this list is what ties them to the "Header and footer" tool.
inline constexpr std::array<std::string_view, 3> kEditHeaderFooterRelated = {
    "edit.header_footer", "edit.header_footer.update", "edit.header_footer.remove"};
// Same order as above: own id, update, remove. All three begin with edit.watermark, so a test for
// the tool itself has to compare the whole id and not just its beginning.
inline constexpr std::array<std::string_view, 3> kEditWatermarkRelated = {
    "edit.watermark", "edit.watermark.update", "edit.watermark.remove"};
// The first id must stay equal to the one in the Background entry of kEditTools2. They are
// separate literals, and the compiler does not notice when one of them is renamed.
inline constexpr std::array<std::string_view, 3> kEditBackgroundRelated = {
    "edit.background", "edit.background.update", "edit.background.remove"};

// The 9 is counted by hand: a tenth entry does not compile until it is raised, and it must be
// lowered when an entry is taken out. The outer braces belong to std::array, the inner pair to the
// array it wraps. Status is set per tool, so the planned formats (.xlsx and PostScript, both
// "M10") share the list with the available ones.
inline constexpr std::array<ToolEntry, 9> kExportTools1 = {
    {ToolEntry{ToolStatus::available(), "Microsoft Word (.docx)", "file-text", "export.docx",
               kNoRelated},
     ToolEntry{ToolStatus::planned("M10"), "Spreadsheet (.xlsx)", "grid-3x3", "export.xlsx",
               kNoRelated},
     ToolEntry{ToolStatus::available(), "Presentation (.pptx)", "presentation", "export.pptx",
               kNoRelated},
     ToolEntry{ToolStatus::available(), "Image (PNG)", "image", "export.image", kNoRelated},
     ToolEntry{ToolStatus::available(), "Export all images", "image", "export.all_images",
               kNoRelated},
     ToolEntry{ToolStatus::available(), "HTML web page", "file-symlink", "export.html", kNoRelated},
     ToolEntry{ToolStatus::available(), "Rich Text Format (.rtf)", "file-text", "export.rtf",
               kNoRelated},
     ToolEntry{ToolStatus::available(), "Text (plain)", "type", "export.text", kNoRelated},
     ToolEntry{ToolStatus::planned("M10"), "PostScript / EPS", "file-down", "export.ps",
               kNoRelated}}};

// A single section still needs an array, because a group takes its sections as a list. Constexpr
// arrays at namespace scope live as long as the program, so sections and groups can refer to them
// without owning them.
inline constexpr std::array<ToolSection, 1> kExportSections = {
    {ToolSection{"Export to", kExportTools1}}};

inline constexpr std::array<ToolEntry, 10> kFillSignTools1 = {
    {ToolEntry{ToolStatus::available(), "Add text", "type", "sign.fill.text", kNoRelated},
     ToolEntry{ToolStatus::available(), "Checkmark", "check", "sign.fill.check", kNoRelated},
     ToolEntry{ToolStatus::available(), "Cross", "x", "sign.fill.cross", kNoRelated},
     ToolEntry{ToolStatus::available(), "Dot", "circle-dot", "sign.fill.dot", kNoRelated},
     ToolEntry{ToolStatus::available(), "Line", "minus", "sign.fill.line", kNoRelated},
     ToolEntry{ToolStatus::available(), "Date", "clock-3", "sign.fill.date", kNoRelated},
     ToolEntry{ToolStatus::available(), "Signature", "signature", "sign.fill.signature",
               kNoRelated},
     ToolEntry{ToolStatus::available(), "Initials", "signature", "sign.fill.initials", kNoRelated},
     ToolEntry{ToolStatus::available(), "Change signature", "signature",
               "sign.fill.signature.change", kNoRelated},
     ToolEntry{ToolStatus::available(), "Change initials", "signature", "sign.fill.initials.change",
               kNoRelated}}};

// The section title is text of its own. It is not derived from the group's id fill_sign or its
// title "Fill & Sign", so renaming one leaves the others as they are.
inline constexpr std::array<ToolSection, 1> kFillSignSections = {
    {ToolSection{"Fill", kFillSignTools1}}};

// The five page. ids return in kOrganizeTools1 under other labels: page.rotate is "Rotate pages"
// here and "Rotate" there. An id can therefore occur more than once in the catalogue, a search by
// id may meet several entries, and a new status for one of these five has to be written in both
// lists.
inline constexpr std::array<ToolEntry, 6> kEditTools1 = {
    {ToolEntry{ToolStatus::available(), "Edit text & images", "file-pen-line", "edit.edit_text",
               kNoRelated},
     ToolEntry{ToolStatus::available(), "Rotate pages", "rotate-cw", "page.rotate", kNoRelated},
     ToolEntry{ToolStatus::available(), "Insert pages", "file-plus-2", "page.insert", kNoRelated},
     ToolEntry{ToolStatus::available(), "Delete pages", "trash-2", "page.delete", kNoRelated},
     ToolEntry{ToolStatus::available(), "Extract pages", "file-output", "page.extract", kNoRelated},
     ToolEntry{ToolStatus::available(), "Organize pages", "layout-grid", "page.organize",
               kNoRelated}}};

// These tools add content, so edit.text here is a different id from edit.edit_text in the list
// above, close as they look. Header and footer, watermark and background pass their related lists;
// the other six pass kNoRelated.
inline constexpr std::array<ToolEntry, 9> kEditTools2 = {
    {ToolEntry{ToolStatus::available(), "Text", "type", "edit.text", kNoRelated},
     ToolEntry{ToolStatus::available(), "Image", "image-plus", "edit.image", kNoRelated},
     ToolEntry{ToolStatus::available(), "Symbol", "star", "edit.symbol", kNoRelated},
     ToolEntry{ToolStatus::available(), "Header and footer", "heading", "edit.header_footer",
               kEditHeaderFooterRelated},
     ToolEntry{ToolStatus::available(), "Watermark", "stamp", "edit.watermark",
               kEditWatermarkRelated},
     ToolEntry{ToolStatus::available(), "Link", "link", "edit.link", kNoRelated},
     ToolEntry{ToolStatus::available(), "Bates numbering", "hash", "edit.bates", kNoRelated},
     ToolEntry{ToolStatus::available(), "Background", "palette", "edit.background",
               kEditBackgroundRelated},
     ToolEntry{ToolStatus::planned("M12"), "Attach file", "paperclip", "edit.attach", kNoRelated}}};

// The digit in a tool list's name follows the order of the sections but has no effect. Swapping
// the two sections in this initializer is enough to swap them in the group.
inline constexpr std::array<ToolSection, 2> kEditSections = {
    {ToolSection{"Modify page", kEditTools1}, ToolSection{"Add content", kEditTools2}}};

// create.multiple and create.multiple_separate share an icon, and the first id is the beginning of
// the second, so a comparison must use the whole id.
inline constexpr std::array<ToolEntry, 6> kCreateTools1 = {
    {ToolEntry{ToolStatus::available(), "Single file", "file-input", "create.file", kNoRelated},
     ToolEntry{ToolStatus::available(), "Multiple files", "files", "create.multiple", kNoRelated},
     ToolEntry{ToolStatus::available(), "Separate PDFs", "files", "create.multiple_separate",
               kNoRelated},
     ToolEntry{ToolStatus::available(), "Images", "image", "create.images", kNoRelated},
     ToolEntry{ToolStatus::available(), "Clipboard", "copy-plus", "create.clipboard", kNoRelated},
     ToolEntry{ToolStatus::available(), "Blank page", "file-plus-2", "create.blank", kNoRelated}}};

inline constexpr std::array<ToolSection, 1> kCreateSections = {
    {ToolSection{"Create from", kCreateTools1}}};

// One tool still takes both pairs of braces. Its id starts with page. although the group's id is
// combine, so a tool's id cannot be put together from the id of its group.
inline constexpr std::array<ToolEntry, 1> kCombineTools1 = {{ToolEntry{
    ToolStatus::available(), "Add files to combine", "files", "page.combine", kNoRelated}}};

inline constexpr std::array<ToolSection, 1> kCombineSections = {
    {ToolSection{"Combine", kCombineTools1}}};

// Here page.organize is labelled "Page grid", in the edit group "Organize pages". page.replace and
// page.split are listed in this group alone. Entries with a shared id are separate constants, so
// an edit to one copy does not reach the other.
inline constexpr std::array<ToolEntry, 7> kOrganizeTools1 = {
    {ToolEntry{ToolStatus::available(), "Page grid", "layout-grid", "page.organize", kNoRelated},
     ToolEntry{ToolStatus::available(), "Rotate", "rotate-cw", "page.rotate", kNoRelated},
     ToolEntry{ToolStatus::available(), "Delete", "trash-2", "page.delete", kNoRelated},
     ToolEntry{ToolStatus::available(), "Extract", "file-output", "page.extract", kNoRelated},
     ToolEntry{ToolStatus::available(), "Insert", "file-plus-2", "page.insert", kNoRelated},
     ToolEntry{ToolStatus::available(), "Replace", "replace", "page.replace", kNoRelated},
     ToolEntry{ToolStatus::available(), "Split", "scissors", "page.split", kNoRelated}}};

// Label and id can differ in wording: "Page labels" has the id page.number. page.boxes is listed
// again in kPrintProductionTools1 with the same label, icon and status, and the two entries have
// to be changed together to stay alike.
inline constexpr std::array<ToolEntry, 6> kOrganizeTools2 = {
    {ToolEntry{ToolStatus::available(), "Set page boxes", "square-dashed-mouse-pointer",
               "page.boxes", kNoRelated},
     ToolEntry{ToolStatus::available(), "Crop pages", "crop", "page.crop", kNoRelated},
     ToolEntry{ToolStatus::available(), "Duplicate pages", "copy-plus", "page.duplicate",
               kNoRelated},
     ToolEntry{ToolStatus::available(), "Reverse pages", "arrow-up-down", "page.reverse",
               kNoRelated},
     ToolEntry{ToolStatus::available(), "Page labels", "tag", "page.number", kNoRelated},
     ToolEntry{ToolStatus::planned("M4"), "Page transitions", "presentation", "page.transitions",
               kNoRelated}}};

// The lists hold 7 and 6 tools, and both counts are part of the array types. Moving one tool from
// the first section to the second means changing them to 6 and 7.
inline constexpr std::array<ToolSection, 2> kOrganizeSections = {
    {ToolSection{"Page options", kOrganizeTools1}, ToolSection{"More", kOrganizeTools2}}};

// comment.freetext and comment.strikeout follow the PDF annotation subtypes FreeText and
// StrikeOut, while the labels say "Text box" and "Strikethrough". Code that needs a certain tool
// should go by the id, since a label is display text that may be reworded.
inline constexpr std::array<ToolEntry, 6> kCommentTools1 = {
    {ToolEntry{ToolStatus::available(), "Sticky note", "sticky-note", "comment.note", kNoRelated},
     ToolEntry{ToolStatus::available(), "Highlight text", "highlighter", "comment.highlight",
               kNoRelated},
     ToolEntry{ToolStatus::available(), "Underline", "underline", "comment.underline", kNoRelated},
     ToolEntry{ToolStatus::available(), "Strikethrough", "strikethrough", "comment.strikeout",
               kNoRelated},
     ToolEntry{ToolStatus::available(), "Squiggly underline", "spline", "comment.squiggly",
               kNoRelated},
     ToolEntry{ToolStatus::available(), "Text box", "type", "comment.freetext", kNoRelated}}};

// "Rectangle" and "Oval" have the ids comment.square and comment.circle, after the PDF subtypes
// Square and Circle. comment.line has the same label and icon as sign.fill.line, so neither label
// nor icon identifies a tool.
inline constexpr std::array<ToolEntry, 7> kCommentTools2 = {
    {ToolEntry{ToolStatus::available(), "Draw freehand", "pencil", "comment.ink", kNoRelated},
     ToolEntry{ToolStatus::available(), "Rectangle", "square", "comment.square", kNoRelated},
     ToolEntry{ToolStatus::available(), "Oval", "circle", "comment.circle", kNoRelated},
     ToolEntry{ToolStatus::available(), "Line", "minus", "comment.line", kNoRelated},
     ToolEntry{ToolStatus::available(), "Arrow", "move-right", "comment.arrow", kNoRelated},
     ToolEntry{ToolStatus::planned("M5"), "Cloud", "cloud", "comment.cloud", kNoRelated},
     ToolEntry{ToolStatus::planned("M5"), "Stamp", "stamp", "comment.stamp", kNoRelated}}};

// comment.flatten shares its icon with form.flatten, but they are two ids, one for comments and
// one for form fields.
inline constexpr std::array<ToolEntry, 2> kCommentTools3 = {
    {ToolEntry{ToolStatus::available(), "Comment list", "message-square-text", "comment.list",
               kNoRelated},
     ToolEntry{ToolStatus::available(), "Flatten comments", "layers", "comment.flatten",
               kNoRelated}}};

// This is the one group with three sections; the others have one or two. A fourth section needs
// the array's count raised as well.
inline constexpr std::array<ToolSection, 3> kCommentSections = {
    {ToolSection{"Markup", kCommentTools1}, ToolSection{"Drawing", kCommentTools2},
     ToolSection{"Review", kCommentTools3}}};

// One file and several files are two tools with an id each. ocr.enhance is planned while
// ocr.enhance_camera is available, so ids that begin alike say nothing about each other's status.
inline constexpr std::array<ToolEntry, 5> kScanTools1 = {
    {ToolEntry{ToolStatus::available(), "In this file", "scan-text", "ocr.recognize", kNoRelated},
     ToolEntry{ToolStatus::available(), "In multiple files", "scan-text", "ocr.recognize_batch",
               kNoRelated},
     ToolEntry{ToolStatus::planned("M10"), "Enhance scanned file", "sparkles", "ocr.enhance",
               kNoRelated},
     ToolEntry{ToolStatus::available(), "Enhance camera image", "camera", "ocr.enhance_camera",
               kNoRelated},
     ToolEntry{ToolStatus::planned("M10"), "Correct recognized text", "text-select", "ocr.correct",
               kNoRelated}}};

inline constexpr std::array<ToolSection, 1> kScanSections = {
    {ToolSection{"Recognize text", kScanTools1}}};

// protect.remove_hidden, for hidden information, begins with the whole of protect.remove, which is
// "Remove security" in the next list. A prefix test for the shorter id would match both.
inline constexpr std::array<ToolEntry, 2> kProtectTools1 = {
    {ToolEntry{ToolStatus::available(), "Protect with password", "lock", "protect.password",
               kNoRelated},
     ToolEntry{ToolStatus::available(), "Remove hidden information", "eye-off",
               "protect.remove_hidden", kNoRelated}}};

// protect.certificate carries "M8", and so does its group, but the two are written separately.
// Making this tool available leaves the group's status in TOOLS_CATALOGUE as it was.
inline constexpr std::array<ToolEntry, 3> kProtectTools2 = {
    {ToolEntry{ToolStatus::planned("M8"), "Encrypt with certificate", "file-lock-2",
               "protect.certificate", kNoRelated},
     ToolEntry{ToolStatus::available(), "Security properties", "shield-check", "protect.properties",
               kNoRelated},
     ToolEntry{ToolStatus::available(), "Remove security", "lock-open", "protect.remove",
               kNoRelated}}};

inline constexpr std::array<ToolSection, 2> kProtectSections = {
    {ToolSection{"Protect", kProtectTools1}, ToolSection{"Advanced options", kProtectTools2}}};

// redact.properties and protect.properties have the same last part, so the text after the dot is
// not unique and an id has to be kept whole.
inline constexpr std::array<ToolEntry, 5> kRedactTools1 = {
    {ToolEntry{ToolStatus::available(), "Redact text and images", "rectangle-horizontal",
               "redact.mark", kNoRelated},
     ToolEntry{ToolStatus::available(), "Redact pages", "file-minus", "redact.pages", kNoRelated},
     ToolEntry{ToolStatus::available(), "Find text and redact", "file-search", "redact.search",
               kNoRelated},
     ToolEntry{ToolStatus::available(), "Set properties", "settings-2", "redact.properties",
               kNoRelated},
     ToolEntry{ToolStatus::available(), "Sanitize document", "brush-cleaning", "redact.sanitize",
               kNoRelated}}};

inline constexpr std::array<ToolSection, 1> kRedactSections = {
    {ToolSection{"Redact", kRedactTools1}}};

// The ids begin with optimize. while the group's id is compress, so a search for the group's id
// does not find its tools.
inline constexpr std::array<ToolEntry, 3> kCompressTools1 = {
    {ToolEntry{ToolStatus::available(), "Reduce file size", "file-down", "optimize.reduce",
               kNoRelated},
     ToolEntry{ToolStatus::available(), "Advanced optimization", "settings-2", "optimize.advanced",
               kNoRelated},
     ToolEntry{ToolStatus::planned("M11"), "Audit space usage", "gauge", "optimize.audit",
               kNoRelated}}};

inline constexpr std::array<ToolSection, 1> kCompressSections = {
    {ToolSection{"Optimize", kCompressTools1}}};

// These tools work on the form or on fields it already has; new fields come from the next list.
// Tab order is two tools, one id for rows and one for columns, because an entry has no place for
// an argument.
inline constexpr std::array<ToolEntry, 9> kFormTools1 = {
    {ToolEntry{ToolStatus::available(), "Field list", "list", "form.fields", kNoRelated},
     ToolEntry{ToolStatus::available(), "Detect form fields", "wand-sparkles", "form.detect",
               kNoRelated},
     ToolEntry{ToolStatus::available(), "Clear form", "eraser", "form.clear", kNoRelated},
     ToolEntry{ToolStatus::available(), "Field properties", "settings-2", "form.field.properties",
               kNoRelated},
     ToolEntry{ToolStatus::available(), "Tab order by rows", "rows-3", "form.tab_order.row",
               kNoRelated},
     ToolEntry{ToolStatus::available(), "Tab order by columns", "columns-3",
               "form.tab_order.column", kNoRelated},
     ToolEntry{ToolStatus::available(), "Flatten form fields", "layers", "form.flatten",
               kNoRelated},
     ToolEntry{ToolStatus::available(), "Import data", "file-input", "form.import_data",
               kNoRelated},
     ToolEntry{ToolStatus::available(), "Export data", "file-output", "form.export_data",
               kNoRelated}}};

// An id here is form.add. followed by the kind of field, and a new kind fits the same pattern.
// form.add.signature belongs to the components that are added to a form; signing itself is
// sign.digital in the certificate group, under the same icon. form.add.combo is the drop-down list
// and form.add.list the list box.
inline constexpr std::array<ToolEntry, 9> kFormTools2 = {
    {ToolEntry{ToolStatus::available(), "Text field", "text-cursor-input", "form.add.text",
               kNoRelated},
     ToolEntry{ToolStatus::available(), "Checkbox", "check", "form.add.checkbox", kNoRelated},
     ToolEntry{ToolStatus::available(), "Radio button", "circle-dot", "form.add.radio", kNoRelated},
     ToolEntry{ToolStatus::available(), "Drop-down list", "chevron-down", "form.add.combo",
               kNoRelated},
     ToolEntry{ToolStatus::available(), "List box", "list", "form.add.list", kNoRelated},
     ToolEntry{ToolStatus::available(), "Button", "square", "form.add.button", kNoRelated},
     ToolEntry{ToolStatus::available(), "Image field", "image", "form.add.image", kNoRelated},
     ToolEntry{ToolStatus::available(), "Date field", "clock-3", "form.add.date", kNoRelated},
     ToolEntry{ToolStatus::available(), "Digital signature", "signature", "form.add.signature",
               kNoRelated}}};

// The compiler accepts any tool list beside any title: "Fields" with kFormTools2 would build just
// as well. The pairing has to be kept by hand.
inline constexpr std::array<ToolSection, 2> kFormSections = {
    {ToolSection{"Fields", kFormTools1}, ToolSection{"Add form components", kFormTools2}}};

inline constexpr std::array<ToolEntry, 1> kStampTools1 = {
    {ToolEntry{ToolStatus::available(), "Stamp palette", "stamp", "comment.stamp", kNoRelated}}};

inline constexpr std::array<ToolSection, 1> kStampSections = {
    {ToolSection{"Stamps", kStampTools1}}};

// Certifying with a visible and with an invisible signature are two ids. They share an icon, so
// the words in brackets are what tells them apart for the user. sign.timestamp is the one planned
// tool of the five.
inline constexpr std::array<ToolEntry, 5> kCertificateTools1 = {
    {ToolEntry{ToolStatus::available(), "Digitally sign", "signature", "sign.digital", kNoRelated},
     ToolEntry{ToolStatus::planned("M9"), "Timestamp", "clock-3", "sign.timestamp", kNoRelated},
     ToolEntry{ToolStatus::available(), "Validate all signatures", "check-circle-2",
               "sign.validate", kNoRelated},
     ToolEntry{ToolStatus::available(), "Certify (visible signature)", "badge-check",
               "sign.certify", kNoRelated},
     ToolEntry{ToolStatus::available(), "Certify (invisible signature)", "badge-check",
               "sign.certify_invisible", kNoRelated}}};

inline constexpr std::array<ToolSection, 1> kCertificateSections = {
    {ToolSection{"Certificates", kCertificateTools1}}};

// page.boxes is the one available tool here; the other five are planned("M11"), the same label the
// group carries. preflight.run comes again in kStandardsTools1, also as "M11", and its status is
// written out in both places.
inline constexpr std::array<ToolEntry, 6> kPrintProductionTools1 = {
    {ToolEntry{ToolStatus::planned("M11"), "Output preview", "layers", "prepress.output_preview",
               kNoRelated},
     ToolEntry{ToolStatus::planned("M11"), "Preflight", "file-check", "preflight.run", kNoRelated},
     ToolEntry{ToolStatus::planned("M11"), "Convert colors", "palette", "prepress.convert_colors",
               kNoRelated},
     ToolEntry{ToolStatus::available(), "Set page boxes", "square-dashed-mouse-pointer",
               "page.boxes", kNoRelated},
     ToolEntry{ToolStatus::planned("M11"), "Add printer marks", "ruler", "prepress.marks",
               kNoRelated},
     ToolEntry{ToolStatus::planned("M11"), "Fix hairlines", "minus", "prepress.hairlines",
               kNoRelated}}};

inline constexpr std::array<ToolSection, 1> kPrintProductionSections = {
    {ToolSection{"Print production", kPrintProductionTools1}}};

// Six of the eight tools use the ruler icon. measure.scale and measure.snap stand beside the
// measuring tools because the table knows no separate kind of entry for settings.
inline constexpr std::array<ToolEntry, 8> kMeasureTools1 = {
    {ToolEntry{ToolStatus::available(), "Distance", "ruler", "measure.distance", kNoRelated},
     ToolEntry{ToolStatus::available(), "Perimeter", "ruler", "measure.perimeter", kNoRelated},
     ToolEntry{ToolStatus::available(), "Area", "ruler", "measure.area", kNoRelated},
     ToolEntry{ToolStatus::available(), "Drawing scale", "ruler", "measure.scale", kNoRelated},
     ToolEntry{ToolStatus::available(), "Measurement information", "ruler", "measure.info",
               kNoRelated},
     ToolEntry{ToolStatus::available(), "Snapping", "ruler", "measure.snap", kNoRelated},
     ToolEntry{ToolStatus::available(), "Export measurements", "file-output", "measure.export",
               kNoRelated},
     ToolEntry{ToolStatus::planned("M12"), "Geospatial location", "compass", "measure.geo",
               kNoRelated}}};

inline constexpr std::array<ToolSection, 1> kMeasureSections = {
    {ToolSection{"Measure", kMeasureTools1}}};

// No other tool in the catalogue has an id starting with doc., whereas page. serves several
// groups. A prefix may stand for one tool or for many.
inline constexpr std::array<ToolEntry, 1> kCompareTools1 = {{ToolEntry{
    ToolStatus::available(), "Select files to compare", "git-compare", "doc.compare", kNoRelated}}};

inline constexpr std::array<ToolSection, 1> kCompareSections = {
    {ToolSection{"Compare", kCompareTools1}}};

// The order is the one written and not sorted by status: "Make accessible", planned("M13"), comes
// second, before two available tools. actions.optimize_scans is separate from the ids that begin
// with optimize.
inline constexpr std::array<ToolEntry, 5> kActionsTools1 = {
    {ToolEntry{ToolStatus::available(), "Action Wizard", "list-checks", "actions.wizard",
               kNoRelated},
     ToolEntry{ToolStatus::planned("M13"), "Make accessible", "accessibility",
               "actions.make_accessible", kNoRelated},
     ToolEntry{ToolStatus::available(), "Prepare for distribution", "list-checks",
               "actions.distribution", kNoRelated},
     ToolEntry{ToolStatus::available(), "Optimize scanned documents", "scan-text",
               "actions.optimize_scans", kNoRelated},
     ToolEntry{ToolStatus::planned("M13"), "Archive documents", "file-check", "actions.archive",
               kNoRelated}}};

inline constexpr std::array<ToolSection, 1> kActionsSections = {
    {ToolSection{"Actions list", kActionsTools1}}};

// The ids use a11y. while the group's id is accessibility. a11y.autotag and a11y.autotag_fields
// are two tools, one for the document and one for its form fields, and the first id is again the
// beginning of the second.
inline constexpr std::array<ToolEntry, 9> kAccessibilityTools1 = {
    {ToolEntry{ToolStatus::available(), "Automatically tag PDF", "tag", "a11y.autotag", kNoRelated},
     ToolEntry{ToolStatus::available(), "Tag form fields", "tag", "a11y.autotag_fields",
               kNoRelated},
     ToolEntry{ToolStatus::available(), "Change reading options", "book-open",
               "a11y.reading_options", kNoRelated},
     ToolEntry{ToolStatus::available(), "Check for accessibility", "accessibility", "a11y.check",
               kNoRelated},
     ToolEntry{ToolStatus::available(), "Find untagged content", "search", "a11y.find_untagged",
               kNoRelated},
     ToolEntry{ToolStatus::available(), "Open accessibility report", "file-text", "a11y.report",
               kNoRelated},
     ToolEntry{ToolStatus::available(), "Add alternate text", "image", "a11y.alt_text", kNoRelated},
     ToolEntry{ToolStatus::available(), "Tags panel", "tag", "a11y.tags", kNoRelated},
     ToolEntry{ToolStatus::planned("M12"), "Fix reading order", "list-ordered",
               "a11y.reading_order", kNoRelated}}};

inline constexpr std::array<ToolSection, 1> kAccessibilitySections = {
    {ToolSection{"Accessibility", kAccessibilityTools1}}};

// One tool is available and three are planned("M11"), and the group is marked available. A group's
// status does not count how many of its tools are ready.
inline constexpr std::array<ToolEntry, 4> kStandardsTools1 = {
    {ToolEntry{ToolStatus::available(), "Save as PDF/A", "file-check", "standards.pdfa",
               kNoRelated},
     ToolEntry{ToolStatus::planned("M11"), "Save as PDF/X", "file-check", "standards.pdfx",
               kNoRelated},
     ToolEntry{ToolStatus::planned("M11"), "Save as PDF/UA", "accessibility", "standards.pdfua",
               kNoRelated},
     ToolEntry{ToolStatus::planned("M11"), "Preflight", "file-check", "preflight.run",
               kNoRelated}}};

inline constexpr std::array<ToolSection, 1> kStandardsSections = {
    {ToolSection{"Standards", kStandardsTools1}}};

// The group's sole tool is planned("M12") and so is the group. Both values have to be changed when
// the tool becomes available.
inline constexpr std::array<ToolEntry, 1> kSearchIndexTools1 = {
    {ToolEntry{ToolStatus::planned("M12"), "Manage embedded index", "file-search", "search.index",
               kNoRelated}}};

inline constexpr std::array<ToolSection, 1> kSearchIndexSections = {
    {ToolSection{"Index", kSearchIndexTools1}}};

// The ids come from two families, tools. and js., so no single prefix finds all the tools of this
// group.
inline constexpr std::array<ToolEntry, 3> kJavascriptTools1 = {
    {ToolEntry{ToolStatus::available(), "Console", "square-terminal", "tools.js_console",
               kNoRelated},
     ToolEntry{ToolStatus::available(), "Document JavaScripts", "braces", "tools.document_js",
               kNoRelated},
     // No command lists a document's own triggers yet (the catalog's open action and its
     // will-close, will-save and will-print scripts), so this one stays announced.
     ToolEntry{ToolStatus::planned("M6"), "Document actions", "list-checks", "js.actions",
               kNoRelated}}};

inline constexpr std::array<ToolSection, 1> kJavascriptSections = {
    {ToolSection{"JavaScript", kJavascriptTools1}}};

// These three tools and their group are the ones that use optional(), a third status that takes no
// label, unlike planned().
inline constexpr std::array<ToolEntry, 3> kAiTools1 = {
    {ToolEntry{ToolStatus::optional(), "Summarize", "sparkles", "ai.summary", kNoRelated},
     ToolEntry{ToolStatus::optional(), "Ask about this document", "message-circle-reply", "ai.ask",
               kNoRelated},
     ToolEntry{ToolStatus::optional(), "Translate", "languages", "ai.translate", kNoRelated}}};

// "Off by default" is display text. Nothing in this table switches a tool on or off.
inline constexpr std::array<ToolSection, 1> kAiSections = {
    {ToolSection{"Bring your own model (off by default)", kAiTools1}}};

}  // namespace folionix::engine::catalogue_data

namespace folionix::engine {

// Sizes both TOOLS_CATALOGUE and the array its lambda returns, so the two change together. A 24th
// group does not compile while this is 23. Lower it when a group goes, as the array type has this
// many elements whatever the list holds.
inline constexpr std::size_t kToolGroupCount = 23;

// The lambda is called on the spot and gives the using-directive a scope, so the names of
// catalogue_data do not spill into folionix::engine. As the table is constexpr, it is complete
// before any code runs and static initializers elsewhere can read it in any order; the ToolStatus
// functions called here must therefore work in constant expressions. With inline, all sources that
// include this header share one object.
inline constexpr std::array<ToolGroup, kToolGroupCount> TOOLS_CATALOGUE = [] {
    using namespace catalogue_data;
    // The status of a group is written by hand and not worked out from its tools: edit is
    // planned("M7") though 14 of its 15 tools are available. The value after the sections is
    // std::nullopt except for ai, which passes "Optional". The last number does not identify a
    // group, as export, combine, protect and javascript share 0xE86F3A; the id is what differs
    // from group to group.
    return std::array<ToolGroup, kToolGroupCount>{
        ToolGroup{ToolStatus::available(), "export", "Export a PDF", "file-output", kExportSections,
                  std::nullopt, 0xE86F3A},
        ToolGroup{ToolStatus::available(), "fill_sign", "Fill & Sign", "pen-line",
                  kFillSignSections, std::nullopt, 0xE64E8E},
        ToolGroup{ToolStatus::planned("M7"), "edit", "Edit a PDF", "file-pen-line", kEditSections,
                  std::nullopt, 0x8F3BD6},
        ToolGroup{ToolStatus::available(), "create", "Create a PDF", "file-plus-2", kCreateSections,
                  std::nullopt, 0x3E3EE0},
        ToolGroup{ToolStatus::available(), "combine", "Combine files", "files", kCombineSections,
                  std::nullopt, 0xE86F3A},
        ToolGroup{ToolStatus::available(), "organize", "Organize pages", "layout-grid",
                  kOrganizeSections, std::nullopt, 0x5B9D2D},
        ToolGroup{ToolStatus::available(), "comment", "Add comments", "message-square-text",
                  kCommentSections, std::nullopt, 0x1A8AE8},
        ToolGroup{ToolStatus::available(), "scan", "Scan & OCR", "scan-text", kScanSections,
                  std::nullopt, 0x5B9D2D},
        ToolGroup{ToolStatus::planned("M8"), "protect", "Protect a PDF", "shield-check",
                  kProtectSections, std::nullopt, 0xE86F3A},
        ToolGroup{ToolStatus::available(), "redact", "Redact a PDF", "rectangle-horizontal",
                  kRedactSections, std::nullopt, 0x3E3EE0},
        ToolGroup{ToolStatus::available(), "compress", "Compress a PDF", "file-down",
                  kCompressSections, std::nullopt, 0x3E3EE0},
        ToolGroup{ToolStatus::available(), "form", "Prepare a form", "text-cursor-input",
                  kFormSections, std::nullopt, 0xE64E8E},
        ToolGroup{ToolStatus::available(), "stamp", "Add a stamp", "stamp", kStampSections,
                  std::nullopt, 0xE64E8E},
        ToolGroup{ToolStatus::available(), "certificate", "Use a certificate", "badge-check",
                  kCertificateSections, std::nullopt, 0xA89C14},
        ToolGroup{ToolStatus::planned("M11"), "print_production", "Use print production", "printer",
                  kPrintProductionSections, std::nullopt, 0xE64E8E},
        ToolGroup{ToolStatus::available(), "measure", "Measure objects", "ruler", kMeasureSections,
                  std::nullopt, 0x8F3BD6},
        ToolGroup{ToolStatus::available(), "compare", "Compare files", "git-compare",
                  kCompareSections, std::nullopt, 0x8F3BD6},
        ToolGroup{ToolStatus::available(), "actions", "Use guided actions", "list-checks",
                  kActionsSections, std::nullopt, 0xE64E8E},
        ToolGroup{ToolStatus::available(), "accessibility", "Prepare for accessibility",
                  "accessibility", kAccessibilitySections, std::nullopt, 0xE64E8E},
        ToolGroup{ToolStatus::available(), "standards", "Apply PDF standards", "file-check",
                  kStandardsSections, std::nullopt, 0x3E3EE0},
        ToolGroup{ToolStatus::planned("M12"), "search_index", "Add search index", "file-search",
                  kSearchIndexSections, std::nullopt, 0x5B9D2D},
        ToolGroup{ToolStatus::planned("M6"), "javascript", "Use JavaScript", "braces",
                  kJavascriptSections, std::nullopt, 0xE86F3A},
        ToolGroup{ToolStatus::optional(), "ai", "AI assistant", "sparkles", kAiSections, "Optional",
                  0x8F3BD6},
    };
}();

}  // namespace folionix::engine
