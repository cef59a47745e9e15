#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include "core/Signals.h"
#include "platform/engine/Runtime.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/InstallSdks.h"
#include "platform/time/Time.h"
#include "services/AdsManager.h"

namespace {

using Engine::AdsMode;

// The advertising service on the local network, at time scale 0 as on the result screens.
class AdsRig {
public:
    explicit AdsRig(AdsMode mode = AdsMode::Normal)
        : _data(std::filesystem::temp_directory_path() / ("tamberlok_ads_" + std::to_string(getpid()))) {
        Engine::RuntimeOptions o;
        o.dataDir = _data.string();
        runtime = std::make_unique<Engine::Runtime>(o, std::make_unique<Engine::VirtualClock>());
        Engine::SdkSettings s;
        s.Ads.GameId = "1234567";
        s.Ads.ReadySeconds = 1.5;
        s.Ads.VideoSeconds = 6.0;
        s.Ads.SkipAfterSeconds = 2.0;
        s.Ads.Placements = {{"rewardedVideo", false}, {"video", false}, {"PauseBanner", true}};
        s.Ads.Mode = mode;
        Engine::InstallSdks(*runtime, s);
        Engine::Container& c = runtime->AppScope();
        c.Bind<Services::AdsManager>();
        Engine::SignalBus& bus = runtime->AppBus();
        bus.DeclareSignal<Signals::OnRewardedVideoAddBattareyPlayRequestSignal>();
        bus.DeclareSignal<Signals::OnRewardedVideoAddBattareyFinishSignal>();
        bus.DeclareSignal<Signals::OnRewardedVideoContinuePlayRequestSignal>();
        bus.DeclareSignal<Signals::OnRewardedVideoContinueFinishSignal>();
        bus.DeclareSignal<Signals::OnNonRewardVideoFinishSignal>();
        bus.DeclareSignal<Signals::OnAdsDiscardSignal>();
        _conns.push_back(bus.Connect<Signals::OnRewardedVideoAddBattareyFinishSignal>(
            [this](const auto&) { ++doubleCoinsFinished; }));
        _conns.push_back(
            bus.Connect<Signals::OnRewardedVideoContinueFinishSignal>([this](const auto&) { ++continueFinished; }));
        _conns.push_back(
            bus.Connect<Signals::OnNonRewardVideoFinishSignal>([this](const auto&) { ++interstitialFinished; }));
        runtime->StartApplication();
        ads = &c.Resolve<Services::AdsManager>();
        network = &c.Resolve<Engine::AdNetwork>();
        runtime->Time().SetTimeScale(0.0F);
    }
    ~AdsRig() {
        runtime.reset();
        std::filesystem::remove_all(_data);
    }
    AdsRig(const AdsRig&) = delete;
    AdsRig& operator=(const AdsRig&) = delete;

    void RunFor(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) runtime->Frame();
    }
    template <class S>
    void Fire() {
        runtime->AppBus().Fire(S{});
    }

    std::unique_ptr<Engine::Runtime> runtime;
    Services::AdsManager* ads = nullptr;
    Engine::AdNetwork* network = nullptr;
    int doubleCoinsFinished = 0;
    int continueFinished = 0;
    int interstitialFinished = 0;

private:
    std::filesystem::path _data;
    std::vector<Engine::SignalSubscription> _conns;
};

TEST(AdsManager, OnlyARewardedVideoWatchedToTheEndPaysAndTheWaitRunsAtTimeScaleZero) {
    enum class End { Close, Skip, None };
    struct Case {
        const char* what;
        AdsMode mode;
        End end;
        int paid;
    };
    const Case cases[] = {
        {"watched to the end", AdsMode::Normal, End::Close, 1},
        {"skipped", AdsMode::Normal, End::Skip, 0},
        {"failed (--ads fail)", AdsMode::Fail, End::None, 0},
        {"never ready (--ads never)", AdsMode::Never, End::None, 0},
    };
    for (const Case& c : cases) {
        AdsRig rig(c.mode);
        rig.Fire<Signals::OnRewardedVideoAddBattareyPlayRequestSignal>();
        EXPECT_EQ(rig.ads->PendingRoutines(), 1) << c.what;
        rig.RunFor(2.0);  // ready after 1.5 s of real time, though game time stands still
        if (c.mode == AdsMode::Normal) {
            ASSERT_NE(rig.network->Current(), nullptr) << c.what;
        }
        rig.RunFor(c.end == End::Skip ? 2.5 : 6.5);
        if (c.end == End::Close) rig.network->Close();
        if (c.end == End::Skip) rig.network->Skip();
        rig.RunFor(1.0);
        EXPECT_EQ(rig.network->Current(), nullptr) << c.what;
        EXPECT_EQ(rig.doubleCoinsFinished, c.paid) << c.what;
        EXPECT_EQ(rig.continueFinished, 0) << c.what;
        EXPECT_EQ(rig.ads->PendingRoutines(), c.mode == AdsMode::Never ? 1 : 0) << c.what;
    }
}

TEST(AdsManager, ADiscardBeforeTheVideoIsReadyShowsNothingWhenItGetsReady) {
    AdsRig rig;
    rig.Fire<Signals::OnRewardedVideoAddBattareyPlayRequestSignal>();
    rig.RunFor(0.5);
    rig.Fire<Signals::OnAdsDiscardSignal>();
    EXPECT_FALSE(rig.ads->AdsShow());
    rig.RunFor(3.0);
    EXPECT_TRUE(rig.network->IsReady("rewardedVideo"));
    EXPECT_EQ(rig.network->Current(), nullptr) << "nothing was shown";
    EXPECT_EQ(rig.ads->PendingRoutines(), 0) << "the routine ended";
    EXPECT_EQ(rig.doubleCoinsFinished, 0);
    EXPECT_NE(rig.ads->StateJson().find("\"adsShow\":false"), std::string::npos) << rig.ads->StateJson();

    // A new request sets the latch again.
    rig.Fire<Signals::OnRewardedVideoContinuePlayRequestSignal>();
    rig.RunFor(6.5);
    rig.network->Close();
    rig.RunFor(0.1);
    EXPECT_EQ(rig.continueFinished, 1);
    EXPECT_EQ(rig.doubleCoinsFinished, 0);
}

TEST(AdsManager, TheInterstitialWaitsInGameTimeThenPausesAndResumesTheGame) {
    AdsRig rig;
    rig.ads->NonRewardShow(Signals::OnNonRewardVideoRequestSignal{true});
    rig.RunFor(3.0);
    EXPECT_EQ(rig.network->Current(), nullptr) << "its wait does not advance at time scale 0";
    EXPECT_NE(rig.ads->StateJson().find("ShowAdWhenReady"), std::string::npos) << rig.ads->StateJson();
    rig.runtime->Time().SetTimeScale(1.0F);
    rig.RunFor(0.5);
    ASSERT_NE(rig.network->Current(), nullptr);
    EXPECT_EQ(rig.runtime->Time().TimeScale(), 0.0F) << "the video freezes the game";
    rig.RunFor(2.5);
    rig.network->Skip();
    rig.RunFor(0.1);
    EXPECT_EQ(rig.interstitialFinished, 1) << "skipped or not, the interstitial reports its end";
    EXPECT_EQ(rig.runtime->Time().TimeScale(), 1.0F);
}

}  // namespace
