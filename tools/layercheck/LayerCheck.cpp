// The layer check: every include of src/ points down the order of src/layers.txt, the engine
// includes nothing of the game, and game code includes no library header.
//
//   tamberlok_layer_check <source dir>
//
// Prints one line per broken rule (file, line, include, rule) and exits 1 when there is
// any; exits 2 when the layer list cannot be read.

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Layer {
    std::string Folder;  // relative to src/, e.g. "platform/render" or "player"
    int Rank = 0;
    bool Engine = false;
};

struct Include {
    int Line = 0;
    bool Angled = false;
    std::string Path;
};

// The C and C++ standard library headers game code may include.
const std::set<std::string>& StandardHeaders() {
    static const std::set<std::string> names = {
        "algorithm",
        "any",
        "array",
        "atomic",
        "barrier",
        "bit",
        "bitset",
        "cassert",
        "cctype",
        "cerrno",
        "cfenv",
        "cfloat",
        "charconv",
        "chrono",
        "cinttypes",
        "climits",
        "clocale",
        "cmath",
        "codecvt",
        "compare",
        "complex",
        "concepts",
        "condition_variable",
        "coroutine",
        "csetjmp",
        "csignal",
        "cstdarg",
        "cstddef",
        "cstdint",
        "cstdio",
        "cstdlib",
        "cstring",
        "ctime",
        "cuchar",
        "cwchar",
        "cwctype",
        "deque",
        "exception",
        "execution",
        "expected",
        "filesystem",
        "format",
        "forward_list",
        "fstream",
        "functional",
        "future",
        "initializer_list",
        "iomanip",
        "ios",
        "iosfwd",
        "iostream",
        "istream",
        "iterator",
        "latch",
        "limits",
        "list",
        "locale",
        "map",
        "memory",
        "memory_resource",
        "mutex",
        "new",
        "numbers",
        "numeric",
        "optional",
        "ostream",
        "queue",
        "random",
        "ranges",
        "ratio",
        "regex",
        "scoped_allocator",
        "semaphore",
        "set",
        "shared_mutex",
        "source_location",
        "span",
        "sstream",
        "stack",
        "stdexcept",
        "stop_token",
        "streambuf",
        "string",
        "string_view",
        "syncstream",
        "system_error",
        "thread",
        "tuple",
        "type_traits",
        "typeindex",
        "typeinfo",
        "unordered_map",
        "unordered_set",
        "utility",
        "valarray",
        "variant",
        "vector",
        "version",
        "assert.h",
        "ctype.h",
        "errno.h",
        "float.h",
        "inttypes.h",
        "limits.h",
        "math.h",
        "stdarg.h",
        "stddef.h",
        "stdint.h",
        "stdio.h",
        "stdlib.h",
        "string.h",
        "time.h",
    };
    return names;
}

std::optional<std::vector<Layer>> ReadLayers(const fs::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ": cannot read the layer list";
        return std::nullopt;
    }
    std::vector<Layer> layers;
    std::optional<bool> engine;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        line.erase(0, line.find_first_not_of(" \t"));
        line.erase(line.find_last_not_of(" \t\r") + 1);
        if (line.empty() || line[0] == '#') continue;
        if (line == "[engine]" || line == "[game]") {
            engine = line == "[engine]";
            continue;
        }
        if (!engine) {
            error = file.string() + ":" + std::to_string(number) + ": a folder before [engine] or [game]";
            return std::nullopt;
        }
        if (*engine != line.starts_with("platform/")) {
            error = file.string() + ":" + std::to_string(number) + ": '" + line +
                    (*engine ? "' is not under platform/" : "' is a game folder under platform/");
            return std::nullopt;
        }
        layers.push_back({line, static_cast<int>(layers.size()), *engine});
    }
    return layers;
}

std::vector<Include> ReadIncludes(const fs::path& file) {
    std::vector<Include> out;
    std::ifstream in(file);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::size_t i = line.find_first_not_of(" \t");
        if (i == std::string::npos || line[i] != '#') continue;
        i = line.find_first_not_of(" \t", i + 1);
        if (i == std::string::npos || line.compare(i, 7, "include") != 0) continue;
        i = line.find_first_not_of(" \t", i + 7);
        if (i == std::string::npos || (line[i] != '<' && line[i] != '"')) continue;
        const char close = line[i] == '<' ? '>' : '"';
        const std::size_t end = line.find(close, i + 1);
        if (end == std::string::npos) continue;
        out.push_back({number, line[i] == '<', line.substr(i + 1, end - i - 1)});
    }
    return out;
}

class Checker {
public:
    Checker(fs::path src, std::vector<Layer> layers) : _src(std::move(src)), _layers(std::move(layers)) {}

    int Run() {
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(_src)) {
            const std::string ext = entry.path().extension().string();
            if (entry.is_regular_file() && (ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".inl")) {
                files.push_back(entry.path());
            }
        }
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files) CheckFile(f);
        if (_problems == 0) {
            std::cout << "layer check: " << files.size() << " files of src/ keep the order of src/layers.txt\n";
            return 0;
        }
        std::cout << "layer check: " << _problems << " include(s) break the layers of src/layers.txt\n";
        return 1;
    }

private:
    // The layer a path under src/ belongs to: the longest listed folder that holds it. The
    // files directly in src/ (main.cpp) sit above every layer.
    const Layer* LayerOf(const std::string& relative) const {
        const Layer* best = nullptr;
        for (const Layer& l : _layers) {
            if (relative.starts_with(l.Folder + "/") && (best == nullptr || l.Folder.size() > best->Folder.size())) {
                best = &l;
            }
        }
        return best;
    }

    void Report(const std::string& file, int line, const std::string& message) {
        std::cout << "src/" << file;
        if (line > 0) std::cout << ':' << line;
        std::cout << ": " << message << "\n";
        ++_problems;
    }

    void CheckFile(const fs::path& path) {
        const std::string relative = fs::relative(path, _src).generic_string();
        const bool atRoot = relative.find('/') == std::string::npos;
        if (atRoot && path.extension() == ".txt") return;
        const Layer* own = atRoot ? nullptr : LayerOf(relative);
        if (!atRoot && own == nullptr) {
            const std::string folder = relative.substr(0, relative.rfind('/'));
            if (!_unlisted.insert(folder).second) return;
            Report(relative, 0,
                   "folder src/" + folder + "/ is not in src/layers.txt; add it at its place in the order");
            return;
        }
        for (const Include& inc : ReadIncludes(path)) {
            if (inc.Angled) {
                CheckLibraryHeader(relative, own, inc);
            } else {
                CheckProjectHeader(path, relative, own, inc);
            }
        }
    }

    void CheckLibraryHeader(const std::string& file, const Layer* own, const Include& inc) {
        if (own != nullptr && own->Engine) return;
        if (StandardHeaders().contains(inc.Path)) return;
        Report(file, inc.Line,
               "includes <" + inc.Path +
                   ">, a library header in game code: only src/platform/ includes library "
                   "headers; reach the library through a platform/ header");
    }

    void CheckProjectHeader(const fs::path& path, const std::string& file, const Layer* own, const Include& inc) {
        std::string target;
        if (fs::exists(_src / inc.Path)) {
            target = fs::path(inc.Path).lexically_normal().generic_string();
        } else if (fs::exists(path.parent_path() / inc.Path)) {
            target = fs::relative(path.parent_path() / inc.Path, _src).lexically_normal().generic_string();
        } else {
            Report(file, inc.Line, "includes \"" + inc.Path + "\", which is not a file of src/");
            return;
        }
        if (target.starts_with("../")) {
            Report(file, inc.Line, "includes \"" + inc.Path + "\", which lies outside src/");
            return;
        }
        const Layer* to = LayerOf(target);
        if (to == nullptr) {
            if (own != nullptr) Report(file, inc.Line, "includes \"" + inc.Path + "\", which is in no listed folder");
            return;
        }
        if (own == nullptr || to == own) return;
        if (own->Engine && !to->Engine) {
            Report(file, inc.Line,
                   "includes \"" + inc.Path + "\": the engine (src/platform/) knows nothing of the game (src/" +
                       to->Folder + "/)");
        } else if (to->Rank > own->Rank) {
            Report(file, inc.Line,
                   "includes \"" + inc.Path + "\": src/" + own->Folder + "/ may not include src/" + to->Folder +
                       "/, a higher layer (listed after it in src/layers.txt)");
        }
    }

    fs::path _src;
    std::vector<Layer> _layers;
    std::set<std::string> _unlisted;  // folders already reported as missing from the list
    int _problems = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: tamberlok_layer_check <source dir>\n";
        return 2;
    }
    const fs::path src = fs::path(argv[1]) / "src";
    std::string error;
    auto layers = ReadLayers(src / "layers.txt", error);
    if (!layers) {
        std::cerr << error << "\n";
        return 2;
    }
    return Checker(src, std::move(*layers)).Run();
}
