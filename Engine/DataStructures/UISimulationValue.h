#pragma once

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/UISimulationContext.h"

namespace Yarv
{

// The local player's predicted changes of one int, float or bool value, not yet executed. The
// plain value belongs to the owner (saved and loaded by it); this holds only the pending entries,
// oldest first, which are never saved. A command adds one entry per value it will change when it
// is sent, and removes the oldest one just before it executes; the local player's commands
// execute in the order sent, so the oldest entry is always the executing command's.
//
// An additive value (a level, an amount) reads Get: in the UI context the plain value plus every
// entry. A replacing value (a range, a switch) reads GetLatest: in the UI context the newest
// entry. The Simulation context, and the UI context while simulation values are forced, read the
// plain value.
template <typename T>
class UISimulationValue
{
public:
    void AddPending(const T& entry) { m_PendingValues.PushBack(entry); }

    // Without entries (a revert without a prediction) nothing changes.
    void RemoveOldest()
    {
        if (m_PendingValues.Size() > 0)
        {
            m_PendingValues.Erase(m_PendingValues.Begin());
        }
    }

    T Get(const T& simulationValue, UISimulationContext context) const
    {
        if (!IsPredicted(context))
        {
            return simulationValue;
        }
        T value = simulationValue;
        for (const T* pEntry = m_PendingValues.ConstBegin(); pEntry != m_PendingValues.ConstEnd(); ++pEntry)
        {
            value = value + *pEntry;
        }
        return value;
    }

    T GetLatest(const T& simulationValue, UISimulationContext context) const
    {
        if (m_PendingValues.Size() == 0 || !IsPredicted(context))
        {
            return simulationValue;
        }
        return *(m_PendingValues.ConstEnd() - 1);
    }

    int GetPendingCount() const { return m_PendingValues.Size(); }

private:
    static bool IsPredicted(UISimulationContext context)
    {
        return context == UISimulationContext::UI && !UISimulation::AreSimulationValuesForced();
    }

    DynamicVector<T, 1> m_PendingValues;
};

} // namespace Yarv
