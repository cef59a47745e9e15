#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/InstallSdks.h"
#include "platform/sdk/ads/AdOverlay.h"
#include "platform/ui/InstallUi.h"
#include "platform/ui/UiSystem.h"
#include "support/HeadlessRuntime.h"

namespace {

// The widget layer, the SDK layers and the overlay on a headless runtime.
struct OverlayStage {
    OverlayStage() {
        Engine::SdkSettings s;
        s.Ads.GameId = "1234567";
        s.Ads.Placements = {{"rewardedVideo", false}, {"PauseBanner", true}};
        Engine::InstallSdks(rt.runtime, s);
        network = &rt.runtime.AppScope().Resolve<Engine::AdNetwork>();
        Engine::InstallAdOverlay(rt.runtime, *network);
        rt.runtime.Templates().LoadFolder(std::string(TAMBERLOK_ASSETS) + "/templates/ads");
        rt.runtime.Input().SetScreenSize(1080, 1920);
        network->Initialize("1234567", true);
        rt.RunFor(2.0);
    }
    static Engine::RuntimeOptions Options() {
        Engine::RuntimeOptions o;
        o.assetsDir = TAMBERLOK_ASSETS;
        o.dataDir = ::testing::TempDir() + "tamberlok-overlay";
        return o;
    }
    Engine::GameObject* Named(const char* name) { return rt.World().Find(name); }
    bool ActiveInHierarchy(const char* name) {
        Engine::GameObject* o = Named(name);
        return o != nullptr && o->ActiveInHierarchy();
    }

    TestSupport::HeadlessRuntime rt{Options()};
    Engine::Ui::UiSystem& ui = Engine::Ui::InstallUi(rt.runtime);
    Engine::AdNetwork* network = nullptr;
};

TEST(AdOverlay, ShowsTheAdvertWithItsCountdownAndTheScriptsReachItsControls) {
    OverlayStage stage;
    EXPECT_EQ(stage.Named("AdOverlay"), nullptr) << "made only when an advert is first shown";
    std::optional<Engine::ShowResult> outcome;
    stage.network->Show("rewardedVideo", [&](Engine::ShowResult r) { outcome = r; });
    stage.rt.Frames(2);
    ASSERT_NE(stage.Named("AdOverlay"), nullptr);
    EXPECT_TRUE(stage.ActiveInHierarchy("Screen"));
    EXPECT_TRUE(stage.ActiveInHierarchy("Countdown"));
    EXPECT_FALSE(stage.ActiveInHierarchy("SkipButton")) << "no skip in the first 2 s";
    EXPECT_FALSE(stage.ui.PressPath("AdOverlay/SkipButton"));
    EXPECT_NE(stage.ui.DumpHud().find(R"("path":"Screen/Countdown/CountdownText","kind":"text","text":"6")"),
              std::string::npos)
        << stage.ui.DumpHud();

    stage.rt.RunFor(2.5);
    EXPECT_TRUE(stage.ActiveInHierarchy("SkipButton"));
    EXPECT_FALSE(stage.ActiveInHierarchy("CloseButton"));
    EXPECT_TRUE(stage.ui.PressPath("AdOverlay/SkipButton"));
    stage.rt.Frames(2);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(*outcome, Engine::ShowResult::Skipped);
    EXPECT_FALSE(stage.ActiveInHierarchy("Screen")) << "the overlay goes with the advert";

    outcome.reset();
    stage.rt.RunFor(2.0);
    stage.network->Show("rewardedVideo", [&](Engine::ShowResult r) { outcome = r; });
    stage.rt.RunFor(6.2);
    EXPECT_FALSE(stage.ActiveInHierarchy("SkipButton")) << "at the end only the close control";
    EXPECT_FALSE(stage.ActiveInHierarchy("Countdown"));
    EXPECT_TRUE(stage.ActiveInHierarchy("CloseButton"));
    EXPECT_TRUE(stage.ui.PressPath("AdOverlay/CloseButton"));
    stage.rt.Frames(2);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(*outcome, Engine::ShowResult::Finished);
    EXPECT_FALSE(stage.ActiveInHierarchy("Screen"));
}

}  // namespace

namespace {

TEST(AdOverlay, AShownBannerIsAStripAtTheBottomUntilItIsHidden) {
    OverlayStage stage;
    stage.network->LoadBanner("PauseBanner", nullptr, nullptr);
    stage.rt.Frames(1);
    stage.network->ShowBanner("PauseBanner");
    stage.rt.Frames(2);
    ASSERT_NE(stage.Named("AdOverlay"), nullptr);
    EXPECT_TRUE(stage.ActiveInHierarchy("Banner"));
    EXPECT_FALSE(stage.ActiveInHierarchy("Screen")) << "a banner is not a video";
    const std::string hud = stage.ui.DumpHud();
    EXPECT_NE(hud.find(R"("path":"Banner","kind":"image","text":null,"active":true,"drawn":true)"), std::string::npos)
        << hud;
    EXPECT_NE(hud.find(R"("rect":[0,0,1080,150])"), std::string::npos) << "along the bottom edge: " << hud;
    stage.network->HideBanner();
    stage.rt.Frames(1);
    EXPECT_FALSE(stage.ActiveInHierarchy("Banner"));
}

}  // namespace
