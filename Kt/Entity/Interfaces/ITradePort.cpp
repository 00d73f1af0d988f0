/*
 * Works out what a trade port earns and hands its fleet's upkeep to the cargo ship controller. The
 * derived type supplies the base rate and the trading state through virtual hooks, and both the
 * fleet update and the income ask for that state anew. Income is computed on each call and never
 * stored, so the controller's state is all that is saved and summed here.
 */
#include "Kt/Entity/Interfaces/ITradePort.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Support/PlanetContext.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Research/ResearchModifierTypes.h"

namespace Yarv
{

namespace
{

// A trade port whose kind gives no cargo fleet keeps none.
const ITradePortDefinition s_NoCargoTradePortDefinition;

} // namespace

ITradePort::ITradePort(Entity* pOwner)
    : EntityInterface(pOwner), m_CargoShips(s_NoCargoTradePortDefinition.cargoShipController, pOwner)
{
}

ITradePort::ITradePort(Entity* pOwner, const ITradePortDefinition& definition)
    : EntityInterface(pOwner), m_CargoShips(definition.cargoShipController, pOwner)
{
}

void ITradePort::UpdateCargoShips(Entity* pGravityWell)
{
    // The controller is updated even while the port is not trading; it is told so through the
    // flag.
    m_CargoShips.Update(IsTradeActive(), pGravityWell);
}

float ITradePort::GetTradeIncome() const
{
    if (!IsTradeActive())
    {
        return 0.0f;
    }
    const Entity& port = *GetOwner();
    const IChild* const pChild = port.GetIChildPtr();
    Entity* const pPlanet = pChild != nullptr ? pChild->GetPlanet() : nullptr;
    // A port outside a planet's well has no market to trade with.
    if (pPlanet == nullptr || pPlanet->GetIPlanetPtr() == nullptr)
    {
        return 0.0f;
    }
    // The factors multiply, so one at zero stops the income. A base rate of 4 with a planet
    // multiplier of 1.25 and a cargo share of 0.5 gives 2.5 before buffs, owner and game speed.
    float income = GetBaseTradeIncomeRate();
    income *= pPlanet->GetIPlanetPtr()->bonuses.GetMultiplier(PlanetBonusFloatType::AdditiveTradeIncomePerc);
    income *= m_CargoShips.GetCargoShare();
    income *= IBuffContainer::GetEntityFloatModifierMultiplier(pPlanet, BuffEntityModifierType::TradeIncome);
    // Without an owning player or a galaxy, the factor concerned is left out and the income stays
    // as it is.
    if (const IPlayer* pOwner = PlanetContext::GetPlayer(port, IPlayerOwned::GetEntityPlayerOwnerIndex(&port)))
    {
        income *= pOwner->GetIncomeRateMultiplier();
    }
    const Galaxy* const pGalaxy = port.GetGalaxy();
    if (pGalaxy != nullptr)
    {
        income *= ModifierToMultiplier(
            g_GameplayConstantsSystem.GetIncomeSpeedData(pGalaxy->GetPlayerSystem().GetGameOptions())
                .incomeRateGameSpeedScalar);
    }
    return income;
}

void ITradePort::LoadTradePort(Archive& archive)
{
    m_CargoShips.Load(archive);
}

void ITradePort::SaveTradePort(Archive& archive) const
{
    m_CargoShips.Save(archive);
}

uint32_t ITradePort::GetTradePortCheckSum() const
{
    return m_CargoShips.GetCheckSum();
}

} // namespace Yarv
