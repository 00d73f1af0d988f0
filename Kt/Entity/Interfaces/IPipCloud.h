#pragma once

#include "Engine/Archive/ArchiveFields.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/DataStructures/Point.h"
#include "Engine/Math/IntSize.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/String/FixedString.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Entity/Support/PipCloudType.h"
#include "Kt/Galaxy/Galaxy.h"

namespace Yarv
{

class Archive;
class Entity;

// The pip cloud block of a pip cloud definition: which kind of entity the cloud gathers and the
// brushes it is shown by.
class IPipCloudDef : public FieldsArchivable<IPipCloudDef>
{
public:
    static constexpr int TEXT_SIZE = 256;

    void Fields(ArchiveFields& fields);

    PipCloudType::Enum pipCloudType = PipCloudType::Invalid;
    FixedString<TEXT_SIZE> empireWindowPipIcon;
    Rectangle mainViewIconAreaOffsetFromCenter;
    FixedString<TEXT_SIZE> mainViewOverlay;
    FixedString<TEXT_SIZE> mainViewOverlayUnderCursor;
    int mainViewIconMaxEntityCount = 0;
};

// How the empire window lays out the pips of a cloud; the empire window reads it from its own
// definition.
class PipCloudEmpireWindowRenderDef : public FieldsArchivable<PipCloudEmpireWindowRenderDef>
{
public:
    static constexpr int TEXT_SIZE = 256;

    void Fields(ArchiveFields& fields);

    Point pipRootOffset;
    IntSize pipSize;
    int pipSpacing = 0;
    IntSize borderSize;
    int minHPips = 0;
    int maxVPips = 0;
    FixedString<TEXT_SIZE> cloudBackdropCursorOver;
    FixedString<TEXT_SIZE> cloudBackdropSelected;
};

// Who the lit segments of a cloud's overlay ring stand for: the selected entities, those with no
// owner, or the players by index.
struct PipCloudSegments
{
    static constexpr int MAX_SEGMENT_COUNT = 64;
    static constexpr int GROUP_SELECTED = -2;
    static constexpr int GROUP_OTHER = -1;

    int litCount = 0;
    // The group of each lit segment: GROUP_SELECTED, GROUP_OTHER or a player index.
    int groups[MAX_SEGMENT_COUNT] = {};
};

// One pip cloud: the entities of one kind gathered at a holder (a gravity well, a fleet or an
// empire-window node). What a cloud holds is what this machine's player sees, so its list is
// neither saved nor summed: only the holder is.
class IPipCloud : public EntityInterface
{
public:
    IPipCloud(Entity* pOwner, const IPipCloudDef* pDef) : EntityInterface(pOwner), m_pDef(pDef) {}

    const IPipCloudDef& GetPipCloudDef() const { return *m_pDef; }
    PipCloudType::Enum GetPipCloudType() const { return m_pDef->pipCloudType; }

    Entity* GetHolder() const { return m_pHolder; }
    void SetHolder(Entity* pHolder) { m_pHolder = pHolder; }

    void Clear();
    void AddEntity(Entity* pEntity);
    void RemoveEntity(const Entity* pEntity);
    const EntityList& GetEntities() const { return m_Entities; }
    const Rectangle& GetEmpireWindowRect() const { return m_EmpireWindowRect; }

    // True when every entity of the cloud is selected on this machine (an empty cloud counts).
    bool AreAllSelected() const;

    // Lays the pips out from origin (the bottom-left corner) and returns the width taken; the
    // cloud keeps its rectangle for the cursor.
    int LayoutEmpireWindow(const Point& origin, const PipCloudEmpireWindowRenderDef& renderDef);
    // The corner of pip k of the cloud laid out from origin.
    static Point GetPipCorner(const Point& origin, const PipCloudEmpireWindowRenderDef& renderDef, int pipIndex);

    // The lit segments of the overlay ring out of segmentCount and whom each stands for.
    void ComputeOverlaySegments(int segmentCount, PipCloudSegments& segments) const;

    void Read(Archive& archive);
    void Write(Archive& archive) const;
    CheckSum GetCheckSum() const;

private:
    const IPipCloudDef* m_pDef;
    Entity* m_pHolder = nullptr;
    EntityList m_Entities;
    Rectangle m_EmpireWindowRect;
};

} // namespace Yarv
