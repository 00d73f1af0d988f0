/*
 * Checks how a time gate moves its value between 0 and 1 as clock time passes. Tests advance a
 * fake clock, then update the gate with a rate per second and a bounce flag. A gate's first update
 * only fixes the moment from which later ones measure, so the order of updates, Open and clock
 * steps decides the expected numbers.
 */
#include "Engine/Time/TimeGate.h"
#include "Tests/Support/FakeClock.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>

namespace Yarv
{

class TimeGateTest : public ::testing::Test
{
protected:
    // Advances real time, then updates; returns the update's result.
    bool UpdateAfter(TimeGate& gate, double seconds, float rate, bool bounce = false)
    {
        m_Clock.Advance(seconds);
        return gate.Update(rate, bounce);
    }

    Testing::FakeClock m_Clock;
};

TEST_F(TimeGateTest, NewGateIsClosedAndStaysSo)
{
    TimeGate gate;
    EXPECT_TRUE(gate.IsClosed());
    EXPECT_FALSE(gate.IsOpening());
    EXPECT_EQ(gate.GetValue(), 0.0f);
    EXPECT_FALSE(gate.Update(2.0f, false));
    EXPECT_TRUE(gate.IsClosed());
}

TEST_F(TimeGateTest, OpensAndClosesAtItsRate)
{
    TimeGate gate;
    // A gate's first update counts no time, so it is spent here; otherwise the first 0.2 s step
    // below would leave the value at 0 instead of 0.4.
    gate.Update(2.0f, false);
    gate.Open();
    // Each step adds 0.2 s * 2 = 0.4; the third would reach 1.2 and is held at 1.
    const float opening[] = {0.4f, 0.8f, 1.0f};
    for (float expected : opening)
    {
        EXPECT_TRUE(UpdateAfter(gate, 0.2, 2.0f));
        EXPECT_NEAR(gate.GetValue(), expected, 1e-5f);
    }
    EXPECT_FALSE(UpdateAfter(gate, 0.2, 2.0f));
    EXPECT_EQ(gate.GetValue(), 1.0f);

    gate.Close();
    EXPECT_TRUE(UpdateAfter(gate, 0.25, 2.0f));
    EXPECT_NEAR(gate.GetValue(), 0.5f, 1e-5f);
    EXPECT_TRUE(UpdateAfter(gate, 0.5, 2.0f));
    EXPECT_EQ(gate.GetValue(), 0.0f);
    EXPECT_TRUE(gate.IsClosed());
}

TEST_F(TimeGateTest, BouncingSwingsBetweenTheEnds)
{
    TimeGate gate;
    EXPECT_FALSE(gate.Update(1.0f, true));
    EXPECT_TRUE(gate.IsOpening());
    // The update that arrives at an end also turns the gate round, so the step after 1.0 already
    // gives 0.75 and no update returns false.
    const float expected[] = {0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.25f};
    for (float value : expected)
    {
        EXPECT_TRUE(UpdateAfter(gate, 0.25, 1.0f, true));
        EXPECT_NEAR(gate.GetValue(), value, 1e-5f);
    }
}

TEST_F(TimeGateTest, SetValueReportsOneChange)
{
    TimeGate gate;
    gate.Open();
    gate.Update(1.0f, false);
    UpdateAfter(gate, 2.0, 1.0f);
    EXPECT_EQ(gate.GetValue(), 1.0f);

    gate.SetValue(1.0f);
    // Setting the value it already had still makes one update return true.
    EXPECT_TRUE(UpdateAfter(gate, 0.1, 1.0f));
    EXPECT_FALSE(UpdateAfter(gate, 0.1, 1.0f));

    // A value beyond the end is not moved back by updates towards that end.
    gate.SetValue(1.5f);
    UpdateAfter(gate, 0.1, 1.0f);
    EXPECT_EQ(gate.GetValue(), 1.5f);

    gate.Close();
    gate.SetValue(0.0f);
    EXPECT_TRUE(gate.IsClosed());
}

TEST_F(TimeGateTest, TimeBeforeTheFirstUpdateOrADirectionChangeIsNotCounted)
{
    TimeGate gate;
    gate.Open();
    m_Clock.Advance(5.0);
    EXPECT_TRUE(gate.Update(1.0f, false));
    EXPECT_EQ(gate.GetValue(), 0.0f);

    UpdateAfter(gate, 0.5, 1.0f);
    m_Clock.Advance(0.3);
    // Open on a gate already opening restarts the measuring: the 0.3 s before it is dropped,
    // giving 0.5 + 0.1 = 0.6, not 0.9.
    gate.Open();
    EXPECT_TRUE(UpdateAfter(gate, 0.1, 1.0f));
    EXPECT_NEAR(gate.GetValue(), 0.6f, 1e-5f);
}

TEST_F(TimeGateTest, ZeroRateIsReportedAndMovesNothing)
{
    TimeGate gate;
    gate.Open();
    Testing::ExpectedReports reports;
    gate.Update(0.0f, false);
    // True although the value stays at 0, so the result alone does not prove movement.
    EXPECT_TRUE(UpdateAfter(gate, 0.5, 0.0f));
    EXPECT_EQ(gate.GetValue(), 0.0f);
    EXPECT_EQ(reports.GetExpressions(),
              (std::vector<std::wstring>{L"percentageChangePerSecond > 0.0f", L"percentageChangePerSecond > 0.0f"}));
}

} // namespace Yarv
