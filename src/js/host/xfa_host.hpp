#pragma once

// The script objects of an XFA JavaScript run: node objects, node lists, instance managers,
// the inert placeholders and the host methods, all reading and changing the run's arena.

#include <cstddef>
#include <string_view>
#include <vector>

#include "js/host/host_state.hpp"
#include "js/host/jsapi.hpp"
#include "js/xfa/dom.hpp"

namespace folionix::js::xfa {

// The objects node objects are made with, taken from the run's realm before any form name is
// bound, so that a node called Proxy cannot change how nodes are made.
struct HostRoots {
    explicit HostRoots(JSContext* cx)
        : proxy(cx), node_handler(cx), template_handler(cx) {}
    JS::RootedObject proxy;
    JS::RootedObject node_handler;
    JS::RootedObject template_handler;
};

// Fills the roots from the current realm's Proxy constructor and new handler objects.
bool make_host_roots(JSContext* cx, HostRoots& roots);

// The run's arena, borrowed for reading or writing for one native step; none (with the
// TypeError thrown) outside an XFA run. A borrow that conflicts with another stops the run.
class DomBorrow {
  public:
    DomBorrow(JSContext* cx, bool write);
    ~DomBorrow();
    DomBorrow(const DomBorrow&) = delete;
    DomBorrow& operator=(const DomBorrow&) = delete;
    explicit operator bool() const { return dom_ != nullptr; }
    Dom* operator->() const { return dom_; }
    Dom& operator*() const { return *dom_; }

  private:
    RunSlot* slot_ = nullptr;
    Dom* dom_ = nullptr;
    bool write_ = false;
};

// A new node object for an arena position: a proxy answering reads and writes from the arena.
JSObject* node_object(JSContext* cx, std::size_t node);
// The position a node object stands for; false with "not an XFA node" thrown for anything else.
bool node_of_value(JSContext* cx, JS::HandleValue value, std::size_t& node);
JSObject* node_list(JSContext* cx, const std::vector<std::size_t>& nodes);
JSObject* instance_manager_object(JSContext* cx, std::size_t parent, std::string_view name);
// An object whose reads give further placeholders and whose writes change nothing.
JSObject* template_proxy(JSContext* cx);
// resolveNode (many false) or resolveNodes (many true) searching from a node.
JSObject* resolve_function(JSContext* cx, std::size_t from, bool many);
// `xfa.resolveNodes`: resolveNodes from the run's current node; none (with the TypeError
// thrown) outside an XFA run.
JSObject* resolve_nodes_function(JSContext* cx);

// The host methods, shared by the host, layout, xfa, app and console objects.
bool xfa_message_box(JSContext* cx, JS::CallArgs& args);
bool xfa_reset_data(JSContext* cx, JS::CallArgs& args);
bool xfa_print(JSContext* cx, JS::CallArgs& args);
bool xfa_beep(JSContext* cx, JS::CallArgs& args);
bool xfa_goto_url(JSContext* cx, JS::CallArgs& args);
bool xfa_set_focus(JSContext* cx, JS::CallArgs& args);
bool xfa_exec_menu_item(JSContext* cx, JS::CallArgs& args);
bool xfa_recalculate(JSContext* cx, JS::CallArgs& args);
bool xfa_relayout(JSContext* cx, JS::CallArgs& args);
bool xfa_page(JSContext* cx, JS::CallArgs& args);
bool xfa_abs_page(JSContext* cx, JS::CallArgs& args);
bool xfa_page_count(JSContext* cx, JS::CallArgs& args);
bool xfa_println(JSContext* cx, JS::CallArgs& args);
bool answers_zero(JSContext* cx, JS::CallArgs& args);

}  // namespace folionix::js::xfa
