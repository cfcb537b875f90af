// The peak memory of importing a 500 MB one-field data file, of each kind, into a one-field
// form, beside the file's size. The file's value is far past the longest a field takes, so the
// import is refused; the refusal should cost little more than reading the file. Each import runs
// in a forked process that reads the file as the window does; "peak_mib" is its peak resident
// memory, "file_mib" the file's size and "peak_over_file" the one over the other. The second
// benchmark imports a file that passes: 200 fields of half a megabyte each (100 MB in all), set
// in a form of those fields; the values the document then holds are one file's worth of the
// peak that no import can avoid.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/commands/edit_op.hpp"
#include "engine/session/engine.hpp"
#include "jobs/whole_file.hpp"
#include "process_measure.hpp"
#include "support/pdf_text.hpp"

namespace folionix {
namespace {

constexpr std::size_t kFileBytes = 500'000'000;

struct DataFile {
    const char* name;
    const char* before;
    const char* after;
};
constexpr DataFile kFiles[] = {
    {"data.txt", "Name\n", "\n"},
    {"data.csv", "Name,City\n\"", "\",Oslo\n"},
    {"data.xfdf",
     "<?xml version=\"1.0\"?><xfdf xmlns=\"http://ns.adobe.com/xfdf/\"><fields>"
     "<field name=\"Name\"><value>",
     "</value></field></fields></xfdf>\n"},
    {"data.xml", "<fields><Name>", "</Name></fields>\n"},
    {"data.fdf", "%FDF-1.2\n1 0 obj\n<< /FDF << /Fields [<< /T (Name) /V (",
     ") >>] >> >>\nendobj\ntrailer\n<< /Root 1 0 R >>\n%%EOF\n"},
};

// Written piece by piece, so the benchmark itself never holds the file.
bool write_data_file(const std::filesystem::path& path, const DataFile& kind) {
    std::ofstream out(path, std::ios::binary);
    out << kind.before;
    std::string piece;
    while (piece.size() < (1u << 20)) piece += "Smith, John; ";
    for (std::size_t written = 0; written < kFileBytes; written += piece.size()) out << piece;
    out << kind.after;
    return static_cast<bool>(out);
}

std::string one_field_form() {
    const std::vector<std::string> objects{
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [4 0 R] >>",
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (Name) /Rect [10 10 200 30] /P 3 0 R >>"};
    return testing::pdf_of(objects);
}

// The import as the window makes it: the whole file read, then one import edit.
bool import_refused(const std::filesystem::path& path) {
    engine::Engine session;
    const std::string form = one_field_form();
    const auto id = session.open_bytes("form.pdf", std::nullopt,
                                       cos::make_buffer(cos::Bytes(form.begin(), form.end())));
    if (!id) return false;
    auto bytes = jobs::read_whole_file(path, jobs::kInterfaceReadLimit);
    if (!bytes) return false;
    const auto imported = session.apply_change(
        *id, engine::EditOp{engine::EditOp::ImportFormData{
                 path.filename().string(), engine::share_bytes(std::move(*bytes))}});
    return !imported;
}

// The highest peak of a process importing `path` by `import`, over the rounds, beside the file's
// size; the folder the file is in is removed after.
void report_import_peak(benchmark::State& state, const std::filesystem::path& dir,
                        const std::filesystem::path& path,
                        bool (*import)(const std::filesystem::path&), const char* failed) {
    const double file_mib = static_cast<double>(std::filesystem::file_size(path)) / (1 << 20);
    double peak_mib = 0;
    for (auto _ : state) {
        const bench::ProcessCost cost = bench::run_forked([&] { return import(path); });
        if (!cost.ok) {
            state.SkipWithError(failed);
            break;
        }
        peak_mib = std::max(peak_mib, cost.peak_mib);
    }
    std::filesystem::remove_all(dir);
    state.counters["file_mib"] = file_mib;
    state.counters["peak_mib"] = peak_mib;
    state.counters["peak_over_file"] = peak_mib / file_mib;
}

void BM_ImportPeakMemoryBesideFileSize(benchmark::State& state) {
    const DataFile& kind = kFiles[state.range(0)];
    state.SetLabel(kind.name);
    const auto dir = std::filesystem::temp_directory_path() /
                     fmt::format("form-data-import-bench-{}", ::getpid());
    std::filesystem::create_directories(dir);
    const auto path = dir / kind.name;
    if (!write_data_file(path, kind)) {
        std::filesystem::remove_all(dir);
        state.SkipWithError("the data file could not be written");
        return;
    }
    report_import_peak(state, dir, path, import_refused, "the import was not refused");
}
BENCHMARK(BM_ImportPeakMemoryBesideFileSize)
    ->DenseRange(0, std::size(kFiles) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

constexpr std::size_t kFields = 200;
constexpr std::size_t kValueBytes = 500'000;

std::string field_name(std::size_t i) {
    return fmt::format("f{}", i);
}

std::string form_of_fields() {
    std::string refs;
    for (std::size_t i = 0; i < kFields; ++i)
        refs += fmt::format("{} 0 R ", 4 + i);
    std::vector<std::string> objects{
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [" + refs + "] >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [" + refs + "] >>"};
    for (std::size_t i = 0; i < kFields; ++i)
        objects.push_back(
            fmt::format("<< /Type /Annot /Subtype /Widget /FT /Tx /T ({}) "
                        "/Rect [10 {} 200 {}] /P 3 0 R >>",
                        field_name(i), 2 + 3 * i, 4 + 3 * i));
    return folionix::testing::pdf_of(objects);
}

// Every field's value in one kind of data file, written value by value.
bool write_passing_file(const std::filesystem::path& path, std::string_view kind) {
    std::string value;
    while (value.size() < kValueBytes)
        value += "Smith John ";
    value.resize(kValueBytes);
    std::ofstream out(path, std::ios::binary);
    if (kind == "txt" || kind == "csv") {
        const char separator = kind == "txt" ? '\t' : ',';
        for (std::size_t i = 0; i < kFields; ++i)
            out << (i ? std::string(1, separator) : "") << field_name(i);
        out << "\n";
        for (std::size_t i = 0; i < kFields; ++i)
            out << (i ? std::string(1, separator) : "") << value;
        out << "\n";
    } else if (kind == "xfdf") {
        out << "<?xml version=\"1.0\"?><xfdf xmlns=\"http://ns.adobe.com/xfdf/\"><fields>";
        for (std::size_t i = 0; i < kFields; ++i)
            out << "<field name=\"" << field_name(i) << "\"><value>" << value << "</value></field>";
        out << "</fields></xfdf>\n";
    } else if (kind == "xml") {
        out << "<fields>";
        for (std::size_t i = 0; i < kFields; ++i)
            out << "<" << field_name(i) << ">" << value << "</" << field_name(i) << ">";
        out << "</fields>\n";
    } else {
        out << "%FDF-1.2\n1 0 obj\n<< /FDF << /Fields [";
        for (std::size_t i = 0; i < kFields; ++i)
            out << "<< /T (" << field_name(i) << ") /V (" << value << ") >>";
        out << "] >> >>\nendobj\ntrailer\n<< /Root 1 0 R >>\n%%EOF\n";
    }
    return static_cast<bool>(out);
}

bool import_passes(const std::filesystem::path& path) {
    engine::Engine session;
    const std::string form = form_of_fields();
    const auto id = session.open_bytes("form.pdf", std::nullopt,
                                       cos::make_buffer(cos::Bytes(form.begin(), form.end())));
    if (!id)
        return false;
    auto bytes = jobs::read_whole_file(path, jobs::kInterfaceReadLimit);
    if (!bytes)
        return false;
    return session
        .apply_change(*id, engine::EditOp{engine::EditOp::ImportFormData{
                               path.filename().string(), engine::share_bytes(std::move(*bytes))}})
        .has_value();
}

void BM_PassingImportPeakMemoryBesideFileSize(benchmark::State& state) {
    constexpr const char* kKinds[] = {"txt", "csv", "xfdf", "xml", "fdf"};
    const std::string_view kind = kKinds[state.range(0)];
    state.SetLabel(std::string(kind));
    const auto dir =
        std::filesystem::temp_directory_path() / fmt::format("form-data-pass-bench-{}", ::getpid());
    std::filesystem::create_directories(dir);
    const auto path = dir / fmt::format("data.{}", kind);
    if (!write_passing_file(path, kind)) {
        std::filesystem::remove_all(dir);
        state.SkipWithError("the data file could not be written");
        return;
    }
    report_import_peak(state, dir, path, import_passes, "the import failed");
}
BENCHMARK(BM_PassingImportPeakMemoryBesideFileSize)
    ->DenseRange(0, 4)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace folionix
