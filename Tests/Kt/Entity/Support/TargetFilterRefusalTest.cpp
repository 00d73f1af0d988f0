/*
 * Runs a target filter against a table of targets it must refuse and checks which game event each
 * refusal leaves behind. A row fills a fresh filter, names the target, caster and range, and gives
 * the expected event type and text. Each row is asked twice, first with the notice flag off and
 * then with it on, after the event system has been emptied, so an event can come only from the
 * second call. The event system is a local lent to the galaxy's player system, so it is attached
 * before the first check and detached before the body ends.
 */
#include "Kt/Core/GameEvent.h"
#include "Kt/Core/GameEventEnvironment.h"
#include "Kt/Core/GameEventSystem.h"
#include "Kt/Core/GameEventText.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Support/TargetFilter.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Kt/Entity/Interfaces/MovementFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace Yarv
{
namespace
{

// The game events of a started game whose local player is player 0.
class RefusalGameEvents : public GameEventGameEnvironment
{
public:
    // Player 0 is also the player handed to IsValidTarget below, so the refusals in the table are
    // the local player's own.
    int32_t GetLocalPlayerIndex() const override { return 0; }
    bool IsSimulationStarted() const override { return true; }
};

class TargetFilterRefusalTest : public Testing::MovementTest
{
};

// A refused target tells the local player why, once, by the first test that failed: the space, the
// ownership and the object kind by the filter's first entry, each constraint by its own notice
// (some by none), the colonisation test by its reason with the planet's name, and the range.
// Nothing is told unless asked, and a valid target tells nothing.
TEST_F(TargetFilterRefusalTest, ARefusedTargetTellsTheFirstFailedTestOnce)
{
    // Declared before the event system that is built on it, so it is destroyed after it.
    RefusalGameEvents environment;
    GameEventSystem events(environment);
    events.LoadData();
    // The player system now holds the address of a local, which the last line of the test takes
    // back.
    GetGalaxy().GetPlayerSystem().SetGameEventSystem(&events);

    Entity* const pHome = CreateWell(L"Planet_Barren", Vector3(0.0f, 0.0f, 0.0f));
    Entity* const pOwned = CreateWell(L"Planet_Desert", Vector3(400000.0f, 0.0f, 0.0f));
    // Owned by player 1, so the colonisation test has an owner to object to; pHome is given none
    // here.
    pOwned->GetIPlayerOwnedPtr()->SetPlayerIndex(1, true);
    // The two ships stand 12000 units apart on the x axis, at 3000 and -9000, so a range of 10
    // cannot join them.
    Entity* const pOwn = CreateShip(L"CapitalShip_Halden_Battleship", 0, pHome, Vector3(3000.0f, 0.0f, 0.0f));
    Entity* const pEnemy = CreateShip(L"CapitalShip_Halden_Battleship", 1, pHome, Vector3(-9000.0f, 0.0f, 0.0f));
    Entity* const pPlayer = GetGalaxy().GetPlayerSystem().GetAnyPlayer(0);
    const auto lookUp = [](const wchar_t* id) { return std::wstring(GameEventText::Lookup(id)); };
    // The text is copied into a wstring inside the lambda, so a row does not depend on how long
    // Format's result lives.
    const auto named = [](const wchar_t* id, const Entity* pEntity)
    { return std::wstring(GameEventText::Format(id, GameEventText::EntityName(pEntity)).GetText()); };

    struct Case
    {
        const char* name;
        // Starts from an empty filter. A row that leaves the ownerships empty gets all three from
        // the loop, so ownership cannot be what refuses it.
        std::function<void(TargetFilter&)> fill;
        Entity* pTarget;
        // Null except in the rows with a NotSelf constraint, which need a caster to compare the
        // target with.
        Entity* pCaster;
        TargetRangeInfo range;
        // Invalid stands for a refusal that must leave no event at all.
        GameEventType::Enum event;
        std::wstring text;
    };
    const TargetRangeInfo anyRange;
    TargetRangeInfo near;
    near.rangeType = TargetRangeType::Distance;
    near.range = 10.0f;
    // Leaves the ownerships alone, so that a row can add its own and choose which comes first.
    const auto ships = [](TargetFilter& f)
    {
        f.spaces.PushBack(TargetSpaceType::Normal);
        f.objects.PushBack(TargetObjectType::CapitalShip);
    };
    const auto planets = [](TargetFilter& f, TargetConstraintType::Enum constraint)
    {
        f.spaces.PushBack(TargetSpaceType::Normal);
        f.objects.PushBack(TargetObjectType::Planet);
        f.constraints.PushBack(constraint);
    };
    const Case cases[] = {
        {"a phased-only filter names normal space",
         [](TargetFilter& f)
         {
             // The ship stands in normal space and its kind is allowed, so the space is the only
             // test that fails; the event names the space the target is in.
             f.spaces.PushBack(TargetSpaceType::Phase);
             f.objects.PushBack(TargetObjectType::CapitalShip);
         },
         pOwn, nullptr, anyRange, GameEventType::UseAbilityNormalSpaceTarget,
         lookUp(L"IDS_GAMEMESSAGE_USEABILITYNORMALSPACETARGET")},
        {"enemies first: the player's own ship",
         [&ships](TargetFilter& f)
         {
             ships(f);
             // The player's own ship matches neither entry, and the notice follows Enemy because
             // it comes first.
             f.ownerships.PushBack(TargetOwnershipType::Enemy);
             f.ownerships.PushBack(TargetOwnershipType::NoOwner);
         },
         pOwn, nullptr, anyRange, GameEventType::UseAbilityUnmetOwnerHostile,
         lookUp(L"IDS_GAMEMESSAGE_USEABILITYUNMETOWNERHOSTILE")},
        {"own first: an enemy ship",
         [&ships](TargetFilter& f)
         {
             ships(f);
             f.ownerships.PushBack(TargetOwnershipType::Player);
         },
         pEnemy, nullptr, anyRange, GameEventType::UseAbilityUnmetOwnerPlayer,
         lookUp(L"IDS_GAMEMESSAGE_USEABILITYUNMETOWNERPLAYER")},
        {"friendly first refuses silently",
         [&ships](TargetFilter& f)
         {
             ships(f);
             // Also refused on ownership, but a list that begins with Friendly has no notice, even
             // with a second entry behind it.
             f.ownerships.PushBack(TargetOwnershipType::Friendly);
             f.ownerships.PushBack(TargetOwnershipType::NoOwner);
         },
         pEnemy, nullptr, anyRange, GameEventType::Invalid, L""},
        {"a ship for a planet filter",
         [](TargetFilter& f)
         {
             f.spaces.PushBack(TargetSpaceType::Normal);
             f.objects.PushBack(TargetObjectType::Planet);
             // The target is the caster as well, so this constraint would fail too; expecting the
             // object kind's event shows that the kind is tested before the constraints.
             f.constraints.PushBack(TargetConstraintType::NotSelf);
         },
         pOwn, pOwn, anyRange, GameEventType::UseAbilityNoValidObjectType,
         lookUp(L"IDS_GAMEMESSAGE_USEABILITYNOVALIDOBJECTTYPE")},
        {"the caster itself",
         [&ships](TargetFilter& f)
         {
             ships(f);
             f.constraints.PushBack(TargetConstraintType::NotSelf);
         },
         pOwn, pOwn, near, GameEventType::UseAbilityUnmetConstraintNotSelf,
         lookUp(L"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTNOTSELF")},
        {"a pool of antimatter, in the words of its own notice",
         [&planets](TargetFilter& f) { planets(f, TargetConstraintType::HasAntiMatterPool); }, pHome, nullptr, anyRange,
         GameEventType::UseAbilityUnmetConstraintHasAntimatter,
         lookUp(L"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTHASANTIMATTER")},
        {"a planet cannot be jump-blocked, silently",
         [&planets](TargetFilter& f) { planets(f, TargetConstraintType::CanBeJumpBlocked); }, pHome, nullptr, anyRange,
         GameEventType::Invalid, L""},
        {"not a homeworld", [&planets](TargetFilter& f) { planets(f, TargetConstraintType::IsHomeworld); }, pHome,
         nullptr, anyRange, GameEventType::UseAbilityUnmetConstraintIsNotHomeworld,
         lookUp(L"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTISNOTHOMEWORLD")},
        {"the second constraint fails after the first held",
         [](TargetFilter& f)
         {
             f.spaces.PushBack(TargetSpaceType::Normal);
             f.objects.PushBack(TargetObjectType::Planet);
             // Holds, because pHome is not the caster pOwn, so the notice has to come from the
             // entry after it.
             f.constraints.PushBack(TargetConstraintType::NotSelf);
             f.constraints.PushBack(TargetConstraintType::HasWeapons);
         },
         pHome, pOwn, anyRange, GameEventType::UseAbilityUnmetConstraintHasWeapons,
         lookUp(L"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINTHASWEAPONS")},
        {"an owned planet is named", [&planets](TargetFilter& f) { planets(f, TargetConstraintType::IsColonizable); },
         pOwned, nullptr, anyRange, GameEventType::ColonizePlanetAlreadyOwned,
         named(L"IDS_GAMEMESSAGE_COLONIZEPLANETALREADYOWNED", pOwned)},
        {"out of range, surface to surface", ships, pEnemy, nullptr, near, GameEventType::UseAbilityTargetNotInRange,
         lookUp(L"IDS_GAMEMESSAGE_USEABILITYTARGETNOTINRANGE")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TargetFilter filter;
        c.fill(filter);
        // Done after the fill, so a row's own list is kept. The defaults cover the targets used:
        // pOwn matches Player, pEnemy and pOwned match Enemy, and the unowned pHome matches
        // NoOwner.
        if (filter.ownerships.Size() == 0)
        {
            filter.ownerships.PushBack(TargetOwnershipType::Player);
            filter.ownerships.PushBack(TargetOwnershipType::Enemy);
            filter.ownerships.PushBack(TargetOwnershipType::NoOwner);
        }
        // Without this the previous row's event would still be the newest one and would be counted
        // again.
        events.Reset();
        EXPECT_FALSE(filter.IsValidTarget(c.pTarget, c.pCaster, pPlayer, pOwn, false, false, c.range));
        EXPECT_EQ(events.GetNewestEvent(), nullptr) << "nothing unless asked";
        EXPECT_FALSE(filter.IsValidTarget(c.pTarget, c.pCaster, pPlayer, pOwn, false, true, c.range));
        // Summed over the categories, so a second event shows up even if it was filed under a
        // different category from the first.
        int count = 0;
        for (int category = 0; category < GameEventCategory::Count; ++category)
        {
            count += events.GetEventCount(static_cast<GameEventCategory::Enum>(category));
        }
        const GameEvent* const pEvent = events.GetNewestEvent();
        if (c.event == GameEventType::Invalid)
        {
            EXPECT_EQ(pEvent, nullptr);
            continue;
        }
        // Records the failure and goes on, where a fatal assertion would leave the body with the
        // local event system still attached to the player system.
        if (pEvent == nullptr)
        {
            ADD_FAILURE() << "no notice";
            continue;
        }
        EXPECT_EQ(count, 1);
        EXPECT_EQ(pEvent->type, c.event);
        EXPECT_EQ(std::wstring(pEvent->contextString.GetText()), c.text);
        // The expected text of a named row comes from the same Format call as the notice may use,
        // so equality alone would not reveal a name that was never filled in.
        EXPECT_EQ(c.text.find(L"%s"), std::wstring::npos);
    }

    // A target that passes every test tells nothing.
    TargetFilter all;
    all.spaces.PushBack(TargetSpaceType::Normal);
    all.objects.PushBack(TargetObjectType::CapitalShip);
    all.ownerships.PushBack(TargetOwnershipType::Enemy);
    events.Reset();
    // The same enemy ship as in the out of range row, now with the unrestricted range, so nothing
    // is left to refuse it.
    EXPECT_TRUE(all.IsValidTarget(pEnemy, pOwn, pPlayer, pOwn, false, true, anyRange));
    EXPECT_EQ(events.GetNewestEvent(), nullptr);
    // Must come before events goes out of scope, or the player system would keep a pointer to a
    // destroyed object.
    GetGalaxy().GetPlayerSystem().SetGameEventSystem(nullptr);
}

} // namespace
} // namespace Yarv
