#pragma once

namespace Yarv
{

class EffectParent;

// An effect that may wait for a parent: while it has one, the effect system leaves it to the
// parent, and it starts only once the parent is gone (an impact waits for its shot).
class EffectChild
{
public:
    EffectChild() = default;
    virtual ~EffectChild();
    EffectChild(const EffectChild&) = delete;
    EffectChild& operator=(const EffectChild&) = delete;

    bool HasParent() const { return m_pParent != nullptr; }
    EffectParent* GetParent() const { return m_pParent; }
    // Null detaches; a child never moves from one parent to another directly.
    void SetParent(EffectParent* pParent);

private:
    EffectParent* m_pParent = nullptr;
};

} // namespace Yarv
