/*
 * Turns a handful of spiral parameters into jittered points that wind out from the centre along
 * evenly spaced arms, shared at random among a fixed set of lists. Load reads the parameters first
 * and then calls GeneratePoints, which works from m_Info and appends to m_PointLists. ClearPoints
 * has to run before a second generation if the old points are not to remain.
 */
#include "Kt/Render/FarStarSystem.h"

#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/MathConst.h"
#include "Engine/Math/RandomStream.h"

namespace Yarv
{

void FarStarSystem::ArchiveInfo::Fields(ArchiveFields& fields)
{
    fields.Int(L"numArms", numArms);
    fields.Int(L"numPointsOnArm", numPointsOnArm);
    fields.Float(L"deltaAngle", deltaAngle);
    fields.Float(L"deltaAngleMult", deltaAngleMult);
    fields.Float(L"deltaDist", deltaDist);
    fields.Float(L"deltaDistMult", deltaDistMult);
    fields.Float(L"randomDist", randomDist);
    fields.Float(L"maxPointWidth", maxPointWidth);
    fields.Float(L"minPointWidth", minPointWidth);
    fields.Float(L"starPseudoCameraSpaceMultiplier", starPseudoCameraSpaceMultiplier);
    fields.Float(L"planetPseudoCameraSpaceMultiplier", planetPseudoCameraSpaceMultiplier);
    fields.Float(L"starCoronaWidth", starCoronaWidth);
    fields.Float(L"starIconWidth", starIconWidth);
}

void FarStarSystem::Load(RandomStream& stream)
{
    FilePath path;
    if (g_Core.GetDataFileSystem().FindFile(path, DATA_FOLDER, DATA_FILE_NAME, true))
    {
        // Reading goes into a copy, so a failed read cannot leave m_Info half filled.
        ArchiveInfo info = m_Info;
        if (g_Core.GetFileArchiveSystem().ReadArchivable(path.GetText(), info))
        {
            m_Info = info;
        }
    }
    GeneratePoints(stream);
}

void FarStarSystem::GeneratePoints(RandomStream& stream)
{
    const ArchiveInfo& info = m_Info;
    for (int arm = 0; arm < info.numArms; ++arm)
    {
        // Four arms would start at 0, a quarter, a half and three quarters of a turn.
        const float armAngle = static_cast<float>(arm) / static_cast<float>(info.numArms) * MathConst::TwoPi();
        const float cosArm = Math::Cos(armAngle);
        const float sinArm = Math::Sin(armAngle);
        float angle = 0.0f;
        float dist = 0.0f;
        for (int p = 0; p < info.numPointsOnArm; ++p)
        {
            // The step is added before the multiplier applies: with deltaDist 1 and deltaDistMult
            // 1.1 the distances run 1.1, 2.31 and so on, widening outward.
            dist = (dist + info.deltaDist) * info.deltaDistMult;
            angle = (angle + info.deltaAngle) * info.deltaAngleMult;
            const float rx = stream.GetFloat(-info.randomDist, info.randomDist);
            const float ry = stream.GetFloat(-info.randomDist, info.randomDist);
            const float rz = stream.GetFloat(-info.randomDist, info.randomDist);
            const float x = dist * Math::Cos(angle) + rx;
            const float z = dist * Math::Sin(angle) + rz;
            FarStarPoint point;
            point.position = Vector3(x * cosArm + z * sinArm, ry, z * cosArm - x * sinArm);
            // Starts at maxPointWidth for p = 0 but stops short of minPointWidth: going from 5 to
            // 1 over ten points, the last is 1.4 wide.
            point.width = info.maxPointWidth + (info.minPointWidth - info.maxPointWidth) * static_cast<float>(p) /
                                                   static_cast<float>(info.numPointsOnArm);
            int list = static_cast<int>(stream.GetUnitFloat() * static_cast<float>(POINT_LIST_COUNT));
            // A draw of 0.5 gives list 1; the clamp keeps a draw of 1.0, which would give 3,
            // inside the array.
            list = list < POINT_LIST_COUNT - 1 ? list : POINT_LIST_COUNT - 1;
            if (m_PointLists[list].Size() < MAX_POINTS_PER_LIST)
            {
                m_PointLists[list].PushBack(point);
            }
        }
    }
}

void FarStarSystem::ClearPoints()
{
    for (int i = 0; i < POINT_LIST_COUNT; ++i)
    {
        m_PointLists[i].Clear();
    }
}

} // namespace Yarv
