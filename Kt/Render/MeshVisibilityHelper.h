#pragma once

namespace Yarv
{

// Whether an entity is near enough to one camera to be drawn as a mesh rather than left to its
// icon. The decision holds within 10 units either side of the threshold, so that an entity hovering
// at the threshold does not flicker between the two.
class MeshVisibilityHelper
{
public:
    static constexpr float HYSTERESIS = 10.0f;

    // A threshold of 0 or less leaves the decision as it is.
    bool Update(int cameraID, float distance, float threshold);
    bool IsNear(int) const { return m_Cached.isNear; }
    float GetRatio(int) const { return m_Cached.ratio; }

private:
    struct CachedInfo
    {
        float ratio = 0.0f;
        bool isNear = false;
    };

    // The one camera's.
    CachedInfo m_Cached;
};

} // namespace Yarv
