// The move-to renderer's gravity wells, phase lanes and module ranges.

#include "Engine/Core/Settings.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Matrix44.h"
#include "Engine/Render/Prim2D.h"
#include "Engine/Render/Prim3D.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/Selection.h"
#include "Kt/Core/UserActionSystem.h"
#include "Kt/Core/UserInterface.h"
#include "Kt/Debug/GameDebugMenu.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IAbility.h"
#include "Kt/Entity/Interfaces/IAbilityContainer.h"
#include "Kt/Entity/Interfaces/IBuffDef.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IMainViewIcon.h"
#include "Kt/Entity/Interfaces/IMesh.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IParent.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlanetConnection.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Entity/Interfaces/IResourceAsteroid.h"
#include "Kt/Entity/Interfaces/IRigidBody.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISquad.h"
#include "Kt/Entity/Interfaces/IStar.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Entity/Support/BuffLevelFloatTable.h"
#include "Kt/Entity/Support/CanBuildPlanetModuleStatus.h"
#include "Kt/Entity/Support/PlanetModuleRoleType.h"
#include "Kt/Entity/Support/PlanetModules.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Galaxy/GalaxyPosition.h"
#include "Kt/Galaxy/PathFinder.h"
#include "Kt/Galaxy/SensorSystem.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Render/CameraSystem.h"
#include "Kt/Render/GalaxyCamera.h"
#include "Kt/Render/MoveToRenderer.h"
#include "Kt/Render/VisibilitySystem.h"
#include "Kt/Research/ResearchModifierTypes.h"
#include "Kt/UserInput/UserInputID.h"
#include "Kt/Window/Support/HUDColor.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Yarv
{

namespace
{

// The render record the main view's camera keeps.
constexpr int MAIN_VIEW_CAMERA = 0;

// The order here is the drawing order. The array size comes from MODULE_RANGE_ROLE_COUNT in the
// header, so a role added here needs that constant raised with it. Raising the constant alone
// would still compile, but the spare element would be filled with the enum's value 0 and that role
// would be tried as well.
constexpr PlanetModuleRoleType::Enum MODULE_RANGE_ROLES[MoveToLines::MODULE_RANGE_ROLE_COUNT] = {
    PlanetModuleRoleType::REPAIRPLATFORM, PlanetModuleRoleType::JUMPBLOCKER, PlanetModuleRoleType::ANTIMATTERRECHARGER,
    PlanetModuleRoleType::NANOWEAPONJAMMER};

// Gives the vector from the camera to the position. The rest of the drawing relies on that
// direction: its length is the distance from the camera, and the sign of its dot product with a
// well's up axis tells which side of the well's plane the camera is on.
Vector3 GetCameraRelative(const GalaxyCamera& camera, const GalaxyPosition& position)
{
    return GalaxyPosition::DifferenceBySector(camera.GetPosition(), position);
}

// A body's well: its drawn position with the orbit body's first orientation, made orthonormal.
Matrix33 GetWellRotation(const IOrbitBody& body)
{
    // The copy is orthonormalized because outlines scale the forward axis by a radius and turn it
    // about up. Axes that were not of unit length or not at right angles would give circles of the
    // wrong size or shape, and heights along up would be off too.
    Matrix33 rotation = body.GetInitialRot();
    rotation.Orthonormalize();
    return rotation;
}

bool IsAlternateZOn()
{
    return g_Game.GetDebugMenu().m_AlternateZInterface.GetValue();
}

// The hyperspace exit radius as the active player's research stretches it.
float GetExitRadius(const IOrbitBody& body)
{
    // Without an active player, or one without a player part, the unmodified radius stands. The
    // well's disc, its exit ring and the trimming of phase lanes take their radius from here, so a
    // lane goes on ending at the edge of the disc when research changes the multiplier.
    float radius = body.GetHyperspaceExitRadius();
    if (const Entity* pActive = g_Game.GetGalaxy().GetPlayerSystem().GetActivePlayer())
    {
        if (const IPlayer* pPlayer = pActive->GetIPlayerPtr())
        {
            radius *= pPlayer->GetResearchFloatModifierMultiplier(
                ResearchFloatModifierType::HyperspaceExitDistanceAdjustment);
        }
    }
    return radius;
}

// The star of the body's system is drawn as a mesh at the camera's distance.
bool IsSystemStarShown(const Entity& body)
{
    // A star counts as its own system's star; other bodies look theirs up through their parents.
    const Entity* pStar = body.GetIStarPtr() != nullptr ? &body : IChild::GetEntityStar(&body);
    const IMesh* pMesh = pStar != nullptr ? pStar->GetIMeshPtr() : nullptr;
    // A missing star or a star without a mesh counts as shown, so a body outside a star system
    // keeps its well. Otherwise the star's mesh visibility for the main view decides for the whole
    // system.
    return pMesh == nullptr || pMesh->GetMeshVisibility().IsNear(MAIN_VIEW_CAMERA);
}

} // namespace

// Removes the part of the direction that runs along up and normalizes the rest, which needs up to
// be of unit length. With up (0, 1, 0), the direction (3, 7, 4) becomes (3, 0, 4) and then (0.6,
// 0, 0.8).
Vector3 MoveToLines::GetAcross(const Vector3& direction, const Vector3& up)
{
    Vector3 across = direction - up * Vector3::GetDot(direction, up);
    // The limit applies to the squared length, so a remainder of 0.001 or shorter counts as
    // running along up. Normalizing something that small would give an unstable direction, or a
    // division by zero when it is exactly zero.
    if (across.GetLengthSquared() > 1.0e-6f)
    {
        return across.GetNormalized();
    }
    across = Vector3::GetCross(up, Vector3(1.0f, 0.0f, 0.0f));
    // The cross product with the x axis vanishes when up itself runs along x. The z axis then
    // cannot be parallel to up as well, so the second product is sure to give a usable direction
    // for a unit up.
    if (across.GetLengthSquared() < 1.0e-6f)
    {
        across = Vector3::GetCross(up, Vector3(0.0f, 0.0f, 1.0f));
    }
    return across.GetNormalized();
}

float MoveToLines::GetAimedAbilityMarkerRadius(int instantActionType, float rangeAtLevel, float impulse, float mineMass,
                                               float fighterRadius, float userRadius)
{
    switch (instantActionType)
    {
        case BuffInstantActionType::CreateStarBase:
            return rangeAtLevel;
        case BuffInstantActionType::CreateSpaceMine:
            // An impulse of 500 on a mine of mass 10 gives a radius of 50. The caller leaves the
            // mass at 0 when the mine's reference entity or its rigid body cannot be found, and
            // the user's radius then stands in for the division by zero.
            return mineMass > 0.0f ? impulse / mineMass : userRadius;
        case BuffInstantActionType::ConvertSquadMembersToMines:
            return fighterRadius;
        default:
            return userRadius;
    }
}

bool MoveToLines::IsAsteroidFreeForExtractor(int asteroidResource, int extractionResource, bool hasExtractor)
{
    return asteroidResource == extractionResource && !hasExtractor;
}

float MoveToLines::GetHalfChord(float radius, float height)
{
    const float h = Math::Abs(height);
    // Pythagoras on the sphere's cross-section: radius 5 at height 3 gives sqrt(25 - 9) = 4. The
    // sign of the height does not matter, and a height equal to or beyond the radius gives 0
    // without taking the root of a negative number.
    return h < radius ? Math::Sqrt(radius * radius - h * h) : 0.0f;
}

MoveToLines::WellRings MoveToLines::GetWellRings(float inner, float exit, float outer, float height, bool isAlternateZ)
{
    WellRings rings{inner, exit, outer};
    // At height 0 the cuts equal the full radii, so the rings are left as given. At height 300 an
    // exit radius of 500 shrinks to 400, while an inner radius of 200 becomes 0 because the plane
    // passes above that sphere, and callers that test for a positive radius then skip the ring.
    if (isAlternateZ && height != 0.0f)
    {
        rings.inner = GetHalfChord(inner, height);
        rings.exit = GetHalfChord(exit, height);
        rings.outer = GetHalfChord(outer, height);
    }
    return rings;
}

float MoveToLines::GetFacingDiscRadius(float sphereRadius, float distance)
{
    // d tan(asin(r / d)) = r / sqrt(1 - (r / d)^2); from inside the sphere there is no outline.
    if (distance <= sphereRadius || distance <= 0.0f)
    {
        return 0.0f;
    }
    const float ratio = sphereRadius / distance;
    // A sphere of radius 3 seen from a distance of 5 has the ratio 0.6, whose arcsine has the
    // tangent 0.75, so the outline measures 3.75. It is larger than the sphere's radius because
    // the touching lines of sight meet the sphere in front of its centre. The guard above keeps
    // the ratio below 1, where the tangent is finite.
    return distance * Math::Tan(Math::ASin(ratio));
}

void MoveToLines::GetTacticalGridLines(float extent, float spacing, std::vector<float>& lines)
{
    // The list is emptied before the checks, so a caller that reuses its vector finds it empty,
    // not holding old lines, when there is no grid to draw.
    lines.clear();
    if (extent <= 0.0f || spacing <= 0.0f)
    {
        return;
    }
    const int count = static_cast<int>(std::ceil(extent / spacing));
    // Fewer than two lines bound no grid cell, and a count of 1 would make the step below divide
    // by zero.
    if (count < 2)
    {
        return;
    }
    const float step = 2.0f * extent / static_cast<float>(count - 1);
    // Evenly spread from -extent to extent, an odd count has its middle line at 0, and half a step
    // moves it off. Either way the two lines nearest the centre lie at plus and minus half a step.
    // DrawTacticalGrid relies on that: the edge across the middle has both ends inside the empty
    // circle or both outside.
    const float shift = count % 2 == 1 ? -0.5f * step : 0.0f;
    for (int k = 0; k < count; ++k)
    {
        lines.push_back(static_cast<float>(k) * step - extent + shift);
    }
}

float MoveToLines::PushOutOfCircle(float along, float across, float radius)
{
    // In a circle of radius 50, a corner at 10 along a line that passes 30 from the centre moves
    // out to 40, the half chord there. A corner at 60 stays, since it already lies beyond the
    // edge. The sign is put back afterwards so the corner stays on its own side; 0 counts as
    // positive.
    const float edge = GetHalfChord(radius, across);
    const float pushed = std::max(Math::Abs(along), edge);
    return along < 0.0f ? -pushed : pushed;
}

void MoveToLines::TrimLaneShares(float& ownShare, float& otherShare, float trim, float length)
{
    if (length <= 0.0f)
    {
        return;
    }
    // The trimmed fraction is capped at the end's own share, so that share can drop to 0 but not
    // below it. With shares 0.5 and 0.4 on a lane of length 100, a trim of 20 gives t = 0.2, which
    // leaves 0.3 / 0.8 = 0.375 and 0.4 / 0.8 = 0.5 of what remains.
    const float t = std::min(ownShare, trim / length);
    // At t = 1 the end's own share covers the full lane and the trim takes it all. Nothing is left
    // to rescale against, so both shares stay as they are and the division by zero is avoided.
    if (t < 1.0f)
    {
        ownShare = (ownShare - t) / (1.0f - t);
        otherShare = otherShare / (1.0f - t);
    }
}

bool MoveToLines::IsLaneGapShown(const LaneShares& shares)
{
    // The tolerance absorbs rounding in the shares: 0.6 and 0.4 leave no gap even when their float
    // sum is slightly off 1, while 0.3 and 0.4 leave a stretch of 0.3 to draw.
    return Math::Abs(1.0f - shares.fromA - shares.fromB) >= 0.01f;
}

// While this is null, DrawGravityWellDisc draws nothing, and the rings and the grid still appear.
FileTexture* MoveToRenderer::s_pGravityWellTexture = nullptr;

// Draws in two independent steps: the textured disc when the interface shows the body's well, then
// the rings and grid when the tactical grid is shown for the current action mode. Positions are
// relative to the camera. Bodies whose system star is too far to be drawn as a mesh are left out
// altogether.
void MoveToRenderer::RenderGravityWell(Entity& entity, int pass)
{
    const IOrbitBody* pBody = entity.GetIOrbitBodyPtr();
    if (pass != 1 || pBody == nullptr || !IsSystemStarShown(entity))
    {
        return;
    }
    const GalaxyCamera& camera = g_CameraSystem.GetGalaxyCamera(CameraID::MainView);
    const Vector3 center = GetCameraRelative(camera, IRender::GetEntityBasis(&entity, true).position);
    const Matrix33 rotation = GetWellRotation(*pBody);
    const float exitRadius = GetExitRadius(*pBody);
    if (g_UserInterface.IsGravityWellShown(&entity))
    {
        // The disc takes its full side length, hence twice the radius. An exit radius of 1000
        // gives a side of 2014 with the enlargement.
        DrawGravityWellDisc(camera, center, rotation, 2.0f * exitRadius * MoveToLines::WELL_DISC_SCALE, 1.0f);
    }
    const UserActionMode::Enum mode = g_UserActionSystem.GetActionState().mode;
    if (!g_UserInterface.IsTacticalGridShown(mode, &entity))
    {
        return;
    }
    const float height = g_UserInterface.GetPlaneHeight(&entity, mode);
    const float moveArea = pBody->GetMoveAreaRadius();
    float inner = entity.GetISpatialPtr() != nullptr ? entity.GetISpatialPtr()->GetSpatialRadius() : 0.0f;
    float outer = moveArea;
    const UserActionSystem::ActionState& state = g_UserActionSystem.GetActionState();
    if (mode == UserActionMode::PlacePlanetModule && state.pPlanet == &entity && entity.GetIPlanetPtr() != nullptr)
    {
        // A module stands in its planet's placement band, a little inside its edges.
        inner = entity.GetIPlanetPtr()->modules.GetNearCursorPlacementDistance(state.moduleType);
        outer = entity.GetIPlanetPtr()->modules.GetFarCursorPlacementDistance(state.moduleType);
    }
    // A body without a mesh has no edge to ring, wormholes excepted. This comes after the
    // placement band is chosen, so it clears the band's inner edge too. With 0 the inner ring is
    // skipped and the grid runs right up to the centre.
    if (entity.GetIMeshPtr() == nullptr && !pBody->IsWormhole())
    {
        inner = 0.0f;
    }
    // Needs a height other than 0 as well as the setting, so a plane at the well's own level is
    // drawn in the ordinary way and its rings keep the range colour.
    const bool isAlternateZ = IsAlternateZOn() && height != 0.0f;
    const MoveToLines::WellRings rings = MoveToLines::GetWellRings(inner, exitRadius, outer, height, isAlternateZ);
    const Color rangeColor = g_HUDColor.GetPlanetRangeColor(PlanetRangeKind::HyperspaceStart, 1.0f);
    const Color gridColor = g_HUDColor.GetTravelGridPlanetColor();
    const Color ringColor = isAlternateZ ? gridColor : rangeColor;
    // The inner and exit rings and the grid move with the chosen height. The move area's circle
    // further down is drawn around the unraised centre, so it marks the well's own plane for
    // comparison.
    const Vector3 raised = center + rotation.GetUp() * height;
    if (isAlternateZ)
    {
        // The move area is a sphere: its outline as the camera sees it, over a disc.
        const float distance = center.GetLength();
        const float facing = MoveToLines::GetFacingDiscRadius(moveArea, distance);
        if (facing > 0.0f)
        {
            Matrix33 facingRotation = camera.GetBasis().rotation;
            // Turns the camera's axes so that the outline, which lies across the up axis, faces
            // the viewer. Two rows trade places and one changes sign, which keeps the determinant
            // and so a proper rotation. The next step must read its row from the camera's basis,
            // because row 1 of the copy has already been overwritten here.
            facingRotation.SetRow(1, facingRotation.GetRow(2) * -1.0f);
            facingRotation.SetRow(2, camera.GetBasis().rotation.GetRow(1));
            DrawGravityWellDisc(camera, center, facingRotation, 2.0f * facing * MoveToLines::WELL_DISC_SCALE, 1.0f);
            DrawPolygon(camera, center, facingRotation.GetForward(), facingRotation.GetUp(), facing,
                        MoveToLines::CIRCLE_POINTS, rangeColor);
        }
        // The raised outer cut gets a ring just in this mode. Otherwise the outer radius serves as
        // the grid's extent alone.
        DrawPolygon(camera, raised, rotation.GetForward(), rotation.GetUp(), rings.outer, MoveToLines::CIRCLE_POINTS,
                    ringColor);
    }
    if (rings.inner > 0.0f)
    {
        DrawPolygon(camera, raised, rotation.GetForward(), rotation.GetUp(), rings.inner, MoveToLines::CIRCLE_POINTS,
                    ringColor);
    }
    if (rings.exit > 0.0f)
    {
        DrawPolygon(camera, raised, rotation.GetForward(), rotation.GetUp(), rings.exit, MoveToLines::CIRCLE_POINTS,
                    ringColor);
    }
    DrawPolygon(camera, center, rotation.GetForward(), rotation.GetUp(), moveArea, MoveToLines::CIRCLE_POINTS,
                rangeColor);
    DrawTacticalGrid(camera, raised, rotation, rings.outer, rings.inner, gridColor);
}

// Shows the order a click would give now. An entity under the cursor gets lines to it, through the
// wells on the way if there is a route. A point in space gets a rally triangle, or a line that
// stops at a circle, and within the current well two more lines that show the point's offset. An
// ability replaces the circle's radius and may refuse the point.
void MoveToRenderer::RenderOrderPreview(int pass)
{
    const UserActionSystem::ActionState& state = g_UserActionSystem.GetActionState();
    const UserActionMode::Enum mode = state.mode;
    const bool isRally = mode == UserActionMode::SetRallyPoint;
    const bool isAbility = mode == UserActionMode::UseAbility;
    if (pass != 1 || (mode != UserActionMode::Move && !isRally && !isAbility))
    {
        return;
    }
    // An ability aimed at a point previews where it would act; one aimed at an entity shows nothing.
    const Entity* const pAbilityEntity =
        isAbility ? g_UserActionSystem.GetAbilityInSlot(state.pAbilityUser, state.abilityIndex) : nullptr;
    const IAbility* const pAbility = pAbilityEntity != nullptr ? pAbilityEntity->GetIAbilityPtr() : nullptr;
    // The slot can be empty or hold something without an ability part, so the null test has to
    // come before the question about its target.
    if (isAbility && (pAbility == nullptr || !pAbility->NeedsPositionTarget()))
    {
        return;
    }
    // What a click now would complete: the point or entity under the cursor, for the first of the
    // selection that the order moves, or the ability's user.
    const CursorPoint point = g_UserInterface.ComputeCursorPoint(mode, g_UserInterface.GetReferenceOrbitBody());
    const Entity* const pFirst = isAbility ? state.pAbilityUser : point.pActor;
    const Entity* const pTarget = point.pReference;
    if (pFirst == nullptr || pTarget == nullptr || pFirst->GetGalaxy() == nullptr)
    {
        return;
    }
    const GalaxyCamera& camera = g_CameraSystem.GetGalaxyCamera(CameraID::MainView);
    const Vector3 start = GetCameraRelative(camera, IRender::GetEntityBasis(pFirst, true).position);
    const Vector3 targetCenter = GetCameraRelative(camera, IRender::GetEntityBasis(pTarget, true).position);
    if (!point.isPointInSpace)
    {
        const int kind = isRally ? TravelLineKind::RallyPoint : TravelLineKind::TargetPosition;
        const Color base = g_HUDColor.GetTravelLineBaseColor(kind, 1.0f);
        const Color pulse = g_HUDColor.GetTravelLinePulseColor(kind, 1.0f);
        const Entity* const pFrom = IChild::GetEntityOrbitBody(pFirst);
        const Entity* const pTo =
            pTarget->GetIOrbitBodyPtr() != nullptr ? pTarget : IChild::GetEntityOrbitBody(pTarget);
        // With no well on one side, or both in the same one, there is no lane to follow. A single
        // plain line joins the two.
        if (pFrom == nullptr || pTo == nullptr || pFrom == pTo)
        {
            DrawTravelLine(camera, start, targetCenter, 1, base, pulse, false);
            return;
        }
        // Through the systems of the phase-lane route the order would take; with none, a pulsing line
        // straight to the target.
        std::vector<Entity*> route;
        // The route is usable only on success; a failed search falls through to the straight
        // pulsing line, which thereby tells the player that no lanes lead there.
        if (!FindPreviewRoute(*pFirst, *pTo, route))
        {
            DrawTravelLine(camera, start, targetCenter, 0, base, pulse, true);
            return;
        }
        Vector3 from = start;
        for (const Entity* pWell : route)
        {
            // Intermediate legs end at the centres of the wells, but the last one ends at the
            // target itself, which may be a ship or structure somewhere in the destination well.
            // Each leg starts where the previous one ended.
            const Vector3 to =
                pWell == pTo ? targetCenter : GetCameraRelative(camera, IRender::GetEntityBasis(pWell, true).position);
            DrawTravelLine(camera, from, to, 1, base, pulse, false);
            from = to;
        }
        return;
    }
    const Matrix33& wellRotation = IRender::GetEntityBasis(pTarget, true).rotation;
    const Vector3 up = wellRotation.GetUp();
    const Vector3 position = GetCameraRelative(camera, UserInterface::GetCursorPointPosition(point));
    if (isRally)
    {
        DrawRallyMarker(camera, position, MoveToLines::RALLY_MARKER_SIZE, targetCenter, up,
                        g_HUDColor.GetTravelLinePulseColor(TravelLineKind::RallyPoint, 1.0f));
        return;
    }
    // The marker is as large as the entity that would move there. An ability may replace this
    // radius with that of its effect.
    float radius = pFirst->GetISpatialPtr() != nullptr ? pFirst->GetISpatialPtr()->GetSpatialRadius() : 0.0f;
    bool isInvalid = false;
    if (isAbility)
    {
        radius = RenderAimedAbilityPreview(*pAbility, *pFirst, *pTarget, UserInterface::GetCursorPointOffset(point),
                                           position, wellRotation, radius, isInvalid);
    }
    const bool isInWell = IChild::GetEntityOrbitBody(pFirst) == pTarget;
    const int kind = isInWell ? TravelLineKind::ArbitraryPosition : TravelLineKind::ArbitraryPositionPlaneOffset;
    // A point where the ability may not act shows in the refusing colour.
    const Color base = isInvalid ? g_HUDColor.GetNegativeColor(1.0f) : g_HUDColor.GetTravelLineBaseColor(kind, 1.0f);
    const Color pulse = isInvalid ? base : g_HUDColor.GetTravelLinePulseColor(kind, 1.0f);
    MoveToLines::OrderLeg leg;
    leg.from = start;
    leg.to = position;
    leg.travelLineKind = kind;
    leg.isOfLastOrder = true;
    leg.isLastLegOfLastOrder = true;
    // The leg is passed as the last of the last order and as emphasised, which gives it the
    // destination treatment and the pulse. Just the shortening, style and pulse are taken from the
    // result; the circle itself is drawn separately below.
    const MoveToLines::OrderLinePiece piece = MoveToLines::LayOutLeg(leg, radius, true);
    const Vector3 across = MoveToLines::GetAcross(position - start, up);
    const Vector3 flat = (position - start) - up * Vector3::GetDot(position - start, up);
    // Compares the distance across the well's plane with the shortening. With a shortening of 50
    // and a start 40 away, the line's end would be pulled back past its start and point the wrong
    // way, so it is left out and the circle stands alone.
    if (flat.GetLength() > piece.shortening)
    {
        DrawTravelLine(camera, start, position - across * piece.shortening, piece.style, base, pulse, piece.isPulsing);
    }
    DrawPolygon(camera, position, across, up, radius, MoveToLines::CIRCLE_POINTS, base);
    if (isInWell && !IsAlternateZOn())
    {
        // How far the point lies across the well's plane and above it.
        const Color offsetColor = g_HUDColor.GetTravelLineBaseColor(TravelLineKind::ArbitraryPositionPlaneOffset, 1.0f);
        // Subtracting the part along up drops the point onto the well's plane. The two lines then
        // run from the well's centre out to that foot point and from there up or down to the
        // position.
        const Vector3 onPlane =
            targetCenter + (position - targetCenter) - up * Vector3::GetDot(position - targetCenter, up);
        // Offsets of up to half the marker's radius would be hidden in the circle. With a radius
        // of 50, a point 300 out and 20 above the plane shows the line along the plane but not the
        // upright one.
        if ((onPlane - targetCenter).GetLength() > 0.5f * radius)
        {
            DrawTravelLine(camera, targetCenter, onPlane, 0, offsetColor, offsetColor, false);
        }
        if ((position - onPlane).GetLength() > 0.5f * radius)
        {
            DrawTravelLine(camera, onPlane, position, 0, offsetColor, offsetColor, false);
        }
    }
}

bool MoveToRenderer::FindPreviewRoute(const Entity& traveller, const Entity& destination, std::vector<Entity*>& route)
{
    // Cleared first, so the early return also leaves an empty route. The search starts from the
    // well the traveller is in and uses the active player's view, whoever owns the traveller.
    route.clear();
    Galaxy* const pGalaxy = traveller.GetGalaxy();
    const Entity* const pSource = IChild::GetEntityOrbitBody(&traveller);
    const Entity* const pPlayer = pGalaxy != nullptr ? pGalaxy->GetPlayerSystem().GetActivePlayer() : nullptr;
    if (pSource == nullptr || pPlayer == nullptr)
    {
        return false;
    }
    // The active player's route between the two wells, from a search of its own: the galaxy's finder
    // keeps a per-tick cache that the drawing stays out of.
    PathFinder finder(pGalaxy->GetPathFinder().GetWorld());
    // The finder is new on each call and has to be sized before the search, here for the number of
    // stars and planets in the galaxy, since those are the wells a route can pass through.
    finder.PrepareForGame(pGalaxy->GetEntityListOfType(EntityType::Star).Size() +
                          pGalaxy->GetEntityListOfType(EntityType::Planet).Size());
    PathFinder::Params params;
    params.Setup(finder.GetWorld(), &destination, pPlayer, pSource);
    // The search fills the route before it is tested for being empty. A search that succeeds
    // without any well to jump to counts as no route, so callers can rely on at least one entry
    // when this gives true.
    return finder.FindPath(&route, params) == PathFinder::Found && !route.empty();
}

float MoveToRenderer::RenderAimedAbilityPreview(const IAbility& ability, const Entity& user, const Entity& well,
                                                const Vector3& offset, const Vector3& position,
                                                const Matrix33& wellRotation, float userRadius, bool& isInvalid)
{
    const BuffInstantAction& action = ability.GetDefinition().m_buffApplyAction;
    // An ability that has not been learned can report a negative level; clamping it to 0 keeps the
    // table lookup at the first entry.
    const int level = std::max(ability.GetLevel(UISimulationContext::UI), 0);
    const Entity* const pCreated =
        action.entityTypeToCreate.IsValid() ? EntityReferences::GetReferenceEntity(action.entityTypeToCreate) : nullptr;
    float mineMass = 0.0f;
    if (action.buffInstantActionType == BuffInstantActionType::CreateSpaceMine && pCreated != nullptr &&
        pCreated->GetIRigidBodyPtr() != nullptr)
    {
        mineMass = pCreated->GetIRigidBodyPtr()->GetMass();
    }
    // Starts as the user's own radius, which stays in force when the user is no squad or when its
    // fighter's reference entity or spatial part cannot be found.
    float fighterRadius = userRadius;
    if (const ISquad* const pSquad = user.GetISquadPtr())
    {
        const EntityDefName& fighter = pSquad->GetSquadDefinition().fighterEntityDef;
        const Entity* const pFighter = fighter.IsValid() ? EntityReferences::GetReferenceEntity(fighter) : nullptr;
        if (pFighter != nullptr && pFighter->GetISpatialPtr() != nullptr)
        {
            fighterRadius = pFighter->GetISpatialPtr()->GetSpatialRadius();
        }
    }
    const float radius =
        MoveToLines::GetAimedAbilityMarkerRadius(action.buffInstantActionType, action.range.GetValueAtLevel(level),
                                                 action.impulse, mineMass, fighterRadius, userRadius);
    if (action.buffInstantActionType == BuffInstantActionType::CreateStarBase)
    {
        // The star base needs room in the well; its guns' reach shows where it would stand.
        isInvalid = well.GetIOrbitBodyPtr() != nullptr ? !ability.HasRoomForStarBase(false, const_cast<Entity*>(&well),
                                                                                     offset, UISimulationContext::UI)
                                                       : &well != &user;
        if (pCreated != nullptr)
        {
            DrawWeaponRangeAt(*pCreated, position, wellRotation, 1.0f);
        }
    }
    return radius;
}

// The first corner points away from the origin, which the caller sets to the well's centre, so the
// triangle shows the direction outward. A target straight above the centre has no such direction
// and takes the fallback in GetAcross.
void MoveToRenderer::DrawRallyMarker(const GalaxyCamera& camera, const Vector3& target, float size,
                                     const Vector3& origin, const Vector3& up, const Color& color)
{
    DrawPolygon(camera, target, MoveToLines::GetAcross(target - origin, up), up, size, MoveToLines::TRIANGLE_POINTS,
                color);
}

// Works in stages that need more and more. The band's two edges show as soon as a planet is being
// built on. The module's own circle and reach, and those of its neighbours, also need its
// definition and a cursor point in this planet's space. The asteroid rings come last and are for
// extractors.
void MoveToRenderer::RenderPlacementPreview(int pass)
{
    const UserActionSystem::ActionState& state = g_UserActionSystem.GetActionState();
    Entity* const pPlanetEntity = state.pPlanet;
    if (pass != 1 || state.mode != UserActionMode::PlacePlanetModule || pPlanetEntity == nullptr ||
        pPlanetEntity->GetIPlanetPtr() == nullptr || pPlanetEntity->GetIOrbitBodyPtr() == nullptr)
    {
        return;
    }
    const PlanetModules& modules = pPlanetEntity->GetIPlanetPtr()->modules;
    const IPlanetModuleDefinition* pDefinition = modules.GetModuleDefinition(state.moduleType);
    const GalaxyCamera& camera = g_CameraSystem.GetGalaxyCamera(CameraID::MainView);
    const Matrix33 rotation = GetWellRotation(*pPlanetEntity->GetIOrbitBodyPtr());
    const float height = g_UserInterface.GetPlaneHeight(pPlanetEntity, state.mode);
    const Vector3 raised =
        GetCameraRelative(camera, IRender::GetEntityBasis(pPlanetEntity, true).position) + rotation.GetUp() * height;
    // The exit radius is of no use here and is passed as 0, which stays 0 at any height. Near and
    // far edges shrink to their cuts at the plane's height when the alternate interface is on.
    const MoveToLines::WellRings band =
        MoveToLines::GetWellRings(modules.GetNearPlacementDistance(state.moduleType), 0.0f,
                                  modules.GetFarPlacementDistance(state.moduleType), height, IsAlternateZOn());
    const Color highlight = g_HUDColor.GetHighlightColor(1.0f);
    DrawPolygon(camera, raised, rotation.GetForward(), rotation.GetUp(), band.inner, MoveToLines::CIRCLE_POINTS,
                highlight);
    DrawPolygon(camera, raised, rotation.GetForward(), rotation.GetUp(), band.outer, MoveToLines::CIRCLE_POINTS,
                highlight);
    const CursorPoint point = g_UserInterface.ComputeCursorPoint(state.mode, g_UserInterface.GetReferenceOrbitBody());
    // Everything below reads the definition without testing it again, so this check has to stay
    // ahead of it. It also drops cursor points that belong to another body or that rest on an
    // entity.
    if (pDefinition == nullptr || point.pReference != pPlanetEntity || !point.isPointInSpace)
    {
        return;
    }
    // Where the module would stand, green where it may be built and red where it may not.
    const GalaxyPosition position = UserInterface::GetCursorPointPosition(point);
    // Two conditions must hold: the planet accepts the module at this position, and an extractor
    // has some entity under the cursor. Other modules may stand in empty space, so for them the
    // second test passes by itself.
    const bool isBuildable =
        modules.GetCanBuildModuleStatusAtPosition(state.moduleType, position, false, false, false, nullptr) ==
            CanBuildPlanetModuleStatus::CAN_BUILD &&
        (g_UserInterface.GetEntityUnderCursor() != nullptr || !pDefinition->IsExtractor());
    // The kind as it would stand there: its placement radius and its reach. A space mine's radius is
    // the one its planet-module part gives.
    const Vector3 center = GetCameraRelative(camera, position);
    const Entity* const pReference = EntityReferences::GetReferenceEntity(state.moduleType);
    const IPlanetModule* const pReferenceModule = pReference != nullptr ? pReference->GetIPlanetModulePtr() : nullptr;
    const float placementRadius =
        pDefinition->planetModuleRoleType == PlanetModuleRoleType::SPACEMINE && pReferenceModule != nullptr
            ? pReferenceModule->GetPlacementRadius()
            : pDefinition->placementRadius;
    DrawPolygon(camera, center, rotation.GetForward(), rotation.GetUp(), placementRadius, MoveToLines::CIRCLE_POINTS,
                isBuildable ? g_HUDColor.GetPositiveColor(1.0f) : g_HUDColor.GetNegativeColor(1.0f));
    if (pReference != nullptr)
    {
        DrawWeaponRangeAt(*pReference, center, rotation, 1.0f);
        // RenderModuleAbilityRangeAt returns at once unless the role is the module's own. As a
        // module has one role and the four listed differ, at most one of these calls draws a
        // circle.
        for (const PlanetModuleRoleType::Enum role : MODULE_RANGE_ROLES)
        {
            RenderModuleAbilityRangeAt(*pReference, center, rotation, role, 1.0f);
        }
    }
    // The planet's modules of the same role show how far theirs reach.
    const EntityList& placed = modules.GetAllModules();
    for (EntityList::ConstIterator it = placed.Begin(); it != placed.End(); ++it)
    {
        const IPlanetModule* pModule = (*it)->GetIPlanetModulePtr();
        // Comparing roles instead of exact types lets different kinds of module that serve the
        // same purpose show their reach together, which helps in spacing out the new one.
        if (pModule == nullptr || pModule->GetDefinition().planetModuleRoleType != pDefinition->planetModuleRoleType)
        {
            continue;
        }
        DrawWeaponRange(**it, MoveToLines::PLACED_MODULE_RANGE_ALPHA);
        for (const PlanetModuleRoleType::Enum role : MODULE_RANGE_ROLES)
        {
            RenderModuleAbilityRange(**it, role, MoveToLines::PLACED_MODULE_RANGE_ALPHA);
        }
    }
    // An extractor's preview rings the planet's resource asteroids: green where one of its kind is free.
    if (!pDefinition->IsExtractor())
    {
        return;
    }
    const IParent* const pParent = pPlanetEntity->GetIParentPtr();
    if (pParent == nullptr)
    {
        return;
    }
    const EntityList& asteroids = pParent->GetResourceAsteroids();
    for (EntityList::ConstIterator it = asteroids.Begin(); it != asteroids.End(); ++it)
    {
        const IResourceAsteroid* const pAsteroid = (*it)->GetIResourceAsteroidPtr();
        const ISpatial* const pSpatial = (*it)->GetISpatialPtr();
        if (pAsteroid == nullptr || pSpatial == nullptr)
        {
            continue;
        }
        const bool isFree = MoveToLines::IsAsteroidFreeForExtractor(
            static_cast<int>(pAsteroid->GetDefinition().resource),
            static_cast<int>(pDefinition->resourceExtractionType), pAsteroid->GetExtractor() != nullptr);
        const GalaxyBasis& basis = IRender::GetEntityBasis(*it, true);
        // The ring lies in the asteroid's own plane, not the well's, and at twice its radius it
        // stands clear of the rock: an asteroid of radius 30 gets a ring of 60.
        DrawPolygon(camera, GetCameraRelative(camera, basis.position), basis.rotation.GetForward(),
                    basis.rotation.GetUp(), 2.0f * pSpatial->GetSpatialRadius(), MoveToLines::CIRCLE_POINTS,
                    isFree ? g_HUDColor.GetPositiveColor(1.0f) : g_HUDColor.GetNegativeColor(1.0f));
    }
}

void MoveToRenderer::DrawGravityWellDisc(const GalaxyCamera& camera, const Vector3& center, const Matrix33& rotation,
                                         float side, float alpha)
{
    if (s_pGravityWellTexture == nullptr || side <= 0.0f)
    {
        return;
    }
    // The disc lies in the well's plane; seen from below its face turns to the camera.
    Billboard::Axes axes{rotation.GetCross(), rotation.GetForward()};
    // The centre is relative to the camera, so a positive product means the well lies in the up
    // direction and the camera is beneath its plane. With the camera 100 below, the product is
    // 100. Reversing one of the two axes reverses the winding of the quad, which keeps its front
    // towards the camera.
    if (Vector3::GetDot(rotation.GetUp(), center) > 0.0f)
    {
        axes.up = axes.up * -1.0f;
    }
    // The lines are being collected in an open batch of the 2D drawer. It has to be closed before
    // the 3D drawer starts and opened again at the end, because the callers go on drawing lines.
    // So the function expects an open batch and leaves one behind.
    g_Prim2D.EndLines();
    g_Prim3D.Start(Primative::TRIANGLE, camera.GetViewProjection(), PipelineEffectID::PARTICLE_ADDITIVE,
                   s_pGravityWellTexture);
    Billboard::Render(center, axes, Billboard::GetAnchorOffsets(Billboard::ANCHOR_CENTER), side, side,
                      Color(1.0f, 1.0f, 1.0f, alpha));
    g_Prim3D.Stop();
    g_Prim2D.BeginLines();
}

// Builds a square grid by running through the same positions in both directions, one short edge at
// a time. That lets an edge be left out, shortened or faded by its own distance from the centre.
// The cost grows with the square of the line count: 10 lines give 10 * 9 * 2 = 180 edges, each
// sent as a draw of its own.
void MoveToRenderer::DrawTacticalGrid(const GalaxyCamera& camera, const Vector3& center, const Matrix33& rotation,
                                      float extent, float innerRadius, const Color& color)
{
    std::vector<float> lines;
    MoveToLines::GetTacticalGridLines(extent, g_CameraSystem.GetOverlayDef().tacticalGridLineSpacing, lines);
    if (lines.empty() || color.a <= 0.0f)
    {
        return;
    }
    const Vector3 right = rotation.GetCross();
    const Vector3 forward = rotation.GetForward();
    GalaxyBasis basis;
    // Adds the camera's position back to get the centre's place in the galaxy. The transform is
    // built from it, so edge points are given relative to the well's centre, and the near-plane
    // test has to add the origin itself.
    basis.position = camera.GetPosition() + center;
    const Matrix44 transform = camera.GetWorldViewProjection(basis);
    const GalaxyPosition origin = basis.position;
    const MoveToLines::VisibleTest isVisible = [&camera, &origin](const Vector3& point)
    { return camera.IsBeyondNearPlane(origin + point); };
    // Full strength at the inner radius, falling evenly to 0 at the extent. With 100 and 500, a
    // corner 300 from the centre gets half the colour's alpha. The clamp holds corners beyond the
    // extent at 0.
    const auto alphaAt = [&](float x, float y)
    { return color.a * Math::InterpolateLinearClamped(1.0f, innerRadius, 0.0f, extent, Math::Sqrt(x * x + y * y)); };
    const float radiusSquared = innerRadius * innerRadius;
    // One edge along the line at "across": from "a" to "b" along it, pushed out of the empty centre.
    const auto drawEdge = [&](float a, float b, float across, bool isAlongRight)
    {
        // Squared distances spare a root for each corner. A corner exactly on the circle counts as
        // outside.
        const bool isAInside = a * a + across * across < radiusSquared;
        const bool isBInside = b * b + across * across < radiusSquared;
        if (isAInside && isBInside)
        {
            return;
        }
        if (isAInside)
        {
            a = MoveToLines::PushOutOfCircle(a, across, innerRadius);
        }
        if (isBInside)
        {
            b = MoveToLines::PushOutOfCircle(b, across, innerRadius);
        }
        const Vector3 along = isAlongRight ? right : forward;
        const Vector3 side = isAlongRight ? forward : right;
        const Vector3 from = along * a + side * across;
        const Vector3 to = along * b + side * across;
        std::vector<Vector3> strip;
        // With a sample count of 1 the samples are just the two ends, so an edge is kept whole or
        // dropped. Grid edges are short enough for that. On success the strip holds exactly two
        // points, which the indexing below depends on.
        if (!MoveToLines::ClipSegment(from, to, 1, isVisible, strip, true))
        {
            return;
        }
        Color edgeColor = color;
        // The edge is drawn in one colour, so it takes the mean of its ends: 0.5 and 0.25 give
        // 0.375. The ends are measured after they were pushed out of the circle.
        edgeColor.a = 0.5f * (alphaAt(a, across) + alphaAt(b, across));
        if (edgeColor.a <= 0.0f)
        {
            return;
        }
        const float points[2][3] = {{strip[0].x, strip[0].y, strip[0].z}, {strip[1].x, strip[1].y, strip[1].z}};
        g_Prim2D.RenderLinesTransformed(points, 2, transform, edgeColor);
    };
    for (const float across : lines)
    {
        for (size_t k = 0; k + 1 < lines.size(); ++k)
        {
            drawEdge(lines[k], lines[k + 1], across, true);
            drawEdge(lines[k], lines[k + 1], across, false);
        }
    }
}

void MoveToRenderer::RenderModuleAbilityRanges(const Entity& entity)
{
    const IPlanetModule* pModule = entity.GetIPlanetModulePtr();
    // Unlike a weapon's range, a module ability's range is limited to the active player's own
    // modules. The null test comes first, which spares the input and owner lookups for the many
    // entities that are no modules.
    if (pModule == nullptr || !UserInterface::Environment().IsInputDown(UserInputID::ShowWeaponRanges) ||
        IPlayerOwned::GetEntityPlayerOwnerIndex(&entity) != g_Game.GetGalaxy().GetPlayerSystem().GetActivePlayerIndex())
    {
        return;
    }
    const float alpha = IsEmphasised(entity) ? 1.0f : MoveToLines::MODULE_RANGE_ALPHA;
    for (const PlanetModuleRoleType::Enum role : MODULE_RANGE_ROLES)
    {
        RenderModuleAbilityRange(entity, role, alpha);
    }
}

void MoveToRenderer::RenderModuleAbilityRange(const Entity& entity, int roleType, float alpha)
{
    const GalaxyCamera& camera = g_CameraSystem.GetGalaxyCamera(CameraID::MainView);
    const Entity* pWell = IChild::GetEntityOrbitBody(&entity);
    // The circle lies in the plane of the well the module stands in, however the module itself is
    // turned. Outside a well the entity's own rotation has to serve.
    RenderModuleAbilityRangeAt(entity, GetCameraRelative(camera, IRender::GetEntityBasis(&entity, true).position),
                               IRender::GetEntityBasis(pWell != nullptr ? pWell : &entity, true).rotation, roleType,
                               alpha);
}

void MoveToRenderer::RenderModuleAbilityRangeAt(const Entity& entity, const Vector3& center, const Matrix33& rotation,
                                                int roleType, float alpha)
{
    const IPlanetModule* pModule = entity.GetIPlanetModulePtr();
    const IAbilityContainer* pAbilities = entity.GetIAbilityContainerPtr();
    // The role test is what allows callers to offer each listed role in turn. Past it, the
    // module's first ability alone is considered, and one whose definition gives no range by level
    // draws nothing.
    if (pModule == nullptr || pAbilities == nullptr ||
        static_cast<int>(pModule->GetDefinition().planetModuleRoleType) != roleType)
    {
        return;
    }
    const Entity* pFirst = pAbilities->GetAbility(0);
    const IAbility* pAbility = pFirst != nullptr ? pFirst->GetIAbilityPtr() : nullptr;
    BuffLevelFloatTable range;
    if (pAbility == nullptr || !IAbility::GetAbilityRangeByLevel(pAbility->GetDefinition(), range))
    {
        return;
    }
    // A kind's reference entity has not levelled its ability: it shows the first level's reach.
    const int level = std::max(pAbility->GetLevel(UISimulationContext::UI), 0);
    DrawPolygon(g_CameraSystem.GetGalaxyCamera(CameraID::MainView), center, rotation.GetForward(), rotation.GetUp(),
                range.GetValueAtLevel(level), MoveToLines::CIRCLE_POINTS, g_HUDColor.GetAbilityRangeColor(alpha));
}

const Entity* MoveToRenderer::GetSystemStar(const Entity& end)
{
    return end.GetIStarPtr() != nullptr ? &end : IChild::GetEntityStar(&end);
}

bool MoveToRenderer::IsInCollapsedSystem(const Entity& end, uint32_t frame)
{
    const Entity* const pStar = GetSystemStar(end);
    const IStar* const pIStar = pStar != nullptr ? pStar->GetIStarPtr() : nullptr;
    // A star that is missing, or has no star part, cannot fold its system, so its lanes stay
    // drawn.
    return pIStar != nullptr && pIStar->IsVisibleToCamera(static_cast<int>(CameraID::MainView), frame);
}

float MoveToRenderer::GetLaneEndAlpha(const Entity& end, uint32_t frame)
{
    // Drawn as a mesh: fully there; else as far as its icon has faded in (an end never shown as an
    // icon counts as there).
    const IRender* const pRender = end.GetIRenderPtr();
    // Compares the frame in which the end was last drawn as a mesh with the frame asked about. The
    // caller therefore has to pass the main view's own frame number; one from another view would
    // not match reliably.
    if (pRender != nullptr && pRender->GetCameraRecord(static_cast<int>(CameraID::MainView)).meshFrame == frame)
    {
        return 1.0f;
    }
    const IMainViewIcon* const pIcon = end.GetIMainViewIconPtr();
    if (pIcon == nullptr || !pIcon->GetVisibility(static_cast<int>(CameraID::MainView)).IsFadeStarted())
    {
        return 1.0f;
    }
    return pIcon->GetVisibility(static_cast<int>(CameraID::MainView)).GetFade();
}

void MoveToRenderer::RenderPhaseLanes(int pass)
{
    const UserInterface::Environment environment;
    // Lanes belong to the first pass, so they are drawn ahead of what the second pass puts down.
    // The settings are asked about only once they are set up; before that the keys and the move
    // mode can still bring the lanes up.
    if (pass != 0 || !((Settings::IsSetup() && Settings::GetBool(SettingIndex::ShowConnections)) ||
                       environment.IsInputDown(UserInputID::ShowPlanetConnections) || environment.IsAltDown() ||
                       g_UserActionSystem.GetActionState().mode == UserActionMode::Move))
    {
        return;
    }
    const Galaxy& galaxy = g_Game.GetGalaxy();
    const EntityList& lanes = galaxy.GetEntityListOfType(EntityType::PlanetConnection);
    for (EntityList::ConstIterator it = lanes.Begin(); it != lanes.End(); ++it)
    {
        const IPlanetConnection* pLane = (*it)->GetIPlanetConnectionPtr();
        // Both ends are tested here because RenderPhaseLane uses them without testing.
        if (pLane == nullptr || pLane->GetEndPointA() == nullptr || pLane->GetEndPointB() == nullptr)
        {
            continue;
        }
        // A lane inside one system seen from afar is folded into its star's icon; any other shows as
        // strongly as the more visible of its ends.
        const Entity* const pA = pLane->GetEndPointA();
        const Entity* const pB = pLane->GetEndPointB();
        const uint32_t frame = g_CameraSystem.GetVisibilitySystem(CameraID::MainView).GetFrameNumber();
        // Both ends have to be folded into the same star. A lane between two folded systems is
        // still drawn, as it joins two separate icons.
        if (IsInCollapsedSystem(*pA, frame) && IsInCollapsedSystem(*pB, frame) &&
            GetSystemStar(*pA) == GetSystemStar(*pB))
        {
            continue;
        }
        // With ends at 0.2 and 0.7 the lane shows at 0.7, so it does not vanish while one of its
        // ends can still be seen.
        const float alpha = std::max(GetLaneEndAlpha(*pA, frame), GetLaneEndAlpha(*pB, frame));
        if (alpha > 0.0f)
        {
            RenderPhaseLane(**it, alpha);
        }
    }
}

// Shortens the lane to the edges of the wells shown at its ends, then colours it. Wormholes have
// rules of their own and return early. Other lanes must have an explored end and pass the
// visibility test, and are drawn in up to three stretches: one for each end's leading culture and
// the rest in the lane's colour.
void MoveToRenderer::RenderPhaseLane(const Entity& laneEntity, float alpha)
{
    const IPlanetConnection& lane = *laneEntity.GetIPlanetConnectionPtr();
    Entity* const ends[2] = {lane.GetEndPointA(), lane.GetEndPointB()};
    if (ends[0]->GetIStarPtr() != nullptr && ends[1]->GetIStarPtr() != nullptr)
    {
        return;
    }
    const GalaxyCamera& camera = g_CameraSystem.GetGalaxyCamera(CameraID::MainView);
    Vector3 points[2] = {GetCameraRelative(camera, IRender::GetEntityBasis(ends[0], true).position),
                         GetCameraRelative(camera, IRender::GetEntityBasis(ends[1], true).position)};
    const float length = (points[1] - points[0]).GetLength();
    const IPlanetConnection::PlayerCultureInfo leaderA = lane.GetLeaderInfoFromA();
    const IPlanetConnection::PlayerCultureInfo leaderB = lane.GetLeaderInfoFromB();
    // A negative player index means that no culture leads from that end. Its share is then 0,
    // which leaves that part of the lane to the gap.
    float shares[2] = {leaderA.playerIndex >= 0 ? leaderA.GetCulturePerc() : 0.0f,
                       leaderB.playerIndex >= 0 ? leaderB.GetCulturePerc() : 0.0f};
    if (length > 0.0f)
    {
        // Both directions come from the points as they were before trimming. Taken from the moving
        // points, the second end's direction would depend on how far the first had already been
        // shifted.
        const Vector3 untrimmed[2] = {points[0], points[1]};
        const UserActionMode::Enum mode = g_UserActionSystem.GetActionState().mode;
        for (int end = 0; end < 2; ++end)
        {
            const IOrbitBody* pBody = ends[end]->GetIOrbitBodyPtr();
            if (pBody == nullptr || !IsSystemStarShown(*ends[end]) || !g_UserInterface.IsGravityWellShown(ends[end]))
            {
                continue;
            }
            // The lane starts where the end's well, as drawn, ends.
            const float trim = g_UserInterface.IsTacticalGridShown(mode, ends[end]) ? pBody->GetMoveAreaRadius()
                                                                                    : GetExitRadius(*pBody);
            const Vector3 up = GetWellRotation(*pBody).GetUp();
            Vector3 direction = untrimmed[1 - end] - untrimmed[end];
            // The direction is flattened into the well's plane, so the trimmed end lands on the
            // drawn ring and not above or below it. If the other end lies straight along the up
            // axis, nothing is left to normalize and this end stays where it is.
            direction = direction - up * Vector3::GetDot(direction, up);
            if (direction.GetLengthSquared() <= 0.0f)
            {
                continue;
            }
            points[end] = points[end] + direction.GetNormalized() * trim;
            // The shares are fractions of the lane's length, so shortening the lane means
            // rescaling both. The end being trimmed is passed as the own share, and the length is
            // the one from before any trim, also for the second end.
            MoveToLines::TrimLaneShares(shares[end], shares[1 - end], trim, length);
        }
    }
    const int activeIndex = g_Game.GetGalaxy().GetPlayerSystem().GetActivePlayerIndex();
    if (lane.GetType() == PlanetConnectionType::Wormhole)
    {
        // Only while an end is selected, and only a wormhole the active player has travelled.
        const Entity* pActive = g_Game.GetGalaxy().GetPlayerSystem().GetActivePlayer();
        const IPlayer* pActivePlayer = pActive != nullptr ? pActive->GetIPlayerPtr() : nullptr;
        // When the sensors reveal everything, the wormhole counts as known without having been
        // travelled.
        const bool isKnown = g_Game.GetGalaxy().GetSensorSystem().IsEverythingVisible() ||
                             (pActivePlayer != nullptr && pActivePlayer->HasTravelledWormHoleConnection(&laneEntity));
        if (isKnown && (g_Selection.IsSelected(ends[0]) || g_Selection.IsSelected(ends[1])))
        {
            const Color color = g_HUDColor.GetWormholeConnectionColor(alpha);
            DrawTravelLine(camera, points[0], points[1], MoveToLines::GetLineStyle((points[1] - points[0]).GetLength()),
                           color, color, false);
        }
        return;
    }
    const IOrbitBody* pBodyA = ends[0]->GetIOrbitBodyPtr();
    const IOrbitBody* pBodyB = ends[1]->GetIOrbitBodyPtr();
    if (!((pBodyA != nullptr && pBodyA->IsExploredByActivePlayer()) ||
          (pBodyB != nullptr && pBodyB->IsExploredByActivePlayer())))
    {
        return;
    }
    const SensorSystem& sensors = g_Game.GetGalaxy().GetSensorSystem();
    const Entity* pActive = g_Game.GetGalaxy().GetPlayerSystem().GetActivePlayer();
    const IPlayer* pActivePlayer = pActive != nullptr ? pActive->GetIPlayerPtr() : nullptr;
    // Four separate grounds are enough on their own: a visible end, the active player's culture
    // leading from either end, or the research that reveals culture spread. The index is tested
    // for being non-negative because a missing player and a missing leader could otherwise match
    // each other.
    const bool isShown =
        sensors.IsEntityVisibleToActivePlayer(*ends[0]) || sensors.IsEntityVisibleToActivePlayer(*ends[1]) ||
        (activeIndex >= 0 && (leaderA.playerIndex == activeIndex || leaderB.playerIndex == activeIndex)) ||
        (pActivePlayer != nullptr &&
         pActivePlayer->GetResearchBoolModifier(ResearchBoolModifierType::CultureSpreadIsAlwaysVisible));
    if (!isShown)
    {
        return;
    }
    const Vector3 span = points[1] - points[0];
    // Measured again after trimming. The direction below divides by it, so ends that coincide have
    // to leave first.
    const float trimmedLength = span.GetLength();
    if (trimmedLength <= 0.0f)
    {
        return;
    }
    const Vector3 direction = span / trimmedLength;
    // Each culture reaches in from its own end. On a trimmed lane of 200 with shares 0.25 and 0.5,
    // the first stops 50 from A and the second 100 from B, which leaves a stretch of 50 between
    // them for the lane's own colour.
    const Vector3 cultureEndA = points[0] + direction * (shares[0] * trimmedLength);
    const Vector3 cultureEndB = points[1] - direction * (shares[1] * trimmedLength);
    if (leaderA.playerIndex >= 0 && shares[0] > 0.0f)
    {
        DrawScreenLine(camera, points[0], cultureEndA, g_HUDColor.GetPlayerDisplayColor(leaderA.playerIndex, alpha));
    }
    if (leaderB.playerIndex >= 0 && shares[1] > 0.0f)
    {
        DrawScreenLine(camera, points[1], cultureEndB, g_HUDColor.GetPlayerDisplayColor(leaderB.playerIndex, alpha));
    }
    if (MoveToLines::IsLaneGapShown({shares[0], shares[1]}))
    {
        DrawScreenLine(camera, cultureEndA, cultureEndB, g_HUDColor.GetConnectionColor(alpha));
    }
}

} // namespace Yarv
