#include "cos/rewrite_walk.hpp"

#include <array>

#include <fmt/format.h>

#include "base/try.hpp"
#include "cos/parser.hpp"
#include "cos/rewrite_waiting_line.hpp"

namespace folionix::cos {

namespace {

// At most 4294967295 objects can be numbered: numbers run from 1 and 4294967295 is not a valid
// object number.
constexpr std::uint64_t kMaxRewriteObjects = 4294967295ull;

constexpr std::array<std::string_view, 3> kWalkStartKeys = {"Root", "Info", "Encrypt"};

SharedObject load_or_null(ForkedDocument& fork, std::uint32_t number) {
    auto loaded = load_rewrite_object(fork, number);
    return loaded ? std::move(*loaded) : share(Object());
}

// An object as the walk meets it, when only its kind counts (it is read again at its turn): a
// dictionary's entries are read past without being made; a stream is read whole.
SharedObject meet_object(ForkedDocument& fork, std::uint32_t number) {
    auto loaded = fork.document.load_object_entries(number, {});
    return loaded ? std::move(*loaded) : share(Object());
}

}  // namespace

bool is_regenerated_trailer_key(std::string_view key) {
    static constexpr std::array<std::string_view, 13> keys = {
        "W",     "ID",     "Info",   "Prev",    "Root",    "Size",       "Type",
        "Index", "Filter", "Length", "Encrypt", "XRefStm", "DecodeParms"};
    for (std::string_view k : keys) {
        if (k == key) {
            return true;
        }
    }
    return false;
}

namespace {

// As collect_references; false, with the references found so far, when a container lies at the
// parser's depth limit, where reading the file may have dropped what it held.
bool collect_within_depth(const Object& object, std::vector<ObjectId>& out, std::uint32_t depth) {
    const bool container = object.kind() == Kind::Array || object.kind() == Kind::Dictionary ||
                           object.kind() == Kind::Stream;
    if (container && depth >= parser::kMaxNestingDepth) {
        return false;
    }
    switch (object.kind()) {
        case Kind::Reference:
            out.push_back(*object.as_reference());
            return true;
        case Kind::Array:
            for (const Object& item : *object.as_array()) {
                if (!collect_within_depth(item, out, depth + 1)) return false;
            }
            return true;
        case Kind::Dictionary:
            for (const DictEntry& entry : *object.as_dict()) {
                if (!collect_within_depth(entry.value, out, depth + 1)) return false;
            }
            return true;
        case Kind::Stream:
            for (const DictEntry& entry : object.as_stream()->dict) {
                if (!collect_within_depth(entry.value, out, depth + 1)) return false;
            }
            return true;
        default:
            return true;
    }
}

Error nested_too_deep(std::uint32_t number) {
    return Error::syntax(
        fmt::format("object {} is nested more than {} levels deep and would be saved cut short; "
                    "nothing was written",
                    number, parser::kMaxNestingDepth),
        0);
}

}  // namespace

void collect_references(const Object& object, std::vector<ObjectId>& out) {
    (void)collect_within_depth(object, out, 0);
}

bool collect_references_within_depth(const Object& object, std::vector<ObjectId>& out) {
    return collect_within_depth(object, out, 0);
}

Result<SharedObject> load_rewrite_object(ForkedDocument& fork, std::uint32_t number) {
    // The walk reads an object when it meets it and again at its turn, far apart in a large
    // file, and never after: the fork's cache would only cost its upkeep.
    return fork.document.load_object_uncached(number);
}

Result<SharedObject> load_for_rewrite(ForkedDocument& fork, std::uint32_t number,
                                      std::uint16_t /*generation*/, bool expect_stream) {
    // Loading goes by number alone; the generation only told two reached ids apart.
    SharedObject object = FOLIONIX_TRY(load_rewrite_object(fork, number));
    const bool is_stream = object->kind() == Kind::Stream;
    if (object->is_null() || is_stream != expect_stream) {
        return std::unexpected(Error::syntax(
            fmt::format("object {} read differently while saving; nothing was written", number),
            0));
    }
    return object;
}

Result<RewriteWalk> walk_for_rewrite(ForkedDocument& fork, const Dictionary& trailer,
                                     const WalkVisitor& visit) {
    std::vector<ObjectId> found;
    for (std::string_view key : kWalkStartKeys) {
        if (auto id = trailer.get_reference(key)) {
            found.push_back(*id);
        }
    }
    for (const DictEntry& entry : trailer) {
        if (!is_regenerated_trailer_key(entry.key)) {
            collect_references(entry.value, found);
        }
    }

    RewriteWalk walk;
    // Numbers that loaded as Null: loading is deterministic, so a later reference to one of them
    // would only read (or search the file for) it again.
    std::unordered_set<std::uint32_t> null_numbers;
    // An object is numbered when it is first met and waits in line until its own references are
    // numbered: first met is first numbered and first out, so the numbers are those of a walk
    // that numbered objects as it took them out, and a visitor can write each object at its turn.
    RewriteWaitingLine waiting(fork.document);
    const auto meet = [&](const ObjectId& id) -> Result<void> {
        if (walk.numbers.contains(id) || null_numbers.contains(id.number)) {
            return {};
        }
        SharedObject object = meet_object(fork, id.number);
        if (object->is_null()) {
            null_numbers.insert(id.number);
            return {};
        }
        if (walk.order.size() >= kMaxRewriteObjects) {
            return std::unexpected(Error::syntax("too many objects to save", 0));
        }
        walk.numbers.emplace(id, static_cast<std::uint32_t>(walk.order.size() + 1));
        const bool is_stream = object->kind() == Kind::Stream;
        walk.order.push_back({id, is_stream});
        // Streams wait loaded: their data is a window into the file, so holding them costs
        // little, while reading one again (its /Length often another object) costs the most.
        waiting.push(id.number, is_stream ? std::move(object) : SharedObject());
        return {};
    };
    for (const ObjectId& id : found) {
        FOLIONIX_TRY_VOID(meet(id));
    }
    for (std::size_t next = 0; !waiting.empty(); ++next) {
        const RewriteWaitingLine::Taken taken = waiting.pop();
        const SharedObject& object = taken.object;
        // An object that waited unloaded was read again: it must read as it did when met.
        if (!walk.order[next].is_stream) {
            if (object->is_null() || object->kind() == Kind::Stream) {
                return std::unexpected(Error::syntax(
                    fmt::format("object {} read differently while saving; nothing was written",
                                walk.order[next].id.number),
                    0));
            }
        }
        if (!taken.within_depth) {
            return std::unexpected(nested_too_deep(walk.order[next].id.number));
        }
        for (const ObjectId& id : taken.references) {
            FOLIONIX_TRY_VOID(meet(id));
        }
        if (visit) {
            FOLIONIX_TRY_VOID(visit(walk, static_cast<std::uint32_t>(next + 1), *object));
        }
    }
    return walk;
}

std::unordered_set<ObjectId> encryption_closure(ForkedDocument& fork, const Dictionary& trailer) {
    std::unordered_set<ObjectId> closure;
    const auto start = trailer.get_reference("Encrypt");
    if (!start) {
        return closure;
    }
    std::vector<ObjectId> stack{*start};
    std::vector<ObjectId> found;
    while (!stack.empty()) {
        const ObjectId id = stack.back();
        stack.pop_back();
        if (!closure.insert(id).second) {
            continue;
        }
        found.clear();
        collect_references(*load_or_null(fork, id.number), found);
        // Pushed in reverse, so that the first reference inside an object is taken first.
        stack.insert(stack.end(), found.rbegin(), found.rend());
    }
    return closure;
}

}  // namespace folionix::cos
