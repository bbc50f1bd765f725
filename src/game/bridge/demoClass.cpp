// SPDX-License-Identifier: Apache-2.0
#include "game/bridge/demoClass.h"

#include <string>

#include "host/HostClasses.h"

namespace {
using host::Role;

// The host activity's own methods take no argument and return the activity.
std::string activitySignature() {
    // For a class path "a/b/C" this gives "()La/b/C;".
    return std::string("()L") + host::classPath(Role::Activity) + ";";
}

void callActivity(const char* method) {
    // The temporary string lives until the whole call ends, so its c_str() stays valid throughout.
    // The result is not looked at, so a failed call passes silently here.
    host::bridge().callStatic(Role::Activity, method, activitySignature().c_str(), std::nullopt);
}
} // namespace

void demoClass::ORBPromotion_ShowMoreButton() {
    callActivity("showMore");
}
void demoClass::ORBPromotion_HideMoreButton() {
    callActivity("hideMore");
}
void demoClass::ORBPromotion_ShowHomeScreenPopup(bool onTitleScreen) {
    // The host methods take no argument, so the flag is passed by the choice of method.
    callActivity(onTitleScreen ? "mainScreenTrue" : "mainScreenFalse");
}
void demoClass::ShowFullScreenAd() {
    // This method returns nothing and belongs to another role, so it cannot go through
    // callActivity.
    host::bridge().callStatic(Role::ActivityBase, "showInterstitialAd", "()V", std::nullopt);
}
void demoClass::My_LanguageCodeIs(int id) {
    // The signature takes a string, so the number travels as decimal text: 3 is sent as "3".
    host::bridge().callStatic(Role::Activity, "call_multilang", "(Ljava/lang/String;)V", std::to_string(id));
}
void demoClass::Open_Share_Sheet() {
    host::bridge().callStatic(Role::JniHelper, "SaveImageAndroidJNI", "(Ljava/lang/String;)V",
                              std::string("Image_Save.png"));
}
void demoClass::HandBackPressToHost() {
    callActivity("getInstance");
}
