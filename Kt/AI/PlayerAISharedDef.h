#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"

#include <cstdint>

namespace Yarv
{

// The temperaments a computer player can be given; Random picks one of the others at game start.
namespace PlayerAIStyle
{
enum Enum : int32_t
{
    Invalid = -1,
    Random,
    Aggressive,
    Defensive,
    Research,
    Economic,
    Count
};
const wchar_t* ToString(Enum value);
} // namespace PlayerAIStyle

// The constants that every computer player shares: per temperament, how much weight each kind of
// spending gets when the planner chooses what to do next.
class PlayerAISharedDef : public Archivable
{
public:
    static constexpr int SPENDING_KIND_COUNT = 10;

    // One weight per kind of spending, from "BuildShip" to "UpgradeStarBase".
    class StyleTable : public Archivable
    {
    public:
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

        int GetWeight(int kind) const { return weights[kind]; }
        // The key of a kind of spending; null (asserted) outside the range.
        static const wchar_t* GetKindName(int kind);

        FixedArray<int, SPENDING_KIND_COUNT> weights{};
    };

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    const StyleTable& GetStyleTable(PlayerAIStyle::Enum style) const;

    // Random's table is never read: a random player plays one of the others.
    FixedArray<StyleTable, PlayerAIStyle::Count> tables;
};

} // namespace Yarv
