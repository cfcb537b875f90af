// Form data of a generated 5,000-field form written as FDF and filled into a blank copy of the
// form, beside pdftk's generate_fdf and fill_form on the same files. Both sides run as whole
// processes (ours forked, reading the files and writing the FDF and the filled PDF); "ratio" is
// our wall time over pdftk's two runs, "cpu_ratio" the same for processor time.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "cos/save_options.hpp"
#include "engine/exchange/field_data.hpp"
#include "process_measure.hpp"

namespace folionix {
namespace {

// Sets the size of both generated forms and is also the count `ours` must reach when it fills the
// blank one, so the two sides stay in step when it changes.
constexpr int kFields = 5000;

// One page with `kFields` text fields, each its own widget; `filled` gives each a value.
std::string form_text(bool filled) {
    std::vector<std::string> objects;
    std::string fields, annots;
    for (int i = 0; i < kFields; ++i) {
        // Objects 1 to 4 are the catalog, page tree, page and font, so field 0 is object 5. This
        // must follow the number of fixed entries in `all`, where an object's number is its index
        // plus one.
        const int number = 5 + i;
        fields += fmt::format("{} 0 R ", number);
        annots += fmt::format("{} 0 R ", number);
        // Five columns by sixty rows: field 7 lands at x = 240, y = 32. After 300 fields the grid
        // starts again, so field 300 lies exactly over field 0 and every box stays inside the 612
        // by 792 page.
        const double x = 20 + (i % 5) * 110, y = 20 + (i / 5 % 60) * 12;
        objects.push_back(fmt::format(
            "<< /Type /Annot /Subtype /Widget /FT /Tx /T (field{}) {}/Rect [{} {} {} {}] /P 3 0 R "
            "/F 4 >>",
            i, filled ? fmt::format("/V (value {}) ", i) : "", x, y, x + 100, y + 11));
    }
    std::vector<std::string> all{
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [" + fields +
            "] /DA (/Helv 9 Tf 0 g) /DR << /Font << /Helv 4 0 R >> >> >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [" + annots + "] >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
    all.insert(all.end(), objects.begin(), objects.end());
    std::string out = "%PDF-1.7\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Taken before the object is appended, so it points at the first digit of "N 0 obj", as
        // the table requires.
        offsets.push_back(out.size());
        out += fmt::format("{} 0 obj\n{}\nendobj\n", i + 1, all[i]);
    }
    const std::size_t xref = out.size();
    // The count includes the free entry for object 0: 5,000 fields and 4 fixed objects give 5005.
    out += fmt::format("xref\n0 {}\n0000000000 65535 f \n", all.size() + 1);
    // The format fixes an entry at 20 bytes, line end included; the padding and the space before
    // the newline are part of that.
    for (const std::size_t offset : offsets) out += fmt::format("{:010} 00000 n \n", offset);
    out += fmt::format("trailer\n<< /Size {} /Root 1 0 R >>\nstartxref\n{}\n%%EOF\n",
                       all.size() + 1, xref);
    return out;
}

cos::SharedBuffer read_file(const std::filesystem::path& path) {
    // A file that cannot be opened gives an empty buffer and no error here.
    std::ifstream in(path, std::ios::binary);
    return cos::make_buffer(cos::Bytes(std::istreambuf_iterator<char>(in), {}));
}

bool write_file(const std::filesystem::path& path, const cos::Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Stops with false at the first step that fails. The FDF goes through the disk between export and
// import, as it does between pdftk's two runs.
bool ours(const std::filesystem::path& form, const std::filesystem::path& blank,
          const std::filesystem::path& fdf, const std::filesystem::path& filled) {
    auto source = cos::Document::open(read_file(form), cos::PasswordCredentials{});
    if (!source) return false;
    auto data = engine::exchange::export_fdf(*source, false, true, "form.pdf");
    if (!data || !write_file(fdf, *data)) return false;
    auto target = cos::Document::open(read_file(blank), cos::PasswordCredentials{});
    if (!target) return false;
    const cos::SharedBuffer fdf_bytes = read_file(fdf);
    auto entries = engine::exchange::read_fdf(fdf_bytes->bytes());
    if (!entries) return false;
    engine::exchange::ImportSummary summary;
    if (!engine::exchange::import_field_data(*target, *entries, summary)) return false;
    auto saved = target->write_full(cos::SaveOptions{});
    // Requires every field to have been set, so a partial fill counts as a failure and not as a
    // quick result.
    return saved && summary.fields_set == kFields && write_file(filled, *saved);
}

void BM_FdfExportAndFillBesidePdftk(benchmark::State& state) {
    // The process id in the name keeps simultaneous runs out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() /
                     fmt::format("form-data-bench-{}", ::getpid());
    std::filesystem::create_directories(dir);
    const auto form = dir / "form.pdf", blank = dir / "blank.pdf";
    // The unnamed stream is closed at the end of the statement, so both forms are complete on disk
    // before the first process reads them.
    std::ofstream(form, std::ios::binary) << form_text(true);
    std::ofstream(blank, std::ios::binary) << form_text(false);
    double our_wall = 0, our_cpu = 0, their_wall = 0, their_cpu = 0;
    for (auto _ : state) {
        const bench::ProcessCost a =
            bench::run_forked([&] { return ours(form, blank, dir / "ours.fdf", dir / "ours.pdf"); });
        const bench::ProcessCost b = bench::run_program(
            {"pdftk", form.string(), "generate_fdf", "output", (dir / "theirs.fdf").string()});
        // Must come after the export above, whose FDF it reads.
        const bench::ProcessCost c =
            bench::run_program({"pdftk", blank.string(), "fill_form", (dir / "theirs.fdf").string(),
                                "output", (dir / "theirs.pdf").string()});
        if (!a.ok || !b.ok || !c.ok) {
            state.SkipWithError("an export or fill failed");
            // Leaves the loop before the failed round is added to the sums, and still reaches the
            // removal of the directory.
            break;
        }
        our_wall += a.wall_s;
        our_cpu += a.cpu_s;
        their_wall += b.wall_s + c.wall_s;
        their_cpu += b.cpu_s + c.cpu_s;
    }
    std::filesystem::remove_all(dir);
    // A ratio of totals over the rounds: 3 s against 6 s gives 0.5. With no completed round the
    // divisor is zero and the counter is left out.
    if (their_wall > 0) state.counters["ratio"] = our_wall / their_wall;
    if (their_cpu > 0) state.counters["cpu_ratio"] = our_cpu / their_cpu;
}
// Without manual time, the reported time spans all three processes of a round; the comparison is
// in the counters.
BENCHMARK(BM_FdfExportAndFillBesidePdftk)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace folionix
