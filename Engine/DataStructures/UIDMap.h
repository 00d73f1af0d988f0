#pragma once

#include "Engine/DataStructures/DynamicArray.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Debug/Report.h"

#include <cstdint>
#include <utility>

namespace Yarv
{

// Connects the objects of one load to the ids under which they were saved. Every loaded object is
// registered under its id, every pointer that must end up pointing at an object is registered as
// a fix-up under the id it refers to, and Fixup then fills every registered pointer in one pass,
// so that a reference may be read before the object it names. One map serves one load.
//
// Ids are looked up through a hash index beside the registration list (never iterated, so it has
// no say in any order), which keeps a load of n objects and m references O(n + m). An id
// registered twice is reported and appended; lookups keep finding the first registration. An id
// registered with a null object makes its references null without a report; a reference to an id
// never registered becomes null with the report "pInfo != 0".
template <typename T>
class UIDMap
{
public:
    struct UIDInfo
    {
        T* pT = nullptr;
        int uid = -1;
    };

    struct FixupInfo
    {
        T** ppT = nullptr;
        int uid = -1;
    };

    void Add(int uid, T* pObject)
    {
        const int existing = FindEntry(uid);
        ASSERT_TEXT(existing < 0, L"Find(uid) == NULL");
        UIDInfo info;
        info.pT = pObject;
        info.uid = uid;
        m_UIDInfos.PushBack(info);
        if (existing < 0)
        {
            AddToIndex(m_UIDInfos.Size() - 1);
        }
    }

    // A null place is reported and not registered.
    void AddFixup(T** ppT, int uid)
    {
        ASSERT(ppT != NULL);
        if (ppT == nullptr)
        {
            return;
        }
        FixupInfo info;
        info.ppT = ppT;
        info.uid = uid;
        m_FixupInfos.PushBack(info);
    }

    // The first registration of the id, or null. Valid until the next Add.
    UIDInfo* Find(int uid)
    {
        const int entry = FindEntry(uid);
        return entry < 0 ? nullptr : &m_UIDInfos[entry];
    }

    const UIDInfo* Find(int uid) const
    {
        const int entry = FindEntry(uid);
        return entry < 0 ? nullptr : &m_UIDInfos[entry];
    }

    // Fills every registered place, in registration order. The fix-ups stay registered.
    void Fixup()
    {
        for (const FixupInfo* pFixup = m_FixupInfos.ConstBegin(); pFixup != m_FixupInfos.ConstEnd(); ++pFixup)
        {
            const UIDInfo* const pInfo = Find(pFixup->uid);
            ASSERT(pInfo != 0);
            *pFixup->ppT = pInfo != nullptr ? pInfo->pT : nullptr;
        }
    }

    // The fix-ups whose id nobody registered: Fixup would make each null with its report.
    int CountUnknownFixups() const
    {
        int count = 0;
        for (const FixupInfo* pFixup = m_FixupInfos.ConstBegin(); pFixup != m_FixupInfos.ConstEnd(); ++pFixup)
        {
            count += Find(pFixup->uid) == nullptr ? 1 : 0;
        }
        return count;
    }

    int GetObjectCount() const { return m_UIDInfos.Size(); }
    int GetFixupCount() const { return m_FixupInfos.Size(); }

private:
    // Open addressing with linear probing; a slot holds an entry index + 1, 0 when free. The
    // table is a power of two at most half full.
    int GetSlot(int uid) const { return static_cast<int>((static_cast<uint32_t>(uid) * 0x9E3779B1u) >> m_IndexShift); }

    int FindEntry(int uid) const
    {
        const int slotCount = m_IndexSlots.Size();
        if (slotCount == 0)
        {
            return -1;
        }
        const int* const pSlots = m_IndexSlots.ConstBegin();
        const UIDInfo* const pInfos = m_UIDInfos.ConstBegin();
        for (int slot = GetSlot(uid);; slot = (slot + 1) & (slotCount - 1))
        {
            const int entry = pSlots[slot] - 1;
            if (entry < 0)
            {
                return -1;
            }
            if (pInfos[entry].uid == uid)
            {
                return entry;
            }
        }
    }

    void AddToIndex(int entry)
    {
        if (2 * (m_IndexedCount + 1) > m_IndexSlots.Size())
        {
            RebuildIndex(m_IndexSlots.Size() == 0 ? 16 : 2 * m_IndexSlots.Size());
        }
        Insert(entry);
        ++m_IndexedCount;
    }

    void Insert(int entry)
    {
        const int slotCount = m_IndexSlots.Size();
        int* const pSlots = m_IndexSlots.Begin();
        int slot = GetSlot(m_UIDInfos[entry].uid);
        while (pSlots[slot] != 0)
        {
            slot = (slot + 1) & (slotCount - 1);
        }
        pSlots[slot] = entry + 1;
    }

    void RebuildIndex(int slotCount)
    {
        const DynamicArray<int> oldSlots(std::move(m_IndexSlots));
        m_IndexSlots.SetSize(slotCount);
        m_IndexShift = 32;
        for (int count = slotCount; count > 1; count /= 2)
        {
            --m_IndexShift;
        }
        for (const int* pSlot = oldSlots.ConstBegin(); pSlot != oldSlots.ConstEnd(); ++pSlot)
        {
            if (*pSlot != 0)
            {
                Insert(*pSlot - 1);
            }
        }
    }

    DynamicVector<UIDInfo, 1> m_UIDInfos;
    DynamicVector<FixupInfo, 1> m_FixupInfos;
    DynamicArray<int> m_IndexSlots;
    int m_IndexedCount = 0;
    int m_IndexShift = 32;
};

} // namespace Yarv
