#pragma once

#include <functional>
#include <string>

#include "services/SingletonBehaviour.h"

/// Advertising and analytics hooks at fixed points of the game. Every operation
/// is inert: no ad is shown and no callback runs.
class AdsManager : public SingletonBehaviour<AdsManager> {
public:
    std::function<void()> onSuccessRewarded;
    std::function<void()> onFailedRewarded;
    std::string iosKey;      ///< editor data, read by nothing yet
    std::string androidKey;  ///< editor data, read by nothing yet
    int countInterstitial = 0;

    bool IsRewardedVideoReady() const { return false; }
    void ShowRewardedVideo(std::function<void()> onSuccess, std::function<void()> onFailed) {
        onSuccessRewarded = std::move(onSuccess);
        onFailedRewarded = std::move(onFailed);
    }
    void LoadInterstitial() {}
    void ShowInterstitial() {}
    void SendFirebaseAnalytics(const std::string& /*name*/, const std::string& /*id*/, const std::string& /*content*/) {}
    void SendFirebaseAnalytics(const std::string& /*name*/) {}
};
