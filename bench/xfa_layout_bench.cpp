// A generated dynamic XFA form of 200 pages (fifty repeated sections of four page-filling
// subforms, each with a caption, a bordered field and text) converted into a static form and
// saved, in a process of its own, beside `mutool draw -r 72` of the result in the same run.
// "ratio" is our wall time over mutool's.
#include <benchmark/benchmark.h>

#include <string>
#include <unistd.h>

#include "cos/document.hpp"
#include "cos/save_options.hpp"
#include "platform/atomic_writer.hpp"
#include "process_measure.hpp"
#include "xfa/layout_entry.hpp"

namespace {

using namespace folionix;

// Builds the template as text: one "section" subform holding part0 to part3, repeated by its occur
// element. 50 sections of 4 parts give the 200 pages that the benchmark checks for, so changing
// either number means changing that check and the cleanup loop too.
std::string generated_xdp() {
    std::string section;
    for (int i = 0; i < 4; ++i)
        section += "<subform name=\"part" + std::to_string(i) +
                   "\" layout=\"tb\" w=\"540pt\"><draw h=\"600pt\"><value><text>Section text that "
                   "wraps over the width of the page several times so that measuring has real "
                   "work to do on every page of the generated form.</text></value></draw><field "
                   "name=\"answer\" w=\"300pt\" h=\"24pt\"><border><edge/></border><caption "
                   "reserve=\"80pt\"><value><text>Answer</text></value></caption></field>"
                   "<field name=\"check\" w=\"100pt\" h=\"20pt\"><ui><checkButton/></ui></field>"
                   "</subform>";
    return "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><template "
           "xmlns=\"http://www.xfa.org/schema/xfa-template/3.3/\"><subform name=\"form1\" "
           "layout=\"tb\"><subform name=\"section\" layout=\"tb\"><occur initial=\"50\" "
           "max=\"50\"/>" +
           section + "</subform></subform></template></xdp:xdp>";
}

// Wraps the XDP text in a new document as a stream object and points the catalog's AcroForm at it.
// The root reference and the catalog dictionary are dereferenced unchecked, so this relies on
// new_document supplying both.
cos::Document generated_document() {
    cos::Document doc = cos::Document::new_document();
    const std::string xdp = generated_xdp();
    const cos::ObjectId xfa =
        doc.add_object(cos::Stream::make(cos::Dictionary{}, cos::Bytes(xdp.begin(), xdp.end())));
    const auto root = *doc.trailer.get_reference("Root");
    cos::Dictionary catalog = *doc.get_object(root.number)->as_dict();
    catalog.set("AcroForm", cos::Dictionary{{"XFA", xfa}});
    catalog.set("NeedsRendering", true);
    // The catalog was edited as a copy, so it has to be written back. Keeping the number and
    // generation leaves the trailer's Root reference valid.
    doc.replace_object(root.number, root.generation, std::move(catalog));
    return doc;
}

void BM_TwoHundredPageForm(benchmark::State& state) {
    const std::string out = "/tmp/folionix-bench-xfa-" + std::to_string(getpid()) + ".pdf";
    const std::string drawn = "/tmp/folionix-bench-xfa-" + std::to_string(getpid()) + "-%d.png";
    bench::ProcessCost ours;
    bench::ProcessCost peer;
    for (auto _ : state) {
        // The form is built inside the measured callback, so generating it counts towards our time
        // along with layout, save and write. The file at out is what passes the result on to
        // mutool.
        ours = bench::run_forked([&] {
            cos::Document doc = generated_document();
            const auto outcome = xfa::layout_form(doc, [](std::string_view) { return false; });
            // A wrong page count fails the run, since a ratio over a different amount of work
            // would mean nothing.
            if (!outcome || outcome->pages != 200) return false;
            const auto bytes = doc.save(cos::SaveOptions{});
            return bytes && platform::write_file_atomic(out, *bytes).has_value();
        });
        // mutool replaces %d in the output name with the page number, counting from 1, which is
        // why the cleanup loop runs from 1 to 200.
        peer = bench::run_program({"mutool", "draw", "-q", "-r", "72", "-o", drawn, out});
        // Only our own wall time is reported as the iteration time. The loop also runs mutool, so
        // the benchmark is registered with UseManualTime.
        state.SetIterationTime(ours.wall_s);
    }
    for (int page = 1; page <= 200; ++page) {
        const std::string name =
            "/tmp/folionix-bench-xfa-" + std::to_string(getpid()) + "-" + std::to_string(page) + ".png";
        std::remove(name.c_str());
    }
    std::remove(out.c_str());
    // Checked after the cleanup, so temporary files are removed on a failed run as well. Removing
    // a file that was never written just returns an error, which is ignored.
    if (!ours.ok) state.SkipWithError("the conversion failed");
    state.counters["ours_s"] = ours.wall_s;
    if (peer.ok) {
        state.counters["mutool_draw_s"] = peer.wall_s;
        state.counters["ratio"] = ours.wall_s / peer.wall_s;
    } else {
        state.SetLabel("mutool draw did not run: no peer figures");
    }
}
BENCHMARK(BM_TwoHundredPageForm)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace
