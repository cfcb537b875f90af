// Gathers starting inputs for the fuzz targets from PDF files: the raw data of streams with
// one filter (by filter), decoded page content, ToUnicode and CMap programs, and embedded
// TrueType/OpenType programs. Usage: fuzz_seeds OUT_FOLDER PDF_FOLDER...
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include <fmt/format.h>

#include "cos/bulk_reading.hpp"
#include "cos/document.hpp"
#include "filters/filter.hpp"
#include "pages/page.hpp"

using namespace folionix;
namespace fs = std::filesystem;

namespace {

// Serves three limits: the largest seed that is written, the most that add_decoded lets a stream
// decode to, and, times four, the 1 MiB limit each document is opened with.
constexpr std::size_t kMaxSeedBytes = 256 * 1024;
// Counted per target name, so FontFile, FontFile2 and FontFile3 programs share one allowance of
// 150 under "font_program".
constexpr std::size_t kMaxSeedsPerTarget = 150;

// Writes seeds to one folder per target. The count kept for a target is both its number of seeds
// so far and the number in the next file name, so the first is seed-0000 and a second run into the
// same folder writes over the same names.
class SeedWriter {
public:
    explicit SeedWriter(fs::path out) : out_(std::move(out)) {}

    void add(const std::string& target, cos::ByteView bytes) {
        // The lookup creates the entry at zero before anything is refused, so report also lists a
        // target whose inputs were all empty or too large.
        std::size_t& count = counts_[target];
        if (bytes.empty() || bytes.size() > kMaxSeedBytes || count >= kMaxSeedsPerTarget) return;
        const fs::path folder = out_ / target;
        fs::create_directories(folder);
        // The stream is a temporary that closes at the end of this statement, which puts the data
        // in the file before the count goes up.
        std::ofstream(folder / fmt::format("seed-{:04}", count), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        ++count;
    }

    void report() const {
        for (const auto& [target, count] : counts_) fmt::print("{}: {} seeds\n", target, count);
    }

private:
    fs::path out_;
    std::map<std::string, std::size_t> counts_;
};

// The decoder target of a filter, named as in tests/fuzz/CMakeLists.txt.
const char* decode_target(filters::FilterKind::Tag tag) {
    using Tag = filters::FilterKind::Tag;
    switch (tag) {
        case Tag::Flate: return "decode_flate";
        case Tag::Lzw: return "decode_lzw";
        case Tag::AsciiHex: return "decode_ascii_hex";
        case Tag::Ascii85: return "decode_ascii85";
        case Tag::RunLength: return "decode_run_length";
        // Null tells add_document that there is no target for this filter, and the stream's raw
        // data is left out.
        default: return nullptr;
    }
}

// Takes the result of a dictionary lookup as it is: null for an absent key, a reference, or a
// direct value. What does not resolve to a stream, such as a ToUnicode entry that is a name, adds
// nothing, nor does a stream that fails to decode.
void add_decoded(SeedWriter& seeds, const std::string& target, const cos::Document& doc,
                 const cos::Object* value) {
    if (value == nullptr) return;
    // Holds the resolved object for as long as the stream pointer taken from it is in use.
    const cos::SharedObject object = doc.resolve(*value);
    if (const cos::Stream* stream = object->as_stream()) {
        if (auto decoded = stream->decode(kMaxSeedBytes)) seeds.add(target, *decoded);
    }
}

void add_document(SeedWriter& seeds, const cos::Document& doc) {
    cos::for_each_object(doc, [&](cos::ObjectId, const cos::SharedObject& object) {
        const cos::Dictionary* dict = object->as_dict();
        if (const cos::Stream* stream = object->as_stream()) {
            // A stream's own dictionary is searched for the font and ToUnicode keys below in the
            // same way as a plain one.
            dict = &stream->dict;
            const auto chain = stream->filter_chain();
            // Only with a single filter is the raw data the whole input of a decoder whose output
            // is the content. With a chain of two, the first decoder would yield data still
            // encoded for the second.
            if (chain.size() == 1) {
                if (const char* target = decode_target(chain.front().kind.tag())) {
                    seeds.add(target, stream->raw_data());
                }
            }
            if (stream->dict.get_name("Type") == "CMap") add_decoded(seeds, "cmap", doc, object.get());
        }
        if (dict != nullptr) {
            add_decoded(seeds, "cmap", doc, dict->get("ToUnicode"));
            add_decoded(seeds, "font_program", doc, dict->get("FontFile"));
            add_decoded(seeds, "font_program", doc, dict->get("FontFile2"));
            add_decoded(seeds, "font_program", doc, dict->get("FontFile3"));
        }
        return true;
    });
    for (const pages::Page& page : pages::catalog_pages(doc)) {
        const cos::Object* contents = page.dict.get("Contents");
        if (contents == nullptr) continue;
        const cos::SharedObject resolved = doc.resolve(*contents);
        // Page content may be one stream or an array of them. Each part of an array becomes a seed
        // of its own and is not joined to its neighbours, so a seed may begin or end in the middle
        // of the page's operators.
        if (const cos::Array* parts = resolved->as_array()) {
            for (const cos::Object& part : *parts) add_decoded(seeds, "content_parse", doc, &part);
        } else {
            add_decoded(seeds, "content_parse", doc, contents);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: fuzz_seeds OUT_FOLDER PDF_FOLDER...\n", stderr);
        return 2;
    }
    SeedWriter seeds{fs::path(argv[1])};
    for (int i = 2; i < argc; ++i) {
        if (!fs::is_directory(argv[i])) continue;
        for (const auto& entry : fs::recursive_directory_iterator(argv[i])) {
            // The extension is compared exactly, so a file ending in ".PDF" is passed over.
            if (!entry.is_regular_file() || entry.path().extension() != ".pdf") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            cos::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // Opened with default credentials. A file that does not open is skipped and the run
            // goes on to the next.
            auto doc = cos::Document::open(cos::make_buffer(std::move(bytes)),
                                           cos::PasswordCredentials{}, kMaxSeedBytes * 4);
            if (doc) add_document(seeds, *doc);
        }
    }
    seeds.report();
    return 0;
}
