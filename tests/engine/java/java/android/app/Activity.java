// Test stand-in for the Android activity type, so the tests read "currentActivity" with the same
// field type a phone has.
package android.app;

public class Activity {
    public Object getSystemService(String name) {
        return null;
    }
}
