/*
 * Collects the vertices of a batch in one device buffer and draws them as lines, points or indexed
 * triangles. The order is Create, Discard at the start of a batch, then Lock, write and Unlock as
 * often as needed, and at last a draw. m_nVerticesUsed links the steps: Lock appends at it and
 * raises it, and the draws take their vertex count from it. A draw does not reset it, so without a
 * Discard the next batch is drawn together with the old vertices.
 */
#pragma once

#include "Engine/Debug/Report.h"
#include "Engine/DirectX/DirectXAssert.h"
#include "Engine/Platform/GfxDevice.h"

namespace Yarv
{

// A write-only vertex buffer filled anew every batch: the first lock after a discard throws the old
// contents away, later locks append behind what was written since, and a draw covers everything
// written since the discard (every draw starts at vertex 0). Its owner makes it on device reset and
// releases it on device loss.
template <typename VERTEX_TYPE>
class DynamicVertexBuffer
{
public:
    static constexpr int DEFAULT_MAX_VERTICES = 4000;

    // Only stores the format and the capacity; the device buffer comes with Create, so the object
    // can exist before there is a device.
    explicit DynamicVertexBuffer(uint32_t vertexFormat, int maxVertices = DEFAULT_MAX_VERTICES)
        : m_nMaxVertices(maxVertices), m_VertexFVF(vertexFormat)
    {
    }

    // Frees nothing itself: the owner must have called Release first, or the device buffer is left
    // behind.
    ~DynamicVertexBuffer() { ASSERT_TEXT(m_pVertexBuffer == NULL, L"m_pVertexBuffer == NULL"); }

    DynamicVertexBuffer(const DynamicVertexBuffer&) = delete;
    DynamicVertexBuffer& operator=(const DynamicVertexBuffer&) = delete;

    void Create(Platform::GfxDevice* pDevice)
    {
        ASSERT_TEXT(m_pVertexBuffer == NULL, L"m_pVertexBuffer == NULL");
        ASSERT_TEXT(m_nVerticesUsed == 0, L"m_nVerticesUsed == 0");
        ASSERT_TEXT(!m_IsLocked, L"! m_IsLocked");
        // The format tells the device how to read a vertex and the struct tells the caller how to
        // write one. If their sizes differ, the fields are read from the wrong places, since the
        // stride is taken from the struct.
        const int vertexFormatSize = Platform::GetVertexSize(m_VertexFVF);
        const int vertexStructSize = static_cast<int>(sizeof(VERTEX_TYPE));
        ASSERT_TEXT(vertexFormatSize == vertexStructSize, L"vertexFormatSize == vertexStructSize");
        if (pDevice == nullptr)
        {
            return;
        }
        m_pVertexBuffer = pDevice->CreateBuffer(Platform::GfxBufferKind::VERTEX,
                                                static_cast<size_t>(m_nMaxVertices) * sizeof(VERTEX_TYPE));
        // A failure is reported but not returned; IsCreated tells the caller whether there is a
        // buffer.
        DX_VERIFY(m_pVertexBuffer != nullptr, L"pDevice->CreateVertexBuffer( m_nMaxVertices * sizeof( VERTEX_TYPE ), "
                                              L"D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, m_VertexFVF, D3DPOOL_DEFAULT, "
                                              L"&m_pVertexBuffer, NULL )");
    }

    void Release()
    {
        ASSERT_TEXT(!m_IsLocked, L"!m_IsLocked");
        // Deleting null does nothing, so a Release without a buffer, or a second one, is allowed.
        delete m_pVertexBuffer;
        m_pVertexBuffer = nullptr;
        m_IsLocked = false;
        // Create asserts that nothing is used and nothing is locked, so this state must be cleared
        // along with the buffer for a device reset to work.
        m_nVerticesUsed = 0;
        m_IsDiscardNext = false;
    }

    void Discard()
    {
        // The count drops at once, so the full capacity is available to the next Lock, but the
        // device's contents are only given up when that Lock passes the flag on.
        m_IsDiscardNext = true;
        m_nVerticesUsed = 0;
    }

    int GetVerticesAvailableCount() const { return m_nMaxVertices - m_nVerticesUsed; }
    int GetVerticesUsedCount() const { return m_nVerticesUsed; }
    bool IsCreated() const { return m_pVertexBuffer != nullptr; }
    bool IsLocked() const { return m_IsLocked; }
    // Null before Create and after Release, without an assert.
    Platform::GfxBuffer* GetBuffer() const { return m_pVertexBuffer; }

    // Room for n vertices behind those written since the discard; null when the lock failed.
    VERTEX_TYPE* Lock(int nVerticesNeeded)
    {
        ASSERT_TEXT(m_pVertexBuffer != NULL, L"m_pVertexBuffer != NULL");
        ASSERT_TEXT(nVerticesNeeded <= GetVerticesAvailableCount(), L"nVerticesNeeded <= GetVerticesAvailableCount()");
        ASSERT_TEXT(!m_IsLocked, L"! m_IsLocked");
        // The same conditions as the asserts, tested again so that a bad request returns null
        // instead of reaching the device. A negative count passes the asserts and is caught here.
        if (m_pVertexBuffer == nullptr || m_IsLocked || nVerticesNeeded < 0 ||
            nVerticesNeeded > GetVerticesAvailableCount())
        {
            return nullptr;
        }
        const bool isDiscard = m_IsDiscardNext;
        if (isDiscard)
        {
            // The flag serves one lock only; were it left set, the next lock of the batch would
            // throw away the vertices just written.
            m_IsDiscardNext = false;
            m_nVerticesUsed = 0;
        }
        // Only the range written goes to the device; the caller writes behind what is there.
        VERTEX_TYPE* pVertices = static_cast<VERTEX_TYPE*>(
            m_pVertexBuffer->Lock(static_cast<size_t>(m_nVerticesUsed) * sizeof(VERTEX_TYPE),
                                  static_cast<size_t>(nVerticesNeeded) * sizeof(VERTEX_TYPE), isDiscard));
        if (!DX_VERIFY(pVertices != nullptr, L"hr"))
        {
            return nullptr;
        }
        // Counted at lock time, not at Unlock: with 4 vertices used, a lock of 6 starts at vertex
        // 4 and leaves 10 used, and a draw will cover all 10, so the caller must write the full
        // range.
        m_nVerticesUsed += nVerticesNeeded;
        m_IsLocked = true;
        return pVertices;
    }

    void Unlock()
    {
        ASSERT_TEXT(m_pVertexBuffer != NULL, L"m_pVertexBuffer != NULL");
        ASSERT_TEXT(m_IsLocked, L"m_IsLocked");
        // Only a held lock is passed on to the device, so a stray Unlock asserts and does nothing
        // more.
        if (m_pVertexBuffer != nullptr && m_IsLocked)
        {
            m_pVertexBuffer->Unlock();
        }
        m_IsLocked = false;
    }

    void DrawLineList(Platform::GfxDevice* pDevice) const { Draw(pDevice, Platform::GfxPrimitiveType::LINE_LIST); }
    void DrawPointList(Platform::GfxDevice* pDevice) const { Draw(pDevice, Platform::GfxPrimitiveType::POINT_LIST); }

    // INDEX_BUFFER needs only a GetBuffer, as DynamicIndexBuffer has. The indices count from
    // vertex 0 of this buffer, so when a batch is appended to, they must include the vertices
    // already there.
    template <typename INDEX_BUFFER>
    void DrawIndexedTriangleList(Platform::GfxDevice* pDevice, const INDEX_BUFFER* pIndexBuffer, int indexCount) const
    {
        ASSERT_TEXT(pIndexBuffer != NULL, L"pIndexBuffer != NULL");
        if (pDevice == nullptr || pIndexBuffer == nullptr || m_pVertexBuffer == nullptr)
        {
            return;
        }
        SetStream(pDevice);
        pDevice->SetIndices(pIndexBuffer->GetBuffer());
        // The device wants triangles, not indices: 12 indices make 4 triangles, and one or two
        // left over at the end are not drawn.
        DX_VERIFY(pDevice->DrawIndexedPrimitive(Platform::GfxPrimitiveType::TRIANGLE_LIST, 0, 0, m_nVerticesUsed, 0,
                                                indexCount / 3),
                  L"pDevice->DrawIndexedPrimitive( D3DPT_TRIANGLELIST, 0, 0U, ToUInt( m_nVerticesUsed ), 0U, "
                  L"ToUInt( nIndices / 3 ) )");
    }

private:
    // Sets the buffer, its stride and the vertex format before each draw, because another buffer
    // may have set its own on the same device since.
    void SetStream(Platform::GfxDevice* pDevice) const
    {
        pDevice->SetStreamSource(m_pVertexBuffer, static_cast<int>(sizeof(VERTEX_TYPE)));
        pDevice->SetVertexFormat(m_VertexFVF);
    }

    void Draw(Platform::GfxDevice* pDevice, Platform::GfxPrimitiveType type) const
    {
        if (pDevice == nullptr || m_pVertexBuffer == nullptr)
        {
            return;
        }
        SetStream(pDevice);
        // The device counts primitives: 10 vertices are 5 lines but 10 points. An odd last vertex
        // of a line list is dropped.
        const int count = type == Platform::GfxPrimitiveType::LINE_LIST ? m_nVerticesUsed / 2 : m_nVerticesUsed;
        DX_VERIFY(pDevice->DrawPrimitive(type, 0, count),
                  type == Platform::GfxPrimitiveType::LINE_LIST
                      ? L"pDevice->DrawPrimitive( D3DPT_LINELIST, 0U, ToUInt( m_nVerticesUsed / 2 ) )"
                      : L"pDevice->DrawPrimitive( D3DPT_POINTLIST, 0U, ToUInt( m_nVerticesUsed ) )");
    }

    Platform::GfxBuffer* m_pVertexBuffer = nullptr;
    int m_nMaxVertices;
    int m_nVerticesUsed = 0;
    bool m_IsDiscardNext = false;
    bool m_IsLocked = false;
    uint32_t m_VertexFVF;
};

} // namespace Yarv
