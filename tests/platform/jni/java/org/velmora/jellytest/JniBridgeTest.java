// Runs the game's bridge in a real JVM: what Java receives, missing methods, videoOK across threads.
package org.velmora.jellytest;

import java.io.File;
import java.lang.reflect.Method;
import java.net.URL;
import java.net.URLClassLoader;
import java.util.Arrays;
import java.util.List;
import org.velmora.jelly.TarnMainActivity;
import org.velmora.jelly.TarnTarnAdSDK;

public final class JniBridgeTest {
    private static int passed = 0;
    private static int failed = 0;

    // What the bridge class receives from one pass over every operation, on
    // a 480x800 visible area: positions and sizes as fractions of it.
    private static final List<String> EVERY_CALL = Arrays.asList(
            "on_FullScreen", "on_ShowPauseDlgAd0", "on_ShowPauseDlgAd1", "on_ShowWinDlgAd0",
            "on_ShowWinDlgAd1", "on_ShowFailDlgAd0", "on_ShowFailDlgAd1", "on_Exit", "on_Rate", "on_Rank",
            "hasIcon", "on_ShowIcon 0.5 0.25 0.1 0.1", "on_HideIconAd", "hasNative 3",
            "on_ShowNativeAd 0.75 0.25 0.5 2", "on_HideNativeAd", "hasVideo", "play_Video", "hasGif",
            "ShowGiftAd", "hasMore", "ShowMoreAd", "RunGameStart 35", "SetUmengWin 35 1",
            "SetUmengWin 35 4 2500 0");
    private static final int OPERATIONS = EVERY_CALL.size();

    private JniBridgeTest() {}

    private static void check(boolean ok, String what) {
        if (ok) {
            ++passed;
        } else {
            ++failed;
            System.out.println("FAILED: " + what);
        }
    }

    private static void checkEqual(Object want, Object got, String what) {
        check(want.equals(got), what + ": want " + want + ", got " + got);
    }

    private static void runOnJavaThread(Runnable r) throws InterruptedException {
        Thread t = new Thread(r, "java-side");
        t.start();
        t.join();
    }

    private static void everyOperationReachesJava() {
        TarnTarnAdSDK.setAnswer("hasIcon", 1);
        TarnTarnAdSDK.setAnswer("hasNative", 1);
        TarnTarnAdSDK.setAnswer("hasVideo", 7);
        TarnTarnAdSDK.setAnswer("hasGif", -2);
        TarnTarnAdSDK.setAnswer("hasMore", 1);
        int[] answers = NativeDriver.callEveryOperation();
        checkEqual(Arrays.toString(new int[] {1, 1, 7, -2, 1, 0}), Arrays.toString(answers),
                "queries answer the Java int unchanged, nothing left pending");
        checkEqual(EVERY_CALL, TarnTarnAdSDK.calls(), "names and arguments received");
        checkEqual(1, NativeDriver.rateFlag(), "on_Rate wrote the rate flag");
    }

    private static void thrownExceptionsAreCleared() {
        for (String call : EVERY_CALL) TarnTarnAdSDK.setThrows(call.split(" ")[0], true);
        TarnTarnAdSDK.clearCalls();
        int[] answers = NativeDriver.callEveryOperation();
        checkEqual(Arrays.toString(new int[] {0, 0, 0, 0, 0, 0}), Arrays.toString(answers),
                "a query that throws answers 0, nothing left pending");
        checkEqual(OPERATIONS, TarnTarnAdSDK.calls().size(), "each throwing method was still reached");
        checkEqual(OPERATIONS, NativeDriver.logCount("failed on purpose"), "each exception is logged");
        for (String call : EVERY_CALL) TarnTarnAdSDK.setThrows(call.split(" ")[0], false);
    }

    private static void videoOkReachesTheDialogOnTheMainThread() throws InterruptedException {
        check(NativeDriver.openVideoDialog(true), "the video dialog is built");
        TarnTarnAdSDK.clearCalls();
        NativeDriver.pressPlayVideo();
        checkEqual(Arrays.asList("play_Video"), TarnTarnAdSDK.calls(), "its play button asks Java for the video");
        // The reward arrives on a thread of the Java side.
        runOnJavaThread(TarnTarnAdSDK::videoOK);
        checkEqual("[1, 1]", Arrays.toString(NativeDriver.videoDialogState()), "open until the main thread runs");
        checkEqual(1, NativeDriver.pumpMainQueue(), "videoOK queued one task");
        checkEqual("[0, 0]", Arrays.toString(NativeDriver.videoDialogState()), "the dialog took the reward and left");

        // The player declines between the call and the next frame.
        check(NativeDriver.openVideoDialog(true), "a second dialog is built");
        runOnJavaThread(TarnTarnAdSDK::videoOK);
        NativeDriver.openVideoDialog(false);
        checkEqual(1, NativeDriver.pumpMainQueue(), "the late videoOK still runs");
        checkEqual("[0, 0]", Arrays.toString(NativeDriver.videoDialogState()), "and finds no dialog");

        runOnJavaThread(TarnTarnAdSDK::videoOK);
        checkEqual(1, NativeDriver.pumpMainQueue(), "videoOK with no dialog open runs");
        checkEqual("[0, 0]", Arrays.toString(NativeDriver.videoDialogState()), "and changes nothing");
    }

    private static void signInAnswers() {
        TarnMainActivity.MySignInSuccessd();
        checkEqual(0, NativeDriver.pumpMainQueue(), "sign-in leaves nothing to do");
    }

    private static void nativeThreadIsAttachedForTheCall(int wantAnswer) {
        int[] got = NativeDriver.queryFromNativeThread();
        checkEqual(Arrays.toString(new int[] {wantAnswer, 1, 1}), Arrays.toString(got),
                "a native thread is attached for the call and detached after it");
    }

    // The class lacks every method, or is not there at all.
    private static void missingJavaSideDoesNothing(String logged) {
        int[] answers = NativeDriver.callEveryOperation();
        checkEqual(Arrays.toString(new int[] {0, 0, 0, 0, 0, 0}), Arrays.toString(answers),
                "every query answers 0, nothing left pending");
        checkEqual(OPERATIONS, NativeDriver.logCount(logged), "each failed look-up is logged");
        checkEqual(1, NativeDriver.rateFlag(), "on_Rate still records the visit");
        nativeThreadIsAttachedForTheCall(0);
    }

    // As in an application: the bridge classes and the library belong to a
    // loader of their own, which a thread attached from native code does not
    // see through FindClass. The whole full run happens inside that loader.
    private static void runInOwnLoader() throws Exception {
        String[] jars = System.getProperty("velmora.childClasspath").split(File.pathSeparator);
        URL[] urls = new URL[jars.length];
        for (int k = 0; k < jars.length; ++k) urls[k] = new File(jars[k]).toURI().toURL();
        ClassLoader own = new URLClassLoader(urls, ClassLoader.getPlatformClassLoader());
        Class<?> test = own.loadClass(JniBridgeTest.class.getName());
        if (test.getClassLoader() != own) {
            System.out.println("FAILED: the test class came from the system loader");
            System.exit(1);
        }
        Method main = test.getMethod("main", String[].class);
        main.invoke(null, (Object) new String[] {"full"});
    }

    public static void main(String[] args) throws Exception {
        String mode = args.length > 0 ? args[0] : "full";
        if (mode.equals("ownloader")) {
            runInOwnLoader();
            // The run in the other loader exits; reaching here is a failure.
            System.out.println("jni bridge (ownloader): the run did not finish");
            System.exit(1);
        }
        System.loadLibrary("velmora_jni_test");
        NativeDriver.startEngine(480, 800);
        switch (mode) {
            case "full":
                everyOperationReachesJava();
                thrownExceptionsAreCleared();
                videoOkReachesTheDialogOnTheMainThread();
                signInAnswers();
                nativeThreadIsAttachedForTheCall(7);
                break;
            case "lacking":
                missingJavaSideDoesNothing("no Java method");
                break;
            case "noclass":
                missingJavaSideDoesNothing("no Java class");
                break;
            default:
                check(false, "unknown mode " + mode);
        }
        System.out.println("jni bridge (" + mode + "): " + passed + " passed, " + failed + " failed");
        System.exit(failed == 0 && passed > 0 ? 0 : 1);
    }
}
