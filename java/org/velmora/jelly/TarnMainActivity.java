// The application's main activity as far as the native code knows it.
package org.velmora.jelly;

/**
 * Plain Java stand-in: on Android this is the activity, which loads the
 * native library ("velmora_jni") and is told when the player has signed in.
 */
public final class TarnMainActivity {
    private TarnMainActivity() {}

    /** The sign-in finished; the native side has nothing to do but must answer. */
    public static native void MySignInSuccessd();
}
