#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace folionix::settings {

// The one modal dialog the main window shows, by its identifier.
enum class Dialog : std::uint8_t {
    AddSymbol, WordCount, CreateImages, Properties, About, Shortcuts, Split, NumberPages, Protect,
    PageBoxes, Marks, Export, Signature, CommentProps, ReplacePages, FieldProps, BulkFieldProps,
    RedactPages, RedactSearch, RedactProps, RedactApply, Print, Revert, OverwriteChanged, LinkProps,
    Extract, RotatePages, RemoveHidden, Sanitize, Recovery, SummarizeComments, Sign, Optimize,
    DuplicateField, AccessibilityOptions, RecognizeText, JsConsole, DocumentJs, Preferences,
    CompareFiles, ActionWizard, PdfA, CreateStamp, AltText, AuditSpace, CertificateViewer,
    CertifiedChange,
};
inline constexpr int dialog_count = 47;

// The data byte of Properties, Marks and Export.
enum class PropertiesTab : std::uint8_t { Description, InitialView, Security, Fonts, Advanced };
enum class MarksKind : std::uint8_t { HeaderFooter, Watermark, Background };
enum class ExportKind : std::uint8_t { Image, Text, AllImages };

std::string_view printed_name(Dialog dialog);
std::string_view printed_name(PropertiesTab tab);
std::string_view printed_name(MarksKind kind);
std::string_view printed_name(ExportKind kind);

// The application state's open-dialog field: the identifier byte (255 when none) and a data byte
// that only Properties, Marks and Export read. Opening overwrites whatever was open.
struct OpenDialog {
    static constexpr std::uint8_t none = 255;

    std::uint8_t id = none;
    std::uint8_t data = 0;

    bool is_open() const { return id != none; }
    void open(Dialog dialog) { id = static_cast<std::uint8_t>(dialog); }
    void open(PropertiesTab tab) { open_with(Dialog::Properties, static_cast<std::uint8_t>(tab)); }
    void open(MarksKind kind) { open_with(Dialog::Marks, static_cast<std::uint8_t>(kind)); }
    void open(ExportKind kind) { open_with(Dialog::Export, static_cast<std::uint8_t>(kind)); }
    void close() { id = none; }

    bool operator==(const OpenDialog&) const = default;

private:
    void open_with(Dialog dialog, std::uint8_t value) {
        id = static_cast<std::uint8_t>(dialog);
        data = value;
    }
};

// "Properties(Security)" in the plain form; the alternate form puts the data on its own line
// indented by four spaces and followed by a comma. Empty when no dialog is open.
std::string print_dialog(const OpenDialog& dialog, bool alternate = false);

}  // namespace folionix::settings
