#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/Advertisement.h"
#include "platform/sdk/Monetization.h"

namespace {

using Engine::ShowResult;

struct Net {
    explicit Net(Engine::AdsMode mode = Engine::AdsMode::Normal, std::string gameId = "1234567") {
        Engine::AdsSettings s;
        s.ReadySeconds = 1.5;
        s.VideoSeconds = 6.0;
        s.SkipAfterSeconds = 2.0;
        s.Placements = {{"rewardedVideo", false}, {"PauseBanner", true}};
        s.Mode = mode;
        network = std::make_unique<Engine::AdNetwork>(s, [this] { return now; });
        network->Initialize(gameId, true);
    }
    // Advances real time frame by frame (1/60 s).
    void RunFor(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) {
            now += 1.0 / 60.0;
            network->Update();
        }
    }
    double now = 0.0;
    std::unique_ptr<Engine::AdNetwork> network;
};

TEST(AdNetwork, AVideoEndsFinishedSkippedOrFailedOnceAndInALaterFrame) {
    enum class Act { CloseAtEnd, SkipAt3, SkipAt1ThenCloseAtEnd, CloseAt3ThenSkipAt4, FailMode };
    struct Case {
        const char* what;
        Act act;
        std::optional<ShowResult> expected;
    };
    const Case cases[] = {
        {"watched to the end and closed", Act::CloseAtEnd, ShowResult::Finished},
        {"skipped after the skip control appeared", Act::SkipAt3, ShowResult::Skipped},
        {"a skip before 2 s does nothing", Act::SkipAt1ThenCloseAtEnd, ShowResult::Finished},
        {"a close before the end does nothing", Act::CloseAt3ThenSkipAt4, ShowResult::Skipped},
        {"--ads fail", Act::FailMode, ShowResult::Failed},
    };
    for (const Case& c : cases) {
        Net net(c.act == Act::FailMode ? Engine::AdsMode::Fail : Engine::AdsMode::Normal);
        Engine::Monetization monetization(*net.network);
        EXPECT_FALSE(monetization.IsReady("rewardedVideo")) << c.what;
        net.RunFor(1.6);
        ASSERT_TRUE(monetization.IsReady("rewardedVideo")) << c.what;
        auto content = std::dynamic_pointer_cast<Engine::ShowAdPlacementContent>(
            monetization.GetPlacementContent("rewardedVideo"));
        ASSERT_TRUE(content) << c.what;
        std::vector<ShowResult> outcomes;
        content->Show([&](ShowResult r) { outcomes.push_back(r); });
        EXPECT_TRUE(outcomes.empty()) << c.what << ": nothing arrives inside Show";
        switch (c.act) {
            case Act::CloseAtEnd:
                net.RunFor(6.1);
                net.network->Close();
                break;
            case Act::SkipAt3:
                net.RunFor(3.0);
                net.network->Skip();
                break;
            case Act::SkipAt1ThenCloseAtEnd:
                net.RunFor(1.0);
                net.network->Skip();
                net.RunFor(5.1);
                net.network->Close();
                break;
            case Act::CloseAt3ThenSkipAt4:
                net.RunFor(3.0);
                net.network->Close();
                net.RunFor(1.0);
                net.network->Skip();
                break;
            case Act::FailMode:
                break;
        }
        EXPECT_TRUE(outcomes.empty() || c.act == Act::FailMode) << c.what << ": the outcome waits for a frame";
        net.RunFor(0.5);
        net.network->Skip();
        net.network->Close();
        net.RunFor(0.5);
        ASSERT_EQ(outcomes.size(), 1u) << c.what;
        EXPECT_EQ(outcomes[0], *c.expected) << c.what;
        EXPECT_EQ(net.network->Current(), nullptr) << c.what;
    }
}

TEST(AdNetwork, ThePlacementTimelineCountdownAndReadinessAgain) {
    Net net;
    net.RunFor(1.6);
    net.network->Show("rewardedVideo", nullptr);
    net.RunFor(1.0);
    const Engine::AdNetwork::Showing* s = net.network->Current();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->SecondsLeft(), 5);
    EXPECT_FALSE(s->CanSkip);
    EXPECT_FALSE(net.network->IsReady("rewardedVideo")) << "the placement being shown is not ready";
    net.RunFor(1.5);
    EXPECT_TRUE(s->CanSkip);
    EXPECT_FALSE(s->Ended);
    net.RunFor(4.0);
    EXPECT_TRUE(s->Ended);
    EXPECT_FALSE(s->CanSkip) << "at the end only the close control is offered";
    EXPECT_EQ(s->SecondsLeft(), 0);
    net.network->Close();
    net.RunFor(1.0);
    EXPECT_FALSE(net.network->IsReady("rewardedVideo")) << "a new ad loads after a show";
    net.RunFor(0.6);
    EXPECT_TRUE(net.network->IsReady("rewardedVideo"));
}

TEST(AdNetwork, NeverModeABadGameIdentifierAndBannersShowNoVideo) {
    Engine::Log::SetQuiet(true);
    Net never(Engine::AdsMode::Never);
    Net badId(Engine::AdsMode::Normal, "12345");
    Engine::Log::SetQuiet(false);
    Net normal;
    for (Net* n : {&never, &badId, &normal}) n->RunFor(3.0);
    EXPECT_FALSE(never.network->IsReady("rewardedVideo"));
    EXPECT_FALSE(badId.network->IsReady("rewardedVideo"));
    EXPECT_FALSE(normal.network->IsReady("noSuchPlacement"));

    Engine::Monetization monetization(*normal.network);
    auto banner = monetization.GetPlacementContent("PauseBanner");
    ASSERT_TRUE(banner);
    EXPECT_EQ(std::dynamic_pointer_cast<Engine::ShowAdPlacementContent>(banner), nullptr);

    Engine::Advertisement classic(*normal.network);
    std::string error;
    bool loaded = false;
    classic.BannerLoad(
        "rewardedVideo", [&] { loaded = true; }, [&](const std::string& e) { error = e; });
    classic.BannerLoad(
        "PauseBanner", [&] { loaded = true; }, nullptr);
    normal.RunFor(0.1);
    EXPECT_NE(error.find("no banner"), std::string::npos) << error;
    EXPECT_TRUE(loaded && classic.BannerIsLoaded());
    classic.BannerShow("PauseBanner");
    EXPECT_EQ(normal.network->BannerShown(), "PauseBanner");
    classic.BannerHide();
    EXPECT_EQ(normal.network->BannerShown(), "");
    EXPECT_TRUE(classic.BannerIsLoaded()) << "hiding keeps the banner";
}

}  // namespace
