// Recognises every page of a PDF of pictures and writes the file with its text layer, as the
// Recognize text command does: the measuring tool behind docs/recognition-check.md.
//     recognise_pdf in.pdf out.pdf
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/commands/recognize_text.hpp"
#include "engine/session/engine.hpp"
#include "render/mupdf/mupdf_engine.hpp"

int main(int argc, char** argv) {
    using namespace folionix;
    if (argc != 3) {
        std::fprintf(stderr, "usage: recognise_pdf in.pdf out.pdf\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    engine::Engine session;
    auto id = session.open_bytes("scan.pdf", std::nullopt, cos::make_buffer(std::move(bytes)));
    if (!id) {
        std::fprintf(stderr, "%s\n", id.error().to_string().c_str());
        return 1;
    }
    auto results = engine::recognize_text(session, *id, {}, {}, render::mupdf::mupdf_engine());
    if (!results) {
        std::fprintf(stderr, "%s\n", results.error().c_str());
        return 1;
    }
    auto saved = session.write_document(*id);
    if (!saved) return 1;
    std::ofstream(argv[2], std::ios::binary)
        .write(reinterpret_cast<const char*>((*saved)->data()),
               static_cast<std::streamsize>((*saved)->size()));
    return 0;
}
