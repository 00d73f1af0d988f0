#pragma once

#include "Engine/Archive/ArchiveFields.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Math/Vector3.h"

namespace Yarv
{

class RandomStream;

// A star system seen from far away is drawn as a small spiral of points with several arms: this
// builds the three point lists once from a few numbers, each list drawn with its own texture. It
// draws only from the render-only random stream, so the simulation's stream never sees it.
class FarStarSystem
{
public:
    static constexpr int POINT_LIST_COUNT = 3;
    static constexpr int MAX_POINTS_PER_LIST = 40;
    static constexpr const wchar_t* DATA_FOLDER = L"GameInfo";
    static constexpr const wchar_t* DATA_FILE_NAME = L"FarStar.data";

    // The numbers of the data file, in file order. The file is only ever read.
    class ArchiveInfo : public FieldsArchivable<ArchiveInfo>
    {
    public:
        void Fields(ArchiveFields& fields);

        int numArms = 0;
        int numPointsOnArm = 0;
        float deltaAngle = 0.0f;
        float deltaAngleMult = 0.0f;
        float deltaDist = 0.0f;
        float deltaDistMult = 0.0f;
        // Half-width of the jitter on each axis; a negative value is a data fault.
        float randomDist = 0.0f;
        float maxPointWidth = 0.0f;
        float minPointWidth = 0.0f;
        float starPseudoCameraSpaceMultiplier = 0.0f;
        float planetPseudoCameraSpaceMultiplier = 0.0f;
        float starCoronaWidth = 0.0f;
        float starIconWidth = 0.0f;
    };

    struct FarStarPoint
    {
        Vector3 position;
        float width = 0.0f;
    };
    using FarStarPointVector = FixedVector<FarStarPoint, MAX_POINTS_PER_LIST>;

    // Reads the data file (a missing one is reported and keeps the values) and generates the points.
    void Load(RandomStream& stream);
    // Spreads the arms' points over the three lists; a list already full drops the point.
    void GeneratePoints(RandomStream& stream);
    void ClearPoints();

    ArchiveInfo& GetInfo() { return m_Info; }
    const FarStarPointVector& GetPointList(int index) const { return m_PointLists[index]; }
    float GetStarPseudoCameraSpaceMultiplier() const { return m_Info.starPseudoCameraSpaceMultiplier; }
    float GetPlanetPseudoCameraSpaceMultiplier() const { return m_Info.planetPseudoCameraSpaceMultiplier; }
    float GetStarIconWidth() const { return m_Info.starIconWidth; }

private:
    ArchiveInfo m_Info;
    FixedArray<FarStarPointVector, POINT_LIST_COUNT> m_PointLists;
};

} // namespace Yarv
