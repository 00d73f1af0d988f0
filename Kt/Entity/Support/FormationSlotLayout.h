#pragma once

#include "Engine/Math/Vector3.h"

#include <vector>

namespace Yarv
{

// Where each ship of a formation flies relative to its leader, and when a formation may jump
// together. The formation lays its members out through these; they know nothing of entities.
namespace FormationSlotLayout
{

inline constexpr int RANK_COUNT = 4;
inline constexpr float FRIGATE_GRID_DIVISOR = 2.0f;
inline constexpr float LARGE_GRID_DIVISOR = 4.0f;
inline constexpr float FRIGATE_SPACING = 250.0f;
inline constexpr float LARGE_SPACING = 1000.0f;
inline constexpr float RANK_DEPTH = 1500.0f;
inline constexpr float LARGE_ROW_SHIFT = 500.0f;
inline constexpr double GROUP_JUMP_THRESHOLD = static_cast<double>(0.9f);

struct Member
{
    // Relative to the leader in formation axes: x right, y up, z forward.
    Vector3 localPosition;
    // 0 front to 3 back; a rank outside that range is taken as the nearest one.
    int rank = 0;
    // Capital ships, star bases and planet modules share a wider grid than frigates.
    bool isLarge = false;
    bool isLeader = false;
};

// The slot offset of each member, in the members' order; the leader's is (0, 0, 0).
std::vector<Vector3> ComputeOffsets(const std::vector<Member>& members);

struct JumpReadiness
{
    // The member's share of the formation: its fleet supply.
    float weight = 0.0f;
    // Aligned for its jump, or already in hyperspace.
    bool isReady = false;
};

// True when at least 90 % of the total weight is ready; false when the total is not positive.
bool IsReadyForGroupJump(const std::vector<JumpReadiness>& members);

} // namespace FormationSlotLayout

} // namespace Yarv
