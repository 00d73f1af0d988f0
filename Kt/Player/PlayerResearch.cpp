#include "Kt/Player/PlayerResearch.h"

namespace Yarv
{

float PlayerResearch::GetResearchFloatModifier(ResearchFloatModifierType::Enum, bool) const
{
    return 0.0f; // Placeholder: research subjects and their modifier tables, not built yet.
}

void PlayerResearch::Update(float)
{
    // Placeholder: research queues, lab tiers and rebellions, not built yet.
}

} // namespace Yarv
