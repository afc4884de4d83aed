// assetgen: writes every picture, sound and data file the game reads beside
// its executable. The same inputs always give the same bytes; the work is
// spread over threads, but each file is made by one job from its own seed.
//
//   assetgen --out DIR --palette FILE [--startup-only] [--no-music] [--threads N]

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "render/presentation/master_palette.h"
#include "tools/assetgen/asset_plan.h"

namespace {

// Returns 2 so a caller can tell a bad command line from a failed run, which gives 1.
int Usage() {
    std::fprintf(stderr, "usage: assetgen --out DIR --palette FILE [--startup-only] [--no-music] [--threads N]\n");
    return 2;
}

// Size of the folders the generator writes (the run folder also holds the
// game and its data files).
uint64_t GeneratedBytes(const std::filesystem::path& root, uint64_t& files) {
    // Adds to `files` without resetting it, so the caller must pass in a zero.
    uint64_t bytes = 0;
    for (const char* folder : {"textures", "decorations", "vfx", "sprites", "sky", "horse", "characters", "audio"}) {
        // A partial run may leave some folders unmade, and recursive_directory_iterator throws on
        // a missing one.
        if (!std::filesystem::is_directory(root / folder)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            if (!entry.is_regular_file()) continue;
            bytes += entry.file_size();
            ++files;
        }
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace vantrel;
    std::filesystem::path out;
    std::filesystem::path palettePath;
    assetgen::PlanOptions options;
    // hardware_concurrency may report 0 when the count is unknown; the pool needs at least one
    // worker.
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // The `i + 1 < argc` test makes an option without its value fall through to Usage instead
        // of reading past the arguments.
        if (arg == "--out" && i + 1 < argc) out = argv[++i];
        else if (arg == "--palette" && i + 1 < argc) palettePath = argv[++i];
        else if (arg == "--startup-only") options.startupOnly = true;
        else if (arg == "--no-music") options.music = false;
        else if (arg == "--threads" && i + 1 < argc) threads = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
        else return Usage();
    }
    if (out.empty() || palettePath.empty()) return Usage();

    const auto start = std::chrono::steady_clock::now();
    try {
        const assetgen::Palette palette(LoadGimpPalette(palettePath));
        const std::vector<assetgen::AssetJob> jobs = assetgen::PlanAssets(palette, options);
        // Created after the palette and plan are ready, so an exception from either leaves no new
        // folder behind.
        std::filesystem::create_directories(out);
        // Shared job counter: each `next++` hands out a different index, so no job runs twice, and
        // threads beyond the number of jobs stop at once.
        std::atomic<size_t> next{0};
        std::mutex errorMutex;
        std::string error;
        auto worker = [&] {
            for (size_t i = next++; i < jobs.size(); i = next++) {
                try {
                    jobs[i].write(out);
                } catch (const std::exception& e) {
                    // An exception leaving a thread would end the program, so it is caught here.
                    // Only the first message is kept, and the remaining jobs still run.
                    const std::lock_guard<std::mutex> lock(errorMutex);
                    if (error.empty()) error = jobs[i].label + ": " + e.what();
                }
            }
        };
        std::vector<std::thread> pool;
        for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
        // After the joins no worker can touch `error`, so it is read below without the lock.
        for (std::thread& t : pool) t.join();
        if (!error.empty()) {
            std::fprintf(stderr, "assetgen: %s\n", error.c_str());
            return 1;
        }
        uint64_t files = 0;
        // Counts whatever lies in the folders, including files left by earlier runs. The scan is
        // part of the time reported.
        const uint64_t bytes = GeneratedBytes(out, files);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("assetgen: %zu jobs on %u threads in %.1f s; %llu files, %.1f MB in %s\n", jobs.size(), threads, seconds,
                    static_cast<unsigned long long>(files), static_cast<double>(bytes) / 1e6, out.string().c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
