#include "engine/session/content_watch.hpp"

#include <algorithm>
#include <string>

#include "annot/annot_store.hpp"
#include "annot/annotation_kinds.hpp"
#include "annot/dict_values.hpp"
#include "cos/parallel_reading.hpp"

namespace folionix::engine {
namespace {

// Past this many runs added since the last merge (beyond an eighth of those merged), the
// recent runs are merged in, so that lookups stay two binary searches.
constexpr std::size_t kRecentReadersSlack = 1024;

// From this many pages not kept, their objects are read ahead in bulk: a first reading of a
// document, or after a save or reload. An edit leaves far fewer.
constexpr std::size_t kReadAheadMinimum = 64;
// Pages read ahead at once: bounds what a bulk read holds (the pages' dictionaries and the kinds
// of their annotations). The reading threads' arenas keep the top of what they held resident
// after a trim, so larger batches leave the window larger (2,048 pages: 5-8 MiB on a large
// file) for no faster a reading; the annotations, dozens per page, still make steps to share.
constexpr std::size_t kReadAheadBatch = 512;

// The references a value holds, inside its direct arrays and dictionaries too, not followed.
void content_watch_references(const cos::Object& value, std::vector<std::uint32_t>& into) {
    if (const auto id = value.as_reference()) {
        into.push_back(id->number);
    } else if (const cos::Array* array = value.as_array()) {
        for (const cos::Object& item : *array)
            content_watch_references(item, into);
    } else if (const cos::Dictionary* dict = annot::dictionary_of(value)) {
        for (const auto& entry : *dict)
            content_watch_references(entry.value, into);
    }
}

}  // namespace

void ContentWatch::catch_up(const cos::Document& document) {
    if (stamp_ && document.matches(*stamp_))
        return;
    if (!stamp_ || stamp_->identity.lock() != document.identity) {
        // Another reading of the file (a save, a reload) may number its objects differently.
        pages_.clear();
        drawable_.clear();
        listed_.clear();
        readers_.clear();
        recent_.clear();
        form_fields_.reset();
        form_reads_.clear();
    } else {
        const cos::Object* old_root = stamp_->trailer.get("Root");
        const cos::Object* new_root = document.trailer.get("Root");
        if ((old_root == nullptr) != (new_root == nullptr) ||
            (old_root && !(*old_root == *new_root)))
            form_fields_.reset();
        cos::for_each_difference(stamp_->changes, document.changes,
                                 [this](std::uint32_t number) { forget_readers_of(number); });
    }
    stamp_ = document.stamp();
}

void ContentWatch::forget_readers_of(std::uint32_t number) {
    for (const NumberRuns* list : {&readers_, &recent_})
        list->pages_of(number, [this](std::uint32_t page) { forget_page(page); });
    if (std::binary_search(form_reads_.begin(), form_reads_.end(), number))
        form_fields_.reset();
}

void ContentWatch::forget_page(std::uint32_t page) {
    pages_.erase(page);
    drawable_.erase(page);
    listed_.erase(page);
}

// What counting needs of the objects of pages not kept, read in bulk so that the annotations'
// dictionaries are dropped on the threads that read them. Whatever it lacks is read from the
// document.
struct ContentWatch::ReadAhead {
    // What counting needs of one annotation.
    struct Kind {
        std::optional<std::string> subtype;
        bool has_file = false;  // an /FS entry
    };

    static Kind kind_of(const cos::Object& annotation) {
        const cos::Dictionary* dict = annot::dictionary_of(annotation);
        const auto subtype = dict ? dict->get_name("Subtype") : std::nullopt;
        if (!subtype)
            return {};
        return Kind{std::string(*subtype), dict->get("FS") != nullptr};
    }

    static Kind kind_of(const cos::Document& document, const ReadAhead* ahead,
                        const cos::Object& element) {
        const auto id = element.as_reference();
        if (!id)
            return kind_of(element);
        if (ahead) {
            if (const auto found = ahead->kinds.find(id->number); found != ahead->kinds.end())
                return found->second;
        }
        return kind_of(*document.get_object(id->number));
    }

    static cos::SharedObject object(const cos::Document& document, const ReadAhead* ahead,
                                    std::uint32_t number) {
        if (ahead) {
            if (const auto found = ahead->objects.find(number); found != ahead->objects.end())
                return found->second;
        }
        return document.get_object(number);
    }

    std::unordered_map<std::uint32_t, cos::SharedObject> objects;  // pages, annotation lists
    std::unordered_map<std::uint32_t, Kind> kinds;                 // annotations
};

namespace {

const cos::Object* content_watch_annots(const cos::Object& page) {
    const cos::Dictionary* dict = annot::dictionary_of(page);
    return dict ? dict->get("Annots") : nullptr;
}

// The page's annotation list: its /Annots array, or the object that /Annots references.
const cos::Array* content_watch_list(const cos::Object* annots, const cos::SharedObject& held) {
    if (!annots)
        return nullptr;
    return annots->as_reference() ? (held ? held->as_array() : nullptr) : annots->as_array();
}

}  // namespace

ContentWatch::PageEntry& ContentWatch::entry_of(const cos::Document& document, std::uint32_t page,
                                                const ReadAhead* ahead) {
    if (const auto found = pages_.find(page); found != pages_.end())
        return found->second;
    PageEntry entry;
    recent_.add(page, page);
    const cos::SharedObject object = ReadAhead::object(document, ahead, page);
    const cos::Object* annots = content_watch_annots(*object);
    cos::SharedObject held;
    if (const auto id = annots ? annots->as_reference() : std::nullopt) {
        recent_.add(id->number, page);
        held = ReadAhead::object(document, ahead, id->number);
    }
    const cos::Array* array = content_watch_list(annots, held);
    if (!array)
        return pages_.emplace(page, std::move(entry)).first->second;
    std::vector<cos::ObjectId> drawable;
    for (const cos::Object& element : *array) {
        // Counting reads the annotation's own entries only; its number is all there is to watch.
        const auto id = element.as_reference();
        if (id)
            recent_.add(id->number, page);
        const ReadAhead::Kind kind = ReadAhead::kind_of(document, ahead, element);
        if (!kind.subtype)
            continue;
        const std::string& subtype = *kind.subtype;
        if (annot::is_comment_subtype(subtype))
            ++entry.comments;
        if (subtype == "Redact")
            ++entry.redaction_marks;
        if (subtype == "FileAttachment" && kind.has_file)
            ++entry.file_attachments;
        if (subtype == "Widget")
            ++entry.widgets;
        if (id && subtype != "Widget" && subtype != "Popup" && subtype != "Link")
            drawable.push_back(*id);
    }
    if (!drawable.empty())
        drawable_.insert_or_assign(page, std::move(drawable));
    return pages_.emplace(page, std::move(entry)).first->second;
}

void ContentWatch::read_ahead(const cos::Document& document,
                              std::span<const cos::ObjectId> pages) {
    std::vector<std::uint32_t> missing;
    for (const cos::ObjectId& page : pages) {
        if (!pages_.contains(page.number))
            missing.push_back(page.number);
    }
    if (missing.size() < kReadAheadMinimum)
        return;
    for (std::size_t begin = 0; begin < missing.size(); begin += kReadAheadBatch) {
        const auto batch = std::span<const std::uint32_t>(missing).subspan(
            begin, std::min(kReadAheadBatch, missing.size() - begin));
        ReadAhead ahead;
        // The pages, then the annotation lists they reference, then the annotations: each step
        // learns the numbers of the next.
        const std::vector<cos::SharedObject> page_objects = cos::load_objects(document, batch);
        std::vector<std::uint32_t> numbers;
        for (std::size_t i = 0; i < batch.size(); ++i) {
            const cos::Object* annots = content_watch_annots(*page_objects[i]);
            if (const auto id = annots ? annots->as_reference() : std::nullopt)
                numbers.push_back(id->number);
            ahead.objects.emplace(batch[i], page_objects[i]);
        }
        const std::vector<cos::SharedObject> lists = cos::load_objects(document, numbers);
        for (std::size_t i = 0; i < numbers.size(); ++i)
            ahead.objects.emplace(numbers[i], lists[i]);
        numbers.clear();
        for (const cos::SharedObject& page : page_objects) {
            const cos::Object* annots = content_watch_annots(*page);
            const cos::SharedObject held =
                annots && annots->as_reference()
                    ? ReadAhead::object(document, &ahead, annots->as_reference()->number)
                    : nullptr;
            if (const cos::Array* array = content_watch_list(annots, held)) {
                for (const cos::Object& element : *array) {
                    if (const auto id = element.as_reference())
                        numbers.push_back(id->number);
                }
            }
        }
        std::vector<ReadAhead::Kind> kinds(numbers.size());
        cos::read_objects(document, numbers, [&](std::size_t index, cos::SharedObject annotation) {
            kinds[index] = ReadAhead::kind_of(*annotation);
        });
        ahead.kinds.reserve(numbers.size());
        for (std::size_t i = 0; i < numbers.size(); ++i)
            ahead.kinds.emplace(numbers[i], std::move(kinds[i]));
        for (const std::uint32_t page : batch)
            entry_of(document, page, &ahead);
    }
}

const std::vector<annot::Comment>& ContentWatch::listed_of(const cos::Document& document,
                                                           std::span<const cos::ObjectId> pages,
                                                           std::size_t page) {
    static const std::vector<annot::Comment> none;
    const std::uint32_t number = pages[page].number;
    PageEntry& entry = entry_of(document, number);
    // A page counted without comments has none to list: most pages of a large file.
    if (entry.comments == 0)
        return none;
    if (const auto found = listed_.find(number); found != listed_.end())
        return found->second;
    const std::vector<annot::Comment>& listed =
        listed_.insert_or_assign(number, annot::list_page_comments(document, pages, page))
            .first->second;
    // A comment reads entries its dictionary references and, for a reply, what the comment it
    // answers holds (its /NM): two steps of references. The page it names (/P) is not read.
    const cos::Array annots = annot::page_annots(document, number);
    std::vector<std::uint32_t> near;
    std::vector<std::uint32_t> far;
    for (const annot::Comment& comment : listed) {
        if (comment.index >= annots.size())
            continue;
        const cos::SharedObject annotation = document.resolve(annots[comment.index]);
        const cos::Dictionary* dict = annot::dictionary_of(*annotation);
        if (!dict)
            continue;
        for (const auto& item : *dict) {
            if (item.key == "P")
                continue;
            near.clear();
            content_watch_references(item.value, near);
            for (const std::uint32_t reference : near) {
                recent_.add(reference, number);
                far.clear();
                content_watch_references(*document.get_object(reference), far);
                for (const std::uint32_t beyond : far)
                    recent_.add(beyond, number);
            }
        }
    }
    return listed;
}

std::uint64_t ContentWatch::form_fields(const cos::Document& document) {
    if (form_fields_)
        return *form_fields_;
    form_reads_.clear();
    std::uint64_t count = 0;
    // Each step's object is watched when it is referenced; direct values change with their holder.
    const auto step = [&](const cos::Object* value) -> cos::SharedObject {
        if (!value)
            return nullptr;
        if (const auto id = value->as_reference())
            form_reads_.push_back(id->number);
        return document.resolve(*value);
    };
    const cos::SharedObject catalog = step(document.trailer.get("Root"));
    const cos::Dictionary* catalog_dict = catalog ? annot::dictionary_of(*catalog) : nullptr;
    const cos::SharedObject form = step(catalog_dict ? catalog_dict->get("AcroForm") : nullptr);
    const cos::Dictionary* form_dict = form ? annot::dictionary_of(*form) : nullptr;
    const cos::SharedObject fields = step(form_dict ? form_dict->get("Fields") : nullptr);
    if (const cos::Array* array = fields ? fields->as_array() : nullptr) {
        for (const cos::Object& field : *array) {
            const cos::SharedObject value = step(&field);
            if (annot::dictionary_of(*value))
                ++count;
        }
    }
    std::ranges::sort(form_reads_);
    form_fields_ = count;
    return count;
}

void ContentWatch::settle_readers() {
    recent_.settle();
    if (recent_.size() <= kRecentReadersSlack + readers_.size() / 8)
        return;
    // Pairs of pages no longer kept go: their objects need no watching.
    readers_ = NumberRuns::merged(readers_, recent_,
                                  [this](std::uint32_t page) { return pages_.contains(page); });
    // Let go, not cleared: a first reading may grow it to every page of the document.
    recent_.release();
}

ContentFacts ContentWatch::facts(const cos::Document& document,
                                 std::span<const cos::ObjectId> pages) {
    std::lock_guard lock(mutex_);
    catch_up(document);
    read_ahead(document, pages);
    ContentFacts facts;
    for (const cos::ObjectId& page : pages) {
        const PageEntry& entry = entry_of(document, page.number);
        facts.comments += entry.comments;
        facts.redaction_marks += entry.redaction_marks;
        facts.file_attachments += entry.file_attachments;
        facts.widgets += entry.widgets;
    }
    facts.form_fields = form_fields(document);
    settle_readers();
    return facts;
}

std::vector<annot::Comment> ContentWatch::comments(const cos::Document& document,
                                                   std::span<const cos::ObjectId> pages) {
    std::lock_guard lock(mutex_);
    catch_up(document);
    read_ahead(document, pages);
    std::vector<annot::Comment> all;
    for (std::size_t page = 0; page < pages.size(); ++page) {
        // Kept with the page index of the state they were read in; the page may have moved.
        for (const annot::Comment& comment : listed_of(document, pages, page)) {
            all.push_back(comment);
            all.back().page = page;
        }
    }
    settle_readers();
    return all;
}

std::vector<annot::Comment> ContentWatch::page_comments(const cos::Document& document,
                                                        std::span<const cos::ObjectId> pages,
                                                        std::size_t page) {
    if (page >= pages.size())
        return {};
    std::lock_guard lock(mutex_);
    catch_up(document);
    std::vector<annot::Comment> listed = listed_of(document, pages, page);
    for (annot::Comment& comment : listed)
        comment.page = page;
    settle_readers();
    return listed;
}

std::vector<cos::ObjectId> ContentWatch::appearance_candidates(
    const cos::Document& document, std::span<const cos::ObjectId> pages) {
    std::lock_guard lock(mutex_);
    catch_up(document);
    read_ahead(document, pages);
    std::vector<cos::ObjectId> candidates;
    for (const cos::ObjectId& page : pages) {
        entry_of(document, page.number);
        if (const auto found = drawable_.find(page.number); found != drawable_.end())
            candidates.insert(candidates.end(), found->second.begin(), found->second.end());
    }
    settle_readers();
    return candidates;
}

bool ContentWatch::quick_to_answer(const cos::Document& document,
                                   std::span<const cos::ObjectId> pages, std::size_t limit) {
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock())
        return false;
    catch_up(document);
    std::size_t unread = 0;
    for (const cos::ObjectId& page : pages) {
        if (!pages_.contains(page.number) && ++unread > limit)
            return false;
    }
    return true;
}

std::size_t ContentWatch::kept_pages(const cos::Document& document) {
    std::lock_guard lock(mutex_);
    catch_up(document);
    return pages_.size();
}

}  // namespace folionix::engine
