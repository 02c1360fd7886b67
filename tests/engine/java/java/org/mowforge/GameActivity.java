// Test stand-in for the game's Android player class: a static "currentActivity" whose system
// service lookup hands out a recording vibrator and writes down every service name it was asked for.
package org.mowforge;

import android.app.Activity;
import org.mowforge.testing.RecordingVibrator;

public class GameActivity extends Activity {
    public static Activity currentActivity = new GameActivity();
    /** Every service name asked for, each followed by ";". */
    public static String serviceRequests = "";
    /** When true, the next service lookups throw. */
    public static boolean refuseServices = false;

    @Override
    public Object getSystemService(String name) {
        serviceRequests += name + ";";
        if (refuseServices) throw new IllegalStateException("service lookup refused");
        return "vibrator".equals(name) ? new RecordingVibrator() : null;
    }

    public String label() {
        return "game activity";
    }

    public static void reset() {
        currentActivity = new GameActivity();
        serviceRequests = "";
        refuseServices = false;
        RecordingVibrator.reset();
    }
}
