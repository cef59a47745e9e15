#pragma once
// The engine services a loading job works with, handed to it by the queue when it runs.

#include <string>

namespace Engine {
class WebClient;
}  // namespace Engine

namespace Utils {

struct LoadServices {
    Engine::WebClient* Web = nullptr;
    std::string AssetsDir = "assets";  // the built-in resources
};

}  // namespace Utils
