/*
 * Turns a grid description read from an archive into texture coordinates for each frame. Load
 * finds and reads the archive, takes a shared texture from g_TextureSystem and hands the grid and
 * the texture's size to BuildFrames, which fills m_frameTextureCoords for GetFrameTexCoords to
 * serve. The texture reference is held until Release, so a Load that took a texture needs a
 * Release before the next Load or the destructor.
 */
#include "Engine/Render/Texture/TextureAnimation.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/Directories.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Render/Texture/TextureSystem.h"

namespace Yarv
{

TextureAnimation::~TextureAnimation()
{
    ASSERT_TEXT(m_texture == NULL, L"m_texture == NULL");
}

void TextureAnimation::Load(const wchar_t* fileName)
{
    if (fileName == nullptr || fileName[0] == 0)
    {
        return;
    }
    FixedString<256> name;
    FileSystem::GetFileNameWithExtension(name.GetStringBuffer(), fileName);
    DataFileSystem::Path path;
    if (!g_Core.GetDataFileSystem().FindFile(path, Directories::GetDirectoryPath(Directories::TEXTURE_ANIMATIONS), name,
                                             true))
    {
        return;
    }
    FileArchive* pArchive = g_Core.GetFileArchiveSystem().OpenForRead(path, false);
    if (pArchive == nullptr)
    {
        return;
    }
    FixedString<256> textureFileName;
    pArchive->ReadString(L"textureFileName", textureFileName.GetText(), textureFileName.BUFFER_SIZE);
    pArchive->ReadInt(L"numFrames", numFrames);
    pArchive->ReadInt(L"numFramesPerRow", numFramesPerRow);
    pArchive->ReadIntPair(L"startTopLeft", startTopLeft);
    IntSize size;
    pArchive->ReadIntPair(L"frameSize", size);
    frameSize = size;
    pArchive->ReadIntPair(L"frameStride", frameStride);
    g_Core.GetFileArchiveSystem().CloseArchive(pArchive);

    // A second Load without a Release would overwrite this pointer, and the old reference could no
    // longer be given back.
    ASSERT_TEXT(m_texture == NULL, L"m_texture == NULL");
    m_texture = g_TextureSystem.GetFileTexture(textureFileName, true);
    // numFrames is not lowered here: BuildFrames still steps through all of them but stores only
    // the first MAX_FRAMES, so 24 frames in the archive leave a GetFrameCount of 20.
    if (numFrames > MAX_FRAMES)
    {
        Report::ErrorBox(L"%s maxNumFrames exceeded %d. Extra frames ignored.", name.GetText(), MAX_FRAMES);
    }
    ASSERT_TEXT(m_frameTextureCoords.Size() == 0, L"m_frameTextureCoords.Size() == 0");
    BuildFrames(numFrames, numFramesPerRow, startTopLeft, frameSize, frameStride,
                m_texture != nullptr ? m_texture->GetWidth() : 0, m_texture != nullptr ? m_texture->GetHeight() : 0);
}

// Walks the grid row by row and divides texel edges by the texture size. With 5 frames, 4 per row,
// top-left (0, 0), size and stride 64 x 64 and a 256 x 128 texture, frame 3 spans u 0.75 to 1; the
// wrap then moves to x 0, y 64, so frame 4 has u 0 to 0.25 and v 0.5 to 1.
void TextureAnimation::BuildFrames(int frameCount, int framesPerRow, const Point& topLeft, const IntSize& size,
                                   const Point& stride, int textureWidth, int textureHeight)
{
    m_frameTextureCoords.Clear();
    const float width = static_cast<float>(textureWidth);
    const float height = static_cast<float>(textureHeight);
    int x = topLeft.x;
    int y = topLeft.y;
    int column = 0;
    for (int frame = 0; frame < frameCount; ++frame)
    {
        // A texture that did not load has no size: its coordinates are then not finite.
        const float left = static_cast<float>(x) / width;
        const float top = static_cast<float>(y) / height;
        const float right = static_cast<float>(x + size.width) / width;
        const float bottom = static_cast<float>(y + size.height) / height;
        if (m_frameTextureCoords.Size() < MAX_FRAMES)
        {
            FrameTexCoords* pCoords = m_frameTextureCoords.PushBackDefault();
            *pCoords = FrameTexCoords{{left, right, right, left}, {top, top, bottom, bottom}};
        }
        x += stride.x;
        ++column;
        // A row count of 0 or less never wraps.
        if (column == framesPerRow)
        {
            x = topLeft.x;
            y += stride.y;
            column = 0;
        }
    }
}

// A second call finds m_texture null, so the reference is given back once only.
void TextureAnimation::Release()
{
    if (m_texture != nullptr)
    {
        g_TextureSystem.ReleaseFileTexture(m_texture);
        m_texture = nullptr;
    }
    m_frameTextureCoords.Clear();
}

// The result refers into m_frameTextureCoords, so it must not be kept across Release or another
// BuildFrames.
const TextureAnimation::FrameTexCoords& TextureAnimation::GetFrameTexCoords(int index) const
{
    static const FrameTexCoords s_WholeTexture;
    ASSERT(index >= 0);
    ASSERT(index < m_frameTextureCoords.Size());
    if (index < 0 || index >= m_frameTextureCoords.Size())
    {
        return s_WholeTexture;
    }
    return m_frameTextureCoords[index];
}

} // namespace Yarv
