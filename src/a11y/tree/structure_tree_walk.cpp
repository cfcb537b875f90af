#include "a11y/tree/structure_tree_walk.hpp"

#include <span>

#include "a11y/structure.hpp"
#include "cos/object_id_set.hpp"

namespace folionix::a11y {

namespace {

struct Pending {
    cos::Object value;
    std::optional<cos::ObjectId> page;
    std::optional<std::size_t> parent;
};

class Walk {
  public:
    Walk(const cos::Document& document, const TreeWalkOptions& options, const ElementVisitor& visit)
        : document_(document), options_(options), visit_(visit) {}

    std::expected<void, TreeWalkFailure> run(const cos::Dictionary& root) {
        for (const std::string_view key : options_.root_keys) {
            if (const cos::Object* value = root.get(key))
                stack_.push_back({*value, std::nullopt, std::nullopt});
        }
        while (!stack_.empty()) {
            Pending item = std::move(stack_.back());
            stack_.pop_back();
            if (std::optional<cos::ObjectId> id = item.value.as_reference()) {
                if (!visited_.insert(*id).second)
                    continue;
                if (options_.max_objects && visited_.size() > *options_.max_objects)
                    return std::unexpected(TreeWalkFailure::TooLarge);
                const cos::SharedObject object = document_.get_object(id->number);
                if (const cos::Array* array = object->as_array()) {
                    push_all(*array, item.page, item.parent);
                } else if (const cos::Dictionary* dict = dict_of(*object)) {
                    if (auto done = node(*dict, id, item); !done)
                        return done;
                }
            } else if (const cos::Array* array = item.value.as_array()) {
                push_all(*array, item.page, item.parent);
            } else if (const cos::Dictionary* dict = item.value.as_dict()) {
                if (auto done = node(*dict, std::nullopt, item); !done)
                    return done;
            }
        }
        return {};
    }

  private:
    void push_all(std::span<const cos::Object> array, const std::optional<cos::ObjectId>& page,
                  std::optional<std::size_t> parent) {
        if (options_.order == ListOrder::LastFirst) {
            for (const cos::Object& value : array)
                stack_.push_back({value, page, parent});
            return;
        }
        // Pushed in reverse, so that they are taken in array order.
        for (auto it = array.rbegin(); it != array.rend(); ++it)
            stack_.push_back({*it, page, parent});
    }

    std::expected<void, TreeWalkFailure> node(const cos::Dictionary& dict,
                                              std::optional<cos::ObjectId> id,
                                              const Pending& reached) {
        const std::optional<cos::ObjectId>& inherited = reached.page;
        if (!dict.contains_key("S")) {
            if (options_.tree_nodes)
                push_all(tree_node_children(dict), inherited, reached.parent);
            return {};
        }
        std::optional<cos::ObjectId> page;
        if (options_.pages) {
            page = dict.get_reference("Pg");
            if (!page)
                page = inherited;
            if (!page) {
                auto climbed = options_.climb ? options_.climb(dict)
                                              : page_from_ancestors(document_, dict, memo_);
                if (!climbed)
                    return std::unexpected(climbed.error());
                page = *climbed;
            }
        }
        const std::vector<cos::Object> kids = element_kids(document_, dict);
        const std::size_t index = elements_++;
        if (!visit_(WalkedElement{id, dict, page, kids, index, reached.parent}))
            return std::unexpected(TreeWalkFailure::Stopped);
        push_all(kids, page, index);
        return {};
    }

    const cos::Document& document_;
    const TreeWalkOptions& options_;
    const ElementVisitor& visit_;
    std::vector<Pending> stack_;
    cos::ObjectIdSet visited_;
    PageMemo memo_;
    std::size_t elements_ = 0;
};

}  // namespace

std::expected<void, TreeWalkFailure> walk_structure_tree(const cos::Document& document,
                                                         const cos::Dictionary& root,
                                                         const TreeWalkOptions& options,
                                                         const ElementVisitor& visit) {
    return Walk(document, options, visit).run(root);
}

}  // namespace folionix::a11y
