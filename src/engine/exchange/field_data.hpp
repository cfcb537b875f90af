#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/byte_buffer.hpp"
#include "cos/document.hpp"
#include "engine/error.hpp"
#include "engine/exchange/data_kind.hpp"
#include "forms/field.hpp"

// Form data as it travels between documents: each field's full name with its value texts, the
// same record whichever file format carried it.
namespace folionix::engine::exchange {

struct FieldData {
    std::string name;                 // full name, parts joined by "."
    std::vector<std::string> values;  // UTF-8; empty: the field has no value
    // Check boxes and radio groups carry a state name rather than text; FDF writes it as a name.
    bool is_state = false;
    bool operator==(const FieldData&) const = default;
};

// The export formats by their stored codes.
enum class DataFormat : std::uint8_t { Xfdf = 0, Fdf = 1, Xml = 2, Csv = 3, Text = 4, Xdp = 5 };

// The format an extension (without its dot, ASCII case ignored) names; none for any other.
std::optional<DataFormat> format_from_extension(std::string_view extension);
// The format a picked file name's extension asks for (ASCII case ignored): xfdf, fdf, xml, xdp,
// csv; txt, tab and tsv are text. Any other extension, or none (a name that starts with its only
// dot has none), is XFDF.
DataFormat format_for_file_name(std::string_view file_name);

// Reading a hostile file must end: a file naming more fields than this is refused as unreadable.
inline constexpr std::size_t kMaxDataFields = 100'000;
// The longest value form data may give a field: far more than a form's text holds, and a value
// past it would only make the document and its field's appearance grow with it.
inline constexpr std::size_t kMaxDataValueBytes = 10u << 20;

// A field's entry as every export writes it. A check box or radio group whose options give
// export values per widget carries the export value of its chosen widget, which readers of the
// data understand, rather than the widget's internal state name.
FieldData exported_field_data(const forms::Field& field);

// One entry per field that holds a value of its own (push buttons and signatures are left out),
// in the order of the field list; fields of equal names give equal entries. A check box or radio
// group without a value reads "Off".
std::vector<FieldData> collect_field_data(const cos::Document& document);

// The document's form data in a format; `href` names the PDF file the data belongs to.
// `comments` and `fields` choose the parts of XFDF and FDF; the other formats hold field values
// only. An XFA form's XML and XDP are its XFA data; XDP is refused for a form without XFA.
Result<cos::Bytes> export_form_data(const cos::Document& document, DataFormat format,
                                    bool comments, bool fields, std::string_view href);

// --- the formats ---
// XFDF: the comments section, then the fields as a tree of partial names, then <f href>.
std::string export_xfdf(const cos::Document& document, bool comments, bool fields,
                        std::string_view href);
// FDF: a flat /Fields array of full names, then each comment a numbered object listed in
// /Annots with its page index in /Page and copies of the objects it refers to. Fails, writing
// nothing, when the file would pass its limits (comments, objects, values, nesting, 64 MiB).
Result<cos::Bytes> export_fdf(const cos::Document& document, bool comments, bool fields,
                              std::string_view href);
// Field values as the flat XML (Xml, Xdp), comma-separated (Csv) or tab-separated text.
cos::Bytes export_values(const cos::Document& document, DataFormat format);
// One line of names and one line of values; `separator` is ',' (quoted as CSV needs) or '\t'
// (text: nothing is quoted; a tab, line feed or carriage return becomes one space). Several
// values of one field share a cell, joined by ", ".
cos::Bytes write_delimited(const std::vector<FieldData>& fields, char separator);

// <fields> with one element per field: the field's name made a valid XML name (anything else
// becomes "_"), the real name in xfdf:original whenever it differs.
cos::Bytes write_field_values_xml(const std::vector<FieldData>& fields);
std::string xml_element_name(std::string_view full_name);
// Text for XFDF and the plain XML: markup escaped, tabs and line breaks as character references
// (so one element stays on one line), characters XML can't carry dropped.
std::string xfdf_escape(std::string_view text);
// A number of an XFDF attribute: four decimals at most, no trailing zeros or point, "-0" as "0";
// NaN, inf and -inf as such.
std::string format_number(double value);
// Appends one line per comment of a supported kind, in page and /Annots order.
void write_annotations(const cos::Document& document, std::string& out);

// The comments of an XFDF file placed on their pages (a page's comment of the same name is
// replaced, replies linked, pop-ups made); answers how many were imported, 0 for a file that
// is not XFDF or holds no comments.
Result<std::uint64_t> import_xfdf_comments(cos::Document& document, cos::ByteView bytes);
// The comments of an FDF file's /Annots, placed by the same rules; 0 for a file that is not FDF
// or holds no comments. Comments without a usable /Page, /Rect or comment kind are skipped.
Result<std::uint64_t> import_fdf_comments(cos::Document& document, cos::ByteView bytes);
// The numbers of an XFDF list: cut at commas, semicolons and spaces; pieces that aren't finite
// numbers are skipped.
std::vector<double> parse_numbers(std::string_view text);

// The errors every reader shares: "this file isn't XFDF, FDF, XML or text form data", and
// "the file can't be read: {why}" for XML the reader refuses.
Error not_form_data();
Error unreadable_data(std::string_view why);
// "this file has a value longer than 10 MiB, the most form data may give a field"
Error too_long_value();
// Refuses (too_long_value) a file of this kind with a value longer than kMaxDataValueBytes,
// told from a scan of its bytes that copies none of them, so a huge file costs no more than
// itself. Text is measured by the cells its reader takes, XML by each element's direct text and
// each attribute (XFDF by those inside <fields>, where its values are), FDF by each string and
// name; a file the scan can't measure is left to its reader, which still refuses a long value it
// finds.
Result<void> check_value_lengths(cos::ByteView bytes, DataKind kind);
// The longest cell of the names and values rows that the reader of this kind of text takes.
std::size_t longest_text_cell(std::string_view text, DataKind kind);
// The XML nesting check every data reader runs before parsing, refused as unreadable data.
Result<void> check_data_depth(std::string_view text);

Result<std::vector<FieldData>> read_fdf(cos::ByteView bytes);
// The field values under the first <fields> of an <xfdf> root: its child (an import) or at any
// depth (the spreadsheet merge). For the merge, XML that does not parse (a document type
// declaration and too many nodes included) is not form data; the limits on the fields stay
// unreadable data.
enum class XfdfFields : std::uint8_t { RootChild, AnyDepth };
Result<std::vector<FieldData>> read_xfdf(std::string_view text,
                                         XfdfFields where = XfdfFields::RootChild);
// Plain XML: each child element of the root, whatever the root is called, is one entry named by
// its `original` attribute (any prefix) or else its own local name, its value its direct text.
// A root named xfdf is read as XFDF.
Result<std::vector<FieldData>> read_field_values_xml(std::string_view text);

// Comma-separated text as rows of cells. A quote opens quoting wherever it stands in a cell and
// marks the row; quoted cells may hold commas, doubled quotes and line breaks.
struct CsvRow {
    std::vector<std::string> cells;
    bool quoted = false;  // a double quote occurred in the row
    // A blank line: one empty cell and no quote ("" is a row of one empty cell).
    bool empty() const { return cells.size() == 1 && cells.front().empty() && !quoted; }
};
std::vector<CsvRow> csv_rows(std::string_view text);
// The first two rows that are not blank: names, then values, paired up to the shorter. One name
// over several values is a one-column tab-separated file whose value holds commas.
Result<std::vector<FieldData>> read_csv(std::string_view text);
// The first line names, the second holds values, both split at every tab; quotes have no meaning
// and stay in the text, and nothing is trimmed. A line ends at a line feed, a carriage return
// and line feed, or a carriage return alone (as older spreadsheets on the Mac write them).
Result<std::vector<FieldData>> read_tab_separated(std::string_view text);

// Reads form data in whichever format its content is (recognise_data), so a misnamed file still
// reads; only the splitting of text may follow the file's name. Bytes that are not UTF-8 read
// as U+FFFD (UTF-16 is turned into UTF-8 before, by utf16_as_utf8). A value longer than
// kMaxDataValueBytes refuses the whole file (too_long_value).
Result<std::vector<FieldData>> read_field_data(cos::ByteView bytes,
                                               TextReading reading = TextReading::ByContent);

// What an import did: comments placed, entries whose value was set, and the names of entries
// whose value the document refused (once per refused entry).
struct ImportSummary {
    std::vector<std::string> not_set;
    // Entries that no field of the document matched: how many, and the first names as the file
    // gave them (a file of millions of foreign names must not be copied to be told of).
    std::vector<std::string> unmatched;
    std::uint64_t unmatched_count = 0;
    static constexpr std::size_t kUnmatchedNamesKept = 5;
    std::uint64_t comments = 0;
    std::uint64_t fields_set = 0;
    std::uint64_t values_changed = 0;  // of those set, the ones whose value was written anew
    // Nothing placed, set or refused: the file and the document have nothing in common.
    bool nothing_matched() const { return not_set.empty() && comments == 0 && fields_set == 0; }
};

// Sets, entry by entry in file order, the field of the document that the entry names
// (match_entries: its exact name, or the name as a format carried it; read-only ones too: the
// data restores a form), then recalculates once. Names the document lacks are listed in
// `unmatched`; push buttons and signatures are passed over; a value the field refuses lists
// its name in `not_set` and the import goes on. Fails only when recalculating fails.
// `told` hears after each entry how many of them are done.
Result<void> import_field_data(cos::Document& document, const std::vector<FieldData>& data,
                               ImportSummary& summary,
                               const std::function<void(std::size_t done, std::size_t total)>&
                                   told = {});

// The field values of one file for the spreadsheet merge: an FDF file, a PDF form (its
// fields as collect_field_data lists them) or XFDF (<fields> at any depth); other files are not
// form data here.
Result<std::vector<FieldData>> read_field_values(cos::ByteView bytes);

// One comma-separated table of several files' values: a header line of every field name in the
// order first met, then one line per file (a file's first entry of a name fills its cell).
std::string merge_to_csv(const std::vector<std::vector<FieldData>>& files);

}  // namespace folionix::engine::exchange
