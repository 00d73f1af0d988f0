/*
 * Hands out consecutive ranges of one device buffer of 16-bit indices, so that a batch can be
 * written over several locks and drawn together. Create makes the buffer, Lock lends a range
 * behind the last one until Unlock, and Discard makes the next Lock start again at index 0.
 * m_nIndicesUsed is both the count handed out and the place where the next range begins. Release
 * must come before a second Create and before destruction.
 */
#pragma once

#include "Engine/Debug/Report.h"
#include "Engine/DirectX/DirectXAssert.h"
#include "Engine/Platform/GfxDevice.h"

#include <cstdint>

namespace Yarv
{

// The index twin of DynamicVertexBuffer: 16-bit indices, filled anew every batch with the same
// discard and append rule. Indices count vertices from the start of the vertex buffer.
template <typename INDEX_TYPE>
class DynamicIndexBuffer
{
public:
    static constexpr int DEFAULT_MAX_INDICES = 6000;

    explicit DynamicIndexBuffer(int maxIndices = DEFAULT_MAX_INDICES) : m_nMaxIndices(maxIndices)
    {
        // The buffer is created as INDEX16, so an index type of another size would put the byte
        // offsets computed in Lock out of step with what the device reads.
        static_assert(sizeof(INDEX_TYPE) == sizeof(uint16_t), "sizeof(INDEX_TYPE) == sizeof(WORD)");
    }

    // Frees nothing itself: the owner must have called Release, normally while the device still
    // exists.
    ~DynamicIndexBuffer() { ASSERT_TEXT(m_pIndexBuffer == NULL, L"m_pIndexBuffer == NULL"); }

    DynamicIndexBuffer(const DynamicIndexBuffer&) = delete;
    DynamicIndexBuffer& operator=(const DynamicIndexBuffer&) = delete;

    bool Create(Platform::GfxDevice* pDevice)
    {
        ASSERT_TEXT(m_pIndexBuffer == NULL, L"m_pIndexBuffer == NULL");
        ASSERT_TEXT(m_nIndicesUsed == 0, L"m_nIndicesUsed == 0");
        ASSERT_TEXT(!m_IsLocked, L"! m_IsLocked");
        if (pDevice == nullptr)
        {
            return false;
        }
        m_pIndexBuffer = pDevice->CreateBuffer(Platform::GfxBufferKind::INDEX16,
                                               static_cast<size_t>(m_nMaxIndices) * sizeof(INDEX_TYPE));
        if (m_pIndexBuffer == nullptr)
        {
            // A null device is a quiet false above, while a device that fails to make the buffer
            // also asserts.
            ASSERT(false);
            return false;
        }
        return true;
    }

    void Release()
    {
        ASSERT_TEXT(!m_IsLocked, L"!m_IsLocked");
        delete m_pIndexBuffer;
        m_pIndexBuffer = nullptr;
        m_IsLocked = false;
        // Create asserts a count of zero, so the count has to go with the buffer.
        m_nIndicesUsed = 0;
        m_IsDiscardNext = false;
    }

    void Discard()
    {
        // Only a mark: the device hears of the discard through the flag that the next Lock passes
        // on.
        m_IsDiscardNext = true;
        m_nIndicesUsed = 0;
    }

    int GetIndicesAvailableCount() const { return m_nMaxIndices - m_nIndicesUsed; }
    int GetIndicesUsedCount() const { return m_nIndicesUsed; }
    bool IsCreated() const { return m_pIndexBuffer != nullptr; }
    bool IsLocked() const { return m_IsLocked; }

    Platform::GfxBuffer* GetBuffer() const
    {
        ASSERT_TEXT(m_pIndexBuffer != NULL, L"m_pIndexBuffer != NULL");
        return m_pIndexBuffer;
    }

    INDEX_TYPE* Lock(int nIndicesNeeded)
    {
        ASSERT_TEXT(m_pIndexBuffer != NULL, L"m_pIndexBuffer != NULL");
        ASSERT_TEXT(nIndicesNeeded <= GetIndicesAvailableCount(), L"nIndicesNeeded <= GetIndicesAvailableCount()");
        ASSERT_TEXT(!m_IsLocked, L"! m_IsLocked");
        // Repeats the asserted conditions as a real test, so a bad request gets null and leaves
        // the count and the lock state alone.
        if (m_pIndexBuffer == nullptr || m_IsLocked || nIndicesNeeded < 0 ||
            nIndicesNeeded > GetIndicesAvailableCount())
        {
            return nullptr;
        }
        const bool isDiscard = m_IsDiscardNext;
        if (isDiscard)
        {
            m_IsDiscardNext = false;
            m_nIndicesUsed = 0;
        }
        // Offset and size are in bytes: with 6 indices used, a lock of 12 starts at byte 12,
        // covers 24 bytes and leaves 18 used.
        INDEX_TYPE* pIndices = static_cast<INDEX_TYPE*>(
            m_pIndexBuffer->Lock(static_cast<size_t>(m_nIndicesUsed) * sizeof(INDEX_TYPE),
                                 static_cast<size_t>(nIndicesNeeded) * sizeof(INDEX_TYPE), isDiscard));
        if (!DX_VERIFY(pIndices != nullptr, L"hr"))
        {
            return nullptr;
        }
        // The whole range counts as used from here on, so the caller must fill all it asked for.
        m_nIndicesUsed += nIndicesNeeded;
        m_IsLocked = true;
        return pIndices;
    }

    void Unlock()
    {
        ASSERT_TEXT(m_pIndexBuffer != NULL, L"m_pIndexBuffer != NULL");
        ASSERT_TEXT(m_IsLocked, L"m_IsLocked");
        if (m_pIndexBuffer != nullptr && m_IsLocked)
        {
            m_pIndexBuffer->Unlock();
        }
        m_IsLocked = false;
    }

private:
    Platform::GfxBuffer* m_pIndexBuffer = nullptr;
    int m_nMaxIndices;
    int m_nIndicesUsed = 0;
    bool m_IsDiscardNext = false;
    bool m_IsLocked = false;
};

} // namespace Yarv
