// SPDX-License-Identifier: Apache-2.0
package android.os;

/** Compile-only stand-in of the platform class: lets the reference host compile here. */
public final class Bundle {}
