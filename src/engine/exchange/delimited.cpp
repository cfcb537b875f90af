// CSV and tab-separated text: one header row of field names and one row of values, the shape
// spreadsheets open directly.
#include <fmt/format.h>

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <optional>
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

// A cell that holds a tab or a line break is quoted as spreadsheets quote it (inner quotes
// doubled), so that multi-line values come back as they were; so is one that starts with a
// quote, which would otherwise open a quoted cell running into the cells after it. Any other
// text is written as it is, quotes and all.
bool needs_tab_quotes(std::string_view text) {
    return text.starts_with('"') || text.find_first_of("\t\n\r") != std::string_view::npos;
}

std::string tab_cell(std::string_view text) {
    if (!needs_tab_quotes(text)) return std::string(text);
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

std::string cell(std::string_view text, char separator) {
    return separator == ',' ? base::csv_cell(text, base::CsvQuoting::WhenNeeded) : tab_cell(text);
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
    std::string text;
    append_row(text, names, separator);
    append_row(text, values, separator);
    return cos::Bytes(text.begin(), text.end());
}

std::vector<CsvRow> csv_rows(std::string_view text) {
    std::vector<CsvRow> rows;
    CsvRow row;
    std::string cell;
    bool quoted = false;
    const auto end_cell = [&] {
        row.cells.push_back(std::move(cell));
        cell.clear();
    };
    const auto end_row = [&] {
        end_cell();
        rows.push_back(std::move(row));
        row = CsvRow{};
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool next_is = i + 1 < text.size();
        if (quoted) {
            if (c != '"') {
                cell.push_back(c);
            } else if (next_is && text[i + 1] == '"') {
                cell.push_back('"');
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == '"') {
            quoted = true;
            row.quoted = true;
        } else if (c == ',') {
            end_cell();
        } else if (c == '\n') {
            end_row();
        } else if (c == '\r' && next_is && text[i + 1] == '\n') {
            end_row();
            ++i;
        } else {
            // A lone carriage return is part of the cell, as old Mac line ends are not rows.
            cell.push_back(c);
        }
    }
    end_row();
    return rows;
}

namespace {

// A quoted cell as the text export writes it, starting at `at`: its text and the position after
// its closing quote. None unless the quotes hold a tab or a line break and the cell ends at the
// closing quote, so that other text keeps its quotes.
std::optional<std::pair<std::string, std::size_t>> quoted_tab_cell(std::string_view text,
                                                                   std::size_t at) {
    std::string cell;
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] != '"') {
            cell.push_back(text[i]);
        } else if (i + 1 < text.size() && text[i + 1] == '"') {
            cell.push_back('"');
            ++i;
        } else {
            const std::string_view rest = text.substr(i + 1);
            const bool ends = rest.empty() || rest.front() == '\t' || rest.front() == '\n' ||
                              rest.starts_with("\r\n");
            if (!ends || !needs_tab_quotes(cell)) return std::nullopt;
            return std::pair(std::move(cell), i + 1);
        }
    }
    return std::nullopt;
}

// The cells of the first `wanted` lines of tab-separated text, each split at every tab; a line
// ends at a line feed, a carriage return before it dropped. A quoted cell as the export writes
// it may hold tabs and line breaks.
std::vector<std::vector<std::string>> tab_lines(std::string_view text, std::size_t wanted) {
    std::vector<std::vector<std::string>> lines;
    std::vector<std::string> cells;
    std::string cell;
    std::size_t i = 0;
    bool at_cell_start = true;
    bool line_started = false;
    // The length of a quoted cell's text: a carriage return inside the quotes is the value's.
    std::size_t quoted_text = 0;
    while (i < text.size() && lines.size() < wanted) {
        const char c = text[i];
        line_started = true;
        if (at_cell_start && c == '"') {
            if (auto quoted = quoted_tab_cell(text, i)) {
                at_cell_start = false;
                cell = std::move(quoted->first);
                quoted_text = cell.size();
                i = quoted->second;
                continue;
            }
        }
        at_cell_start = false;
        if (c == '\t') {
            cells.push_back(std::exchange(cell, {}));
            at_cell_start = true;
            quoted_text = 0;
        } else if (c == '\n') {
            if (cell.ends_with('\r') && cell.size() > quoted_text) cell.pop_back();
            quoted_text = 0;
            cells.push_back(std::exchange(cell, {}));
            lines.push_back(std::exchange(cells, {}));
            at_cell_start = true;
            line_started = false;
        } else {
            cell.push_back(c);
        }
        ++i;
    }
    // A final line without a line feed counts; a line feed at the very end starts none.
    if (lines.size() < wanted && line_started) {
        cells.push_back(std::move(cell));
        lines.push_back(std::move(cells));
    }
    return lines;
}

Result<std::vector<FieldData>> paired_entries(const std::vector<std::string>& names,
                                              const std::vector<std::string>& values) {
    const std::size_t count = std::min(names.size(), values.size());
    if (count > kMaxDataFields)
        return std::unexpected(Error::wrapped(Error::Kind::FormData,
                                              "the data file names too many fields"));
    std::vector<FieldData> out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) out.push_back({names[i], {values[i]}, false});
    return out;
}

}  // namespace

Result<std::vector<FieldData>> read_tab_separated(std::string_view text) {
    // Only the first two lines matter.
    const std::vector<std::vector<std::string>> lines = tab_lines(text, 2);
    if (lines.size() < 2) return std::unexpected(not_form_data());
    return paired_entries(lines[0], lines[1]);
}

Result<std::vector<FieldData>> read_csv(std::string_view text) {
    const std::vector<CsvRow> rows = csv_rows(text);
    const auto is_filled = [](const CsvRow& row) { return !row.empty(); };
    const auto names = std::find_if(rows.begin(), rows.end(), is_filled);
    const auto values =
        names == rows.end() ? rows.end() : std::find_if(names + 1, rows.end(), is_filled);
    if (values == rows.end()) return std::unexpected(not_form_data());
    // One name and several values: a single field whose value holds commas, as a tab-separated
    // file of one column is.
    if (names->cells.size() == 1 && values->cells.size() >= 2) return read_tab_separated(text);
    return paired_entries(names->cells, values->cells);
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
    // Anything else must be XFDF: plain XML and text hold no field tree to merge.
    if (recognise_data(bytes) != DataKind::Xfdf) {
        const std::string_view text = xml_text(bytes);
        if (!text.starts_with('<')) return std::unexpected(not_form_data());
        FOLIONIX_TRY_VOID(check_data_depth(text));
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
