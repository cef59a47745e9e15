#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

using App::CommandLine;

TEST(CommandLine, ValuesARunCouldNeverMeetAreUsageErrors) {
    const std::vector<std::vector<std::string>> refused = {
        {"--seconds", "nan"},
        {"--seconds", "inf"},
        {"--seconds", "-inf"},
        {"--seconds", "-1"},
        {"--at", "nan", "--screenshot", "s.png"},
        {"--at", "inf", "--screenshot", "s.png"},
        {"--at", "-2", "--screenshot", "s.png"},
        {"--screenshot", "s.png", "--at", "5", "--seconds", "2"},
        {"--screenshot", "s.png", "--at", "2", "--frames", "60"},
        {"--screenshot", "s.png", "--headless"},
        {"--at", "1"},
        {"--frames", "12x"},
        {"--matches", "3"},
        {"--matches", "0", "--autopilot", "careful"},
        {"--matches", "two", "--autopilot", "careful"},
    };
    for (const auto& args : refused) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        EXPECT_THROW((void)CommandLine::Parse(args), App::UsageError);
    }
}

TEST(CommandLine, AScreenshotWithinTheRunIsAccepted) {
    const CommandLine c = CommandLine::Parse({"--screenshot", "s.png", "--at", "2", "--seconds", "2"});
    EXPECT_EQ(c.ScreenshotFile, "s.png");
    EXPECT_DOUBLE_EQ(c.ScreenshotAt, 2.0);
    EXPECT_NO_THROW((void)CommandLine::Parse({"--screenshot", "s.png", "--at", "0.5", "--frames", "31"}));
}

TEST(CommandLine, TheAutopilotPlaysOneMatchUnlessToldHowMany) {
    EXPECT_FALSE(CommandLine::Parse({"--autopilot", "greedy"}).Matches.has_value());
    EXPECT_EQ(CommandLine::Parse({"--autopilot", "greedy", "--matches", "5"}).Matches, 5);
}

}  // namespace
