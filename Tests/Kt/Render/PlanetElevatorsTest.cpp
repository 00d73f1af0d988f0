#include "Kt/Render/PlanetElevators.h"

#include "Engine/Math/RandomStream.h"
#include "Engine/Math/Vector3.h"
#include "Tests/Engine/Render/RenderTestFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

using Counts = int[ElevatorType::Count];

// Every station of a planet of radius 100 stands 103 from its centre.
constexpr float PLANET_RADIUS = 100.0f;
constexpr float STATION_RADIUS = 103.0f;

std::vector<int32_t> LinksOf(const PlanetElevators& elevators, int index)
{
    const PlanetElevators::Elevator& elevator = elevators.GetElevator(index);
    return std::vector<int32_t>(elevator.links.Begin(), elevator.links.End());
}

TEST(PlanetElevatorsTest, ThreeStationsOfOneTypeStandApartOnTheSurfaceAndLinkToEachOther)
{
    RandomStream stream;
    PlanetElevators elevators;
    const Counts counts = {0, 0, 3, 0, 0, 0, 0};
    elevators.Update(counts, 5.0, PLANET_RADIUS, stream, nullptr);
    ASSERT_EQ(elevators.GetElevatorCount(), 3);
    EXPECT_EQ(elevators.GetCount(ElevatorType::MetalExtractor), 3);
    for (int i = 0; i < 3; ++i)
    {
        const PlanetElevators::Elevator& elevator = elevators.GetElevator(i);
        EXPECT_EQ(elevator.type, ElevatorType::MetalExtractor);
        EXPECT_NEAR(elevator.position.GetLength(), STATION_RADIUS, 0.01f);
        for (int j = 0; j < i; ++j)
        {
            // At least 0.3 of the stations' sphere apart.
            EXPECT_GE((elevator.position - elevators.GetElevator(j).position).GetLength(), 30.9f);
        }
        // Numbered in the order they were made.
        EXPECT_EQ(elevator.id, elevators.GetElevator(0).id + i);
    }
    EXPECT_EQ(LinksOf(elevators, 0), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(LinksOf(elevators, 1), (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(LinksOf(elevators, 2), (std::vector<int32_t>{0, 1}));
}

// A station taken away explodes only when the planet was drawn less than a second before.
TEST(PlanetElevatorsTest, ARemovedStationExplodesOnlyWhenThePlanetWasDrawnWithinTheLastSecond)
{
    struct Case
    {
        double lastDrawn;
        double now;
        bool isExploding;
    };
    const Case cases[] = {
        {10.0, 10.0, true}, {10.0, 10.5, true}, {10.0, 10.99, true}, {10.0, 11.0, false}, {10.0, 40.0, false},
    };
    for (const Case& c : cases)
    {
        RandomStream stream;
        PlanetElevators elevators;
        const Counts three = {0, 3, 0, 0, 0, 0, 0};
        const Counts two = {0, 2, 0, 0, 0, 0, 0};
        elevators.Update(three, c.lastDrawn, PLANET_RADIUS, stream, nullptr);
        const int32_t firstID = elevators.GetElevator(0).id;
        std::vector<int32_t> exploded;
        elevators.Update(two, c.now, PLANET_RADIUS, stream,
                         [&exploded](const PlanetElevators::Elevator& elevator) { exploded.push_back(elevator.id); });
        EXPECT_EQ(elevators.GetElevatorCount(), 2) << c.now;
        EXPECT_EQ(exploded, c.isExploding ? std::vector<int32_t>{firstID} : std::vector<int32_t>{}) << c.now;
    }
}

TEST(PlanetElevatorsTest, RemovingTheFirstOfThreeMovesTheOthersUpAndLinksThemAgain)
{
    RandomStream stream;
    PlanetElevators elevators;
    // Two culture centres, then a bunker; the bunker count falls to none.
    const Counts before = {0, 2, 0, 0, 1, 0, 0};
    elevators.Update(before, 1.0, PLANET_RADIUS, stream, nullptr);
    ASSERT_EQ(elevators.GetElevatorCount(), 3);
    const int32_t secondID = elevators.GetElevator(1).id;
    const int32_t thirdID = elevators.GetElevator(2).id;
    // The culture centres come first (type order): lowering them to one takes the first station.
    const Counts after = {0, 1, 0, 0, 1, 0, 0};
    elevators.Update(after, 1.5, PLANET_RADIUS, stream, nullptr);
    ASSERT_EQ(elevators.GetElevatorCount(), 2);
    EXPECT_EQ(elevators.GetElevator(0).id, secondID);
    EXPECT_EQ(elevators.GetElevator(0).type, ElevatorType::CultureCenter);
    EXPECT_EQ(elevators.GetElevator(1).id, thirdID);
    EXPECT_EQ(elevators.GetElevator(1).type, ElevatorType::Bunker);
    EXPECT_EQ(LinksOf(elevators, 0), (std::vector<int32_t>{1}));
    EXPECT_EQ(LinksOf(elevators, 1), (std::vector<int32_t>{0}));
    // A type with none left to take changes nothing.
    const Counts none = {0, 1, 0, 0, 1, 0, 0};
    elevators.Update(none, 2.0, PLANET_RADIUS, stream, nullptr);
    EXPECT_EQ(elevators.GetElevatorCount(), 2);
}

TEST(PlanetElevatorsTest, SevenStationsEachLinkToTheFirstFiveOthers)
{
    RandomStream stream;
    PlanetElevators elevators;
    const Counts counts = {1, 1, 1, 1, 1, 1, 1};
    elevators.Update(counts, 0.0, PLANET_RADIUS, stream, nullptr);
    ASSERT_EQ(elevators.GetElevatorCount(), 7);
    for (int type = 0; type < ElevatorType::Count; ++type)
    {
        EXPECT_EQ(elevators.GetElevator(type).type, type);
    }
    EXPECT_EQ(LinksOf(elevators, 0), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(LinksOf(elevators, 3), (std::vector<int32_t>{0, 1, 2, 4, 5}));
    EXPECT_EQ(LinksOf(elevators, 6), (std::vector<int32_t>{0, 1, 2, 3, 4}));
}

// No more than fifty stations: the count is still taken, so the missing ones are not tried again
// until it changes.
TEST(PlanetElevatorsTest, AFullPlanetKeepsFiftyStationsAndTakesTheCount)
{
    RandomStream stream;
    PlanetElevators elevators;
    const Counts many = {60, 0, 0, 0, 0, 0, 0};
    elevators.Update(many, 0.0, 10000.0f, stream, nullptr);
    EXPECT_LE(elevators.GetElevatorCount(), PlanetElevators::MAX_ELEVATORS);
    EXPECT_GT(elevators.GetElevatorCount(), 40);
    EXPECT_EQ(elevators.GetCount(ElevatorType::TaxCenter), 60);
    const int placed = elevators.GetElevatorCount();
    elevators.Update(many, 0.5, 10000.0f, stream, nullptr);
    EXPECT_EQ(elevators.GetElevatorCount(), placed);
}

TEST(PlanetElevatorsTest, TypesHaveTheirOwnNames)
{
    EXPECT_STREQ(ElevatorType::GetText(ElevatorType::TaxCenter), L"TaxCenter");
    EXPECT_STREQ(ElevatorType::GetText(ElevatorType::ProductionCenter), L"ProductionCenter");
    EXPECT_STREQ(ElevatorType::GetText(ElevatorType::Invalid), L"Invalid");
}

// Cars on the link from (100, 0, 0) to (0, 100, 0), the side axis +z, every car path covering
// [0.2, 0.6] of its link in a cycle of one second (100 steps), 10 units between lanes.
class PlanetElevatorCarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PlanetElevatorsData::Values values;
        values.numCars = 4;
        values.carPathOffsetDist = 10.0f;
        values.maxTravelTime = 1.0f;
        m_Data.SetValues(values);
        RandomStream stream;
        m_Data.DrawCarPaths(stream);
        ASSERT_EQ(m_Data.GetCarPathCount(), PlanetElevatorsData::CAR_PATH_COUNT);
    }

    void SetAllPaths(bool isForward, float timeOffset)
    {
        for (int i = 0; i < m_Data.GetCarPathCount(); ++i)
        {
            m_Data.SetCarPath(i, PlanetElevatorsData::CarPath{0.2f, 0.6f, isForward, timeOffset});
        }
    }

    bool Place(int carIndex, int32_t step, Vector3& position, Vector3& direction) const
    {
        return m_Data.GetCarPlacement(7, 1, carIndex, m_Start, m_End, m_Direction, Vector3(0.0f, 0.0f, 1.0f), step,
                                      position, direction);
    }

    PlanetElevatorsData m_Data;
    const Vector3 m_Start{100.0f, 0.0f, 0.0f};
    const Vector3 m_End{0.0f, 100.0f, 0.0f};
    const Vector3 m_Direction{-0.70710678f, 0.70710678f, 0.0f};
};

TEST_F(PlanetElevatorCarTest, ACarShowsOnlyWhileItsPhaseLiesWithinItsStretchOfTheLink)
{
    struct Case
    {
        bool isForward;
        float timeOffset;
        int32_t step;
        bool isVisible;
    };
    const Case cases[] = {
        // Forward: the phase is the step within the cycle; visible strictly inside (0.2, 0.6).
        {true, 0.0f, 20, false},
        {true, 0.0f, 21, true},
        {true, 0.0f, 40, true},
        {true, 0.0f, 59, true},
        {true, 0.0f, 60, false},
        {true, 0.0f, 90, false},
        {true, 0.0f, 140, true},
        // The head start, in whole hundredths (0.255 s is 25 steps): step 15 is phase 0.4.
        {true, 0.255f, 15, true},
        {true, 0.255f, 40, false},
        // Backward the phase runs down from 1: step 40 is 0.6, step 60 is 0.4.
        {false, 0.0f, 40, false},
        {false, 0.0f, 60, true},
    };
    for (const Case& c : cases)
    {
        SetAllPaths(c.isForward, c.timeOffset);
        Vector3 position;
        Vector3 direction;
        EXPECT_EQ(Place(0, c.step, position, direction), c.isVisible)
            << c.isForward << " " << c.timeOffset << " " << c.step;
    }
}

TEST_F(PlanetElevatorCarTest, CarsRunInLanesAndStayOnTheSphere)
{
    struct Case
    {
        int carIndex;
        Vector3 expected;
    };
    // At step 40 every car is half-way: (50, 50, z) put back on the sphere of radius 100. Cars 0 and
    // 1 run in the middle (70.71, 70.71, 0); car 2 at z = -10 and car 3 at z = +10 before that, that
    // is 100 / 71.414 of (50, 50, -+10).
    const Case cases[] = {
        {0, Vector3(70.7107f, 70.7107f, 0.0f)},
        {1, Vector3(70.7107f, 70.7107f, 0.0f)},
        {2, Vector3(70.0140f, 70.0140f, -14.0028f)},
        {3, Vector3(70.0140f, 70.0140f, 14.0028f)},
    };
    SetAllPaths(true, 0.0f);
    for (const Case& c : cases)
    {
        Vector3 position;
        Vector3 direction;
        ASSERT_TRUE(Place(c.carIndex, 40, position, direction)) << c.carIndex;
        EXPECT_NEAR(position.x, c.expected.x, 0.001f) << c.carIndex;
        EXPECT_NEAR(position.y, c.expected.y, 0.001f) << c.carIndex;
        EXPECT_NEAR(position.z, c.expected.z, 0.001f) << c.carIndex;
        EXPECT_FLOAT_EQ(direction.x, m_Direction.x);
    }
    // A car running backward faces the link's start.
    SetAllPaths(false, 0.0f);
    Vector3 position;
    Vector3 direction;
    ASSERT_TRUE(Place(0, 60, position, direction));
    EXPECT_FLOAT_EQ(direction.x, 0.70710678f);
    EXPECT_FLOAT_EQ(direction.y, -0.70710678f);
}

TEST_F(PlanetElevatorCarTest, ACycleShorterThanOneStepShowsNoCar)
{
    SetAllPaths(true, 0.0f);
    PlanetElevatorsData::Values values = m_Data.GetValues();
    values.maxTravelTime = 0.005f;
    m_Data.SetValues(values);
    Vector3 position;
    Vector3 direction;
    EXPECT_FALSE(Place(0, 40, position, direction));
}

// Each path is drawn as start, end, time offset, direction: the stretch covers at least the least
// part of the link and stays within it.
TEST_F(PlanetElevatorCarTest, DrawnPathsCoverAtLeastTheLeastStretchWithinTheLink)
{
    PlanetElevatorsData::Values values = m_Data.GetValues();
    values.carPathMinTDelta = 0.25f;
    values.carPathMaxTravelTimeOffset = 20.0f;
    m_Data.SetValues(values);
    RandomStream stream;
    m_Data.DrawCarPaths(stream);
    int forward = 0;
    for (int i = 0; i < m_Data.GetCarPathCount(); ++i)
    {
        const PlanetElevatorsData::CarPath& path = m_Data.GetCarPath(i);
        EXPECT_GE(path.start, 0.0f);
        EXPECT_LE(path.start, 0.75f);
        EXPECT_GE(path.end, path.start + 0.25f - 1e-6f);
        EXPECT_LE(path.end, 1.0f);
        EXPECT_GE(path.timeOffset, 0.0f);
        EXPECT_LE(path.timeOffset, 20.0f);
        forward += path.forward ? 1 : 0;
    }
    // Both directions are drawn.
    EXPECT_GT(forward, 20);
    EXPECT_LT(forward, 80);
}

using PlanetElevatorsDataTest = Testing::RenderTest;

// The data file's keys, and the car animation, which loads whether or not the file is there.
TEST_F(PlanetElevatorsDataTest, LoadReadsTheCarsAndTheirAnimation)
{
    UseScratchData();
    WriteDataFile("GameInfo/PlanetElevators.data",
                  std::string("\xEF\xBB\xBFTXT\r\ncarWidth 6.000000\r\ncarHeight 14.000000\r\nnumCars 4\r\n"
                              "carPathMinTDelta 0.250000\r\ncarPathOffsetDist 12.000000\r\n"
                              "carPathMaxTravelTimeOffset 20.000000\r\nexplosionEffectName \"Boom\"\r\n"
                              "maxTravelTime 30.000000\r\n"));
    PlanetElevatorsData data;
    RandomStream stream;
    data.Load(stream);
    const PlanetElevatorsData::Values& values = data.GetValues();
    EXPECT_EQ(values.carWidth, 6.0f);
    EXPECT_EQ(values.carHeight, 14.0f);
    EXPECT_EQ(values.numCars, 4);
    EXPECT_EQ(values.carPathMinTDelta, 0.25f);
    EXPECT_EQ(values.carPathOffsetDist, 12.0f);
    EXPECT_EQ(values.carPathMaxTravelTimeOffset, 20.0f);
    EXPECT_STREQ(values.explosionEffectName.GetText(), L"Boom");
    EXPECT_EQ(values.maxTravelTime, 30.0f);
    EXPECT_EQ(data.GetCarPathCount(), PlanetElevatorsData::CAR_PATH_COUNT);
    data.Release();
    EXPECT_EQ(data.GetCarPathCount(), 0);
}

} // namespace
} // namespace Yarv
