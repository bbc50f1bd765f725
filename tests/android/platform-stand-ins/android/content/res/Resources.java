// SPDX-License-Identifier: Apache-2.0
package android.content.res;

/** Compile-only stand-in of the platform class: lets the reference host compile here. */
public class Resources {
    public Configuration getConfiguration() { throw new UnsupportedOperationException("compile-only stand-in"); }
}
