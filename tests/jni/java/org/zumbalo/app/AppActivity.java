// SPDX-License-Identifier: Apache-2.0
package org.zumbalo.app;

/** The host activity, as the game sees it. This test host deliberately lacks "showMore". */
public class AppActivity extends BaseActivity {
    public static AppActivity hideMore() { HostLog.record("AppActivity.hideMore()"); return null; }
    public static AppActivity mainScreenTrue() { HostLog.record("AppActivity.mainScreenTrue()"); return null; }
    public static AppActivity mainScreenFalse() { HostLog.record("AppActivity.mainScreenFalse()"); return null; }
    public static AppActivity getInstance() { HostLog.record("AppActivity.getInstance()"); return new AppActivity(); }
    public static void call_multilang(String id) { HostLog.record("AppActivity.call_multilang(" + id + ")"); }
}
