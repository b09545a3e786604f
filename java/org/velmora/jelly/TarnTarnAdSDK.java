// The Java side of the game's bridge: the static methods the native code calls.
package org.velmora.jelly;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;

/**
 * Plain Java, no Android classes: every method records what it received
 * ("on_ShowIcon 0.5 0.25 0.1 0.1") so a desktop test can read it back, and
 * the queries answer what a test set. An application puts its advertising,
 * video, rating and analytics calls here instead.
 */
public final class TarnTarnAdSDK {
    private static final List<String> calls = new ArrayList<>();
    private static final Map<String, Integer> answers = new HashMap<>();
    private static final Set<String> failing = new HashSet<>();

    private TarnTarnAdSDK() {}

    /** The rewarded video was watched; any thread. */
    public static native void videoOK();

    // --- called by the native code ---

    public static void on_FullScreen() { record("on_FullScreen"); }
    public static void on_ShowPauseDlgAd0() { record("on_ShowPauseDlgAd0"); }
    public static void on_ShowPauseDlgAd1() { record("on_ShowPauseDlgAd1"); }
    public static void on_ShowWinDlgAd0() { record("on_ShowWinDlgAd0"); }
    public static void on_ShowWinDlgAd1() { record("on_ShowWinDlgAd1"); }
    public static void on_ShowFailDlgAd0() { record("on_ShowFailDlgAd0"); }
    public static void on_ShowFailDlgAd1() { record("on_ShowFailDlgAd1"); }
    public static void on_Exit() { record("on_Exit"); }
    public static void on_Rate() { record("on_Rate"); }
    public static void on_Rank() { record("on_Rank"); }
    public static int hasIcon() { return answer("hasIcon"); }

    public static void on_ShowIcon(float x, float y, float width, float height) {
        record("on_ShowIcon", x, y, width, height);
    }

    public static void on_HideIconAd() { record("on_HideIconAd"); }
    public static int hasNative(int kind) { return answer("hasNative", kind); }

    public static void on_ShowNativeAd(float a, float b, float c, int kind) {
        record("on_ShowNativeAd", a, b, c, kind);
    }

    public static void on_HideNativeAd() { record("on_HideNativeAd"); }
    public static int hasVideo() { return answer("hasVideo"); }
    public static void play_Video() { record("play_Video"); }
    public static int hasGif() { return answer("hasGif"); }
    public static void ShowGiftAd() { record("ShowGiftAd"); }
    public static int hasMore() { return answer("hasMore"); }
    public static void ShowMoreAd() { record("ShowMoreAd"); }
    public static void RunGameStart(int level) { record("RunGameStart", level); }

    public static int SetUmengWin(int level, int won) {
        record("SetUmengWin", level, won);
        return 0;
    }

    public static int SetUmengWin(int level, int left, int score, int won) {
        record("SetUmengWin", level, left, score, won);
        return 0;
    }

    // --- read and set by tests ---

    /** Every call so far, in order: the method name, then its arguments. */
    public static synchronized List<String> calls() { return new ArrayList<>(calls); }

    public static synchronized void clearCalls() { calls.clear(); }

    /** Later calls of the query named method return value (others 0). */
    public static synchronized void setAnswer(String method, int value) { answers.put(method, value); }

    /** Later calls of method record themselves, then throw. */
    public static synchronized void setThrows(String method, boolean throwsNow) {
        if (throwsNow) {
            failing.add(method);
        } else {
            failing.remove(method);
        }
    }

    private static synchronized void record(String method, Object... args) {
        StringBuilder line = new StringBuilder(method);
        for (Object a : args) line.append(' ').append(a);
        calls.add(line.toString());
        if (failing.contains(method)) throw new IllegalStateException(method + " failed on purpose");
    }

    private static synchronized int answer(String method, Object... args) {
        record(method, args);
        Integer value = answers.get(method);
        return value == null ? 0 : value;
    }
}
