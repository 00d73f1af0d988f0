/*
 * Checks frigate definitions on their own, with no game world: one test sends a filled definition
 * through an in-memory stream, the other asks the static role queries about definitions built by
 * hand. The first runs the same write, rewind and read twice, differing only in the level flag.
 * The second runs a table of questions through the counting query and the yes-or-no query
 * together, so the two cannot drift apart. The tests share no state.
 */
#include "Engine/Archive/BitStreamArchive.h"
#include "Kt/Entity/Interfaces/IFrigate.h"

#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

// A frigate block reads back what it wrote. A definition with levels keeps a value per level; one
// without keeps one value that every level takes, whatever the other levels held when written.
TEST(FrigateDefinitionTest, LevelValuesTravelAsTablesOrAsOneValue)
{
    for (const bool hasLevels : {true, false})
    {
        SCOPED_TRACE(hasLevels ? "levels" : "one value");
        IFrigateDefinition written;
        written.roleTypes.PushBack(FrigateRoleType::Lrm);
        written.roleTypes.PushBack(FrigateRoleType::AntiModule);
        written.statCountType = PlayerEntityCountType::FrigateLongRange;
        written.nameStringID = L"IDS_NAME";
        written.basePrice = Price(300.0f, 60.0f, 5.0f);
        written.slotCount = 4.5f;
        written.buildTime = 25.0f;
        written.hasLevels = hasLevels;
        written.maxHullPoints.values[0] = 100.0f;
        written.maxHullPoints.values[1] = 200.0f;
        written.maxHullPoints.values[2] = 300.0f;
        // Only the first level is set, so the second tells the two forms apart: with levels it
        // reads back as its untouched 0, without them it takes the first level's 0.25.
        written.maxMitigation.values[0] = 0.25f;

        BitStreamArchive stream;
        written.Save(stream);
        // Reading has to start at the first bit written, so the stream goes back to its start
        // between the save and the load.
        stream.Rewind();
        IFrigateDefinition read;
        read.Load(stream);
        // A failed stream ends the whole test here, since the values below would mean nothing; a
        // failure in the first pass also skips the second.
        ASSERT_FALSE(stream.HasFailed());

        ASSERT_EQ(read.roleTypes.Size(), 2);
        EXPECT_EQ(read.roleTypes[1], FrigateRoleType::AntiModule);
        EXPECT_EQ(read.statCountType, PlayerEntityCountType::FrigateLongRange);
        EXPECT_STREQ(read.nameStringID.GetText(), L"IDS_NAME");
        EXPECT_EQ(read.basePrice.metal, 60.0f);
        // Exact comparison works because 4.5, like the other numbers used here, has an exact
        // binary form.
        EXPECT_EQ(read.slotCount, 4.5f);
        EXPECT_EQ(read.buildTime, 25.0f);
        EXPECT_EQ(read.hasLevels, hasLevels);
        EXPECT_EQ(read.maxHullPoints.values[0], 100.0f);
        // Levels 100, 200, 300 keep 300 at index 2; as one value, the 100 at index 0 is what comes
        // back there.
        EXPECT_EQ(read.maxHullPoints.values[2], hasLevels ? 300.0f : 100.0f);
        EXPECT_EQ(read.maxMitigation.values[1], hasLevels ? 0.0f : 0.25f);
    }
}

// Role questions read the definition's role list: a role counts once however the list is asked,
// an unknown role never matches, and a definition with no roles answers false to everything.
TEST(FrigateDefinitionTest, RoleQueriesReadTheRoleList)
{
    IFrigateDefinition scoutCarrier;
    scoutCarrier.roleTypes.PushBack(FrigateRoleType::Scout);
    scoutCarrier.roleTypes.PushBack(FrigateRoleType::Carrier);
    IFrigateDefinition noRoles;
    IFrigateDefinition unknown;
    unknown.roleTypes.PushBack(FrigateRoleType::Invalid);

    const FrigateRoleType::Enum asked[] = {FrigateRoleType::Carrier, FrigateRoleType::Scout, FrigateRoleType::Heavy};
    const FrigateRoleType::Enum heavyOnly[] = {FrigateRoleType::Heavy};
    const FrigateRoleType::Enum invalidOnly[] = {FrigateRoleType::Invalid};
    const struct
    {
        const char* name;
        const IFrigateDefinition* pDefinition;
        const FrigateRoleType::Enum* pRoles;
        // The array is passed as a bare pointer, so this alone bounds what is read; the last case
        // passes 0 with a filled array.
        int roleCount;
        int count;
    } cases[] = {
        {"scout carrier, three asked", &scoutCarrier, asked, 3, 2},
        {"scout carrier, heavy asked", &scoutCarrier, heavyOnly, 1, 0},
        {"no roles", &noRoles, asked, 3, 0},
        {"unknown role, unknown asked", &unknown, invalidOnly, 1, 0},
        {"nothing asked", &scoutCarrier, asked, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IFrigate::CountFrigateRoles(*c.pDefinition, c.pRoles, c.roleCount), c.count);
        // The expected count serves here too: 2 matches mean true, 0 means false.
        EXPECT_EQ(IFrigate::HasAnyFrigateRole(*c.pDefinition, c.pRoles, c.roleCount), c.count > 0);
    }
    EXPECT_TRUE(IFrigate::HasFrigateRole(scoutCarrier, FrigateRoleType::Carrier));
    EXPECT_FALSE(IFrigate::HasFrigateRole(noRoles, FrigateRoleType::Scout));
    // The list does hold this very value, yet the answer is still false.
    EXPECT_FALSE(IFrigate::HasFrigateRole(unknown, FrigateRoleType::Invalid));
    EXPECT_FALSE(IFrigate::IsFrigateWithRole(nullptr, FrigateRoleType::Scout));
    EXPECT_FALSE(IFrigate::IsScout(nullptr));
    EXPECT_FALSE(IFrigate::IsCargoFrigate(nullptr));
}

} // namespace
} // namespace Yarv
