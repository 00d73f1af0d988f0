#include "Kt/Player/PlayerResearch.h"

namespace Yarv
{

float PlayerResearch::GetResearchFloatModifier(ResearchFloatModifierType::Enum, bool) const
{
    return 0.0f; // Placeholder: research subjects and their modifier tables, not built yet.
}

bool PlayerResearch::IsPactUnlocked(AllianceType::Enum) const
{
    return true; // Placeholder: pact research subjects, not built yet; until then no pact is held back.
}

void PlayerResearch::Update(float)
{
    // Placeholder: research queues, lab tiers and rebellions, not built yet.
}

} // namespace Yarv
