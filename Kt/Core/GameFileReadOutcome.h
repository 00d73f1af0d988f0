#pragma once

#include "Engine/String/FixedString.h"

#include <cstdint>

namespace Yarv
{

// What became of reading a saved game or a record. Loaded, and for a saved game CheckSumMismatch,
// let the game go on; every other result refuses the file.
enum class GameFileReadResult : int
{
    Loaded,
    // Read whole, but the galaxy's checksum is not the one saved with it.
    CheckSumMismatch,
    // No file, or none of the archive forms.
    Unopened,
    OlderVersion,
    NewerVersion,
    // Cut short, a value that cannot be right, or a fault reported while it was read.
    Damaged,
    // A record whose recorded tick count is 0: nothing to play back.
    NoTicks,
};

struct GameFileReadOutcome
{
    GameFileReadResult result = GameFileReadResult::Unopened;
    // The version a file of another version holds.
    int32_t versionNumber = -1;
    // Why a damaged file was refused: the first fault met while reading it.
    FixedString<512> fault;

    bool IsRefused(bool isRecord) const
    {
        return result != GameFileReadResult::Loaded && (isRecord || result != GameFileReadResult::CheckSumMismatch);
    }
};

} // namespace Yarv
