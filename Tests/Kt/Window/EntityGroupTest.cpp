#include "Kt/Window/Support/EntityGroup.h"
#include "Engine/Archive/BitStreamArchive.h"
#include "Kt/Entity/Interfaces/IFrigate.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Player/PlayerEconomyTypes.h"
#include "Kt/Window/HUDWindows/DetailedInfoCardWindow.h"
#include "Kt/Window/HUDWindows/EconomyInfoCard.h"
#include "Kt/Window/Support/InfoCard.h"
#include "Tests/Kt/Entity/Interfaces/MovementFixture.h"

#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

constexpr const wchar_t* LIGHT_FRIGATE = L"Frigate_Halden_Light";

class EntityGroupTest : public Testing::MovementTest
{
protected:
    Entity* Planet(int owner)
    {
        Entity* const pPlanet = CreateWell(L"Planet_Barren", Vector3(static_cast<float>(m_Wells++) * 50000.0f, 0, 0));
        pPlanet->GetIPlayerOwnedPtr()->SetPlayerIndex(owner, true);
        return pPlanet;
    }
    Entity* Frigate(int owner)
    {
        if (m_pWell == nullptr)
        {
            m_pWell = Planet(-1);
        }
        return CreateShip(LIGHT_FRIGATE, owner, m_pWell, Vector3(0, 0, 3000.0f));
    }

    Entity* m_pWell = nullptr;
    int m_Wells = 0;
};

// Three frigates of one definition and owner are one item of three when merged (with no entity
// recorded) and three items of one, each with its entity, when not; planets are never merged.
TEST_F(EntityGroupTest, MergingSumsOneDefinitionAndOwnerButNeverPlanets)
{
    EntityList frigates;
    for (int i = 0; i < 3; ++i)
    {
        frigates.PushBack(Frigate(0));
    }
    const float slots = (*frigates.Begin())->GetIFrigatePtr()->GetDefinition().slotCount;
    ASSERT_GT(slots, 0.0f);

    EntityGroup merged;
    merged.AddEntities(frigates, true);
    ASSERT_EQ(merged.GetItemCount(), 1);
    EXPECT_EQ(merged.GetItem(0).count, 3);
    EXPECT_EQ(merged.GetItem(0).pEntity, nullptr) << "a merged item shows a count, even of one";
    EXPECT_EQ(merged.GetItem(0).playerIndex, 0);
    EXPECT_FLOAT_EQ(merged.GetItem(0).shipSlots, 3.0f * slots);
    EXPECT_GT(merged.GetItem(0).maxHull, 0.0f);
    EXPECT_FLOAT_EQ(merged.GetItem(0).GetHullFraction(), 1.0f);

    EntityGroup single;
    single.AddEntities(frigates, false);
    ASSERT_EQ(single.GetItemCount(), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(single.GetItem(i).count, 1);
        EXPECT_NE(single.GetItem(i).pEntity, nullptr);
    }

    EntityList planets;
    planets.PushBack(Planet(2));
    planets.PushBack(Planet(2));
    EntityGroup twoPlanets;
    twoPlanets.AddEntities(planets, true);
    EXPECT_EQ(twoPlanets.GetItemCount(), 2);
}

// Items are listed by owner, unowned first; one owner's items in the order they were made.
TEST_F(EntityGroupTest, ItemsAreSortedByOwnerWithTheUnownedFirst)
{
    EntityList entities;
    Entity* const pFirstOfThree = Planet(3);
    entities.PushBack(pFirstOfThree);
    entities.PushBack(Planet(-1));
    entities.PushBack(Planet(1));
    Entity* const pSecondOfThree = Planet(3);
    entities.PushBack(pSecondOfThree);
    EntityGroup group;
    group.AddEntities(entities, true);
    ASSERT_EQ(group.GetItemCount(), 4);
    EXPECT_EQ(group.GetItem(0).playerIndex, -1);
    EXPECT_EQ(group.GetItem(1).playerIndex, 1);
    EXPECT_EQ(group.GetItem(2).pEntity, pFirstOfThree);
    EXPECT_EQ(group.GetItem(3).pEntity, pSecondOfThree);
}

// A 26th item is dropped and the group says so; the 25 it keeps go on counting, and an archive
// with more than 25 items gives back the first 25.
TEST_F(EntityGroupTest, TheTwentySixthItemIsDroppedAndAnArchiveKeepsTheFirstTwentyFive)
{
    EntityList planets;
    for (int i = 0; i <= EntityGroup::MAX_ITEMS; ++i)
    {
        planets.PushBack(Planet(1));
    }
    EntityGroup group;
    group.AddEntities(planets, true);
    EXPECT_EQ(group.GetItemCount(), EntityGroup::MAX_ITEMS);
    EXPECT_TRUE(group.HasExceededMaxItemCount());
    group.AddEntity(*Frigate(4), true);
    EXPECT_EQ(group.GetItemCount(), EntityGroup::MAX_ITEMS);

    // An archive of 27 items, as a broken or newer file may hold.
    BitStreamArchive stream;
    stream.WriteInt(L"entityGroupItemCount", 27);
    for (int i = 0; i < 27; ++i)
    {
        EntityGroupItem item;
        item.defType = EntityDefName(LIGHT_FRIGATE);
        item.playerIndex = i % 10;
        item.count = i + 1;
        item.hull = 10.0f * static_cast<float>(i);
        stream.WriteBlock(L"entityGroupItem", item);
    }
    stream.Rewind();
    EntityGroup loaded;
    loaded.Load(stream);
    EXPECT_FALSE(stream.HasFailed());
    ASSERT_EQ(loaded.GetItemCount(), EntityGroup::MAX_ITEMS);
    EXPECT_EQ(loaded.GetItem(24).count, 25);
    EXPECT_FLOAT_EQ(loaded.GetItem(24).hull, 240.0f);
    EXPECT_EQ(loaded.GetItem(0).pEntity, nullptr) << "a loaded item shows its count and its definition's name";
    EXPECT_TRUE(loaded.GetItem(0).defType == EntityDefName(LIGHT_FRIGATE));
}

// A group written and read back keeps every saved field of its items.
TEST_F(EntityGroupTest, AGroupWrittenAndReadBackKeepsItsItems)
{
    EntityList entities;
    entities.PushBack(Frigate(2));
    entities.PushBack(Frigate(2));
    entities.PushBack(Planet(5));
    EntityGroup group;
    group.AddEntities(entities, true);
    BitStreamArchive stream;
    group.Save(stream);
    stream.Rewind();
    EntityGroup loaded;
    loaded.Load(stream);
    ASSERT_EQ(loaded.GetItemCount(), group.GetItemCount());
    for (int i = 0; i < group.GetItemCount(); ++i)
    {
        const EntityGroupItem& a = group.GetItem(i);
        const EntityGroupItem& b = loaded.GetItem(i);
        EXPECT_TRUE(a.defType == b.defType);
        EXPECT_EQ(a.playerIndex, b.playerIndex);
        EXPECT_EQ(a.count, b.count);
        EXPECT_FLOAT_EQ(a.hull, b.hull);
        EXPECT_FLOAT_EQ(a.maxHull, b.maxHull);
        EXPECT_FLOAT_EQ(a.maxShield, b.maxShield);
        EXPECT_FLOAT_EQ(a.shipSlots, b.shipSlots);
    }
}

// The ship slots card lists the owned frigates' group: each kind of frigate the player owns adds
// a line, and a player with none shows none.
TEST_F(EntityGroupTest, TheShipSlotsCardListsTheOwnedFrigatesByKind)
{
    const InfoCardDef savedDef = g_DetailedInfoCardWindow.GetDef();
    InfoCardDef& def = g_DetailedInfoCardWindow.GetDefForWrite();
    // No device draws text here: a line is as high as its icon.
    def.fontDefault = -1;
    def.categoryGapHeight = 0;
    def.stringInfoIconSizeDefault = IntSize{16, 16};
    const IPlayer& player = *GetGalaxy().GetPlayerSystem().GetNormalPlayer(0)->GetIPlayerPtr();
    EconomyInfoCard card;
    card.ShowShipSlotsCard();
    const auto measure = [&]()
    {
        IntSize size;
        InfoCardRenderState state;
        state.pSize = &size;
        card.Build(state, player);
        return size.height;
    };
    const int before = measure();
    Frigate(0);
    Frigate(0);
    const int withOneKind = measure();
    CreateShip(L"Frigate_Halden_Heavy", 0, m_pWell, Vector3(0, 0, -3000.0f));
    const int withTwoKinds = measure();
    g_DetailedInfoCardWindow.Hide();
    g_DetailedInfoCardWindow.GetDefForWrite() = savedDef;
    EXPECT_EQ(withOneKind - before, 16) << "two frigates of one kind are one line";
    EXPECT_EQ(withTwoKinds - withOneKind, 16);
}

// What abilities paid in the last minute shows on the credits card as a line of its own (with its
// gap), only while they paid anything, and never on the metal card.
TEST_F(EntityGroupTest, TheCreditsCardShowsAbilityIncomeOnlyWhileAbilitiesPaid)
{
    const InfoCardDef savedDef = g_DetailedInfoCardWindow.GetDef();
    InfoCardDef& def = g_DetailedInfoCardWindow.GetDefForWrite();
    // No device draws text here: a text line has no height, a gap has its own.
    def.fontDefault = -1;
    def.categoryGapHeight = 6;
    def.stringInfoIconSizeDefault = IntSize{16, 16};
    IPlayer& player = *GetGalaxy().GetPlayerSystem().GetNormalPlayer(0)->GetIPlayerPtr();
    EconomyInfoCard card;
    const auto measure = [&](int resource)
    {
        card.ShowResourceCard(resource);
        IntSize size;
        InfoCardRenderState state;
        state.pSize = &size;
        card.Build(state, player);
        return size.height;
    };
    const int credits = measure(ResourceType::Credits);
    const int metal = measure(ResourceType::Metal);
    player.AddBuffCredits(120.0f);
    const int creditsWithAbilities = measure(ResourceType::Credits);
    const int metalWithAbilities = measure(ResourceType::Metal);
    g_DetailedInfoCardWindow.Hide();
    g_DetailedInfoCardWindow.GetDefForWrite() = savedDef;
    EXPECT_EQ(creditsWithAbilities - credits, 6);
    EXPECT_EQ(metalWithAbilities, metal);
}

} // namespace
} // namespace Yarv
