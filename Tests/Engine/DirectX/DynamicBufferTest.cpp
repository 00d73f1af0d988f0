/*
 * Checks how the dynamic vertex and index buffers hand out space, what a draw covers and how
 * misuse is reported, using a null device that logs draws. Each Lock returns the space after the
 * previous one until Discard starts again at the front. Draws run inside an effect pass, so the
 * fixture builds a one-pass effect beside the device and both buffers.
 */
#include "Engine/DirectX/DynamicIndexBuffer.h"
#include "Engine/DirectX/DynamicVertexBuffer.h"
#include "Engine/Platform/GfxEffect.h"
#include "Engine/Render/Prim3D.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>
#include <memory>

namespace Yarv
{

namespace
{

using Vertex = Prim3D::Vertex;

class DynamicBufferTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Platform::GfxPresentParameters parameters;
        parameters.backBufferWidth = 64;
        parameters.backBufferHeight = 64;
        m_pDevice.reset(Platform::CreateNullGfxDevice(nullptr, parameters));
        Platform::GfxEffectDesc desc;
        desc.name = "Plain";
        desc.techniques.resize(1);
        desc.techniques[0].name = "RenderWithPixelShader";
        desc.techniques[0].passes.resize(1);
        std::string errors;
        m_pEffect.reset(m_pDevice->CreateEffect(desc, nullptr, errors));
        m_pEffect->SetTechnique(0);
        m_VertexBuffer.Create(m_pDevice.get());
        m_IndexBuffer.Create(m_pDevice.get());
    }

    // Buffers and effect go before the device that made them; the device follows when the
    // fixture's members are destroyed.
    void TearDown() override
    {
        m_VertexBuffer.Release();
        m_IndexBuffer.Release();
        m_pEffect.reset();
    }

    const Vertex* GetStart() const { return reinterpret_cast<const Vertex*>(m_VertexBuffer.GetBuffer()->GetData()); }

    // Takes up space without filling it, since the tests look at counts and not at vertex
    // contents. A failed ASSERT here leaves only this helper, not the calling test.
    void Write(int count)
    {
        Vertex* pVertices = m_VertexBuffer.Lock(count);
        ASSERT_NE(pVertices, nullptr);
        m_VertexBuffer.Unlock();
    }

    std::unique_ptr<Platform::GfxDevice> m_pDevice;
    std::unique_ptr<Platform::GfxEffect> m_pEffect;
    DynamicVertexBuffer<Vertex> m_VertexBuffer{Prim3D::VERTEX_FORMAT};
    DynamicIndexBuffer<uint16_t> m_IndexBuffer;
};

TEST_F(DynamicBufferTest, LocksAppendUntilTheNextDiscard)
{
    m_VertexBuffer.Discard();
    EXPECT_EQ(m_VertexBuffer.Lock(10), GetStart());
    m_VertexBuffer.Unlock();
    EXPECT_EQ(m_VertexBuffer.Lock(10), GetStart() + 10);
    m_VertexBuffer.Unlock();
    // Unlock gives no space back: two locks of 10 leave 3980 of 4000.
    EXPECT_EQ(m_VertexBuffer.GetVerticesAvailableCount(), 4000 - 20);
    m_VertexBuffer.Discard();
    EXPECT_EQ(m_VertexBuffer.Lock(4), GetStart());
    m_VertexBuffer.Unlock();

    m_IndexBuffer.Discard();
    // The index buffer is checked relative to its first lock, six indices on.
    const uint16_t* pFirst = m_IndexBuffer.Lock(6);
    m_IndexBuffer.Unlock();
    EXPECT_EQ(m_IndexBuffer.Lock(6), pFirst + 6);
    m_IndexBuffer.Unlock();
}

// A draw covers everything written since the discard, however many batches wrote it.
TEST_F(DynamicBufferTest, ADrawCoversEveryBatchSinceTheDiscard)
{
    int passCount = 0;
    ASSERT_TRUE(m_pEffect->Begin(passCount, true));
    ASSERT_TRUE(m_pEffect->BeginPass(0));
    m_VertexBuffer.Discard();
    Write(6);
    Write(4);
    m_VertexBuffer.DrawLineList(m_pDevice.get());
    ASSERT_EQ(m_pDevice->GetDrawLog().size(), 1u);
    EXPECT_EQ(m_pDevice->GetDrawLog()[0].type, Platform::GfxPrimitiveType::LINE_LIST);
    // 6 + 4 vertices at two per line make 5 lines; drawing the last batch alone would give 2.
    EXPECT_EQ(m_pDevice->GetDrawLog()[0].primitiveCount, 5);
    EXPECT_EQ(m_pDevice->GetDrawLog()[0].effectName, "Plain");

    uint16_t* pIndices = m_IndexBuffer.Lock(6);
    // The second triangle uses vertices 7 to 9, which the second batch wrote, so indices count
    // from the discard and not from the latest lock.
    const uint16_t indices[6] = {0, 1, 2, 7, 8, 9};
    std::copy(indices, indices + 6, pIndices);
    m_IndexBuffer.Unlock();
    m_VertexBuffer.DrawIndexedTriangleList(m_pDevice.get(), &m_IndexBuffer, 6);
    ASSERT_EQ(m_pDevice->GetDrawLog().size(), 2u);
    EXPECT_EQ(m_pDevice->GetDrawLog()[1].primitiveCount, 2);
    // All 10 vertices written are given as the range, though the indices name only 6 of them.
    EXPECT_EQ(m_pDevice->GetDrawLog()[1].vertexCount, 10);
    m_pEffect->End();
}

TEST_F(DynamicBufferTest, MisuseIsReported)
{
    Testing::ExpectedReports reports;
    // Left locked on purpose, so that both the next Lock and the Release find it so.
    m_VertexBuffer.Lock(2);
    EXPECT_EQ(m_VertexBuffer.Lock(2), nullptr);
    // The texts must match the checked expressions to the space: Lock and Release spell theirs
    // differently. Reading them also empties the list, as the later comparisons hold only new
    // reports.
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"! m_IsLocked"}));
    m_VertexBuffer.Release();
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"!m_IsLocked"}));
    // Release went through despite the lock, so the buffer is gone and 5000 is too many as well:
    // one call reports both and returns null.
    EXPECT_EQ(m_VertexBuffer.Lock(5000), nullptr);
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"m_pVertexBuffer != NULL",
                                                                   L"nVerticesNeeded <= GetVerticesAvailableCount()"}));
}

} // namespace

} // namespace Yarv
