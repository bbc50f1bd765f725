// SPDX-License-Identifier: Apache-2.0
package org.zumbalo.app;

import android.app.Activity;

/** The activity's base: the advertising hook (this host shows no advertising). */
public class BaseActivity extends Activity {
    public static void showInterstitialAd() {}
}
