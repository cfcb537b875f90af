// CSV and tab-separated text: one header row of field names and one row of values, the shape
// spreadsheets open directly.
#include <fmt/format.h>

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "base/csv_cell.hpp"
#include "base/try.hpp"
#include "base/utf8.hpp"
#include "cos/document.hpp"
#include "engine/exchange/data_kind.hpp"
#include "engine/exchange/fdf_file.hpp"
#include "engine/exchange/field_data.hpp"

namespace folionix::engine::exchange {
namespace {

// Several selected list entries share one cell.
std::string joined_values(const FieldData& field) {
    std::string out;
    for (const std::string& value : field.values) {
        if (!out.empty()) out += ", ";
        out += value;
    }
    return out;
}

// Tab-separated text has no quoting: a tab or a line break inside a name or a value would split
// it, so each becomes one space, and quotes are written as they are.
std::string tab_cell(std::string_view text) {
    std::string out(text);
    std::replace_if(out.begin(), out.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; },
                    ' ');
    return out;
}

std::string cell(std::string_view text, char separator) {
    return separator == ',' ? base::csv_cell(text, base::CsvQuoting::WhenNeeded) : tab_cell(text);
}

// Whether tab-separated rows are one column whose name holds a comma, followed by nothing but
// columns without a name and a value: the shape that an empty column is added to, and dropped
// from, so that the rows read as tab-separated.
bool ends_in_empty_columns(const std::vector<std::string>& names,
                           const std::vector<std::string>& values) {
    const auto empty = [](const std::string& cell) { return cell.empty(); };
    return !names.empty() && names.size() == values.size() &&
           names.front().find(',') != std::string::npos &&
           std::all_of(names.begin() + 1, names.end(), empty) &&
           std::all_of(values.begin() + 1, values.end(), empty);
}

void append_row(std::string& out, const std::vector<std::string>& cells, char separator) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) out.push_back(separator);
        out += cell(cells[i], separator);
    }
    out += '\n';
}

}  // namespace

cos::Bytes write_delimited(const std::vector<FieldData>& fields, char separator) {
    std::vector<std::string> names;
    std::vector<std::string> values;
    for (const FieldData& field : fields) {
        names.push_back(field.name);
        values.push_back(joined_values(field));
    }
    // One column has no tab, and a comma in its name would make a reader take the file for
    // comma-separated names: an empty last column keeps it tab-separated. Rows that already end
    // so get one more, since the reader drops one.
    if (separator == '\t' && ends_in_empty_columns(names, values)) {
        names.emplace_back();
        values.emplace_back();
    }
    std::string text;
    append_row(text, names, separator);
    append_row(text, values, separator);
    return cos::Bytes(text.begin(), text.end());
}

namespace {

// Comma-separated text split into cells and rows, told to `sink` as it goes: put(c) for each
// character of a cell, quote() for each double quote that opens or closes quoting, end_cell(),
// and end_row(), whose answer says whether to go on.
template <typename Sink>
void split_csv(std::string_view text, Sink& sink) {
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool next_is = i + 1 < text.size();
        if (quoted) {
            if (c != '"') {
                sink.put(c);
            } else if (next_is && text[i + 1] == '"') {
                sink.put('"');
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == '"') {
            quoted = true;
            sink.quote();
        } else if (c == ',') {
            sink.end_cell();
        } else if (c == '\n') {
            if (!sink.end_row()) return;
        } else if (c == '\r' && next_is && text[i + 1] == '\n') {
            if (!sink.end_row()) return;
            ++i;
        } else {
            // A lone carriage return is part of the cell, as old Mac line ends are not rows.
            sink.put(c);
        }
    }
    sink.end_row();
}

struct RowBuilder {
    std::vector<CsvRow> rows;
    CsvRow row;
    std::string cell;
    void put(char c) { cell.push_back(c); }
    void quote() { row.quoted = true; }
    void end_cell() {
        row.cells.push_back(std::move(cell));
        cell.clear();
    }
    bool end_row() {
        end_cell();
        rows.push_back(std::move(row));
        row = CsvRow{};
        return true;
    }
};

// The two rows read_csv takes, measured instead of copied: how many cells each has and the
// length of its longest cell.
struct RowMeasure {
    struct Row {
        std::size_t cells = 0;
        std::size_t longest = 0;
    };
    std::vector<Row> filled;  // the names row, then the values row
    Row row;
    std::size_t cell = 0;
    bool quoted = false;
    void put(char) { ++cell; }
    void quote() { quoted = true; }
    void end_cell() {
        row.longest = std::max(row.longest, cell);
        ++row.cells;
        cell = 0;
    }
    bool end_row() {
        end_cell();
        const bool blank = row.cells == 1 && row.longest == 0 && !quoted;
        if (!blank) filled.push_back(row);
        row = Row{};
        quoted = false;
        return filled.size() < 2;
    }
};

// The longest cell of the first two lines of tab-separated text, split as tab_lines splits them.
std::size_t longest_tab_cell(std::string_view text) {
    std::size_t longest = 0;
    std::size_t cell = 0;
    std::size_t lines = 0;
    for (std::size_t i = 0; i < text.size() && lines < 2; ++i) {
        const char c = text[i];
        if (c == '\t' || c == '\n' || c == '\r') {
            longest = std::max(longest, cell);
            cell = 0;
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            if (c != '\t') ++lines;
        } else {
            ++cell;
        }
    }
    return std::max(longest, cell);
}

}  // namespace

std::vector<CsvRow> csv_rows(std::string_view text) {
    RowBuilder builder;
    split_csv(text, builder);
    return std::move(builder.rows);
}

std::size_t longest_text_cell(std::string_view text, DataKind kind) {
    if (kind == DataKind::TabText) return longest_tab_cell(text);
    RowMeasure measure;
    split_csv(text, measure);
    if (measure.filled.size() < 2) return 0;
    // read_csv's one-column case reads the whole text as tab-separated.
    if (measure.filled[0].cells == 1 && measure.filled[1].cells >= 2)
        return longest_tab_cell(text);
    return std::max(measure.filled[0].longest, measure.filled[1].longest);
}

namespace {

// The cells of the first `wanted` lines of tab-separated text, each split at every tab (empty
// cells kept); quotes are text like any other. A line ends at a line feed, a carriage return and
// line feed, or a lone carriage return; a final line without a line break counts, a line break at
// the very end starts none.
std::vector<std::vector<std::string>> tab_lines(std::string_view text, std::size_t wanted) {
    std::vector<std::vector<std::string>> lines;
    while (!text.empty() && lines.size() < wanted) {
        const std::size_t end = text.find_first_of("\r\n");
        const std::string_view line = text.substr(0, end);
        std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end != std::string_view::npos && text[end] == '\r' && next < text.size() &&
            text[next] == '\n')
            ++next;
        text.remove_prefix(next);
        std::vector<std::string>& cells = lines.emplace_back();
        for (std::size_t from = 0;;) {
            const std::size_t tab = line.find('\t', from);
            cells.emplace_back(line.substr(from, tab == std::string_view::npos ? line.npos : tab - from));
            if (tab == std::string_view::npos) break;
            from = tab + 1;
        }
    }
    return lines;
}

// The cells are moved into the entries: a copy would hold every value twice for a moment.
Result<std::vector<FieldData>> paired_entries(std::vector<std::string>&& names,
                                              std::vector<std::string>&& values) {
    const std::size_t count = std::min(names.size(), values.size());
    if (count > kMaxDataFields)
        return std::unexpected(Error::wrapped(Error::Kind::FormData,
                                              "the data file names too many fields"));
    std::vector<FieldData> out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        out.push_back({std::move(names[i]), {std::move(values[i])}, false});
    return out;
}

}  // namespace

Result<std::vector<FieldData>> read_tab_separated(std::string_view text) {
    // Only the first two lines matter.
    std::vector<std::vector<std::string>> lines = tab_lines(text, 2);
    if (lines.size() < 2) return std::unexpected(not_form_data());
    std::vector<std::string>& names = lines[0];
    std::vector<std::string>& values = lines[1];
    // The empty last column that write_delimited adds to keep a comma in a name from being read
    // as a separator.
    if (names.size() >= 2 && ends_in_empty_columns(names, values)) {
        names.pop_back();
        values.pop_back();
    }
    return paired_entries(std::move(names), std::move(values));
}

Result<std::vector<FieldData>> read_csv(std::string_view text) {
    std::vector<CsvRow> rows = csv_rows(text);
    const auto is_filled = [](const CsvRow& row) { return !row.empty(); };
    const auto names = std::find_if(rows.begin(), rows.end(), is_filled);
    const auto values =
        names == rows.end() ? rows.end() : std::find_if(names + 1, rows.end(), is_filled);
    if (values == rows.end()) return std::unexpected(not_form_data());
    // One name and several values: a single field whose value holds commas, as a tab-separated
    // file of one column is.
    if (names->cells.size() == 1 && values->cells.size() >= 2) return read_tab_separated(text);
    return paired_entries(std::move(names->cells), std::move(values->cells));
}

Result<std::vector<FieldData>> read_field_values(cos::ByteView bytes) {
    if (starts_as_fdf(bytes)) return read_fdf(bytes);
    const std::string_view head(reinterpret_cast<const char*>(bytes.data()),
                                std::min<std::size_t>(bytes.size(), 1024 + 4));
    const std::size_t header = head.find("%PDF-");
    if (head.starts_with("%PDF") || (header != std::string_view::npos && header < 1024)) {
        auto document = cos::Document::open(cos::make_buffer(cos::Bytes(bytes.begin(), bytes.end())),
                                            cos::PasswordCredentials{});
        if (!document) return std::unexpected(unreadable_data(document.error().to_string()));
        return collect_field_data(*document);
    }
    // Anything else must be XFDF: plain XML and text hold no field tree to merge. Its nesting
    // is checked first, whatever the text turns out to be.
    if (recognise_data(bytes) != DataKind::Xfdf) {
        FOLIONIX_TRY_VOID(check_data_depth(xml_text(bytes)));
        return std::unexpected(not_form_data());
    }
    const std::string text = base::to_valid_utf8(xml_text(bytes));
    return read_xfdf(text, XfdfFields::AnyDepth);
}

std::string merge_to_csv(const std::vector<std::vector<FieldData>>& files) {
    std::vector<std::string> names;
    std::unordered_set<std::string_view> known;
    for (const std::vector<FieldData>& file : files)
        for (const FieldData& field : file)
            if (known.insert(field.name).second) names.push_back(field.name);
    std::string text;
    append_row(text, names, ',');
    for (const std::vector<FieldData>& file : files) {
        std::unordered_map<std::string_view, const FieldData*> first;
        for (const FieldData& field : file) first.try_emplace(field.name, &field);
        std::vector<std::string> cells;
        cells.reserve(names.size());
        for (const std::string& name : names) {
            const auto found = first.find(name);
            cells.push_back(found == first.end() ? std::string() : joined_values(*found->second));
        }
        append_row(text, cells, ',');
    }
    return text;
}

}  // namespace folionix::engine::exchange
