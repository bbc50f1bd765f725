// SPDX-License-Identifier: Apache-2.0
package org.zumbalo.test;

import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import javax.imageio.ImageIO;

/** An RGBA picture, rows top to bottom, and how far two of them are apart. */
public final class Picture {
    final int width, height;
    final byte[] rgba;

    Picture(int width, int height, byte[] rgba) {
        this.width = width;
        this.height = height;
        this.rgba = rgba;
    }

    static Picture read(File file) throws IOException {
        BufferedImage img = ImageIO.read(file);
        if (img == null) throw new IOException("not a picture: " + file);
        int w = img.getWidth(), h = img.getHeight();
        byte[] px = new byte[w * h * 4];
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                int argb = img.getRGB(x, y);
                int i = (y * w + x) * 4;
                px[i] = (byte) (argb >> 16);
                px[i + 1] = (byte) (argb >> 8);
                px[i + 2] = (byte) argb;
                px[i + 3] = (byte) (argb >>> 24);
            }
        return new Picture(w, h, px);
    }

    void write(File file) throws IOException {
        BufferedImage img = new BufferedImage(width, height, BufferedImage.TYPE_INT_ARGB);
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++) {
                int i = (y * width + x) * 4;
                img.setRGB(x, y, (rgba[i + 3] & 255) << 24 | (rgba[i] & 255) << 16 | (rgba[i + 1] & 255) << 8
                                     | (rgba[i + 2] & 255));
            }
        ImageIO.write(img, "png", file);
    }

    int channel(int x, int y, int c) {
        return rgba[(y * width + x) * 4 + c] & 255;
    }

    /** The part x0..x1, y0..y1 (exclusive ends), every `step` pixels averaged down. */
    Picture part(int x0, int y0, int x1, int y1, int step) {
        int w = (x1 - x0) / step, h = (y1 - y0) / step;
        byte[] px = new byte[w * h * 4];
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                for (int c = 0; c < 4; c++) {
                    int sum = 0;
                    for (int dy = 0; dy < step; dy++)
                        for (int dx = 0; dx < step; dx++) sum += channel(x0 + x * step + dx, y0 + y * step + dy, c);
                    px[(y * w + x) * 4 + c] = (byte) (sum / (step * step));
                }
        return new Picture(w, h, px);
    }

    /**
     * The share of pixels whose colour differs from `other`'s by more than `tolerance` in a
     * channel, leaving out the box `skip` (x0, y0, x1, y1; null for none). Only colour counts:
     * an off-screen shot keeps the alpha a window drops.
     */
    double differing(Picture other, int tolerance, int[] skip) {
        if (other.width != width || other.height != height) return 1.0;
        long bad = 0, all = 0;
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++) {
                if (skip != null && x >= skip[0] && x < skip[2] && y >= skip[1] && y < skip[3]) continue;
                all++;
                for (int c = 0; c < 3; c++)
                    if (Math.abs(channel(x, y, c) - other.channel(x, y, c)) > tolerance) {
                        bad++;
                        break;
                    }
            }
        return all == 0 ? 0 : (double) bad / all;
    }

    /** Distinct colours in the box: a blank or one-colour picture has one. */
    int colours(int x0, int y0, int x1, int y1) {
        java.util.Set<Integer> seen = new java.util.HashSet<>();
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++) seen.add(channel(x, y, 0) << 16 | channel(x, y, 1) << 8 | channel(x, y, 2));
        return seen.size();
    }
}
