// The video bonus offer: watch a rewarded video for 5 more moves or 20 more seconds, or decline.
#pragma once

#include "dialogs/DialogFrame.h"
#include "services/Tarn_AdSDK.h"

namespace engine {
class Button;
class ProgressTimer;
}  // namespace engine

class PlayVideo_Layer : public DialogFrame_Jelly, public VideoOkTarget {
public:
    // Registers the new dialog for videoOK; null when its node file is missing.
    static PlayVideo_Layer* create();
    // The dialog videoOK reaches now, or null.
    static PlayVideo_Layer* getInstance();
    ~PlayVideo_Layer() override;
    bool init() override;

    // Seconds the offer waits before it declines by itself.
    static constexpr float kCountdownSeconds = 10.0f;

    // "btPlayVideo": stops the countdown and asks for the video.
    void playVideo(engine::Ref* sender);
    // "btClose" or the countdown's end: the offer is declined.
    void close(engine::Ref* sender);
    // The video was watched: the level goes on with the bonus.
    void playOk() override;
    // End of the slide-in: the countdown starts.
    void onStart();

    engine::ProgressTimer* getCountdown() const { return countdown_; }

private:
    // Unregisters, removes the dialog and tells the game layer the outcome (0 declined, 1 watched).
    void finish(int extra);

    engine::ProgressTimer* countdown_ = nullptr;
    engine::Button* btPlayVideo_ = nullptr;
};
