#include "Engine/Math/Vector3.h"
#include "Kt/Entity/Interfaces/IBuffDef.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Render/MoveToRenderer.h"
#include "Kt/Window/Support/HUDColor.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace Yarv
{
namespace
{

// A ship's lines fade from 1 to 0 over three seconds after its last order; while it is selected,
// also after its selection changed; the brighter of the two holds.
TEST(MoveToLinesTest, LinesFadeOverThreeSecondsAfterAnOrderOrASelection)
{
    const struct
    {
        double sinceOrder;
        double sinceSelectionChange;
        bool isSelected;
        float fade;
    } cases[] = {
        {0.0, -1.0, false, 1.0f},  {1.5, -1.0, false, 0.5f},  {2.25, -1.0, false, 0.25f},
        {3.0, -1.0, false, 0.0f},  {-1.0, -1.0, false, 0.0f}, {10.0, 0.75, true, 0.75f},
        {10.0, 0.75, false, 0.0f}, {0.3, 1.5, true, 0.9f},    {2.7, 1.5, true, 0.5f},
    };
    for (const auto& c : cases)
    {
        EXPECT_NEAR(MoveToLines::GetFade(c.sinceOrder, c.sinceSelectionChange, c.isSelected), c.fade, 1.0e-5f)
            << c.sinceOrder << " " << c.sinceSelectionChange << " " << c.isSelected;
    }
}

TEST(MoveToLinesTest, LegsFromAQuarterMillionUnitsAreScreenLines)
{
    EXPECT_EQ(MoveToLines::GetLineStyle(0.0f), 0);
    EXPECT_EQ(MoveToLines::GetLineStyle(249999.0f), 0);
    EXPECT_EQ(MoveToLines::GetLineStyle(250000.0f), 1);
    EXPECT_EQ(MoveToLines::GetLineStyle(1.0e9f), 1);
}

// The band enters 0.3 before the line's start and leaves 0.3 after its end, once per second.
TEST(MoveToLinesTest, ThePulseBandRunsAlongTheLineOncePerSecond)
{
    const struct
    {
        float t;
        float start;
        float peak;
        float end;
    } cases[] = {
        {0.0f, 0.0f, 0.0f, 0.0f},  {0.25f, 0.0f, 0.0f, 0.1f}, {0.5f, 0.2f, 0.4f, 0.5f},
        {0.75f, 0.6f, 0.8f, 0.9f}, {0.9f, 0.84f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f},
    };
    for (const auto& c : cases)
    {
        const MoveToLines::PulseSpans spans = MoveToLines::GetPulseSpans(c.t);
        EXPECT_NEAR(spans.start, c.start, 1.0e-5f) << c.t;
        EXPECT_NEAR(spans.peak, c.peak, 1.0e-5f) << c.t;
        EXPECT_NEAR(spans.end, c.end, 1.0e-5f) << c.t;
    }
}

// With the near plane at z = 1: a segment along z keeps the part from its first to its last sample
// beyond the plane; one with a single sample there leaves nothing.
TEST(MoveToLinesTest, ASegmentIsClippedToItsSamplesBeyondTheNearPlane)
{
    const MoveToLines::VisibleTest beyondNearPlane = [](const Vector3& point) { return point.z > 1.0f; };
    std::vector<Vector3> strip;

    EXPECT_TRUE(MoveToLines::ClipSegment(Vector3(0, 0, 2), Vector3(3, 0, 5), 15, beyondNearPlane, strip, true));
    ASSERT_EQ(strip.size(), 2u);
    EXPECT_FLOAT_EQ(strip[0].z, 2.0f);
    EXPECT_FLOAT_EQ(strip[1].x, 3.0f);

    // Samples at z = -1, 0, 1, 2 ... 14: the visible part runs from z = 2.
    strip.clear();
    EXPECT_TRUE(MoveToLines::ClipSegment(Vector3(0, 0, -1), Vector3(0, 0, 14), 15, beyondNearPlane, strip, true));
    ASSERT_EQ(strip.size(), 2u);
    EXPECT_FLOAT_EQ(strip[0].z, 2.0f);
    EXPECT_FLOAT_EQ(strip[1].z, 14.0f);

    // Toward the camera: the part runs from the start to z = 2; without appendFirst only its end.
    strip.clear();
    EXPECT_TRUE(MoveToLines::ClipSegment(Vector3(0, 0, 14), Vector3(0, 0, -1), 15, beyondNearPlane, strip, false));
    ASSERT_EQ(strip.size(), 1u);
    EXPECT_FLOAT_EQ(strip[0].z, 2.0f);

    // Samples at z = -13 ... 2: only the last lies beyond.
    strip.clear();
    EXPECT_FALSE(MoveToLines::ClipSegment(Vector3(0, 0, -13), Vector3(0, 0, 2), 15, beyondNearPlane, strip, true));
    EXPECT_TRUE(strip.empty());
    EXPECT_FALSE(MoveToLines::ClipSegment(Vector3(0, 0, -5), Vector3(0, 0, 0), 15, beyondNearPlane, strip, true));
    EXPECT_TRUE(strip.empty());
}

// A triangle of radius 2 across the y axis, starting along z: four points, the first repeated,
// 120 degrees apart in the plane y = 0.
TEST(MoveToLinesTest, MarkerOutlinesAreClosedRegularPolygonsAcrossTheUpAxis)
{
    std::vector<Vector3> outline;
    MoveToLines::GetPolygonOutline(Vector3(0, 0, 1), Vector3(0, 1, 0), 2.0f, MoveToLines::TRIANGLE_POINTS, outline);
    ASSERT_EQ(outline.size(), 4u);
    EXPECT_NEAR(outline[0].z, 2.0f, 1.0e-5f);
    EXPECT_NEAR(outline[0].x, 0.0f, 1.0e-5f);
    for (int k : {1, 2})
    {
        EXPECT_NEAR(outline[k].y, 0.0f, 1.0e-5f) << k;
        EXPECT_NEAR(outline[k].z, -1.0f, 1.0e-5f) << k;
        EXPECT_NEAR(std::abs(outline[k].x), 1.7320508f, 1.0e-5f) << k;
    }
    EXPECT_NEAR(outline[1].x, -outline[2].x, 1.0e-5f);
    EXPECT_EQ(outline[3].x, outline[0].x);
    EXPECT_EQ(outline[3].z, outline[0].z);

    MoveToLines::GetPolygonOutline(Vector3(1, 0, 0), Vector3(0, 0, 1), 5.0f, MoveToLines::CIRCLE_POINTS, outline);
    ASSERT_EQ(outline.size(), 71u);
    for (const Vector3& point : outline)
    {
        EXPECT_NEAR(point.GetLength(), 5.0f, 1.0e-4f);
        EXPECT_NEAR(point.z, 0.0f, 1.0e-5f);
    }
}

// Which piece each leg of an order path becomes: the last leg of the last order ends in a marker
// (a circle when the ship is emphasised, a triangle otherwise) unless it is an attack's; only the
// last order's lines of an emphasised ship pulse.
TEST(MoveToLinesTest, TheLastLegOfAMoveEndsInAMarkerAndAnAttacksInALine)
{
    const float radius = 40.0f;
    const struct
    {
        int kind;
        bool isOfLastOrder;
        bool isLastLeg;
        bool isEmphasised;
        float length;
        bool isDestination;
        bool isCircle;
        float shortening;
        int style;
        bool isPulsing;
    } cases[] = {
        {TravelLineKind::Moving, true, true, true, 1000.0f, true, true, 40.0f, 0, true},
        {TravelLineKind::Moving, true, true, false, 1000.0f, true, false, 20.0f, 0, false},
        {TravelLineKind::Hyperspacing, true, true, false, 300000.0f, true, false, 20.0f, 1, false},
        {TravelLineKind::Attacking, true, true, true, 1000.0f, false, false, 0.0f, 0, true},
        {TravelLineKind::Attacking, true, true, false, 1000.0f, false, false, 0.0f, 0, false},
        {TravelLineKind::Moving, true, false, true, 1000.0f, false, false, 0.0f, 0, true},
        {TravelLineKind::Hyperspacing, true, false, true, 250000.0f, false, false, 0.0f, 1, true},
        {TravelLineKind::Moving, false, false, true, 1000.0f, false, false, 0.0f, 0, false},
        {TravelLineKind::Attacking, false, false, true, 249990.0f, false, false, 0.0f, 0, false},
    };
    for (const auto& c : cases)
    {
        MoveToLines::OrderLeg leg;
        leg.from = Vector3(10.0f, 0.0f, 0.0f);
        leg.to = Vector3(10.0f, 0.0f, c.length);
        leg.travelLineKind = c.kind;
        leg.isOfLastOrder = c.isOfLastOrder;
        leg.isLastLegOfLastOrder = c.isLastLeg;
        const MoveToLines::OrderLinePiece piece = MoveToLines::LayOutLeg(leg, radius, c.isEmphasised);
        const int row = static_cast<int>(&c - cases);
        EXPECT_EQ(piece.isDestination, c.isDestination) << row;
        EXPECT_EQ(piece.isCircle, c.isCircle) << row;
        EXPECT_FLOAT_EQ(piece.shortening, c.shortening) << row;
        EXPECT_EQ(piece.style, c.style) << row;
        EXPECT_EQ(piece.isPulsing, c.isPulsing) << row;
    }
}

TEST(MoveToLinesTest, OrderLineKindsTakeTheirTravelLineColours)
{
    EXPECT_EQ(MoveToLines::GetTravelLineKind(IOrder::ORDER_LINE_NONE), -1);
    EXPECT_EQ(MoveToLines::GetTravelLineKind(IOrder::ORDER_LINE_MOVE), TravelLineKind::Moving);
    EXPECT_EQ(MoveToLines::GetTravelLineKind(IOrder::ORDER_LINE_HYPERSPACE), TravelLineKind::Hyperspacing);
    EXPECT_EQ(MoveToLines::GetTravelLineKind(IOrder::ORDER_LINE_ATTACK), TravelLineKind::Attacking);
}

// Held "ShowWeaponRanges": own weapon owners always, enemies' only in a detected well; the circle
// is full for the emphasised entity, faint for capital ships and structures, absent for the rest.
TEST(MoveToLinesTest, WeaponRangesShowForOwnEntitiesAndDetectedEnemies)
{
    const struct
    {
        bool isOwn;
        bool isEnemy;
        bool isDetected;
        bool isShown;
    } shown[] = {
        {true, false, false, true},  {false, true, true, true},    {false, true, false, false},
        {false, false, true, false}, {false, false, false, false},
    };
    for (const auto& c : shown)
    {
        EXPECT_EQ(MoveToLines::IsWeaponRangeShown(c.isOwn, c.isEnemy, c.isDetected), c.isShown)
            << c.isOwn << c.isEnemy << c.isDetected;
    }
    EXPECT_EQ(MoveToLines::GetWeaponRangeAlpha(true, false), 1.0f);
    EXPECT_EQ(MoveToLines::GetWeaponRangeAlpha(true, true), 1.0f);
    EXPECT_EQ(MoveToLines::GetWeaponRangeAlpha(false, true), 0.25f);
    EXPECT_EQ(MoveToLines::GetWeaponRangeAlpha(false, false), 0.0f);
}

// A raised plane shows the rings by their cuts at its height: 3-4-5 triangles.
// The button of an ability shows its reach at its level; the button that buys the next level shows
// the next level's reach over a faint current one, and only the current one at the top level.
TEST(MoveToLinesTest, AnAbilityButtonShowsTheReachOfItsLevelOrOfTheNextOverTheCurrent)
{
    struct Case
    {
        int level;
        bool isNextLevelShown;
        std::vector<std::pair<int, float>> expected;
    };
    // Three levels: 0, 1 and 2 at the top; -1 is an ability not learnt yet.
    const Case cases[] = {
        {-1, false, {}},         {0, false, {{0, 1.0f}}},           {2, false, {{2, 1.0f}}},
        {-1, true, {{0, 1.0f}}}, {0, true, {{0, 0.5f}, {1, 1.0f}}}, {1, true, {{1, 0.5f}, {2, 1.0f}}},
        {2, true, {{2, 1.0f}}},
    };
    for (const Case& c : cases)
    {
        MoveToLines::AbilityRangeCircle circles[2];
        const int count = MoveToLines::GetAbilityRangeCircles(c.level, 3, c.isNextLevelShown, circles);
        std::vector<std::pair<int, float>> drawn;
        for (int i = 0; i < count; ++i)
        {
            drawn.emplace_back(circles[i].level, circles[i].alpha);
        }
        EXPECT_EQ(drawn, c.expected) << c.level << " " << c.isNextLevelShown;
    }
}

TEST(MoveToLinesTest, HalfChordsAreTheRingsCutsAtTheRaisedPlane)
{
    const struct
    {
        float radius;
        float height;
        float halfChord;
    } cases[] = {
        {1000.0f, 600.0f, 800.0f},    {3000.0f, 1800.0f, 2400.0f}, {5000.0f, 3000.0f, 4000.0f},
        {5000.0f, -1400.0f, 4800.0f}, {1000.0f, 1000.0f, 0.0f},    {1000.0f, 2000.0f, 0.0f},
        {1000.0f, 0.0f, 1000.0f},
    };
    for (const auto& c : cases)
    {
        EXPECT_NEAR(MoveToLines::GetHalfChord(c.radius, c.height), c.halfChord, 0.01f) << c.radius << " " << c.height;
    }
}

// The rings stand at the body's edge, the exit circle and the grid's extent; only the "Alternate Z
// Interface" with a raised plane shrinks them to their cuts.
TEST(MoveToLinesTest, WellRingsShrinkToTheirCutsOnlyUnderTheAlternateZInterface)
{
    const MoveToLines::WellRings flat = MoveToLines::GetWellRings(1000.0f, 3000.0f, 5000.0f, 3000.0f, false);
    EXPECT_FLOAT_EQ(flat.inner, 1000.0f);
    EXPECT_FLOAT_EQ(flat.exit, 3000.0f);
    EXPECT_FLOAT_EQ(flat.outer, 5000.0f);
    const MoveToLines::WellRings unraised = MoveToLines::GetWellRings(1000.0f, 3000.0f, 5000.0f, 0.0f, true);
    EXPECT_FLOAT_EQ(unraised.inner, 1000.0f);
    EXPECT_FLOAT_EQ(unraised.outer, 5000.0f);
    const MoveToLines::WellRings raised = MoveToLines::GetWellRings(1000.0f, 3000.0f, 5000.0f, 1800.0f, true);
    EXPECT_FLOAT_EQ(raised.inner, 0.0f);
    EXPECT_NEAR(raised.exit, 2400.0f, 0.01f);
    EXPECT_NEAR(raised.outer, 4664.76f, 0.01f);
}

// The move area's sphere seen from 5 away with radius 3: the lines from the eye touch it where the
// plane through its centre across the view is 3.75 from the centre. From inside: nothing.
TEST(MoveToLinesTest, TheMoveAreaSphereOutlineIsWhereTheEyesLinesTouchIt)
{
    EXPECT_NEAR(MoveToLines::GetFacingDiscRadius(3.0f, 5.0f), 3.75f, 1.0e-4f);
    EXPECT_NEAR(MoveToLines::GetFacingDiscRadius(6000.0f, 10000.0f), 7500.0f, 0.1f);
    EXPECT_EQ(MoveToLines::GetFacingDiscRadius(5.0f, 5.0f), 0.0f);
    EXPECT_EQ(MoveToLines::GetFacingDiscRadius(8.0f, 5.0f), 0.0f);
    EXPECT_EQ(MoveToLines::GetFacingDiscRadius(0.0f, 5.0f), 0.0f);
}

// ceil(extent / spacing) lines from -extent across twice the extent; an odd count is shifted by half
// a step so that no line runs through the centre; fewer than two lines draw no grid.
TEST(MoveToLinesTest, TacticalGridLinesSpanTheExtentAndMissTheCentre)
{
    const struct
    {
        float extent;
        float spacing;
        std::vector<float> lines;
    } cases[] = {
        {5000.0f, 1000.0f, {-6250.0f, -3750.0f, -1250.0f, 1250.0f, 3750.0f}},
        {4500.0f, 1000.0f, {-5625.0f, -3375.0f, -1125.0f, 1125.0f, 3375.0f}},
        {3000.0f, 1000.0f, {-4500.0f, -1500.0f, 1500.0f}},
        {4000.0f, 1000.0f, {-4000.0f, -1333.333f, 1333.333f, 4000.0f}},
        {1500.0f, 1000.0f, {-1500.0f, 1500.0f}},
        {1000.0f, 1000.0f, {}},
        {0.0f, 1000.0f, {}},
        {1000.0f, 0.0f, {}},
    };
    for (const auto& c : cases)
    {
        std::vector<float> lines = {1.0f};
        MoveToLines::GetTacticalGridLines(c.extent, c.spacing, lines);
        ASSERT_EQ(lines.size(), c.lines.size()) << c.extent << " " << c.spacing;
        for (size_t i = 0; i < lines.size(); ++i)
        {
            EXPECT_NEAR(lines[i], c.lines[i], 0.01f) << c.extent << " " << c.spacing << " line " << i;
        }
    }
}

// A corner inside the empty centre moves out along its line to the circle's edge, keeping its side.
TEST(MoveToLinesTest, GridCornersInsideTheBodyArePushedToItsEdge)
{
    const struct
    {
        float along;
        float across;
        float pushed;
    } cases[] = {
        {100.0f, 300.0f, 400.0f}, {-100.0f, 300.0f, -400.0f}, {0.0f, -300.0f, 400.0f},
        {450.0f, 300.0f, 450.0f}, {100.0f, 600.0f, 100.0f},   {-700.0f, 0.0f, -700.0f},
    };
    for (const auto& c : cases)
    {
        EXPECT_NEAR(MoveToLines::PushOutOfCircle(c.along, c.across, 500.0f), c.pushed, 0.01f)
            << c.along << " " << c.across;
    }
}

// A lane that starts at the edge of a drawn well loses that stretch from its end's culture first;
// both shares are then fractions of the shorter lane.
TEST(MoveToLinesTest, TrimmingALaneEndRescalesBothCultureShares)
{
    const struct
    {
        float own;
        float other;
        float trim;
        float length;
        float ownAfter;
        float otherAfter;
    } cases[] = {
        {0.5f, 0.3f, 1000.0f, 10000.0f, 0.4f / 0.9f, 0.3f / 0.9f},
        {0.05f, 0.5f, 1000.0f, 10000.0f, 0.0f, 0.5f / 0.95f},
        {0.0f, 0.8f, 2000.0f, 10000.0f, 0.0f, 0.8f},
        {1.0f, 0.0f, 20000.0f, 10000.0f, 1.0f, 0.0f},
        {0.5f, 0.5f, 1000.0f, 0.0f, 0.5f, 0.5f},
    };
    for (const auto& c : cases)
    {
        float own = c.own;
        float other = c.other;
        MoveToLines::TrimLaneShares(own, other, c.trim, c.length);
        EXPECT_NEAR(own, c.ownAfter, 1.0e-5f) << c.own << " " << c.other << " " << c.trim;
        EXPECT_NEAR(other, c.otherAfter, 1.0e-5f) << c.own << " " << c.other << " " << c.trim;
    }
    // Both ends, in turn, against the untrimmed length: 20% of a 10000 lane at A, 10% at B.
    float fromA = 0.5f;
    float fromB = 0.25f;
    MoveToLines::TrimLaneShares(fromA, fromB, 2000.0f, 10000.0f);
    MoveToLines::TrimLaneShares(fromB, fromA, 1000.0f, 10000.0f);
    EXPECT_NEAR(fromA, 0.375f / 0.9f, 1.0e-5f);
    EXPECT_NEAR(fromB, (0.3125f - 0.1f) / 0.9f, 1.0e-5f);
}

// The lane's own colour fills what lies between the two cultures, unless they (nearly) meet.
TEST(MoveToLinesTest, TheLaneColourShowsOnlyBetweenCulturesThatDoNotMeet)
{
    EXPECT_FALSE(MoveToLines::IsLaneGapShown({0.5f, 0.5f}));
    EXPECT_FALSE(MoveToLines::IsLaneGapShown({0.495f, 0.5f}));
    EXPECT_FALSE(MoveToLines::IsLaneGapShown({1.0f, 0.0f}));
    EXPECT_TRUE(MoveToLines::IsLaneGapShown({0.3f, 0.3f}));
    EXPECT_TRUE(MoveToLines::IsLaneGapShown({0.0f, 0.0f}));
    EXPECT_TRUE(MoveToLines::IsLaneGapShown({0.7f, 0.7f}));
}

// A marker's first corner points along the leg flattened onto the plane across up; a leg straight
// up or down still gives a direction across up.
TEST(MoveToLinesTest, MarkersPointAlongTheLegFlattenedAcrossTheUpAxis)
{
    const Vector3 up(0.0f, 1.0f, 0.0f);
    const struct
    {
        Vector3 direction;
        Vector3 across;
    } cases[] = {
        {Vector3(3.0f, 5.0f, 4.0f), Vector3(0.6f, 0.0f, 0.8f)},
        {Vector3(0.0f, -2.0f, -7.0f), Vector3(0.0f, 0.0f, -1.0f)},
        {Vector3(-10.0f, 0.0f, 0.0f), Vector3(-1.0f, 0.0f, 0.0f)},
    };
    for (const auto& c : cases)
    {
        const Vector3 across = MoveToLines::GetAcross(c.direction, up);
        EXPECT_NEAR(across.x, c.across.x, 1.0e-5f);
        EXPECT_NEAR(across.y, c.across.y, 1.0e-5f);
        EXPECT_NEAR(across.z, c.across.z, 1.0e-5f);
    }
    const Vector3 upright = MoveToLines::GetAcross(Vector3(0.0f, 4.0f, 0.0f), up);
    EXPECT_NEAR(upright.GetLength(), 1.0f, 1.0e-5f);
    EXPECT_NEAR(Vector3::GetDot(upright, up), 0.0f, 1.0e-5f);
}

} // namespace
} // namespace Yarv

namespace Yarv
{
namespace
{

// The marker of an ability aimed at a point, by what the ability does there: a star base takes the
// ability's range at its level as its room, a laid mine spreads by the impulse over its mass (200 over
// 50), a squad turned to mines shows one fighter's radius, anything else the user's own radius.
TEST(MoveToLinesTest, AnAimedAbilitysMarkerTakesTheRadiusOfWhatItWouldMake)
{
    struct Case
    {
        int type;
        float mineMass;
        float expected;
    };
    const Case cases[] = {
        {BuffInstantActionType::CreateStarBase, 50.0f, 1500.0f},
        {BuffInstantActionType::CreateSpaceMine, 50.0f, 4.0f},
        {BuffInstantActionType::CreateSpaceMine, 0.0f, 90.0f},
        {BuffInstantActionType::ConvertSquadMembersToMines, 50.0f, 12.0f},
        {BuffInstantActionType::DoDamage, 50.0f, 90.0f},
    };
    for (const Case& c : cases)
    {
        EXPECT_FLOAT_EQ(MoveToLines::GetAimedAbilityMarkerRadius(c.type, 1500.0f, 200.0f, c.mineMass, 12.0f, 90.0f),
                        c.expected)
            << c.type;
    }
}

} // namespace
} // namespace Yarv
