/*
 * Turns an open-dialog value into readable text through name tables indexed by enum value.
 * print_dialog checks the identifier byte, picks the table for the data byte where the dialog has
 * one, and joins the two names.
 */
#include "settings/open_dialog.hpp"

#include <array>

#include <fmt/format.h>

namespace folionix::settings {

namespace {

// Entries must keep the order of the Dialog enum, as its value is the index. A missing entry would
// still compile and leave an empty name at the end.
constexpr std::array<std::string_view, dialog_count> dialog_names = {
    "AddSymbol", "WordCount", "CreateImages", "Properties", "About", "Shortcuts", "Split",
    "NumberPages", "Protect", "PageBoxes", "Marks", "Export", "Signature", "CommentProps",
    "ReplacePages", "FieldProps", "BulkFieldProps", "RedactPages", "RedactSearch", "RedactProps",
    "RedactApply", "Print", "Revert", "OverwriteChanged", "LinkProps", "Extract", "RotatePages",
    "RemoveHidden", "Sanitize", "Recovery", "SummarizeComments", "Sign", "Optimize",
    "DuplicateField", "AccessibilityOptions", "RecognizeText", "JsConsole", "DocumentJs",
    "Preferences", "CompareFiles", "ActionWizard", "PdfA", "CreateStamp", "AltText", "AuditSpace",
    "CertificateViewer", "CertifiedChange",
};
constexpr std::array<std::string_view, 5> tab_names = {"Description", "InitialView", "Security",
                                                       "Fonts", "Advanced"};
constexpr std::array<std::string_view, 3> marks_names = {"HeaderFooter", "Watermark", "Background"};
constexpr std::array<std::string_view, 3> export_names = {"Image", "Text", "AllImages"};

template <std::size_t N>
std::string_view name_in(const std::array<std::string_view, N>& names, std::uint8_t value) {
    return value < N ? names[value] : std::string_view("?");
}

}  // namespace

std::string_view printed_name(Dialog d) { return name_in(dialog_names, static_cast<std::uint8_t>(d)); }
std::string_view printed_name(PropertiesTab t) { return name_in(tab_names, static_cast<std::uint8_t>(t)); }
std::string_view printed_name(MarksKind k) { return name_in(marks_names, static_cast<std::uint8_t>(k)); }
std::string_view printed_name(ExportKind k) { return name_in(export_names, static_cast<std::uint8_t>(k)); }

std::string print_dialog(const OpenDialog& dialog, bool alternate) {
    // Both the none value 255 and the unassigned bytes 47 to 254 print as empty text.
    if (!dialog.is_open() || dialog.id >= dialog_count) return "";
    const auto id = static_cast<Dialog>(dialog.id);
    std::string_view data;
    switch (id) {
        case Dialog::Properties: data = name_in(tab_names, dialog.data); break;
        case Dialog::Marks: data = name_in(marks_names, dialog.data); break;
        case Dialog::Export: data = name_in(export_names, dialog.data); break;
        // Other dialogs ignore data, which may still hold an earlier dialog's byte, since opening
        // them leaves it alone.
        default: return std::string(printed_name(id));
    }
    // Identifier 11 with data 1 prints "Export(Text)"; data 3 would print "Export(?)".
    return alternate ? fmt::format("{}(\n    {},\n)", printed_name(id), data)
                     : fmt::format("{}({})", printed_name(id), data);
}

}  // namespace folionix::settings
