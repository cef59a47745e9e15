#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "platform/web/WebClient.h"
#include "screens/WebReachabilityProbe.h"

namespace {

// Polls until the probe answers (bounded: the closed port fails at once, the file at once).
std::optional<bool> ProbeOnce(const std::string& url) {
    Engine::WebSettings settings;
    settings.ProbeUrl = url;
    settings.TimeoutSeconds = 5.0;
    Engine::WebClient web(settings);
    Screens::WebReachabilityProbe probe;
    probe.Construct(web);
    std::optional<bool> answer;
    const Engine::Disposable d = probe.Probe([&](bool online) { answer = online; });
    for (int i = 0; i < 500 && !answer; ++i) {
        web.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return answer;
}

TEST(WebReachabilityProbe, AnAnswerIsOnlineAFailureOffline) {
    EXPECT_EQ(ProbeOnce("file://" + std::string(TAMBERLOK_ASSETS) + "/scenes/scenes.json"), true);
    EXPECT_EQ(ProbeOnce("http://127.0.0.1:9/"), false);  // a closed loopback port
}

TEST(WebReachabilityProbe, DisposingDropsTheAnswer) {
    Engine::WebSettings settings;
    settings.ProbeUrl = "file://" + std::string(TAMBERLOK_ASSETS) + "/scenes/scenes.json";
    Engine::WebClient web(settings);
    Screens::WebReachabilityProbe probe;
    probe.Construct(web);
    bool called = false;
    probe.Probe([&](bool) { called = true; }).Dispose();
    for (int i = 0; i < 20; ++i) web.Poll();
    EXPECT_FALSE(called);
}

}  // namespace
