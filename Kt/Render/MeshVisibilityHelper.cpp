/*
 * Keeps one remembered near flag: with a threshold of 100, distances from 90 to 110 leave it
 * alone, and only those outside change it.
 */
#include "Kt/Render/MeshVisibilityHelper.h"

namespace Yarv
{

bool MeshVisibilityHelper::Update(int, float distance, float threshold)
{
    if (!(threshold > 0.0f))
    {
        return m_Cached.isNear;
    }
    m_Cached.ratio = distance / threshold;
    if (distance < threshold - HYSTERESIS)
    {
        m_Cached.isNear = true;
    }
    else if (distance > threshold + HYSTERESIS)
    {
        m_Cached.isNear = false;
    }
    return m_Cached.isNear;
}

} // namespace Yarv
