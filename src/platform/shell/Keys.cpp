#include "platform/shell/Keys.h"

namespace shell {
namespace {

struct KeyName {
    KeySource source;
    std::string_view name;
    Key key;
};

// Every key of every shell. The desktop's Escape and a keyboard's "back" key, Android's back
// button and the browser's Escape are the back key.
constexpr KeyName kKeyNames[] = {
    {KeySource::Desktop, "Escape", Key::Back},
    {KeySource::Desktop, "AC Back", Key::Back},
    {KeySource::Android, "4", Key::Back},
    {KeySource::Page, "Escape", Key::Back},
};

} // namespace

std::optional<Key> keyFor(KeySource source, std::string_view name) {
    for (const KeyName& k : kKeyNames)
        if (k.source == source && k.name == name) return k.key;
    return std::nullopt;
}

} // namespace shell
