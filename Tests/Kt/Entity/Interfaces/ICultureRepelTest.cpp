/*
 * Checks how a structure's culture repel rate depends on who owns the well it stands in and on
 * which player it is asked about. One Repeller of player 0 moves through four wells, and its rate
 * is compared with the base rate of 4, scaled by a multiplier where the well is neutral or an
 * enemy's. Peace, owner and ID are set up once before the loop; each pass changes only the parent.
 */
#include "Kt/Entity/Interfaces/ICultureRepel.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Tests/Kt/Entity/Interfaces/GravityWellFixture.h"

#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

class RepellerDef : public EntityDef
{
public:
    void Load(Archive&) override {}
    void Save(Archive&) const override {}
};

// A structure that repels culture at a fixed base rate, owned by a player and placed in a well.
class Repeller : public Entity, public IChild, public IPlayerOwned, public ICultureRepel
{
public:
    Repeller(const RepellerDef& def, float baseRate)
        : Entity(def), IChild(this), IPlayerOwned(this), ICultureRepel(this), m_BaseRate(baseRate)
    {
    }
    // The test keeps this on the stack, so it must leave its last well before its own parts are
    // destroyed.
    ~Repeller() override { SetParent(nullptr); }

    const IChild* GetIChildPtr() const override { return this; }
    IChild* GetIChildPtr() override { return this; }
    const IPlayerOwned* GetIPlayerOwnedPtr() const override { return this; }
    IPlayerOwned* GetIPlayerOwnedPtr() override { return this; }
    const ICultureRepel* GetICultureRepelPtr() const override { return this; }
    ICultureRepel* GetICultureRepelPtr() override { return this; }

protected:
    float GetBaseCultureRepelRate() const override { return m_BaseRate; }

private:
    float m_BaseRate;
};

using CultureRepelTest = Testing::GravityWellTest;

TEST_F(CultureRepelTest, TheWellsOwnerDecidesTheRateAndFriendsAreNotRepelled)
{
    // Makes player 2 a friend of player 0, while players 1 and 3 get no peace.
    MakePeace(0, 2);
    const GameplayConstantsSystem::CultureData& constants = g_GameplayConstantsSystem.GetCultureData();
    const RepellerDef def;
    Repeller repeller(def, 4.0f);
    repeller.SetPlayerIndex(0, true);
    repeller.SetGalaxyAndEntityID(1000, &m_Galaxy);

    const struct
    {
        Entity* pWell;
        float rate;
    } wells[] = {
        {CreateStar(), 4.0f * constants.neutralOrbitBodyCultureRepelRateMultiplier},
        {CreateOwned(L"TestPlanet", 0), 4.0f},
        {CreateOwned(L"TestPlanet", 2), 4.0f},
        {CreateOwned(L"TestPlanet", 1), 4.0f * constants.enemyOrbitBodyCultureRepelRateMultiplier},
    };
    for (const auto& well : wells)
    {
        repeller.SetParent(well.pWell);
        EXPECT_FLOAT_EQ(repeller.GetCultureRepelRate(), well.rate) << well.pWell->GetEntityID();
        EXPECT_FLOAT_EQ(repeller.GetCultureRepelRateAgainst(3), well.rate);
        // Zero even in player 1's well: the asked player's relation to the repeller's owner
        // decides this, not the well.
        EXPECT_EQ(repeller.GetCultureRepelRateAgainst(2), 0.0f);
        EXPECT_EQ(repeller.GetCultureRepelRateAgainst(0), 0.0f);
    }
}

} // namespace
} // namespace Yarv
