#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Render/Color.h"
#include "Engine/String/FixedString.h"

#include <cstdint>

namespace Yarv
{

// The paces a host picks for a game: each scales one part of the simulation through the rows of
// the gameplay constants' pace tables. Build, culture, research, income, ship physics and
// diplomatic points share these names.
namespace GamePace
{
enum Enum : int32_t
{
    Invalid = -1,
    Slow,
    Normal,
    Fast,
    Faster,
    Count
};
// "Invalid" for -1; null (asserted) for any other value outside the range.
const wchar_t* ToString(Enum value);
} // namespace GamePace

namespace FleetSupplyScalar
{
enum Enum : int32_t
{
    Invalid = -1,
    Small,
    Normal,
    Large,
    Count
};
const wchar_t* ToString(Enum value);
} // namespace FleetSupplyScalar

// How many players may share a diplomatic victory; "Locked" keeps the count the scenario gives.
namespace NumberOfVictors
{
enum Enum : int32_t
{
    Invalid = -1,
    One,
    Two,
    Three,
    Four,
    Five,
    Six,
    Seven,
    Eight,
    Nine,
    Locked,
    Count
};
const wchar_t* ToString(Enum value);
} // namespace NumberOfVictors

// The host's choices for one game, made in the lobby, carried by the lobby commands, kept in the
// galaxy's setup and stored in every save's header. Paces are stored as numbers; their names key
// the data that depends on them.
class GameOptions : public Archivable
{
public:
    GameOptions() = default;
    virtual ~GameOptions() = default;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    bool operator==(const GameOptions& other) const;
    bool operator!=(const GameOptions& other) const { return !(*this == other); }

    bool arePiratesActive = true;
    bool areTeamsLocked = false;
    int32_t buildSpeed = GamePace::Normal;
    int32_t cultureSpeed = GamePace::Normal;
    int32_t researchSpeed = GamePace::Normal;
    int32_t incomeSpeed = GamePace::Normal;
    int32_t shipPhysicsSpeed = GamePace::Normal;
    int32_t fleetSupplyScalar = FleetSupplyScalar::Normal;
    bool useQuickStart = false;
    bool diplomaticVictoryEnabled = false;
    int32_t numberOfVictors = NumberOfVictors::One;
    int32_t diplomaticPointsSpeed = GamePace::Normal;
};

// A connection's latency as the network status displays show it: half the measured round trip in
// whole milliseconds, coloured from the HUD's positive colour (50 ms or less) through its middle
// colour to its negative colour (1000 ms or more). The HUD passes its own three colours.
struct LatencyDisplay
{
    FixedString<16> text;
    Color color;
};

LatencyDisplay FormatLatency(float latencySeconds, float alpha, const Color& negativeColor, const Color& middleColor,
                             const Color& positiveColor);

} // namespace Yarv
