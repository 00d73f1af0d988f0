/*
 * Moves file textures through two lists: Enqueue puts one on m_Queued, the worker's pass reads it
 * and moves it to m_Finished, and CollectFinished takes it off and has it copied to the device.
 * RunWorker sleeps on m_WorkChanged between passes. LoadNow and Remove take a texture off this
 * path early. Shutdown empties both lists without finishing what is in them.
 */
#include "Engine/Render/Texture/TextureBackgroundLoader.h"

#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/Render/Texture/Texture.h"

#include <algorithm>
#include <vector>

namespace Yarv
{

TextureBackgroundLoader::~TextureBackgroundLoader()
{
    Shutdown();
}

bool TextureBackgroundLoader::IsEnabled() const
{
    return Settings::IsSetup() && Settings::GetBool(SettingIndex::IsTextureBackgroundLoadingOn);
}

bool TextureBackgroundLoader::IsAccepting() const
{
    return m_IsAccepting && IsEnabled() && m_IsStarted;
}

void TextureBackgroundLoader::StartUp(Platform::WindowHandle)
{
    if (m_IsStarted || !IsEnabled())
    {
        return;
    }
    // Cleared before the thread begins: a flag left set by an earlier Shutdown would make the
    // worker return at its first wait.
    m_Stop = false;
    m_IsStarted = true;
    if (!m_IsThreadless)
    {
        m_Thread = std::thread(&TextureBackgroundLoader::RunWorker, this);
    }
}

void TextureBackgroundLoader::Shutdown()
{
    {
        // The worker tests its predicate and goes to sleep under this lock, so the flag cannot be
        // set between the two and the wake-up be missed.
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        m_Stop = true;
    }
    m_WorkChanged.notify_all();
    // Joined with the lock free, because the worker must take it again to leave its wait. A
    // threadless loader has nothing to join.
    if (m_Thread.joinable())
    {
        m_Thread.join();
    }
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    m_IsStarted = false;
    m_IsAccepting = false;
    m_Queued.Clear();
    m_Finished.Clear();
}

void TextureBackgroundLoader::RunWorker()
{
    std::unique_lock<std::recursive_mutex> lock(m_Lock);
    for (;;)
    {
        // The wait gives up one level of the recursive lock, so the worker must hold it just once
        // here; the second level taken in RunWorkerPass is gone when that returns.
        m_WorkChanged.wait(lock, [this] { return m_Stop || HasWork(); });
        if (m_Stop)
        {
            return;
        }
        ++m_WorkerWakeCount;
        RunWorkerPass();
    }
}

void TextureBackgroundLoader::RunWorkerPass()
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (HasWork())
    {
        FileTexture* pTexture = m_Queued[0];
        pTexture->LoadInBackground();
        m_Finished.PushBack(pTexture);
        m_Queued.Erase(m_Queued.Begin());
    }
}

void TextureBackgroundLoader::Enqueue(FileTexture* pTexture)
{
    ASSERT_TEXT(IsEnabled(), L"IsEnabled()");
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    m_Queued.PushBack(pTexture);
    m_WorkChanged.notify_all();
}

void TextureBackgroundLoader::Remove(FileTexture* pTexture)
{
    ASSERT_TEXT(IsEnabled(), L"IsEnabled()");
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (m_Queued.Contains(pTexture))
    {
        m_Queued.Remove(pTexture);
    }
    if (m_Finished.Contains(pTexture))
    {
        m_Finished.Remove(pTexture);
        // With two finished textures and one queued, HasWork is false until this removal frees a
        // slot.
        m_WorkChanged.notify_all();
    }
}

void TextureBackgroundLoader::LoadNow(FileTexture* pTexture)
{
    ASSERT_TEXT(IsEnabled(), L"IsEnabled()");
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    // When the worker has already read the texture, only the copy to the device is left to do.
    if (!pTexture->HasScratchCopy())
    {
        pTexture->LoadInBackground();
    }
    pTexture->CopyFromBackground();
    if (m_Queued.Contains(pTexture))
    {
        m_Queued.Remove(pTexture);
    }
    if (m_Finished.Contains(pTexture))
    {
        m_Finished.Remove(pTexture);
        m_WorkChanged.notify_all();
    }
}

void TextureBackgroundLoader::SortByDemand(DynamicVector<FileTexture*, 1>& textures)
{
    // Highest count first; equal counts keep their order of arrival, so demands 0, 3, 1, 3 become
    // 3, 3, 1, 0 with the earlier 3 in front.
    std::stable_sort(textures.Begin(), textures.End(),
                     [](const FileTexture* pA, const FileTexture* pB)
                     { return pA->GetDemandCount() > pB->GetDemandCount(); });
}

void TextureBackgroundLoader::CollectFinished()
{
    if (!IsEnabled() || !m_IsStarted)
    {
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (m_Finished.Size() > 0)
    {
        SortByDemand(m_Finished);
        FileTexture* pTexture = m_Finished[0];
        m_Finished.Erase(m_Finished.Begin());
        pTexture->CopyFromBackground();
        m_WorkChanged.notify_all();
    }
    // Textures already drawn with a placeholder load next.
    SortByDemand(m_Queued);
}

void TextureBackgroundLoader::GetStatus(int& queuedCount, int& finishedCount) const
{
    queuedCount = 0;
    finishedCount = 0;
    if (!IsEnabled())
    {
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    queuedCount = m_Queued.Size();
    finishedCount = m_Finished.Size();
}

} // namespace Yarv
