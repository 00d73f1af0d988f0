#include "Kt/Entity/Support/FormationSlotLayout.h"

#include <gtest/gtest.h>
#include <vector>

namespace Yarv
{
namespace
{

using FormationSlotLayout::Member;

Member FormationMemberAt(float x, int rank, bool isLarge, bool isLeader = false)
{
    Member member;
    member.localPosition = Vector3(x, 0.0f, 0.0f);
    member.rank = rank;
    member.isLarge = isLarge;
    member.isLeader = isLeader;
    return member;
}

void ExpectOffset(const Vector3& offset, float x, float y, float z)
{
    EXPECT_EQ(offset.x, x);
    EXPECT_EQ(offset.y, y);
    EXPECT_EQ(offset.z, z);
}

TEST(FormationSlotLayoutTest, EightFrigatesStandInTwoColumnsCentredOnTheFormation)
{
    // The leader on the left, the others further right in list order.
    std::vector<Member> members = {FormationMemberAt(0.0f, 0, false, true)};
    for (int i = 1; i < 8; ++i)
    {
        members.push_back(FormationMemberAt(static_cast<float>(i) * 10.0f, 0, false));
    }
    const std::vector<Vector3> offsets = FormationSlotLayout::ComputeOffsets(members);
    ASSERT_EQ(offsets.size(), 8u);
    // Before the leader's shift the slots lie at x -375, -125, 125, 375 and y 0, 250: the leader
    // stood at (-375, 0), so every slot moves by 375.
    const float expected[8][2] = {{-375.0f, 0.0f}, {-375.0f, 250.0f}, {-125.0f, 0.0f}, {-125.0f, 250.0f},
                                  {125.0f, 0.0f},  {125.0f, 250.0f},  {375.0f, 0.0f},  {375.0f, 250.0f}};
    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE(i);
        ExpectOffset(offsets[i], expected[i][0] + 375.0f, expected[i][1], 0.0f);
    }
}

TEST(FormationSlotLayoutTest, RanksLieBehindAndLargeShipRowsBetweenFrigateRows)
{
    // A rank 2 ship lies two rank depths behind the leader's row.
    const std::vector<Vector3> ranked = FormationSlotLayout::ComputeOffsets(
        {FormationMemberAt(0.0f, 0, false, true), FormationMemberAt(5.0f, 2, false)});
    ExpectOffset(ranked[1], 0.0f, 0.0f, -3000.0f);

    // Eight frigates (two columns, four rows) and three capital ships (one column) of rank 0:
    // frigate rows at x 0, 1250, 2500, 3750 and capital ship rows at 750, 2000, 3250 before the
    // centring by 1875; the leader is the first frigate.
    std::vector<Member> members = {FormationMemberAt(0.0f, 0, false, true)};
    for (int i = 1; i < 8; ++i)
    {
        members.push_back(FormationMemberAt(static_cast<float>(i), 0, false));
    }
    for (int i = 0; i < 3; ++i)
    {
        members.push_back(FormationMemberAt(static_cast<float>(i), 0, true));
    }
    const std::vector<Vector3> offsets = FormationSlotLayout::ComputeOffsets(members);
    const float frigateRows[4] = {0.0f, 1250.0f, 2500.0f, 3750.0f};
    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE(i);
        ExpectOffset(offsets[i], frigateRows[i / 2], (i % 2) * 250.0f, 0.0f);
    }
    const float largeRows[3] = {750.0f, 2000.0f, 3250.0f};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        ExpectOffset(offsets[8 + i], largeRows[i], 0.0f, 0.0f);
    }
}

TEST(FormationSlotLayoutTest, AGroupJumpWaitsForNineTenthsOfTheWeight)
{
    const struct
    {
        int ready;
        float weightOfTheLast;
        bool isReady;
    } cases[] = {
        {10, 1.0f, true}, {9, 1.0f, true},
        {8, 1.0f, false}, {9, 2.0f, false}, // the one waiting is the heaviest: 9 of 11
        {0, 0.0f, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.ready);
        std::vector<FormationSlotLayout::JumpReadiness> members(10);
        for (int i = 0; i < 10; ++i)
        {
            members[i].weight = (i == 9) ? c.weightOfTheLast : (c.weightOfTheLast > 0.0f ? 1.0f : 0.0f);
            members[i].isReady = i < c.ready;
        }
        EXPECT_EQ(FormationSlotLayout::IsReadyForGroupJump(members), c.isReady);
    }
    EXPECT_FALSE(FormationSlotLayout::IsReadyForGroupJump({}));
}

} // namespace
} // namespace Yarv
