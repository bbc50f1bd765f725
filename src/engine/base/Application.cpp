// SPDX-License-Identifier: Apache-2.0
#include "engine/base/Application.h"

namespace engine {
namespace {
// Keeps one process-wide application pointer and language code; constructing an application
// registers it, and its run turns the launch result into an exit code, 0 for success.
Application* g_app = nullptr;
std::string g_language = "en";
} // namespace

Application::Application() {
    g_app = this;
}
Application::~Application() {
    // A later instance may have taken the slot, and its registration must survive.
    if (g_app == this) g_app = nullptr;
}
Application* Application::getInstance() {
    return g_app;
}
int Application::run() {
    return applicationDidFinishLaunching() ? 0 : 1;
}
std::string Application::getCurrentLanguageCode() {
    return g_language;
}
void Application::setCurrentLanguageCode(const std::string& code) {
    g_language = code;
}

} // namespace engine
