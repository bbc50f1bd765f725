package org.zumbalo.app;

import android.graphics.Bitmap;
import android.graphics.Canvas;
import android.graphics.Paint;
import android.graphics.Typeface;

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
}
