#include <gtest/gtest.h>

#include <atomic>

#include "cos/parallel_reading.hpp"
#include "document_fixture.hpp"

namespace folionix::cos {
namespace {

using testing::FileBuilder;

// Enough objects that every thread gets a share: plain objects, members of an object stream,
// objects the index places wrongly or nowhere, and numbers changed or freed in memory.
constexpr std::uint32_t kParallelFixtureObjects = 4 * kParallelReadMinimum + 300;
constexpr std::uint32_t kParallelFixtureStream = kParallelFixtureObjects + 1;

FileBuilder parallel_reading_fixture() {
    FileBuilder f;
    std::string offsets;
    std::string members;
    std::uint32_t count = 0;
    for (std::uint32_t n = 1; n <= kParallelFixtureObjects; ++n) {
        if (n % 10 == 3) {
            // Members of one object stream.
            offsets += std::to_string(n) + " " + std::to_string(members.size()) + " ";
            members += "[" + std::to_string(n) + " (in a stream)] ";
            f.entry(n, XrefEntry::compressed(kParallelFixtureStream, count++));
        } else if (n % 97 == 0) {
            f.in_use(n, 1);  // nowhere in the file: reads as Null
        } else if (n % 89 == 0) {
            f.in_use(n, f.add(n + 1, "(another number's header)"));
        } else {
            f.in_use(n, f.add(n, "<< /N " + std::to_string(n) + " /Kids [1 0 R 2 0 R] >>"));
        }
    }
    const std::string data = offsets + members;
    f.in_use(kParallelFixtureStream,
             f.add(kParallelFixtureStream,
                   "<< /Type /ObjStm /N " + std::to_string(count) +
                       " /First " + std::to_string(offsets.size()) + " /Length " +
                       std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream"));
    return f;
}

void parallel_reading_edit(Document& doc) {
    doc.replace_object(5, 0, Object::string("changed"));
    doc.replace_object(kParallelFixtureObjects + 50, 0, Object(7));
    doc.free_object(ObjectId{6, 0});
}

// Every object as a single get_object gives it, in the order asked (repeats and numbers beyond
// the index included), without filling the document's own cache.
TEST(ParallelReading, SameObjectsAsReadingOneByOne) {
    FileBuilder f = parallel_reading_fixture();
    Document doc = f.document();
    parallel_reading_edit(doc);
    Document reference = f.document();
    parallel_reading_edit(reference);

    std::vector<std::uint32_t> numbers;
    for (std::uint32_t n = kParallelFixtureObjects + 60; n > 0; --n) {
        numbers.push_back(n);
    }
    numbers.insert(numbers.end(), {42, 42, 13, 0, 5, 6});
    const std::vector<SharedObject> read = load_objects(doc, numbers);
    ASSERT_EQ(read.size(), numbers.size());
    std::size_t nulls = 0;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        ASSERT_TRUE(read[i]) << numbers[i];
        EXPECT_EQ(*read[i], *reference.get_object(numbers[i])) << numbers[i];
        nulls += read[i]->is_null() ? 1 : 0;
    }
    EXPECT_GT(nulls, 60u);
    EXPECT_EQ(*read[numbers.size() - 4], Object(Array{Object(13), Object::string("in a stream")}));
    EXPECT_EQ(doc.object_cache->size(), 0u);
    EXPECT_EQ(doc.stream_cache->size(), 0u);

    // A few objects are read on the calling thread, through the document as before.
    const std::vector<std::uint32_t> few{2, 13, 97};
    const std::vector<SharedObject> small = load_objects(doc, few);
    for (std::size_t i = 0; i < few.size(); ++i) {
        EXPECT_EQ(*small[i], *reference.get_object(few[i]));
    }
    EXPECT_TRUE(load_objects(doc, {}).empty());
}

// An exception while taking an object, on whichever thread, has that object read again.
TEST(ParallelReading, AnExceptionIsReadAgainOnTheCallingThread) {
    FileBuilder f = parallel_reading_fixture();
    const Document doc = f.document();
    std::vector<std::uint32_t> numbers;
    for (std::uint32_t n = 1; n <= kParallelFixtureObjects; ++n) {
        numbers.push_back(n);
    }
    std::vector<std::atomic<int>> taken(numbers.size());
    std::vector<std::atomic<bool>> failed(numbers.size());
    std::atomic<int> thrown = 0;
    read_objects(doc, numbers, [&](std::size_t index, SharedObject object) {
        if (index % 700 == 11 && !failed[index].exchange(true)) {
            ++thrown;
            throw std::runtime_error("no room");
        }
        EXPECT_EQ(*object, *doc.get_object(numbers[index]));
        ++taken[index];
    });
    EXPECT_EQ(static_cast<std::size_t>(thrown.load()), (numbers.size() - 11 + 699) / 700);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        EXPECT_EQ(taken[i].load(), 1) << numbers[i];
    }
}

}  // namespace
}  // namespace folionix::cos
