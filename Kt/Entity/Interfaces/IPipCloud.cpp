/*
 * Gathers entities into one cloud, places its pips in the empire window and works out how an
 * overlay ring is divided among the owners of what it holds. AddEntity and RemoveEntity keep the
 * list that the layout and the ring both count from. LayoutEmpireWindow stores the rectangle
 * taken, while GetPipCorner works from the same origin and measures without needing that stored
 * state. Archiving and the check sum deal with the holder alone, so the list has to be filled
 * again after a load.
 */
#include "Kt/Entity/Interfaces/IPipCloud.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IUserInterface.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"

#include <algorithm>

namespace Yarv
{

namespace
{

bool IsPipEntitySelected(const Entity* pEntity)
{
    const IUserInterface* const pUI = pEntity->GetIUserInterfacePtr();
    return pUI != nullptr && pUI->IsSelectedMark();
}

} // namespace

void IPipCloudDef::Fields(ArchiveFields& fields)
{
    fields.Enum(L"pipCloudType", pipCloudType, PipCloudType::Count, &PipCloudType::ToString);
    fields.Text(L"empireWindowPipIcon", empireWindowPipIcon);
    // The same Fields call serves loading and saving; the rectangle needs its own branch because
    // it goes straight to the archive, not through the field helper.
    if (fields.IsWriting())
    {
        fields.GetArchive().WriteRect(L"mainViewIconAreaOffsetFromCenter", mainViewIconAreaOffsetFromCenter);
    }
    else
    {
        fields.GetArchive().ReadRect(L"mainViewIconAreaOffsetFromCenter", mainViewIconAreaOffsetFromCenter);
    }
    fields.Text(L"mainViewOverlay", mainViewOverlay);
    fields.Text(L"mainViewOverlayUnderCursor", mainViewOverlayUnderCursor);
    fields.Int(L"mainViewIconMaxEntityCount", mainViewIconMaxEntityCount);
}

void PipCloudEmpireWindowRenderDef::Fields(ArchiveFields& fields)
{
    Archive& archive = fields.GetArchive();
    // The empire window only reads this block.
    ASSERT(!fields.IsWriting());
    // A writing pass leaves here, so the read calls below never run on an archive that is being
    // written.
    if (fields.IsWriting())
    {
        return;
    }
    archive.ReadIntPair(L"pipRootOffset", pipRootOffset);
    archive.ReadIntPair(L"pipSize", pipSize);
    fields.Int(L"pipSpacing", pipSpacing);
    archive.ReadIntPair(L"borderSize", borderSize);
    fields.Int(L"minHPips", minHPips);
    fields.Int(L"maxVPips", maxVPips);
    fields.Text(L"cloudBackdropCursorOver", cloudBackdropCursorOver);
    fields.Text(L"cloudBackdropSelected", cloudBackdropSelected);
}

void IPipCloud::Clear()
{
    m_Entities.Clear();
    // The old rectangle goes with the entities, so a cleared cloud keeps no area from its last
    // layout. The holder stays set.
    m_EmpireWindowRect = Rectangle();
}

void IPipCloud::AddEntity(Entity* pEntity)
{
    // An entity belongs in the list once: the fill and the shares of the overlay ring come from
    // the list's size, so a duplicate would count double.
    ASSERT_TEXT(m_Entities.Find(pEntity) == m_Entities.ConstEnd(), L"entities.Find(entity) == entities.ConstEnd()");
    m_Entities.PushBack(pEntity);
}

void IPipCloud::RemoveEntity(const Entity* pEntity)
{
    m_Entities.TryRemove(const_cast<Entity*>(pEntity));
}

bool IPipCloud::AreAllSelected() const
{
    for (EntityList::ConstIterator i = m_Entities.ConstBegin(); i != m_Entities.ConstEnd(); ++i)
    {
        if (!IsPipEntitySelected(*i))
        {
            return false;
        }
    }
    return true;
}

// Y grows downwards and origin is the bottom-left corner, so heights are subtracted. With origin
// (100, 200), a border of 5 by 5, pips of 10 by 12 and maxVPips 3, pip 4 is in column 1, row 1,
// and its corner is (115, 171).
Point IPipCloud::GetPipCorner(const Point& origin, const PipCloudEmpireWindowRenderDef& renderDef, int pipIndex)
{
    // Pips fill each column from the top down before the next column starts.
    const int rows = std::max(1, renderDef.maxVPips);
    const int column = pipIndex / rows;
    const int row = pipIndex % rows;
    const int startX = origin.x + renderDef.borderSize.width;
    const int startY = origin.y - renderDef.borderSize.height;
    return Point{startX + column * renderDef.pipSize.width, startY - (row + 1) * renderDef.pipSize.height};
}

int IPipCloud::LayoutEmpireWindow(const Point& origin, const PipCloudEmpireWindowRenderDef& renderDef)
{
    const int count = m_Entities.Size();
    int width = 0;
    if (count > 0)
    {
        // Only full columns widen the cloud; the pips of a part-filled last column are drawn all
        // the same, over the spacing.
        const int fullColumns = renderDef.maxVPips > 0 ? count / renderDef.maxVPips : 0;
        // With 7 pips, maxVPips 3, minHPips 1, pip width 10, border width 5 and spacing 4, there
        // are 2 full columns and the width is 20 + 10 + 4 = 34. An empty cloud takes no width.
        width = std::max(renderDef.minHPips, fullColumns) * renderDef.pipSize.width + 2 * renderDef.borderSize.width +
                renderDef.pipSpacing;
    }
    m_EmpireWindowRect.m_Left = origin.x;
    m_EmpireWindowRect.m_Right = origin.x + width;
    m_EmpireWindowRect.m_Bottom = origin.y;
    // The height follows maxVPips, not the number of pips, so clouds laid out with the same
    // definition are equally tall. Top is the smaller y.
    m_EmpireWindowRect.m_Top =
        origin.y - 2 * renderDef.borderSize.height - renderDef.maxVPips * renderDef.pipSize.height;
    // Placeholder: the backdrop and each pip are painted here, in the entity's colour, with the empire window.
    return width;
}

// Works in three steps: how many segments are lit, how large a share each group has, then a walk
// that hands the lit segments to the groups in order.
void IPipCloud::ComputeOverlaySegments(int segmentCount, PipCloudSegments& segments) const
{
    // Set before the early return, so a caller that gets nothing lit sees a count of 0 and not one
    // from an earlier call.
    segments.litCount = 0;
    ASSERT_TEXT(segmentCount <= PipCloudSegments::MAX_SEGMENT_COUNT, L"segmentCount <= maxSegmentCount");
    // The groups array holds MAX_SEGMENT_COUNT entries, and the walk below writes one for each lit
    // segment.
    segmentCount = std::min(segmentCount, PipCloudSegments::MAX_SEGMENT_COUNT);
    const int entityCount = m_Entities.Size();
    const int maxEntityCount = m_pDef->mainViewIconMaxEntityCount;
    if (maxEntityCount < 1 || segmentCount < 1 || entityCount == 0)
    {
        return;
    }
    const float fill = std::min(1.0f, static_cast<float>(entityCount) / static_cast<float>(maxEntityCount));
    // With 24 segments and 3 entities of at most 10, the fill is 0.3 and 7.2 is cut to 7. A cloud
    // that holds anything lights at least one segment.
    const int lit = std::max(1, static_cast<int>(static_cast<float>(segmentCount) * fill));

    // Each entity counts once: selected first, else under its owner, else as other.
    static constexpr int GROUP_SLOTS = 2 + 32;
    // Slot 0 counts the selected, slot 1 the others, and slot 2 + n the player with index n.
    int counts[GROUP_SLOTS] = {};
    for (EntityList::ConstIterator i = m_Entities.ConstBegin(); i != m_Entities.ConstEnd(); ++i)
    {
        const Entity* const pEntity = *i;
        int slot = 1;
        if (IsPipEntitySelected(pEntity))
        {
            slot = 0;
        }
        else
        {
            const IPlayerOwned* const pOwned = pEntity->GetIPlayerOwnedPtr();
            const int playerIndex = pOwned != nullptr ? pOwned->GetPlayerIndex() : -1;
            // An index outside the player slots stays in slot 1, which keeps the write below
            // within the array.
            if (playerIndex >= 0 && playerIndex < GROUP_SLOTS - 2)
            {
                slot = 2 + playerIndex;
            }
        }
        ++counts[slot];
    }
    int groupOfSlot[GROUP_SLOTS];
    float shares[GROUP_SLOTS];
    int groupCount = 0;
    // Empty slots are dropped and the order is kept: selected, other, then players by rising
    // index. The list isn't empty here, so there is at least one group and shares[0] is set.
    for (int slot = 0; slot < GROUP_SLOTS; ++slot)
    {
        if (counts[slot] > 0)
        {
            groupOfSlot[groupCount] = slot == 0   ? PipCloudSegments::GROUP_SELECTED
                                      : slot == 1 ? PipCloudSegments::GROUP_OTHER
                                                  : slot - 2;
            shares[groupCount] = static_cast<float>(counts[slot]) / static_cast<float>(entityCount);
            ++groupCount;
        }
    }
    // The walk moves on to the next group once the current one's share lies below what the
    // segments walked since it became current add up to: a small group can get no segment.
    const float step = 1.0f / static_cast<float>(lit);
    int group = 0;
    float accumulated = 0.0f;
    for (int segment = 0; segment < lit; ++segment)
    {
        // A single lit segment goes to the first group. With 4 lit and two shares of 0.5, the sums
        // are 0.25, 0.5, then 0.75, which passes the share and moves on: the segments go two and
        // two.
        if (lit != 1)
        {
            accumulated += step;
            if (shares[group] < accumulated)
            {
                // Held at the last group, so rounding in the sums can't carry the index past the
                // filled entries.
                group = std::min(group + 1, groupCount - 1);
                accumulated = 0.0f;
            }
        }
        segments.groups[segment] = groupOfSlot[group];
    }
    segments.litCount = lit;
}

void IPipCloud::Read(Archive& archive)
{
    ArchivableEntityPtr holder(&m_pHolder);
    archive.ReadSingleLine(L"orbitBody", holder);
}

void IPipCloud::Write(Archive& archive) const
{
    // The key is the same as in Read and is kept whatever kind of holder the cloud has; changing
    // it on one side would break loading.
    archive.WriteSingleLine(L"orbitBody", ArchivableEntityPtr(static_cast<Entity* const*>(&m_pHolder)));
}

CheckSum IPipCloud::GetCheckSum() const
{
    // What the cloud holds follows this machine's player and sight, so only the holder is summed.
    return CheckSum::FromEntity(m_pHolder);
}

} // namespace Yarv
