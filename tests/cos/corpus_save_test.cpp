// Every corpus file that opens is saved both ways and read back: the full rewrite (with and
// without object streams) and an incremental update of a changed information dictionary.
#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "save_fixture.hpp"
#include "support/corpus.hpp"

namespace folionix::cos {
namespace {

namespace fs = std::filesystem;

using folionix::testing::kCorpus;
using Row = folionix::testing::ManifestRow;

// Files whose catalog names a page tree that does not load: a new file gets an empty page tree
// in its place, so its catalog differs from the original's.
const std::set<std::string> kNewPageTree = {
    "damaged/broken-objstream1.pdf",
    "damaged/broken-objstream6.pdf",
};

void write_file(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::optional<std::int64_t> page_count(const Document& doc) {
    const auto catalog = doc.resolve_dict(*doc.get_object(doc.root_id()->number));
    if (!catalog || !catalog->get("Pages")) {
        return std::nullopt;
    }
    const auto pages = doc.resolve_dict(*catalog->get("Pages"));
    return pages ? pages->get_integer("Count") : std::nullopt;
}

// Gives the information dictionary a new /Title: the one changed object of the update.
std::string retitle(Document& doc) {
    const std::string title = "saved by the round trip";
    const Object value = Object::string(title);
    if (auto info = doc.trailer.get_reference("Info")) {
        Object copy = doc.get_object(info->number)->clone();
        if (Dictionary* dict = copy.as_dict()) {
            dict->set("Title", value);
            doc.replace_object(info->number, info->generation, std::move(copy));
            return title;
        }
    }
    doc.trailer.set("Info", doc.add_object(Dictionary{{"Title", value}}));
    return title;
}

// qpdf's verdict on every written file at once, in parallel: the files it finds errors in.
std::vector<std::string> qpdf_errors(const fs::path& dir) {
    if (std::system("qpdf --version >/dev/null 2>&1") != 0) {
        return {};
    }
    const fs::path report = dir / "errors.txt";
    const std::string command =
        "cd '" + dir.string() +
        "' && ls *.pdf | xargs -P 8 -I{} sh -c "
        "'pw=$(cat {}.pw); qpdf --check --password=\"$pw\" {} >/dev/null 2>&1; "
        "[ $? -ne 2 ] || echo {}' > errors.txt";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::vector<std::string> failed;
    std::ifstream in(report);
    for (std::string line; std::getline(in, line);) {
        failed.push_back(line);
    }
    return failed;
}

TEST(CorpusSave, EveryOpeningFileRoundTrips) {
    if (!fs::exists(kCorpus / "MANIFEST.tsv")) {
        GTEST_SKIP() << "shared corpus not found";
    }
    const auto started = std::chrono::steady_clock::now();
    const fs::path dir = fs::temp_directory_path() / ("folionix-save-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // Removed however the test ends; FOLIONIX_KEEP_SAVED keeps the files for a closer look.
    struct Cleanup {
        fs::path dir;
        ~Cleanup() {
            if (!std::getenv("FOLIONIX_KEEP_SAVED")) {
                fs::remove_all(dir);
            }
        }
    } cleanup{dir};
    std::map<std::string, std::string> written;  // file in dir -> corpus file
    int files = 0;
    int incremental = 0;
    int rewritten_on_save = 0;

    for (const Row& row : folionix::testing::corpus_manifest()) {
        const Bytes bytes = folionix::testing::read_file_bytes(kCorpus / row.file);
        const std::optional<std::string> password = folionix::testing::manifest_user_password(row.password);
        auto opened = Document::open(make_buffer(bytes), PasswordCredentials{password});
        if (!opened) {
            continue;
        }
        SCOPED_TRACE(row.file);
        const Document& doc = *opened;
        ++files;
        // Files that qpdf already finds errors in (page-tree loops and the like) keep them.
        const bool qpdf_judges = row.qpdf_check != "error";
        const auto save_as = [&](const std::string& kind, const Bytes& out) {
            if (!qpdf_judges) {
                return;
            }
            const std::string name = std::to_string(files) + "-" + kind + ".pdf";
            write_file(dir / name, out);
            std::ofstream(dir / (name + ".pw")) << password.value_or("");
            written[name] = row.file;
        };

        for (bool object_streams : {false, true}) {
            SaveOptions options;
            options.object_streams = object_streams;
            auto out = doc.write_full(options);
            ASSERT_TRUE(out) << out.error().to_string();
            auto reopened = Document::open(make_buffer(*out), PasswordCredentials{password});
            ASSERT_TRUE(reopened) << reopened.error().to_string();
            EXPECT_EQ(static_cast<bool>(reopened->read_handler),
                      static_cast<bool>(doc.read_handler));
            if (kNewPageTree.contains(row.file)) {
                EXPECT_FALSE(page_count(doc));
                EXPECT_EQ(page_count(*reopened), 0);
            } else {
                EXPECT_EQ(page_count(*reopened), page_count(doc));
                testing::expect_same_objects(doc, *reopened,
                                             object_streams ? "object streams" : "plain");
            }
            save_as(object_streams ? "packed" : "plain", *out);
        }

        Document edited = doc.clone();
        const std::string title = retitle(edited);
        auto saved = edited.save(SaveOptions{});
        ASSERT_TRUE(saved) << saved.error().to_string();
        if (doc.revisions->empty()) {
            // A repaired file has no section to link to: saving writes it anew.
            EXPECT_EQ(*saved, *edited.write_full(SaveOptions{}));
            ++rewritten_on_save;
        } else {
            ++incremental;
            ASSERT_GT(saved->size(), bytes.size());
            EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), saved->begin()));
        }
        auto reopened = Document::open(make_buffer(*saved), PasswordCredentials{password});
        ASSERT_TRUE(reopened) << reopened.error().to_string();
        EXPECT_EQ(static_cast<bool>(reopened->read_handler), static_cast<bool>(doc.read_handler));
        const auto info = reopened->resolve_dict(*reopened->trailer.get("Info"));
        ASSERT_TRUE(info);
        EXPECT_EQ(info->get("Title")->as_string()->bytes, title);
        save_as("update", *saved);
    }

    for (const std::string& name : qpdf_errors(dir)) {
        ADD_FAILURE() << "qpdf --check finds errors in " << name << " from " << written[name];
    }
    EXPECT_GT(files, 250);
    EXPECT_GT(incremental, 200);
    EXPECT_GT(rewritten_on_save, 0);
    std::cout << files << " files, " << incremental << " incremental updates, " << rewritten_on_save
              << " rewritten on save, "
              << std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::steady_clock::now() - started)
                     .count()
              << " ms\n";
}

}  // namespace
}  // namespace folionix::cos
