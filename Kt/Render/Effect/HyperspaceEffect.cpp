/*
 * Shows the particle effects of ships jumping through hyperspace and of vehicles entering an
 * atmosphere. Each jump is kept under its ship's address, with a normal effect and an optional
 * destabilized one, and each effect pairs a charge-up simulation with a travel simulation.
 * StartCharging makes the entry, OnJumpImminent and EnterTransit move it on, and Arrive,
 * CancelCharging or OnEntityRemoved ends it. In between, Update has to run regularly to keep the
 * active simulations alive.
 */
#include "Kt/Render/Effect/HyperspaceEffect.h"

#include "Kt/Entity/Entity.h"
#include "Kt/Render/Effect/AttachedEffect.h"
#include "Kt/Render/Effect/EffectSystem.h"
#include "Kt/Render/Effect/EffectView.h"

namespace Yarv
{

// --- HyperspaceEffect ---

void HyperspaceEffect::SetUp(Entity& entity)
{
    m_First.Setup(GalaxyOrientation(), GalaxyPositionOffset(), &entity, 1, 0, 0, 0);
    m_Second.Setup(GalaxyOrientation(), GalaxyPositionOffset(), &entity, 1, 0, 0, 0);
    m_IsSetUp = true;
}

// Sets up the first simulation only, so the offset and orientation given here do not move the
// second, which stays where SetUp placed it. SetUp therefore has to come first.
void HyperspaceEffect::StartFirst(Entity& entity, const GalaxyPositionOffset& offset,
                                  const GalaxyOrientation& orientation)
{
    m_First.Setup(orientation, offset, &entity, 1, 0, 0, 0);
    m_IsFirstActive = true;
}

// The two flags are tested separately, so both simulations can run at once while one phase
// overlaps the next.
void HyperspaceEffect::KeepAlive(const ParticleSimulationDefinitionRef& first,
                                 const ParticleSimulationDefinitionRef& second)
{
    if (m_IsFirstActive)
    {
        m_First.KeepAlive(first, 0.0f);
    }
    if (m_IsSecondActive)
    {
        m_Second.KeepAlive(second, 0.0f);
    }
}

void HyperspaceEffect::SwitchToSecond()
{
    // A limit of zero stops new particles without stopping the simulation, so those already out
    // need not vanish at the switch. HyperspaceEffects::Update releases it later.
    m_First.SetEmitCountLimit(true, 0);
    m_IsSecondActive = true;
    m_IsFirstActive = false;
}

void HyperspaceEffect::Stop()
{
    m_IsFirstActive = false;
    m_IsSecondActive = false;
    m_First.Stop();
    m_Second.Stop();
}

// The flash belongs to the effect system and uses neither simulation, so it can go on after the
// jump's entry is erased.
void HyperspaceEffect::PlayFlash(Entity& entity, const wchar_t* effectName, const wchar_t* soundID)
{
    const AttachedEffectInfo info(effectName, &entity, GalaxyPositionOffset(), GalaxyOrientation(), soundID, 0);
    g_EffectSystem.CreateAttachedEffect(nullptr, info, AttachedEffectType::Buff, 0.0f);
}

void HyperspaceEffect::ForgetEntity()
{
    m_First.ForgetEntity();
    m_Second.ForgetEntity();
}

// --- AtmosphereEntryEffect ---

void AtmosphereEntryEffect::KeepAlive(Entity& vehicle, const wchar_t* effectName)
{
    // Setup runs only when the vehicle changes; repeated calls for the same one continue the
    // running simulation instead of starting it over.
    if (m_pVehicle != &vehicle)
    {
        // Brighter as the vehicle nears its landing point.
        m_Simulation.Setup(GalaxyOrientation(), GalaxyPositionOffset(), &vehicle, 1, 0, 0, 1);
        m_pVehicle = &vehicle;
    }
    m_Definition.SetName(effectName);
    m_Simulation.KeepAlive(m_Definition, 0.0f);
}

// --- HyperspaceEffects ---

HyperspaceEffects::~HyperspaceEffects()
{
    Clear();
}

HyperspaceEffects::Jump* HyperspaceEffects::Find(const Entity& ship)
{
    const auto found = m_Jumps.find(&ship);
    return found != m_Jumps.end() ? found->second.get() : nullptr;
}

const HyperspaceEffect* HyperspaceEffects::GetEffect(const Entity& ship) const
{
    const auto found = m_Jumps.find(&ship);
    return found != m_Jumps.end() ? &found->second->effect : nullptr;
}

// Null also for a ship whose jump is not destabilized, although its entry holds the unused effect
// object.
const HyperspaceEffect* HyperspaceEffects::GetDestabilizedEffect(const Entity& ship) const
{
    const auto found = m_Jumps.find(&ship);
    return found != m_Jumps.end() && found->second->isDestabilized ? &found->second->destabilized : nullptr;
}

void HyperspaceEffects::Stop(Jump& jump)
{
    jump.effect.Stop();
    jump.destabilized.Stop();
}

void HyperspaceEffects::StartCharging(Entity& ship, const HyperspaceJumpLook& look)
{
    // Nobody watches: nothing is made.
    if (g_EffectSystem.GetView().GetActiveCameraCount() == 0)
    {
        return;
    }
    std::unique_ptr<Jump>& pJump = m_Jumps[&ship];
    if (pJump == nullptr)
    {
        pJump = std::make_unique<Jump>();
    }
    // A ship that charges again reuses its entry. Both effects are stopped here whatever the old
    // flag said, because the flag is rewritten below and a destabilized effect left running would
    // no longer be updated.
    Stop(*pJump);
    pJump->chargeUp.SetName(look.chargeUpEffectName);
    pJump->travel.SetName(look.travelEffectName);
    const wchar_t* const destabilizedChargeUp =
        look.destabilizedChargeUpEffectName != nullptr ? look.destabilizedChargeUpEffectName : L"";
    const wchar_t* const destabilizedTravel =
        look.destabilizedTravelEffectName != nullptr ? look.destabilizedTravelEffectName : L"";
    pJump->destabilizedChargeUp.SetName(destabilizedChargeUp);
    pJump->destabilizedTravel.SetName(destabilizedTravel);
    // One name is enough: an empty charge-up name with a travel name still makes the jump
    // destabilized.
    pJump->isDestabilized = destabilizedChargeUp[0] != 0 || destabilizedTravel[0] != 0;
    pJump->exitEffectName = look.exitEffectName != nullptr ? look.exitEffectName : L"";
    pJump->exitSoundID = look.exitSoundID != nullptr ? look.exitSoundID : L"";
    if (!pJump->effect.IsSetUp())
    {
        pJump->effect.SetUp(ship);
    }
    pJump->effect.StartFirst(ship, GalaxyPositionOffset(), GalaxyOrientation());
    if (pJump->isDestabilized)
    {
        if (!pJump->destabilized.IsSetUp())
        {
            pJump->destabilized.SetUp(ship);
        }
        pJump->destabilized.StartFirst(ship, GalaxyPositionOffset(), GalaxyOrientation());
    }
}

void HyperspaceEffects::OnJumpImminent(Entity& ship)
{
    if (Jump* const pJump = Find(ship))
    {
        pJump->effect.SetSecondActive();
        if (pJump->isDestabilized)
        {
            pJump->destabilized.SetSecondActive();
        }
    }
}

void HyperspaceEffects::CancelCharging(Entity& ship)
{
    const auto found = m_Jumps.find(&ship);
    if (found != m_Jumps.end())
    {
        Stop(*found->second);
        m_Jumps.erase(found);
    }
}

// A ship without an entry, such as one that charged unwatched, is passed over.
void HyperspaceEffects::EnterTransit(Entity& ship)
{
    if (Jump* const pJump = Find(ship))
    {
        pJump->effect.SwitchToSecond();
        if (pJump->isDestabilized)
        {
            pJump->destabilized.SwitchToSecond();
        }
    }
}

void HyperspaceEffects::Arrive(Entity& ship)
{
    const auto found = m_Jumps.find(&ship);
    if (found == m_Jumps.end())
    {
        return;
    }
    Jump& jump = *found->second;
    Stop(jump);
    // The flash comes before the erase because its effect name and sound name are stored in the
    // entry.
    HyperspaceEffect::PlayFlash(ship, jump.exitEffectName.c_str(), jump.exitSoundID.c_str());
    m_Jumps.erase(found);
}

void HyperspaceEffects::Update()
{
    for (auto& entry : m_Jumps)
    {
        Jump& jump = *entry.second;
        jump.effect.KeepAlive(jump.chargeUp, jump.travel);
        // Asked again at each update after the switch, as the first simulation can be released
        // only once its last particles are gone.
        if (!jump.effect.IsFirstActive())
        {
            jump.effect.ReleaseFirstWhenEmpty();
        }
        if (jump.isDestabilized)
        {
            jump.destabilized.KeepAlive(jump.destabilizedChargeUp, jump.destabilizedTravel);
            if (!jump.destabilized.IsFirstActive())
            {
                jump.destabilized.ReleaseFirstWhenEmpty();
            }
        }
    }
}

// Unlike CancelCharging, this also makes the simulations forget the entity, which is leaving,
// before the entry is destroyed. The address must not stay behind as a key, since a later entity
// could be given the same one.
void HyperspaceEffects::OnEntityRemoved(const Entity& entity)
{
    const auto found = m_Jumps.find(&entity);
    if (found != m_Jumps.end())
    {
        Stop(*found->second);
        found->second->effect.ForgetEntity();
        found->second->destabilized.ForgetEntity();
        m_Jumps.erase(found);
    }
}

void HyperspaceEffects::Clear()
{
    for (auto& entry : m_Jumps)
    {
        // Every effect is stopped before its entry is destroyed; the destructor relies on this
        // too.
        Stop(*entry.second);
    }
    m_Jumps.clear();
}

} // namespace Yarv
