#pragma once

#include "Kt/Player/PlayerConst.h"
#include "Kt/Research/ResearchModifierTypes.h"

namespace Yarv
{

// The research of one player, as the rest of the player reads it: the summed float modifiers of
// its research subjects, finished only or with the queued levels counted as well.
class PlayerResearch
{
public:
    float GetResearchFloatModifier(ResearchFloatModifierType::Enum type, bool isQueuedIncluded = false) const;
    float GetResearchFloatModifierMultiplier(ResearchFloatModifierType::Enum type, bool isQueuedIncluded = false) const
    {
        return ModifierToMultiplier(GetResearchFloatModifier(type, isQueuedIncluded));
    }

    // Whether research lets the player offer pacts of the type.
    bool IsPactUnlocked(AllianceType::Enum type) const;

    // The periodic update of research in progress.
    void Update(float seconds);

protected:
    ~PlayerResearch() = default;
};

} // namespace Yarv
