// SPDX-License-Identifier: Apache-2.0
package javax.microedition.khronos.opengles;

/** Compile-only stand-in of the platform class: lets the reference host compile here. */
public interface GL10 {}
