#pragma once

#include "Engine/DataStructures/FixedVector.h"

namespace Yarv
{

class EffectChild;

// An effect that holds up to four children until it goes; its end sets them free, not destroys
// them.
class EffectParent
{
public:
    static constexpr int MAX_CHILDREN = 4;

    EffectParent() = default;
    virtual ~EffectParent();
    EffectParent(const EffectParent&) = delete;
    EffectParent& operator=(const EffectParent&) = delete;

    void AddChild(EffectChild* pChild);
    void RemoveChild(EffectChild* pChild);
    int GetNumChildren() const { return m_Children.Size(); }
    EffectChild* GetChild(int index) const { return m_Children[index]; }

private:
    FixedVector<EffectChild*, MAX_CHILDREN> m_Children;
};

} // namespace Yarv
