#pragma once
// A store's file in a fresh folder, with the log captured and kept off stderr.
#include <gtest/gtest.h>

#include "engine/core/atomic_file.hpp"
#include "engine/core/debug.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "tests/engine/core/temp_folder.hpp"

class PrefsTestFixture : public ::testing::Test {
protected:
    void SetUp() override { engine::Debug::SetStderrEnabled(false); }
    void TearDown() override {
        engine::SetAtomicWriteHook({});
        engine::PrefsStore::SetClock({});
        engine::Debug::SetStderrEnabled(true);
    }

    engine_test::TempFolder folder_;
    const std::filesystem::path file_ = folder_ / "prefs.json";
    engine::LogCapture log_;
};
