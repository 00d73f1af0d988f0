#include "Kt/Entity/Support/FormationSlotLayout.h"

#include "Engine/Math/Math.h"

#include <algorithm>
#include <cmath>

namespace Yarv::FormationSlotLayout
{

namespace
{

struct FormationGrid
{
    int columns = 1;
    int rows = 1;
};

FormationGrid GetFormationGrid(int count, float divisor)
{
    FormationGrid grid;
    const float n = static_cast<float>(count);
    grid.columns = std::max(1, static_cast<int>(std::floor(Math::Sqrt(n / divisor))));
    grid.rows = std::max(1, static_cast<int>(n / static_cast<float>(grid.columns)));
    return grid;
}

// The members of one rank and one grid, the leader first, then the others from left to right.
void SortFormationRow(std::vector<int>& row, const std::vector<Member>& members)
{
    std::stable_sort(row.begin(), row.end(),
                     [&members](int a, int b) { return members[a].localPosition.x < members[b].localPosition.x; });
}

} // namespace

std::vector<Vector3> ComputeOffsets(const std::vector<Member>& members)
{
    std::vector<Vector3> offsets(members.size(), Vector3(0.0f, 0.0f, 0.0f));
    if (members.empty())
    {
        return offsets;
    }
    std::vector<int> frigates[RANK_COUNT];
    std::vector<int> large[RANK_COUNT];
    int leader = -1;
    for (int i = 0; i < static_cast<int>(members.size()); ++i)
    {
        const int rank = std::clamp(members[i].rank, 0, RANK_COUNT - 1);
        std::vector<int>& list = members[i].isLarge ? large[rank] : frigates[rank];
        if (members[i].isLeader && leader < 0)
        {
            leader = i;
            list.insert(list.begin(), i);
        }
        else
        {
            list.push_back(i);
        }
    }
    for (int rank = 0; rank < RANK_COUNT; ++rank)
    {
        std::vector<int>& f = frigates[rank];
        std::vector<int>& l = large[rank];
        const FormationGrid frigateGrid = GetFormationGrid(static_cast<int>(f.size()), FRIGATE_GRID_DIVISOR);
        const FormationGrid largeGrid = GetFormationGrid(static_cast<int>(l.size()), LARGE_GRID_DIVISOR);
        SortFormationRow(f, members);
        SortFormationRow(l, members);
        const float depth = -static_cast<float>(rank) * RANK_DEPTH;
        for (int i = 0; i < static_cast<int>(f.size()); ++i)
        {
            offsets[f[i]] = Vector3(static_cast<float>(i / frigateGrid.columns) * FRIGATE_SPACING,
                                    static_cast<float>(i % frigateGrid.columns) * FRIGATE_SPACING, depth);
        }
        for (int i = 0; i < static_cast<int>(l.size()); ++i)
        {
            offsets[l[i]] = Vector3(static_cast<float>(i / largeGrid.columns) * LARGE_SPACING,
                                    static_cast<float>(i % largeGrid.columns) * LARGE_SPACING, depth);
        }
        if (!f.empty() && !l.empty())
        {
            // Frigate row blocks go between the rows of the large ships.
            const int blockRows = static_cast<int>(
                std::ceil(static_cast<float>(frigateGrid.rows) / static_cast<float>(largeGrid.rows + 1)));
            for (int i = 0; i < static_cast<int>(f.size()); ++i)
            {
                offsets[f[i]].x += static_cast<float>((i / frigateGrid.columns) / blockRows) * LARGE_SPACING;
            }
            for (int i = 0; i < static_cast<int>(l.size()); ++i)
            {
                offsets[l[i]].x +=
                    static_cast<float>(i / largeGrid.columns + 1) * (static_cast<float>(blockRows) * FRIGATE_SPACING) +
                    LARGE_ROW_SHIFT;
            }
        }
        const float lastFrigate = f.empty() ? 0.0f : offsets[f.back()].x;
        const float lastLarge = l.empty() ? 0.0f : offsets[l.back()].x;
        const float shift = -0.5f * std::max(lastFrigate, lastLarge);
        for (const int i : f)
        {
            offsets[i].x += shift;
        }
        for (const int i : l)
        {
            offsets[i].x += shift;
        }
    }
    if (leader >= 0)
    {
        const Vector3 leaderOffset = offsets[leader];
        for (Vector3& offset : offsets)
        {
            offset = Vector3(offset.x - leaderOffset.x, offset.y - leaderOffset.y, offset.z - leaderOffset.z);
        }
    }
    return offsets;
}

bool IsReadyForGroupJump(const std::vector<JumpReadiness>& members)
{
    float total = 0.0f;
    float ready = 0.0f;
    for (const JumpReadiness& member : members)
    {
        total += member.weight;
        if (member.isReady)
        {
            ready += member.weight;
        }
    }
    if (!(total > 0.0f))
    {
        return false;
    }
    return static_cast<double>(ready / total) >= GROUP_JUMP_THRESHOLD;
}

} // namespace Yarv::FormationSlotLayout
