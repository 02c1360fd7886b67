// Test stand-in for the system vibrator: records each call in order in a static journal.
package org.mowforge.testing;

public class RecordingVibrator {
    /** Every call so far, e.g. "vibrate(40);cancel();". */
    public static String calls = "";
    /** When true, vibrate throws instead of recording. */
    public static boolean failVibrate = false;

    public void vibrate(long milliseconds) {
        if (failVibrate) throw new IllegalStateException("vibrator busy");
        calls += "vibrate(" + milliseconds + ");";
    }

    public void cancel() {
        calls += "cancel();";
    }

    public static void reset() {
        calls = "";
        failVibrate = false;
    }
}
