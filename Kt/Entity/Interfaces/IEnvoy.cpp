#include "Kt/Entity/Interfaces/IEnvoy.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IMove.h"

namespace Yarv
{

void IEnvoyDef::Load(Archive& archive)
{
    archive.ReadFloat(L"allegianceDecreasePerRoundtrip", allegianceDecreasePerRoundtrip);
}

void IEnvoyDef::Save(Archive& archive) const
{
    archive.WriteFloat(L"allegianceDecreasePerRoundtrip", allegianceDecreasePerRoundtrip);
}

void IEnvoy::StartEspionage()
{
    // Placeholder: the envoy sets out for the order's planet (its espionage state machine), with the
    // envoys.
}

bool IEnvoy::UpdateEspionage()
{
    // Placeholder: the envoy's espionage step (travel, lower the planet's allegiance, return home),
    // with the envoys; until then the espionage is over at its first step.
    return false;
}

void IEnvoy::FinishEspionage()
{
    if (IMove* const pMove = GetOwner()->GetIMovePtr())
    {
        pMove->Stop();
    }
}

} // namespace Yarv
