// CSV and tab-separated text: one header row of field names and one row of values, the shape
// spreadsheets open directly.
#include <fmt/format.h>

#include <string_view>

#include "base/csv_cell.hpp"
#include "cos/document.hpp"
#include "engine/exchange/field_data.hpp"

namespace folionix::engine::exchange {
namespace {

// Several selected list entries share one cell.
std::string joined_values(const FieldData& field) {
    std::string out;
    for (const std::string& value : field.values) {
        if (!out.empty()) out += "; ";
        out += value;
    }
    return out;
}

std::string tab_cell(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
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
    out += "\r\n";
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

std::vector<std::vector<std::string>> split_delimited(std::string_view text, char separator) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string current;
    bool quoted = false;
    bool any = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        any = true;
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                current.push_back('"');
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                current.push_back(c);
            }
        } else if (c == '"' && current.empty()) {
            quoted = true;
        } else if (c == separator) {
            row.push_back(std::move(current));
            current.clear();
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            row.push_back(std::move(current));
            current.clear();
            rows.push_back(std::move(row));
            row.clear();
            any = false;
        } else {
            current.push_back(c);
        }
    }
    if (any) {
        row.push_back(std::move(current));
        rows.push_back(std::move(row));
    }
    return rows;
}

Result<std::vector<FieldData>> read_delimited(cos::ByteView bytes, char separator) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    auto rows = split_delimited(text, separator);
    if (separator == ',') {
        // Blank lines around the two rows are how spreadsheets often save them.
        std::erase_if(rows, [](const std::vector<std::string>& row) {
            return row.size() == 1 && row.front().empty();
        });
        // One name and several values: a single field whose value holds commas, as a
        // tab-separated file of one column is.
        if (rows.size() >= 2 && rows[0].size() == 1 && rows[1].size() > 1)
            return read_delimited(bytes, '\t');
    }
    if (rows.size() < 2 || rows[0].empty())
        return std::unexpected(Error::message("this file isn't XFDF, FDF, XML or text form data"));
    if (rows[0].size() > kMaxDataFields)
        return std::unexpected(Error::wrapped(Error::Kind::FormData,
                                              "the data file names too many fields"));
    std::vector<FieldData> out;
    for (std::size_t i = 0; i < rows[0].size(); ++i) {
        if (rows[0][i].empty()) continue;
        FieldData field{rows[0][i], {}, false};
        if (i < rows[1].size() && !rows[1][i].empty()) field.values.push_back(rows[1][i]);
        out.push_back(std::move(field));
    }
    return out;
}

Result<std::string> merge_data_files(const std::vector<DataFile>& files) {
    std::vector<std::string> names;
    std::vector<std::vector<FieldData>> rows;
    for (const DataFile& file : files) {
        Result<std::vector<FieldData>> data = [&]() -> Result<std::vector<FieldData>> {
            const std::string_view head(reinterpret_cast<const char*>(file.bytes.data()),
                                        std::min<std::size_t>(file.bytes.size(), 1024));
            if (head.find("%PDF-") == std::string_view::npos)
                return read_field_data(file.bytes);
            auto document = cos::Document::open(
                cos::make_buffer(cos::Bytes(file.bytes.begin(), file.bytes.end())),
                cos::PasswordCredentials{});
            if (!document) return std::unexpected(Error::message(document.error().to_string()));
            return collect_field_data(*document);
        }();
        if (!data)
            return std::unexpected(
                Error::message(fmt::format("Couldn't read {}: {}", file.name, data.error().to_string())));
        for (const FieldData& field : *data)
            if (std::find(names.begin(), names.end(), field.name) == names.end())
                names.push_back(field.name);
        rows.push_back(std::move(*data));
    }
    if (names.empty())
        return std::unexpected(Error::message("None of those files holds form data"));
    std::string text;
    std::vector<std::string> header{"File"};
    header.insert(header.end(), names.begin(), names.end());
    append_row(text, header, ',');
    for (std::size_t f = 0; f < files.size(); ++f) {
        std::vector<std::string> cells{files[f].name};
        for (const std::string& name : names) {
            const auto found = std::find_if(rows[f].begin(), rows[f].end(),
                                            [&](const FieldData& d) { return d.name == name; });
            cells.push_back(found == rows[f].end() ? std::string() : joined_values(*found));
        }
        append_row(text, cells, ',');
    }
    return text;
}

}  // namespace folionix::engine::exchange
