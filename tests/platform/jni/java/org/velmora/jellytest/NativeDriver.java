// The test library's natives: a headless game side the JVM test drives.
package org.velmora.jellytest;

final class NativeDriver {
    private NativeDriver() {}

    static native void startEngine(float width, float height);

    /** hasIcon, hasNative(3), hasVideo, hasGif, hasMore, then calls left with an exception pending. */
    static native int[] callEveryOperation();

    static native int rateFlag();

    /** Opens the video bonus dialog (true when built), or declines the open one. */
    static native boolean openVideoDialog(boolean open);

    /** The open video dialog's play button. */
    static native void pressPlayVideo();

    static native int pumpMainQueue();

    /** Video dialogs in the running scene, then 1 when one is registered for videoOK. */
    static native int[] videoDialogState();

    /** hasVideo's answer, detached before the call (1), detached after it (1). */
    static native int[] queryFromNativeThread();

    static native int logCount(String text);
}
