#include "platform/web/WebHost.h"

#include <emscripten/emscripten.h>

#include "engine/base/FileUtils.h"

// clang-format off
EM_JS(int, zb_host_call, (const char* role, const char* method, const char* arg, const char* folder), {
    return Module.zbHost.hostCall(UTF8ToString(role), UTF8ToString(method), arg ? UTF8ToString(arg) : null,
                                  UTF8ToString(folder)) ? 1 : 0;
});
// clang-format on

namespace web {

bool WebHost::callStatic(host::Role role, const char* method, const char*,
                         const std::optional<std::string>& arg) {
    // The writable folder goes along: the share picture is a file there.
    const std::string folder = engine::FileUtils::getInstance().getWritablePath();
    return zb_host_call(host::roleName(role), method ? method : "", arg ? arg->c_str() : nullptr,
                        folder.c_str()) != 0;
}

} // namespace web
