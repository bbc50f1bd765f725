// SPDX-License-Identifier: Apache-2.0
package javax.microedition.khronos.egl;

/** Compile-only stand-in of the platform class: lets the reference host compile here. */
public abstract class EGLConfig {}
