#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/String/FixedString.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"

#include <cstdint>

namespace Yarv
{

class Galaxy;

// How long a structure takes to build, and the effect shown on it meanwhile.
class IBuildOverTimeDefinition : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // Seconds for a whole build before the type's factors (research, game pace, the place).
    float baseBuildTime = -1.0f;
    FixedString<256> buildEffectName;
};

// The construction of a structure that stands in the galaxy while it is built: it exists from the
// moment it is placed, its percentage rises from 0 to 1 while its owner's constructors work on it
// (its hull and shields grow with it), and at 1 it is finished and becomes active. Two samples of
// the percentage with their game times let the display move smoothly between updates.
//
// Placed (0) -> under construction -> finished. Nothing returns a finished structure to building.
class IBuildOverTime : public EntityInterface
{
public:
    // Why a structure does not work: 0 it is active.
    enum InactiveReason
    {
        ACTIVE = 0,
        DEAD = 1,
        UNFINISHED = 2,
        DISABLED = 3,
    };

    explicit IBuildOverTime(Entity* pOwner);
    IBuildOverTime(Entity* pOwner, const IBuildOverTimeDefinition& definition);

    const IBuildOverTimeDefinition& GetBuildOverTimeDefinition() const { return *m_pDefinition; }

    // The type's hooks. The whole build time for the owner before the place's factors; the time a
    // whole build takes now; the type's own condition for progress; its reaction to completion.
    virtual float GetBaseBuildTime(const Galaxy* pGalaxy) const;
    virtual float GetBuildTime() const;
    virtual bool CanProgressConstruction() const { return true; }
    virtual void OnConstructionFinished(int playerIndex) {}

    // Not finished, not being scuttled, not blocked by buffs, and the type allows it.
    bool CanProgress() const;
    // One construction step of the elapsed seconds.
    void UpdateConstruction(float seconds);
    void FinishConstruction(int playerIndex);
    // Finished at once with full hull and shields: a structure placed ready-built.
    void FinishConstructionAtOnce(int playerIndex);

    // For display: trails the simulation by one sample and moves smoothly between updates.
    float GetConstructionPerc() const;
    // The same for any entity: 1 for one that is not built over time. Maxima of hull, shields and
    // antimatter grow with it.
    static float GetEntityConstructionPerc(const Entity& entity);
    // The percentage the simulation has reached.
    float GetSimulationConstructionPerc() const { return m_IsConstructionFinished ? 1.0f : m_NextConstructionPerc; }
    bool IsConstructionPercZero() const { return m_PrevConstructionPerc <= 0.0f; }
    bool IsConstructionFinished() const { return m_IsConstructionFinished; }
    InactiveReason GetInactiveReason() const;
    bool IsActive() const { return GetInactiveReason() == ACTIVE; }
    static bool IsEntityActive(const Entity* pEntity);
    // A structure whose construction has not begun is seen only by its owner and those the owner
    // holds a cease fire with.
    bool IsHiddenFromLocalPlayer() const;
    bool IsShownAsPlacedToLocalPlayer() const;

    void LoadBuildOverTime(Archive& archive);
    void SaveBuildOverTime(Archive& archive) const;
    uint32_t GetBuildOverTimeCheckSum() const;

protected:
    virtual ~IBuildOverTime() = default;

private:
    void Finish(int playerIndex);

    const IBuildOverTimeDefinition* m_pDefinition;
    bool m_IsConstructionFinished = false;
    float m_PrevConstructionPerc = 0.0f;
    float m_NextConstructionPerc = 0.0f;
    float m_PrevConstructionPercTime = 0.0f;
    float m_NextConstructionPercTime = 0.0f;
};

} // namespace Yarv
