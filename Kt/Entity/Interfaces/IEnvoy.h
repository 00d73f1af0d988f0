#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The envoy block of a frigate definition.
class IEnvoyDef : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // Added unchanged to the target planet's allegiance at each arrival: negative to lower it.
    float allegianceDecreasePerRoundtrip = 0.0f;
};

// The envoy part of an entity. The espionage order runs through it: the envoy shuttles between the
// target planet and its player's home planet, changing the target's allegiance at each arrival, and
// the order AI's espionage routine hands it its start, steps and end.
class IEnvoy : public EntityInterface
{
public:
    enum class State
    {
        Invalid = -1,
        GoingToTargetPlanet,
        DecreasingPlanetsAllegiance,
        ReturningToHomeworld,
        Count
    };
    static const wchar_t* ToString(State value);

    // The ability slot of the espionage ability: whether it may target the planet decides whether
    // the espionage goes on.
    static constexpr int ESPIONAGE_ABILITY_SLOT = 2;

    IEnvoy(Entity* pOwner, const IEnvoyDef& def) : EntityInterface(pOwner), m_Def(def) {}
    virtual ~IEnvoy() = default;

    const IEnvoyDef& GetEnvoyDefinition() const { return m_Def; }
    Entity* GetTargetPlanet() const { return m_pTargetPlanet; }
    // Whoever gives the espionage order names the planet before the espionage starts.
    void SetTargetPlanet(Entity* pPlanet) { m_pTargetPlanet = pPlanet; }
    State GetEnvoyState() const { return m_State; }
    bool HasReturnedToHomeworld() const { return m_HasReturnedToHomeworld; }

    void StartEspionage();
    // One step of the espionage: arrival, allegiance change, the way home and back.
    void UpdateEspionage();
    // Stops the envoy's movement; the espionage state stays as it is.
    void FinishEspionage();

    void Load(Archive& archive);
    void Save(Archive& archive) const;
    CheckSum GetCheckSum() const;

private:
    void MoveToEntity(Entity* pEntity);
    Entity* GetEnvoyHomePlanet() const;
    bool IsTargetPlanetStillValid() const;

    Entity* m_pTargetPlanet = nullptr;
    const IEnvoyDef& m_Def;
    State m_State = State::Invalid;
    bool m_HasReturnedToHomeworld = true;
};

} // namespace Yarv
