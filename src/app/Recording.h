#pragma once
// A recorded run: the launch options that shape a match (seed, start scene, screen size,
// advertising mode, ...) and the store the run started on as "#!" header lines, then every
// input as a script line. The file is itself a valid --script.

#include <cstdint>
#include <string>

#include "app/CommandLine.h"

namespace App {

class Recording {
public:
    // The header for a run started with these options and this seed, ending after `frames`
    // on the virtual clock. A run on the wall clock drew its frames at whatever pace the
    // machine allowed, so its length is kept as the `seconds` of real time it lasted: its
    // replay on the virtual clock then plays every input, however many frames it draws.
    // `store` is the device's store as the run found it at start, one "#! store" line an entry.
    static std::string Header(const CommandLine& options, std::uint64_t seed, long frames, bool wallClock,
                              double seconds, const StoreEntries& store);
    // Reads the header of F into options (which keep their output files and window choice)
    // and makes F the run's script; the replay's store starts with the recorded entries (none
    // for a recording that lists none). Throws UsageError on a file that is not a recording.
    static void ApplyTo(CommandLine& options, const std::string& path);
};

}  // namespace App
