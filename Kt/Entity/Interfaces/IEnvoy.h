#pragma once

#include "Engine/Archive/Archivable.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// What an envoy's visit does: the amount added to the target planet's allegiance at each arrival
// (negative to lower it).
class IEnvoyDef : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    float allegianceDecreasePerRoundtrip = 0.0f;
};

// The envoy part of an entity. The espionage order runs through it: the envoy goes to the target
// planet, lowers its allegiance and returns home, and the order AI's espionage routine hands it its
// start, steps and end.
class IEnvoy : public EntityInterface
{
public:
    explicit IEnvoy(Entity* pOwner) : EntityInterface(pOwner) {}

    void StartEspionage();
    // One step of the espionage; false once the espionage is over.
    bool UpdateEspionage();
    // Ends the espionage and stops the envoy's movement.
    void FinishEspionage();
};

} // namespace Yarv
