// SPDX-License-Identifier: Apache-2.0
package org.zumbalo.app;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/** Every call the game made into this test host, as "Class.method(arg)". */
public final class HostLog {
    private static final List<String> calls = Collections.synchronizedList(new ArrayList<>());

    private HostLog() {}

    static void record(String call) {
        calls.add(call);
    }

    public static List<String> snapshot() {
        synchronized (calls) {
            return new ArrayList<>(calls);
        }
    }

    public static long count(String call) {
        return snapshot().stream().filter(c -> c.equals(call)).count();
    }
}
