// The test library's natives: a headless game side the JVM test drives.
package org.velmora.jellytest;

final class NativeDriver {
    private NativeDriver() {}

    static native void startEngine(float width, float height);

    /** hasIcon, hasNative(3), hasVideo, hasGif, hasMore, then calls left with an exception pending. */
    static native int[] callEveryOperation();

    static native int rateFlag();

    static native void openVideoDialog(boolean open);

    static native int pumpMainQueue();

    /** playOk calls received, then how many ran off the main thread. */
    static native int[] videoDialogCalls();

    /** hasVideo's answer, detached before the call (1), detached after it (1). */
    static native int[] queryFromNativeThread();

    static native int logCount(String text);
}
