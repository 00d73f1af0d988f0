#pragma once

#include "Engine/Core/Core.h"
#include "Engine/Platform/Window.h"
#include "Tests/Support/FakeClock.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv::Testing
{

// A game that records what the core asks of it.
class RecordingFunctor : public Core::Functor
{
public:
    bool Setup() override
    {
        calls.push_back(L"game setup");
        return setupResult;
    }
    void Shutdown() override { calls.push_back(L"game shutdown"); }
    void OnEngineRestarted() override { calls.push_back(L"engine restarted"); }
    void Update(float dt) override
    {
        ++updateCount;
        lastDt = dt;
    }
    void Render(bool) override { ++renderCount; }
    void OnKeyboardEvent(const KeyboardEventInfo& eventInfo) override;
    void OnCursorMoved(int x, int y) override
    {
        cursorX = x;
        cursorY = y;
    }

    struct Key
    {
        int key;
        int character;
    };

    std::vector<std::wstring> calls;
    std::vector<Key> keys;
    bool setupResult = true;
    int updateCount = 0;
    int renderCount = 0;
    float lastDt = 0.0f;
    int cursorX = -1;
    int cursorY = -1;
};

// The core set up on the headless backend with a fake clock and a recording game. Torn down the
// way the program's entry does it.
class CoreTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs ticks until the core has started (the null device exists from the first present). Its
    // frames are drawn although they reach no screen.
    void StartCore();

    FakeClock m_Clock;
    RecordingFunctor m_Game;
    Platform::WindowHandle m_Window = nullptr;
};

} // namespace Yarv::Testing
