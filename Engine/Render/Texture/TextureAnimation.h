#pragma once

#include "Engine/DataStructures/FixedVector.h"
#include "Engine/DataStructures/Point.h"
#include "Engine/Math/IntSize.h"

namespace Yarv
{

class FileTexture;

// A strip of animation frames laid out in a grid inside one texture, described by a small archive
// file in the "TextureAnimations" data folder: the texture's name, the frame count and frames per
// row, the first frame's top-left texel, the frame size and the step to the next frame and row (all
// in texels). The texture coordinates of every frame are worked out once at load; particles,
// elevators and the mesh renderer pick a frame by index.
//
// Keys: "textureFileName", "numFrames", "numFramesPerRow", "startTopLeft", "frameSize",
// "frameStride". At most MAX_FRAMES frames are kept; more are reported and dropped.
class TextureAnimation
{
public:
    static constexpr int MAX_FRAMES = 20;

    // Four corners of one frame: top-left, top-right, bottom-right, bottom-left.
    struct FrameTexCoords
    {
        float u[4] = {0.0f, 1.0f, 1.0f, 0.0f};
        float v[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    };

    TextureAnimation() = default;
    ~TextureAnimation();
    TextureAnimation(const TextureAnimation&) = delete;
    TextureAnimation& operator=(const TextureAnimation&) = delete;

    // Nothing for an empty name; a missing file is reported and leaves the animation empty.
    void Load(const wchar_t* fileName);
    // Gives the texture back and empties the frames; every loaded animation is released before it
    // is destroyed.
    void Release();

    // The index must lie within the frames built; a bad one is reported and gives the whole texture.
    const FrameTexCoords& GetFrameTexCoords(int index) const;
    int GetFrameCount() const { return m_frameTextureCoords.Size(); }
    FileTexture* GetTexture() const { return m_texture; }

    // The frames of a grid over a texture of the given size in texels.
    void BuildFrames(int numFrames, int numFramesPerRow, const Point& startTopLeft, const IntSize& frameSize,
                     const Point& frameStride, int textureWidth, int textureHeight);

private:
    FileTexture* m_texture = nullptr;
    int numFrames = 0;
    int numFramesPerRow = 0;
    Point startTopLeft;
    IntSize frameSize;
    Point frameStride;
    FixedVector<FrameTexCoords, MAX_FRAMES> m_frameTextureCoords;
};

} // namespace Yarv
