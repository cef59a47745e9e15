#pragma once
// Settings of the web layer (assets/settings/Web.json).

#include <string>

namespace Engine {

struct WebSettings {
    // A request that has not finished after this long fails with a time-out.
    double TimeoutSeconds = 10.0;
    // Largest body accepted; a bigger answer fails.
    long MaxBytes = 64L * 1024 * 1024;
    // The reachability probe's address: a well-known public address for players, a
    // loopback address for headless runs (which never send a request off the machine).
    std::string ProbeUrl = "https://www.example.com/";
    std::string HeadlessProbeUrl = "http://127.0.0.1:9/";

    // Reads the file; absent fields keep their defaults. Errors name the file and field.
    static WebSettings Load(const std::string& file);
};

}  // namespace Engine
