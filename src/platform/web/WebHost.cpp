// SPDX-License-Identifier: Apache-2.0
#include "platform/web/WebHost.h"

#include <emscripten/emscripten.h>

#include <cstring>

#include "engine/base/FileSystem.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

// clang-format off
EM_JS(int, zb_host_call, (const char* role, const char* method, const char* arg), {
    return Module.zbHost.hostCall(UTF8ToString(role), UTF8ToString(method), arg ? UTF8ToString(arg) : null)
        ? 1 : 0;
});
EM_JS(void, zb_host_offer_picture, (const char* name, const unsigned char* png, int size), {
    Module.zbHost.offerPicture(UTF8ToString(name), HEAPU8.slice(png, png + size));
});
// clang-format on

namespace web {
namespace {
// Largest share picture handed to the page (a 4K screen's PNG stays well below it).
constexpr size_t kPictureLimit = size_t{64} << 20;
} // namespace

bool WebHost::callStatic(host::Role role, const char* method, const char*,
                         const std::optional<std::string>& arg) {
    const char* name = method ? method : "";
    bool found = zb_host_call(host::roleName(role), name, arg ? arg->c_str() : nullptr) != 0;
    if (std::strcmp(name, "SaveImageAndroidJNI") == 0) {
        // The picture was saved in the writable folder just before this call.
        const std::string file = arg ? *arg : "Image_Save.png";
        engine::FileRead png = engine::fileSystem().read(
            engine::FileUtils::getInstance().getWritablePath() + file, kPictureLimit);
        if (png.status.ok())
            zb_host_offer_picture(file.c_str(), reinterpret_cast<const unsigned char*>(png.bytes.data()),
                                  static_cast<int>(png.bytes.size()));
        else
            engine::log("web: no share picture '%s' to offer: %s", file.c_str(), png.status.cause.c_str());
    }
    return found;
}

} // namespace web
