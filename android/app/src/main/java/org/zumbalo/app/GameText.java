// SPDX-License-Identifier: Apache-2.0
package org.zumbalo.app;

import android.graphics.Bitmap;
import android.graphics.Canvas;
import android.graphics.Paint;
import android.graphics.Typeface;

import java.util.Locale;

/**
 * Draws a label's text with the platform's fonts (every script the game's eleven languages
 * use; Arabic is shaped right to left): white, coverage in alpha. Called on the GL thread.
 */
public final class GameText {
    private GameText() {}

    /** {width, height, then width x height ARGB pixels}, or null for nothing to draw. */
    public static int[] drawText(String text, String font, float size) {
        Paint paint = new Paint(Paint.ANTI_ALIAS_FLAG);
        boolean bold = font.toLowerCase().contains("bold");
        paint.setTypeface(Typeface.create(font, bold ? Typeface.BOLD : Typeface.NORMAL));
        paint.setTextSize(size);
        paint.setColor(0xFFFFFFFF);
        Locale cjk = cjkLocaleOf(text);
        if (cjk != null) paint.setTextLocale(cjk);
        Paint.FontMetricsInt fm = paint.getFontMetricsInt();
        String[] lines = text.split("\n", -1);
        int lineHeight = fm.descent - fm.ascent;
        int width = 0;
        for (String line : lines) width = Math.max(width, (int) Math.ceil(paint.measureText(line)));
        int height = lineHeight * lines.length;
        if (width <= 0 || height <= 0) return null;
        Bitmap bitmap = Bitmap.createBitmap(width, height, Bitmap.Config.ARGB_8888);
        Canvas canvas = new Canvas(bitmap);
        for (int i = 0; i < lines.length; i++) canvas.drawText(lines[i], 0, -fm.ascent + i * lineHeight, paint);
        int[] out = new int[2 + width * height];
        out[0] = width;
        out[1] = height;
        bitmap.getPixels(out, 2, width, 0, 0, width, height);
        bitmap.recycle();
        return out;
    }

    /**
     * The language whose face of the CJK font the text's Chinese characters take: Korean with
     * Hangul, Japanese with kana, Chinese (Simplified) with Han characters alone; null for a
     * text without them. The platform would otherwise draw every one of them alike.
     */
    static Locale cjkLocaleOf(String text) {
        boolean han = false, kana = false;
        for (int i = 0; i < text.length(); ) {
            int c = text.codePointAt(i);
            i += Character.charCount(c);
            if ((c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xAC00 && c <= 0xD7AF)) {
                return Locale.KOREAN;
            }
            kana |= (c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF);
            han |= (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF);
        }
        if (kana) return Locale.JAPANESE;
        return han ? Locale.SIMPLIFIED_CHINESE : null;
    }
}
