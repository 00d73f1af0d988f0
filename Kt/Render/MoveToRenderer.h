#pragma once

#include "Engine/Math/Vector3.h"
#include "Engine/Render/Color.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Yarv
{

class Entity;
class IAbility;
class FileTexture;
class GalaxyCamera;
class Matrix33;

// The arithmetic of the main view's tactical lines, apart from the drawing so that it can be
// checked on its own.
namespace MoveToLines
{

// A leg this long or longer is drawn as one line between its projected ends instead of in 3D.
constexpr float SCREEN_LINE_LENGTH = 250000.0f;
// Lines fade out over this many seconds after an order or a selection.
constexpr float FADE_SECONDS = 3.0f;
// The samples a span is clipped against the near plane with.
constexpr int CLIP_SAMPLES = 15;
// The segments each half of a pulse band is blended over.
constexpr int PULSE_SEGMENTS = 15;
// The points of a destination marker: a circle, or a triangle.
constexpr int CIRCLE_POINTS = 70;
constexpr int TRIANGLE_POINTS = 3;

// An entity's lines: 1 right after its last order or selection, falling linearly to 0 over three
// seconds; the time since its selected mark changed counts only while it is selected.
float GetFade(double secondsSinceOrder, double secondsSinceSelectionChange, bool isSelected);

// 1 (one screen-space line) for a leg of SCREEN_LINE_LENGTH or longer, else 0 (clipped in 3D).
int GetLineStyle(float length);

// Where the bright band of a pulsing line stands, as fractions along the line, t seconds (0..1) into
// the pulse's second: the base colour up to start, blending to the pulse colour at peak and back to
// the base colour at end. The band enters 0.3 before the line's start and leaves 0.3 after its end.
struct PulseSpans
{
    float start = 0.0f;
    float peak = 0.0f;
    float end = 0.0f;
};
PulseSpans GetPulseSpans(float t);

// The part of the segment from..to that lies beyond the near plane, by sampling: both ends visible
// keeps it whole; otherwise it runs from the first to the last visible of sampleCount + 1 evenly
// spaced samples, and is empty with fewer than two. A visible part appends its first point (only
// with appendFirst) and its last point to the strip and gives true.
using VisibleTest = std::function<bool(const Vector3&)>;
bool ClipSegment(const Vector3& from, const Vector3& to, int sampleCount, const VisibleTest& isVisible,
                 std::vector<Vector3>& strip, bool appendFirst);

// The closed outline of a regular polygon of pointCount corners around the origin, in the plane
// across the up axis: corner k is the forward axis scaled by the radius and turned by k / pointCount
// of a full turn about up; the first corner is repeated at the end.
void GetPolygonOutline(const Vector3& forward, const Vector3& up, float radius, int pointCount,
                       std::vector<Vector3>& outline);

// One leg of an entity's order path, where it is drawn from and to and what it shows.
struct OrderLeg
{
    Vector3 from;
    Vector3 to;
    // TravelLineKind: Moving, Hyperspacing or Attacking.
    int travelLineKind = 0;
    bool isOfLastOrder = false;
    bool isLastLegOfLastOrder = false;
};

// How a leg is drawn: a travel line, or a travel line that stops short of a destination marker.
struct OrderLinePiece
{
    bool isDestination = false;
    // The marker: a circle for an emphasised entity, a triangle otherwise.
    bool isCircle = false;
    // How far short of the marker the line stops: the marker's radius, or half of it.
    float shortening = 0.0f;
    int style = 0;
    bool isPulsing = false;
};
// The last leg of the last order ends in a marker unless it is an attack's; a pulse runs along the
// last order's lines of an emphasised entity (the sub-selected one, or the one under the cursor).
OrderLinePiece LayOutLeg(const OrderLeg& leg, float markerRadius, bool isEmphasised);

// The travel-line kind of an order line kind of the order queue; -1 for none.
int GetTravelLineKind(int orderLineKind);

// While "ShowWeaponRanges" is held, a weapon owner's range shows for the active player's own
// entities, and for its enemies' while it detects their gravity well.
bool IsWeaponRangeShown(bool isOwnedByActivePlayer, bool isEnemyOfActivePlayer, bool isWellDetected);
// The range circle's alpha: 1 for an emphasised entity; else 0.25 for capital ships, planet modules
// and star bases, and none (0) for other weapon owners.
float GetWeaponRangeAlpha(bool isEmphasised, bool isCapitalShipOrStructure);

// The gravity well disc's side is its hyperspace exit circle's diameter, a little enlarged.
constexpr float WELL_DISC_SCALE = 1.007f;
// The alpha of the active player's module ranges: 1 for an emphasised module, else this.
constexpr float MODULE_RANGE_ALPHA = 0.25f;
// The alpha of the ranges of a planet's modules like the one being placed.
constexpr float PLACED_MODULE_RANGE_ALPHA = 0.75f;
// The planet module roles whose first ability's range shows with the weapon ranges, in drawing order.
constexpr int MODULE_RANGE_ROLE_COUNT = 4;

// The size of the rally point marker.
constexpr float RALLY_MARKER_SIZE = 1000.0f;

// The direction across the up axis nearest the given one, for a marker's first corner; any
// direction across up when the given one runs along it.
Vector3 GetAcross(const Vector3& direction, const Vector3& up);

// How far from the axis a circle of the radius reaches in the plane the height above it: the half
// chord; 0 when the height reaches the radius.
float GetHalfChord(float radius, float height);

// The radii of a gravity well's rings around its body: the body's edge (0 draws none), the
// hyperspace exit circle and the tactical grid's extent. The "Alternate Z Interface" shows a raised
// plane by the rings' cuts at its height.
struct WellRings
{
    float inner = 0.0f;
    float exit = 0.0f;
    float outer = 0.0f;
};
WellRings GetWellRings(float inner, float exit, float outer, float height, bool isAlternateZ);

// The radius on screen of a sphere of the radius seen from the distance: where the lines from the
// eye touch it, measured across the view in the plane through its centre. 0 from inside it.
float GetFacingDiscRadius(float sphereRadius, float distance);

// The positions of the tactical grid's lines along one axis of the well's plane, for a grid that
// reaches the extent with lines about spacing apart: evenly from -extent, shifted by half a step
// when their count is odd so that none runs through the centre. Empty for fewer than two lines.
void GetTacticalGridLines(float extent, float spacing, std::vector<float>& lines);

// A grid corner's coordinate along its line, across from which it lies at the other coordinate,
// pushed out to the edge of the empty circle of the radius when it lies inside.
float PushOutOfCircle(float along, float across, float radius);

// The fractions of a phase lane that each end's culture covers, counted from that end.
struct LaneShares
{
    float fromA = 0.0f;
    float fromB = 0.0f;
};
// The shares once the lane loses the trim (in world units) at the end whose share is own, of a lane
// of the length before any trim.
void TrimLaneShares(float& ownShare, float& otherShare, float trim, float length);
// Between the two cultures a stretch of the lane is shown in the lane's own colour.
bool IsLaneGapShown(const LaneShares& shares);

// The marker's radius of an ability aimed at a point, by its instant action's type: a star base's
// room (the ability's range at its level), the spread of a laid mine (the action's impulse over the
// mine's mass), a squad's fighter turned mine (the fighter's radius); any other the user's radius.
float GetAimedAbilityMarkerRadius(int instantActionType, float rangeAtLevel, float impulse, float mineMass,
                                  float fighterRadius, float userRadius);

// The reach circles of the ability whose button is under the cursor: the level and alpha of each.
// Without the next-level look, one circle at alpha 1 for the current level (none without a level);
// with it, below the top level a circle at alpha 0.5 for the current level (when it has one) and one
// at alpha 1 for the next; at the top level, one at alpha 1 for the current level.
struct AbilityRangeCircle
{
    int level = 0;
    float alpha = 0.0f;
};
int GetAbilityRangeCircles(int currentLevel, int maxLevelCount, bool isNextLevelShown,
                           AbilityRangeCircle (&circles)[2]);

// An extractor's placement shows a resource asteroid as free for it when the asteroid yields what the
// extractor draws and nothing stands on it yet.
bool IsAsteroidFreeForExtractor(int asteroidResource, int extractionResource, bool hasExtractor);

} // namespace MoveToLines

// The tactical lines of the main view: each ship's travel lines along its queued orders, through
// gravity wells and along phase lanes, ending in a marker at its destination, and the weapon
// ranges while "ShowWeaponRanges" is held; the gravity wells of the planets and stars near the
// camera with their range rings and tactical grid, and the phase lanes coloured by the cultures
// that spread along them. The scene draws it
// twice a frame: the first pass after the starscape (the structures' lines) and the second as the
// scene's last step (the ships' lines). It reads the game and never changes it.
class MoveToRenderer
{
public:
    static void StartUp();
    static void ShutDown();
    static bool IsStartedUp() { return s_IsStartedUp; }
    static void RenderPre() { Render(0); }
    static void RenderPost() { Render(1); }
    // The phase-lane route a move order of the traveller to the destination's well would take: the
    // wells to jump to, the destination last. False when there is none.
    static bool FindPreviewRoute(const Entity& traveller, const Entity& destination, std::vector<Entity*>& route);

    // The star of the end's system (a star is its own).
    static const Entity* GetSystemStar(const Entity& end);
    // Whether the end's star system is seen from afar (folded into its star's icon).
    static bool IsInCollapsedSystem(const Entity& end, uint32_t frame);
    // How visible a lane's end is this frame: 1 drawn as a mesh, else its icon's fade.
    static float GetLaneEndAlpha(const Entity& end, uint32_t frame);

private:
    static void Render(int pass);
    static void RenderEntity(int pass, Entity& entity);
    static void RenderOrderLines(Entity& entity, float alpha);
    static void RenderWeaponRange(const Entity& entity);
    static void DrawWeaponRange(const Entity& entity, float alpha);
    // The entity's ranges drawn about a centre (relative to the camera) in the plane of the rotation:
    // for what is about to be built at a point, the reference entity of its kind.
    static void DrawWeaponRangeAt(const Entity& entity, const Vector3& center, const Matrix33& rotation, float alpha);
    static void RenderModuleAbilityRangeAt(const Entity& entity, const Vector3& center, const Matrix33& rotation,
                                           int roleType, float alpha);
    static void RenderPlacementPreview(int pass);
    static void RenderOrderPreview(int pass);
    // An ability aimed at a point: its marker's radius, whether the point refuses it, and what it
    // would bring there (a star base's reach).
    static float RenderAimedAbilityPreview(const IAbility& ability, const Entity& user, const Entity& well,
                                           const Vector3& offset, const Vector3& position, const Matrix33& wellRotation,
                                           float userRadius, bool& isInvalid);
    static void DrawRallyMarker(const GalaxyCamera& camera, const Vector3& target, float size, const Vector3& origin,
                                const Vector3& up, const Color& color);
    static void RenderModuleAbilityRanges(const Entity& entity);
    static void RenderModuleAbilityRange(const Entity& entity, int roleType, float alpha);
    static void RenderGravityWell(Entity& body, int pass);
    // The reach of the ability whose button in the HUD's action grid is under the cursor.
    static void RenderAbilityButtonRange();
    static void RenderAbilityRange(const IAbility& ability, const Entity& entity, bool isNextLevelShown);
    // The active player's trade route, while the cursor rests on the HUD's credits.
    static void RenderTradeRoutes();
    static void RenderPhaseLanes(int pass);
    static void RenderPhaseLane(const Entity& lane, float alpha);
    static void DrawGravityWellDisc(const GalaxyCamera& camera, const Vector3& center, const Matrix33& rotation,
                                    float side, float alpha);
    static void DrawTacticalGrid(const GalaxyCamera& camera, const Vector3& center, const Matrix33& rotation,
                                 float extent, float innerRadius, const Color& color);
    static float GetEntityAlpha(const Entity& entity);
    static bool IsEmphasised(const Entity& entity);
    static void DrawTravelLine(const GalaxyCamera& camera, const Vector3& from, const Vector3& to, int style,
                               const Color& base, const Color& pulse, bool isPulsing);
    static void DrawScreenLine(const GalaxyCamera& camera, const Vector3& from, const Vector3& to, const Color& color);
    static void DrawLineRange(const GalaxyCamera& camera, const Vector3& from, const Vector3& to, float first,
                              float last, const Color& startColor, const Color& endColor, int segmentCount);
    static void DrawPolygon(const GalaxyCamera& camera, const Vector3& center, const Vector3& forward,
                            const Vector3& up, float radius, int pointCount, const Color& color);

    static bool s_IsStartedUp;
    static double s_PulseStart;
    static FileTexture* s_pGravityWellTexture;
};

} // namespace Yarv
