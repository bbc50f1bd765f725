// SPDX-License-Identifier: Apache-2.0
// Engine notifications: named events any part of the program can post and observe.
#pragma once

#include <functional>
#include <string>

namespace engine {

/// Posts a notification by name (traced as a "notification" event) to its observers.
void postNotification(const std::string& name);
/// Calls `fn` for every later notification of `name`; returns an id for removal.
int addNotificationObserver(const std::string& name, std::function<void()> fn);
void removeNotificationObserver(int id);

} // namespace engine
