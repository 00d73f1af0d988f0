#pragma once

#include "Engine/Archive/Archivable.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"

#include <algorithm>

namespace Yarv
{

// How close the camera may come to an entity of the type, as a multiple of its size. Each entity
// type gives its own default.
class IUserInterfaceDef : public Archivable
{
public:
    explicit IUserInterfaceDef(float defaultMinZoomDistanceMult) : minZoomDistanceMult(defaultMinZoomDistanceMult) {}

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    float minZoomDistanceMult;
};

// The user interface part of an entity: what the interface remembers about it on this machine. It
// is never saved nor summed: real time differs from machine to machine.
class IUserInterface : public EntityInterface
{
public:
    explicit IUserInterface(Entity* pOwner) : EntityInterface(pOwner) {}

    // The closest the camera comes to the entity when it looks at it: each type gives its own,
    // most as its radius times its definition's "minZoomDistanceMult".
    virtual float GetMinZoomDistance() const = 0;

    // When the unit last got an order from its player, in real seconds; -1 before the first.
    double GetLastUserOrderTime() const { return m_LastUserOrderTime; }
    void SetLastUserOrderTime(double realTime) { m_LastUserOrderTime = realTime; }

    // Whether the interface holds the entity selected. A change keeps the real time it happened at,
    // and being selected counts as an order for the flash.
    bool IsSelected() const { return m_IsSelected; }
    void SetSelected(bool isSelected, double realTime)
    {
        if (isSelected != m_IsSelected)
        {
            m_SelectionChangeTime = realTime;
            if (isSelected)
            {
                m_LastUserOrderTime = realTime;
            }
        }
        m_IsSelected = isSelected;
    }
    // The flash of a fresh order or selection at the real time given: 1 at once, fading to 0 over
    // FLASH_SECONDS; the selection's only while the entity stays selected.
    static constexpr double FLASH_SECONDS = 3.0;
    float GetFlash(double realTime) const
    {
        const auto fade = [realTime](double since)
        { return since < 0.0 ? 0.0 : std::max(0.0, 1.0 - (realTime - since) / FLASH_SECONDS); };
        return static_cast<float>(
            std::max(fade(m_LastUserOrderTime), m_IsSelected ? fade(m_SelectionChangeTime) : 0.0));
    }

    // The marks the HUD highlights the entity by. Each change of a mark keeps the game time it
    // happened at, so that the highlight can fade in and out from there.
    bool IsSelectedMark() const { return m_IsSelectedMark; }
    bool IsBandBoxedMark() const { return m_IsBandBoxedMark; }
    void SetSelectedMark(bool isSelected, float gameTime)
    {
        if (isSelected == m_IsSelectedMark)
        {
            return;
        }
        m_IsSelectedMark = isSelected;
        m_SelectedMarkChangeTime = gameTime;
        if (isSelected)
        {
            m_SelectionTime = gameTime;
        }
    }
    void SetBandBoxedMark(bool isBandBoxed, float gameTime)
    {
        if (isBandBoxed != m_IsBandBoxedMark)
        {
            m_IsBandBoxedMark = isBandBoxed;
            m_BandBoxedMarkChangeTime = gameTime;
        }
    }
    // -1 before the first change.
    float GetSelectedMarkChangeTime() const { return m_SelectedMarkChangeTime; }
    float GetBandBoxedMarkChangeTime() const { return m_BandBoxedMarkChangeTime; }
    // When the selected mark last became true; -1 before.
    float GetSelectionTime() const { return m_SelectionTime; }

    // The frame's notes of the mark update: which entities it met in the selection and the band box.
    bool IsSeenSelected() const { return m_IsSeenSelected; }
    bool IsSeenBandBoxed() const { return m_IsSeenBandBoxed; }
    void SetSeenSelected(bool isSeen) { m_IsSeenSelected = isSeen; }
    void SetSeenBandBoxed(bool isSeen) { m_IsSeenBandBoxed = isSeen; }

private:
    double m_LastUserOrderTime = -1.0;
    double m_SelectionChangeTime = -1.0;
    bool m_IsSelected = false;
    float m_SelectedMarkChangeTime = -1.0f;
    float m_BandBoxedMarkChangeTime = -1.0f;
    float m_SelectionTime = -1.0f;
    bool m_IsSelectedMark = false;
    bool m_IsBandBoxedMark = false;
    bool m_IsSeenSelected = false;
    bool m_IsSeenBandBoxed = false;

protected:
    ~IUserInterface() = default;
};

} // namespace Yarv
