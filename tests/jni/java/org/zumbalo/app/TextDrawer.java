// SPDX-License-Identifier: Apache-2.0
package org.zumbalo.app;

import java.awt.Color;
import java.awt.Font;
import java.awt.FontMetrics;
import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.image.BufferedImage;
import java.io.BufferedInputStream;
import java.io.BufferedOutputStream;
import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.EOFException;
import java.io.IOException;

/**
 * Draws text with java.awt for GameText, one request at a time on standard input (text, font,
 * size), answering {width, height, ARGB pixels} (a count of -1 for nothing) on standard output.
 * Lines are set one under the other.
 */
public final class TextDrawer {
    private TextDrawer() {}

    static int[] draw(String text, String font, float size) {
        Font f = new Font(font, font.toLowerCase().contains("bold") ? Font.BOLD : Font.PLAIN, Math.round(size));
        BufferedImage probe = new BufferedImage(1, 1, BufferedImage.TYPE_INT_ARGB);
        Graphics2D pg = probe.createGraphics();
        FontMetrics m = pg.getFontMetrics(f);
        pg.dispose();
        String[] lines = text.split("\n", -1);
        int width = 0;
        for (String line : lines) width = Math.max(width, m.stringWidth(line));
        int height = m.getHeight() * lines.length;
        if (width <= 0 || height <= 0) return null;
        BufferedImage img = new BufferedImage(width, height, BufferedImage.TYPE_INT_ARGB);
        Graphics2D g = img.createGraphics();
        g.setRenderingHint(RenderingHints.KEY_TEXT_ANTIALIASING, RenderingHints.VALUE_TEXT_ANTIALIAS_ON);
        g.setColor(Color.WHITE);
        g.setFont(f);
        for (int i = 0; i < lines.length; i++) g.drawString(lines[i], 0, m.getAscent() + i * m.getHeight());
        g.dispose();
        int[] out = new int[2 + width * height];
        out[0] = width;
        out[1] = height;
        img.getRGB(0, 0, width, height, out, 2, width);
        return out;
    }

    public static void main(String[] args) throws IOException {
        DataInputStream in = new DataInputStream(new BufferedInputStream(System.in));
        DataOutputStream out = new DataOutputStream(new BufferedOutputStream(System.out));
        while (true) {
            String text, font;
            float size;
            try {
                text = in.readUTF();
                font = in.readUTF();
                size = in.readFloat();
            } catch (EOFException e) {
                return;
            }
            int[] image = draw(text, font, size);
            if (image == null) {
                out.writeInt(-1);
            } else {
                out.writeInt(image.length);
                for (int v : image) out.writeInt(v);
            }
            out.flush();
        }
    }
}
