/*
 * Checks the game clock, which counts ticks and seconds, the real clock, and the timers that read
 * them. Game time moves only when a test ticks it or sets it, so elapsed times can be worked out
 * exactly. Tests of game timers use the global time system, because the timers read that one; they
 * note its tick and seconds first and put them back at the end.
 */
#include "Engine/Time/TimeSystem.h"
#include "Engine/Time/Timer.h"
#include "Tests/Engine/Archive/ArchiveTestSupport.h"
#include "Tests/Support/FakeClock.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>

namespace Yarv
{

TEST(TimeSystemTest, HundredTicksAreTheFloatTickWidenedNotOneSecond)
{
    TimeSystem time;
    for (int i = 0; i < 100; ++i)
    {
        time.Tick();
    }
    EXPECT_EQ(time.GetTick(), 100);
    // A float has 24 significant bits and 100 times it needs at most 31, so a double holds the
    // product without rounding and an exact comparison works.
    EXPECT_EQ(time.GetGameSeconds(), 100 * static_cast<double>(0.01f));
    EXPECT_NEAR(time.GetGameSeconds(), 0.9999999776482582, 1e-15);
    EXPECT_EQ(Math::HundredthsToFloat(150), 1.5f);
}

TEST(TimeSystemTest, SetGameTimeSetsBothClocks)
{
    TimeSystem time;
    // Ticks and seconds are passed separately and have to agree: 4200 ticks of a hundredth are 42
    // seconds.
    time.SetGameTime(4200, 42.0);
    EXPECT_EQ(time.GetTick(), 4200);
    EXPECT_EQ(time.GetGameTime(), 42.0f);
}

TEST(TimeSystemTest, RealTimeKeepsHundredthsApartAfterDaysOfRunning)
{
    Testing::FakeClock clock;
    TimeSystem time;
    // Five days are 432000 s, where neighbouring floats lie 1/32 s apart; a float result would
    // lose the 0.01 s step below.
    clock.Advance(5 * 24 * 3600.0);
    const double before = time.GetRealTime();
    clock.Advance(0.01);
    EXPECT_NEAR(time.GetRealTime() - before, 0.01, 1e-6);
}

TEST(TimeSystemTest, GameTimerMeasuresGameSeconds)
{
    const int tick = g_TimeSystem.GetTick();
    const double seconds = g_TimeSystem.GetGameSeconds();
    g_TimeSystem.SetGameTime(1000, 10.0);
    Timer<1> timer;
    g_TimeSystem.SetGameTime(1250, 12.5);
    EXPECT_FLOAT_EQ(timer.GetElapsedTime(), 2.5f);

    // Game time set back behind a running timer: reported, and read as no time.
    g_TimeSystem.SetGameTime(0, 0.0);
    {
        Testing::ExpectedReports reports;
        // The timer started at 10.0 and the clock now reads 0, so the difference is -10, far below
        // the -0.1 still tolerated.
        EXPECT_EQ(timer.GetElapsedTime(), 0.0f);
        EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"timeElapsed >= -0.1f"}));
    }
    g_TimeSystem.SetGameTime(tick, seconds);
}

TEST(TimeSystemTest, GameTimersSurviveSaveAndLoad)
{
    const int tick = g_TimeSystem.GetTick();
    const double seconds = g_TimeSystem.GetGameSeconds();

    for (const int kind : {FileArchiveSystem::KIND_TEXT, FileArchiveSystem::KIND_BINARY})
    {
        SCOPED_TRACE(kind);
        // Set again for each kind, since the previous pass leaves the clock at 14.0.
        g_TimeSystem.SetGameTime(1000, 10.0);
        Timer<1> running;
        g_TimeSystem.SetGameTime(1250, 12.5);

        Testing::ArchiveFile file;
        Archive& writer = file.OpenForWrite(kind);
        writer.WriteBlock(L"running", running);
        file.Close();

        // A loaded game sets its clock back to the saved time; the timers read on from there.
        g_TimeSystem.SetGameTime(0, 0.0);
        Timer<1> loaded;
        FileArchive* pReader = file.OpenForRead();
        ASSERT_NE(pReader, nullptr);
        pReader->ReadBlock(L"running", loaded);
        file.Close();
        g_TimeSystem.SetGameTime(1250, 12.5);
        EXPECT_TRUE(loaded.IsValid());
        // Loaded while the clock stood at 0, yet it reads 12.5 - 10.0 = 2.5: what counts is the
        // clock at the time of reading, not of loading.
        EXPECT_FLOAT_EQ(loaded.GetElapsedTime(), 2.5f);

        g_TimeSystem.SetGameTime(1400, 14.0);
        EXPECT_FLOAT_EQ(loaded.GetElapsedTime(), 4.0f);
    }
    g_TimeSystem.SetGameTime(tick, seconds);
}

TEST(TimeSystemTest, RealTimersAreNeverStored)
{
    Timer<0> timer(true);
    Testing::ArchiveFile file;
    Archive& writer = file.OpenForWrite(FileArchiveSystem::KIND_TEXT);
    {
        Testing::ExpectedReports reports;
        // Saving reports a failed check and writes nothing, which the empty body below confirms.
        timer.Save(writer);
        EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"false"}));
    }
    file.Close();
    EXPECT_EQ(file.GetBody(), "");
}

TEST(TimeSystemTest, RealTimerReadBeforeStartIsReported)
{
    Timer<0> timer(false);
    Testing::ExpectedReports reports;
    // Only the report is checked; the returned value is left open.
    timer.GetElapsedTime();
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"m_IsValid"}));
}

} // namespace Yarv
