#pragma once

#include "Engine/Archive/Archivable.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"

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
