// SPDX-License-Identifier: Apache-2.0
#include "engine/base/Notification.h"

#include <map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"

namespace engine {
namespace {
// Keeps callbacks in one map under rising ids; a post traces the name, then runs the matching
// callbacks in id order.
struct Observer {
    std::string name;
    std::function<void()> fn;
};
std::map<int, Observer>& observers() {
    static std::map<int, Observer> all;
    return all;
}
int g_nextId = 1;
} // namespace

void postNotification(const std::string& name) {
    trace::emit("notification", {{"name", name}});
    // Copied out first, because a callback may add or remove observers while the post runs; one
    // removed midway is still called this time.
    std::vector<std::function<void()>> calls;
    for (auto& [id, o] : observers())
        if (o.name == name) calls.push_back(o.fn);
    for (auto& fn : calls)
        fn();
}
int addNotificationObserver(const std::string& name, std::function<void()> fn) {
    int id = g_nextId++;
    observers()[id] = Observer{name, std::move(fn)};
    return id;
}
void removeNotificationObserver(int id) {
    observers().erase(id);
}

} // namespace engine
