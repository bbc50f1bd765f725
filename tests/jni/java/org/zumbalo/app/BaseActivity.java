package org.zumbalo.app;

/** The host activity's base class. */
public class BaseActivity {
    public static void showInterstitialAd() { HostLog.record("BaseActivity.showInterstitialAd()"); }
}
