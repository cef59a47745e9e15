#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "platform/web/WebClient.h"
#include "support/LoopbackServer.h"

namespace {

using TestSupport::LoopbackServer;

Engine::WebSettings FastSettings() {
    Engine::WebSettings s;
    s.TimeoutSeconds = 0.4;
    s.MaxBytes = 1024;
    return s;
}

// Polls like the frame loop does until the request ends (or 5 s pass).
std::optional<Engine::WebResponse> Fetch(Engine::WebClient& web, const std::string& url) {
    std::optional<Engine::WebResponse> got;
    Engine::WebRequest request = web.Get(url, [&](const Engine::WebResponse& r) { got = r; });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!got && std::chrono::steady_clock::now() < until) {
        web.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(request.Pending());
    return got;
}

std::string TempFile(const std::string& name, const std::string& text) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("tamberlok_web_" + std::to_string(getpid()) + "_" + name)).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST(WebClient, AnswersFailuresAndFilesAsTheLoadingScreenAndTheLoaderSeeThem) {
    LoopbackServer online("online");
    LoopbackServer missing("gone", 404);
    LoopbackServer silent("", 200, LoopbackServer::Mode::Silent);
    LoopbackServer huge(std::string(5000, 'x'));
    const std::string file = TempFile("data.txt", "file body");
    struct Case {
        const char* what;
        std::string url;
        bool answered;
        long status;
        std::string body;
        std::string error;
    };
    const Case cases[] = {
        {"online", online.Url("/probe"), true, 200, "online", ""},
        {"any HTTP status is an answer", missing.Url(), true, 404, "gone", ""},
        {"closed port", "http://127.0.0.1:" + std::to_string(TestSupport::ClosedLoopbackPort()) + "/", false, 0, "",
         "Couldn't connect"},
        {"time-out", silent.Url(), false, 0, "", "Timeout"},
        {"larger than allowed", huge.Url(), false, 0, "", "larger than 1024 bytes"},
        {"file address", "file://" + file, true, 0, "file body", ""},
        {"missing file", "file://" + file + ".none", false, 0, "", "Couldn't read a file"},
        {"other schemes are refused", "ftp://127.0.0.1/x", false, 0, "", "Unsupported protocol"},
    };
    Engine::WebClient web(FastSettings());
    for (const Case& c : cases) {
        const auto r = Fetch(web, c.url);
        ASSERT_TRUE(r) << c.what << ": no completion";
        EXPECT_EQ(r->Answered, c.answered) << c.what << ": " << r->Error;
        EXPECT_EQ(r->Status, c.status) << c.what;
        EXPECT_EQ(r->Text(), c.body) << c.what;
        EXPECT_NE(r->Error.find(c.error), std::string::npos) << c.what << ": " << r->Error;
        EXPECT_EQ(r->Url, c.url) << c.what;
    }
    EXPECT_EQ(web.PendingCount(), 0);
    std::filesystem::remove(file);
}

TEST(WebClient, ARequestEndsWithItsOwnerAndCompletesOnlyInALaterPoll) {
    LoopbackServer online("online");
    LoopbackServer silent("", 200, LoopbackServer::Mode::Silent);
    Engine::WebClient web(FastSettings());
    int calls = 0;
    {
        Engine::WebRequest dropped = web.Get(silent.Url(), [&](const Engine::WebResponse&) { ++calls; });
        web.Poll();
        EXPECT_TRUE(dropped.Pending());
    }
    Engine::WebRequest cancelled = web.Get(online.Url(), [&](const Engine::WebResponse&) { ++calls; });
    cancelled.Cancel();
    EXPECT_EQ(web.PendingCount(), 0);

    bool done = false;
    Engine::WebRequest kept = web.Get(online.Url(), [&](const Engine::WebResponse& r) { done = r.Succeeded(); });
    EXPECT_FALSE(done) << "nothing completes inside Get";
    for (int i = 0; i < 2000 && !done; ++i) {
        web.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(calls, 0) << "a dropped or cancelled request never calls back";
}

}  // namespace
