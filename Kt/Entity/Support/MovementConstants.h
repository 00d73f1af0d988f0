#pragma once

#include "Engine/Math/MathConst.h"

namespace Yarv
{

namespace MovementConstants
{

// One degree in radians: the angle tolerance of facing goals, and the orbit's turn per second.
constexpr float ONE_DEGREE = MathConst::Pi() / 180.0f;
// A ship turned this close to its jump direction may charge.
constexpr float ROTATE_TO_CHARGE_TOLERANCE = ONE_DEGREE * 10.0f;
// Two waypoints are flown through without a stop while the second lies this close ahead.
constexpr float CHAIN_WAYPOINT_ANGLE = ONE_DEGREE * 45.0f;

} // namespace MovementConstants

} // namespace Yarv
