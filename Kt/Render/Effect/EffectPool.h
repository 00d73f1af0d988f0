#pragma once

#include "Engine/DataStructures/List.h"
#include "Engine/DataStructures/ListNodeFactory_Pool.h"
#include "Engine/DataStructures/Pool.h"
#include "Engine/Debug/Report.h"

#include <cstddef>
#include <cstdint>
#include <new>

// Under the address sanitizer a released effect's storage is marked unreadable until the pool hands
// it out again, so that a holder that kept a pointer past the release is reported where it reads.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define YARV_EFFECT_POOL_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define YARV_EFFECT_POOL_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define YARV_EFFECT_POOL_POISON(address, size) ((void)(address), (void)(size))
#define YARV_EFFECT_POOL_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace Yarv
{

class Entity;

// The live effects of one kind: at most N, built in place in a fixed block and listed oldest first.
// A creation that finds the pool full evicts the oldest effect. Nothing is taken from the heap:
// the effects and their list nodes come from blocks sized once. Tag tells the node pools of two
// pools of one kind apart.
template <typename T, int N, typename Tag>
class EffectPool
{
public:
    using EffectList = List<T*, ListNodeFactory_Pool<T*, N, Tag, 0>>;

    EffectPool() : m_Storage(sizeof(T), static_cast<unsigned>(N)) {}
    ~EffectPool() { ASSERT_TEXT(m_Effects.Size() == 0, L"m_Effects.Size() == 0"); }
    EffectPool(const EffectPool&) = delete;
    EffectPool& operator=(const EffectPool&) = delete;

    static constexpr int MAX_LIVE = N;

    // A new effect, the newest of the list; the oldest goes first when the pool is full. The
    // caller initialises it.
    T* Create()
    {
        if (m_Effects.Size() >= N)
        {
            Release(*m_Effects.Begin());
            m_Effects.PopFront();
            ++m_EvictedCount;
        }
        void* const pStorage = m_Storage.template Allocate<T>();
        YARV_EFFECT_POOL_UNPOISON(pStorage, sizeof(T));
        T* const pEffect = ::new (pStorage) T();
        m_Effects.PushBack(pEffect);
        if (m_Effects.Size() > m_HighWaterMark)
        {
            m_HighWaterMark = m_Effects.Size();
        }
        return pEffect;
    }

    // dt from the effect system's update; effects with a parent are driven by it.
    void Update(float dt)
    {
        for (auto it = m_Effects.Begin(); it != m_Effects.End(); ++it)
        {
            T* const pEffect = *it;
            if (pEffect->HasParent())
            {
                continue;
            }
            pEffect->UpdateStartDelay(dt);
            if (pEffect->IsStarted())
            {
                pEffect->Update(dt);
            }
        }
    }

    // Starts what is due and releases what is finished or was stopped before it started;
    // draw(effect) runs for every effect left that has started.
    template <typename Draw>
    void Render(Draw&& draw)
    {
        for (auto it = m_Effects.Begin(); it != m_Effects.End();)
        {
            T* const pEffect = *it;
            if (pEffect->HasParent())
            {
                ++it;
                continue;
            }
            pEffect->CheckStart();
            // One stopped before its start never starts: it goes without ever being drawn.
            if (pEffect->IsStarted() ? pEffect->IsFinished() : pEffect->IsStopRequested())
            {
                Release(pEffect);
                it = m_Effects.Erase(it);
                continue;
            }
            if (pEffect->IsStarted())
            {
                draw(*pEffect);
            }
            ++it;
        }
    }

    void ReleaseEffectsOfEntity(const Entity& entity)
    {
        for (auto it = m_Effects.Begin(); it != m_Effects.End();)
        {
            if ((*it)->UsesEntity(&entity))
            {
                Release(*it);
                it = m_Effects.Erase(it);
            }
            else
            {
                ++it;
            }
        }
    }

    void Clear()
    {
        while (m_Effects.Size() > 0)
        {
            Release(*m_Effects.Begin());
            m_Effects.PopFront();
        }
    }

    template <typename Visit>
    void ForEach(Visit&& visit) const
    {
        for (auto it = m_Effects.ConstBegin(); it != m_Effects.ConstEnd(); ++it)
        {
            visit(**it);
        }
    }

    int GetLiveCount() const { return m_Effects.Size(); }
    int32_t GetEvictedCount() const { return m_EvictedCount; }
    int32_t GetHighWaterMark() const { return m_HighWaterMark; }
    static unsigned GetReservedBytes() { return static_cast<unsigned>(N * sizeof(T) + sizeof(EffectPool)); }

private:
    // The destructor tells the holder, frees the children and leaves the parent.
    // The storage's first word links the pool's free list; the rest is marked unreadable.
    void Release(T* pEffect)
    {
        m_Storage.Delete(pEffect);
        YARV_EFFECT_POOL_POISON(reinterpret_cast<unsigned char*>(pEffect) + sizeof(void*), sizeof(T) - sizeof(void*));
    }

    Pool m_Storage;
    EffectList m_Effects;
    int32_t m_EvictedCount = 0;
    int32_t m_HighWaterMark = 0;
};

} // namespace Yarv
