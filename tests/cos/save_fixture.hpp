#pragma once

#include <gtest/gtest.h>

#include <string>

#include "cos/bulk_reading.hpp"
#include "cos/document.hpp"
#include "cos/rewrite_walk.hpp"
#include "cos/save_options.hpp"

namespace folionix::cos::testing {

inline std::string text_of(ByteView bytes) {
    return std::string(as_text(bytes));
}

inline Document open_bytes(const Bytes& bytes, std::optional<std::string> password = {}) {
    auto opened = Document::open(make_buffer(bytes), PasswordCredentials{std::move(password)});
    EXPECT_TRUE(opened.has_value()) << (opened ? "" : opened.error().to_string());
    return opened ? std::move(*opened) : Document();
}

// What must survive a save: the value without the string form (encryption writes strings as hex)
// and without a stream's /Length, which the writer states afresh.
inline Object comparable(const Object& object) {
    Object copy = object.clone();
    if (String* s = copy.as_string()) {
        s->hex = false;
    } else if (Array* a = copy.as_array()) {
        for (Object& item : *a) {
            item = comparable(item);
        }
    } else if (Dictionary* d = copy.as_dict()) {
        for (DictEntry& e : d->entries()) {
            e.value = comparable(e.value);
        }
    } else if (Stream* st = copy.as_stream()) {
        st->dict.remove("Length");
        for (DictEntry& e : st->dict.entries()) {
            e.value = comparable(e.value);
        }
    }
    return copy;
}

// The object in PDF syntax, cut short, for failure messages.
inline std::string shown(const Object& object) {
    Bytes text;
    object.write_to(text);
    return text_of(text).substr(0, 400);
}

// Every object that the original's trailer reaches equals, after renumbering, the object that the
// saved file holds under its new number. Returns the number of objects compared.
inline std::size_t expect_same_objects(const Document& original, const Document& saved,
                                       const std::string& label) {
    ForkedDocument fork = original.fork();
    auto walk = walk_for_rewrite(fork, original.trailer);
    EXPECT_TRUE(walk.has_value()) << label;
    if (!walk) {
        return 0;
    }
    for (std::size_t i = 0; i < walk->order.size(); ++i) {
        const SharedObject before = get_object_trimmed(fork, walk->order[i].id.number);
        const auto after = saved.load_object(static_cast<std::uint32_t>(i + 1));
        EXPECT_TRUE(after.has_value()) << label << " object " << i + 1;
        if (!after) {
            return i;
        }
        // Compared as written: the writer states whole reals as integers, so kinds may change.
        const Object expected = comparable(before->renumber(walk->numbers));
        const Object actual = comparable(**after);
        Bytes expected_text;
        Bytes actual_text;
        expected.write_to(expected_text);
        actual.write_to(actual_text);
        if (actual_text != expected_text) {
            ADD_FAILURE() << label << ": object " << i + 1 << " (was " << walk->order[i].id.number
                          << ")\n  saved:    " << shown(actual)
                          << "\n  expected: " << shown(expected);
            return i;
        }
    }
    return walk->order.size();
}

}  // namespace folionix::cos::testing
