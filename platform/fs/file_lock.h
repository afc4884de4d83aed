#pragma once

#include <chrono>
#include <filesystem>

namespace vantrel {

// An exclusive lock between processes (and between threads that lock on
// their own), held on a lock file of its own so that the files it guards can
// be created, renamed and removed while it is held. The lock file exists only
// while someone holds or waits for the lock: the holder removes it on release,
// and a waiter that finds it gone or replaced locks afresh.
class FileLock {
public:
    enum class Outcome { kLocked, kBusy, kFailed };

    FileLock() = default;
    ~FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the lock on `lockPath`, waiting at most `wait` for another
    // holder to let go: kBusy when it did not in time, kFailed (errno says
    // why) when the lock file cannot be made or a link stands in its place.
    Outcome Acquire(const std::filesystem::path& lockPath, std::chrono::milliseconds wait);
    bool Held() const { return fd_ >= 0; }
    void Release();

private:
    std::filesystem::path path_;
    int fd_ = -1;
};

}  // namespace vantrel
