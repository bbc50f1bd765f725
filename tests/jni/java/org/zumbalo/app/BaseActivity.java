// SPDX-License-Identifier: Apache-2.0
package org.zumbalo.app;

/** The host activity's base class. */
public class BaseActivity {
    public static void showInterstitialAd() { HostLog.record("BaseActivity.showInterstitialAd()"); }
}
