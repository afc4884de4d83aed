/*
 * Gives save slot tests a private folder on disk and ways to compare files byte for byte. A test
 * writes slots under dir_, then checks Slurp of the file against Bytes of the expected game.
 * Entries shows whether anything else was left there.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "save/slots/save_slots.h"
#include "save/writer/save_writer.h"
#include "tests/save/saved_game_samples.h"

namespace vantrel::testing {

// A fresh saves folder per test, removed afterwards.
class SlotFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests running in parallel out of each other's folder.
        dir_ = std::filesystem::temp_directory_path() /
               ("vantrel_saves_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

public:
    // A file that cannot be opened reads as an empty string.
    static std::string Slurp(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static std::string Bytes(const SavedGame& game) {
        std::vector<uint8_t> bytes;
        std::string message;
        // ASSERT needs a void function, so a failure is recorded here and the test goes on.
        if (!SerializeSavedGame(game, bytes, message, GameItems())) ADD_FAILURE() << message;
        return std::string(bytes.begin(), bytes.end());
    }
protected:
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path dir_;
};

}  // namespace vantrel::testing
