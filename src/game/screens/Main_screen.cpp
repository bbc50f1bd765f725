#include "game/screens/Main_screen.h"

#include "game/bridge/GoogleAnalytics.h"

bool Main_screen::init() {
    if (!Layer::init()) return false;
    GoogleAnalytics::sendScreen("Zumbalo_Main_screen");
    scheduleBannerCheck(false);
    return true;
}
