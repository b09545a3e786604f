// The bridge to the application's Java side: one static operation per Java method.
#pragma once

#include <memory>

#include "services/BridgeBackend.h"

// JNI class path of the Java bridge class every call goes to.
extern const char* strPackNameSDK;

// What videoOK reaches: the video bonus dialog registered at the moment.
class VideoOkTarget {
public:
    virtual ~VideoOkTarget() = default;
    // The Java side reports the video watched.
    virtual void playOk() = 0;
};

class Tarn_AdSDK {
public:
    // Level-number stride of a chapter: level n of chapter c is (c - 1) * 64 + n.
    static int BigLevelCount;
    // Up to this level a level uses its own table rows; above it, the remap.
    static int MaxLevelCount;

    // Installs the backend every call goes to; null means "no Java side".
    static void setBackend(std::unique_ptr<BridgeBackend> backend);
    static BridgeBackend& backend();

    // Full-screen advertisement (launch).
    static void on_ShowFullScreen();
    // Advertisements of the pause, won and failed dialogs (built, entry done).
    static void on_ShowPauseDlgAd0();
    static void on_ShowPauseDlgAd1();
    static void on_ShowWinDlgAd0();
    static void on_ShowWinDlgAd1();
    static void on_ShowFailDlgAd0();
    static void on_ShowFailDlgAd1();
    // Back key on the main menu; the Java side decides whether to quit.
    static void on_Exit();
    // Opens the rating page; first writes "VelmoraRate" = 1 if it reads 0.
    static void on_Rate();
    // Opens the ranking page.
    static void on_Rank();
    // 1: an icon advertisement can be placed.
    static int hasIcon();
    // Shows the icon over a slot given in design units (sent as fractions
    // of the visible size).
    static void on_ShowIcon(float x, float y, float width, float height);
    static void on_HideIcon();
    // 1: a native advertisement of placement kind (1 loading, 2 pause,
    // 3 won, 4 failed) can be shown.
    static int hasNative(int kind);
    // Shows it in a slot; a is divided by the visible width, b and c by the
    // visible height, in the order given.
    static void on_ShowNativeAd(float a, float b, float c, int kind);
    static void on_HideNAtiveAd();
    // Nonzero: a rewarded video is ready.
    static int hasVideo();
    // Plays it; the Java side answers through videoOK.
    static void playVideo();
    // Nonzero: the gift dialog may be offered.
    static int hasGif();
    static void playGifAd();
    // 1: more-games content exists.
    static int hasMore();
    static void playMoreAd();
    // Analytics: a level was built, a level ended.
    static void runGameStart(int level);
    static void setUmeng(int level, int won);
    static void setUmeng(int level, int left, int score, int won);

    // Java side: the rewarded video was watched. Any thread; takes effect on
    // the main thread at the next frame, reaching the dialog registered then.
    static void videoOK();
    // Java side: sign-in finished. Nothing to do.
    static void MySignInSuccessd();

    // The video dialog registers itself while it is open (null to leave);
    // it must leave before it is destroyed. Main thread only: videoOK reads
    // the registration in the task it hands to the main thread, never on
    // the caller's thread.
    static void setVideoDialog(VideoOkTarget* dialog);
    static VideoOkTarget* getVideoDialog();
};
