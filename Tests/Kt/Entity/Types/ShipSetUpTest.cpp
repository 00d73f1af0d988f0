#include "Kt/Entity/Interfaces/IAntiMatterPool.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Tests/Engine/File/DataTreeFixture.h"
#include "Tests/Kt/Entity/Interfaces/MovementFixture.h"

#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

using ShipSetUpTest = Testing::MovementTest;

// A ship that gains its first owner in the galaxy starts with full hull, shields and antimatter,
// whatever its kind; one without an antimatter pool of its own has none to fill.
TEST_F(ShipSetUpTest, AShipGainingItsFirstOwnerStartsFull)
{
    struct Case
    {
        const wchar_t* definition;
        bool hasAntiMatter;
    };
    const Case cases[] = {
        {L"Frigate_Halden_MineLayer", true},
        {L"Frigate_Halden_Light", false},
        {L"CapitalShip_Halden_Battleship", true},
    };
    Entity* const pWell = CreateWell(L"Planet_Barren", Vector3());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Testing::ToNarrow(c.definition));
        Entity* const pShip = CreateShip(c.definition, 0, pWell, Vector3(500.0f, 0.0f, 0.0f));
        const IAntiMatterPool& antiMatter = *pShip->GetIAntiMatterPoolPtr();
        EXPECT_EQ(antiMatter.GetMaxAntiMatter() > 0.0f, c.hasAntiMatter);
        EXPECT_EQ(antiMatter.GetCurrentAntiMatter(), antiMatter.GetMaxAntiMatter());
        const IDamage& damage = *pShip->GetIDamagePtr();
        EXPECT_GT(damage.GetMaxHullPoints(), 0.0f);
        EXPECT_EQ(damage.GetCurrentHullPoints(), damage.GetMaxHullPoints());
    }
}

} // namespace
} // namespace Yarv
