// SPDX-License-Identifier: Apache-2.0
// Calls from the game into the host application's services.
#pragma once

/// Host services: cross-promotion button, home-screen notice, full-screen advertisement,
/// language code, share sheet. Every call is a one-way notice; a host lacking the method
/// makes it a no-op.
class demoClass {
public:
    demoClass() = delete;
    /// Shows the host's cross-promotion button ("showMore").
    static void ORBPromotion_ShowMoreButton();
    /// Hides it ("hideMore").
    static void ORBPromotion_HideMoreButton();
    /// Tells the host whether the title screen is showing ("mainScreenTrue"/"mainScreenFalse").
    static void ORBPromotion_ShowHomeScreenPopup(bool onTitleScreen);
    /// Asks for a full-screen advertisement ("showInterstitialAd").
    static void ShowFullScreenAd();
    /// Tells the host the current language index ("call_multilang", decimal text).
    static void My_LanguageCodeIs(int id);
    /// Asks the host to share "Image_Save.png" from the writable folder ("SaveImageAndroidJNI").
    static void Open_Share_Sheet();
    /// Hands the title screen's back press to the host ("getInstance").
    static void HandBackPressToHost();
};
