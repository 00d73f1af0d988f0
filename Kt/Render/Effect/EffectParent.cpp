/*
 * Keeps a parent's list and each child's back pointer in step, and unties them when either side is
 * destroyed. Link and unlink through AddChild and RemoveChild, because SetParent changes the
 * child's side alone.
 */
#include "Kt/Render/Effect/EffectParent.h"

#include "Engine/Debug/Report.h"
#include "Kt/Render/Effect/EffectChild.h"

namespace Yarv
{

EffectChild::~EffectChild()
{
    // RemoveChild clears m_pParent through SetParent, which is what the assertion below relies on.
    if (m_pParent != nullptr)
    {
        m_pParent->RemoveChild(this);
    }
    ASSERT_TEXT(m_pParent == nullptr, L"m_pParent == NULL");
}

void EffectChild::SetParent(EffectParent* pParent)
{
    ASSERT_TEXT(pParent == nullptr || m_pParent == nullptr, L"pParent == NULL || m_pParent == NULL");
    m_pParent = pParent;
}

EffectParent::~EffectParent()
{
    while (m_Children.Size() > 0)
    {
        m_Children[0]->SetParent(nullptr);
        m_Children.Erase(m_Children.Begin());
    }
}

void EffectParent::AddChild(EffectChild* pChild)
{
    ASSERT_TEXT(!m_Children.Contains(pChild),
                L"Algorithm::Find( m_Children.ConstBegin(), m_Children.ConstEnd(), pChild ) == m_Children.ConstEnd()");
    // A fifth child is refused and stays without a parent, so it does not wait for this one.
    if (pChild == nullptr || m_Children.Contains(pChild) || m_Children.Size() >= MAX_CHILDREN)
    {
        ASSERT_TEXT(m_Children.Size() < MAX_CHILDREN, L"m_CurrentSize < MAX_SIZE");
        return;
    }
    m_Children.PushBack(pChild);
    pChild->SetParent(this);
}

void EffectParent::RemoveChild(EffectChild* pChild)
{
    EffectChild** const pFound = m_Children.Find(pChild);
    ASSERT_TEXT(pFound != m_Children.End(), L"iFind != m_Children.End()");
    if (pFound == m_Children.End())
    {
        return;
    }
    pChild->SetParent(nullptr);
    m_Children.Erase(pFound);
}

} // namespace Yarv
