/*
 * Keeps both ends of the link between an effect and its holder in step: SetReference stores the
 * one holder, and ClearReference cuts the link before the callback, so GetReference already
 * returns null inside OnEffectReleased.
 */
#include "Kt/Render/Effect/EffectWithReference.h"

#include "Engine/Debug/Report.h"

namespace Yarv
{

void EffectWithReference::SetReference(ReferenceToEffect* pReference)
{
    if (pReference == nullptr)
    {
        return;
    }
    ASSERT_TEXT(m_pReference == nullptr, L"this->reference == NULL");
    m_pReference = pReference;
}

void EffectWithReference::ClearReference(ReferenceToEffect* pReference)
{
    if (pReference == nullptr)
    {
        return;
    }
    ASSERT_TEXT(m_pReference == pReference, L"this->reference == _reference");
    if (m_pReference != pReference)
    {
        return;
    }
    m_pReference = nullptr;
    pReference->OnEffectReleased(this);
}

} // namespace Yarv
