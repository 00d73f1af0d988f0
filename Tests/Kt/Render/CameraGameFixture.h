#pragma once

#include "Engine/Math/Vector3.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Render/CameraController.h"
#include "Kt/Render/CameraSystem.h"
#include "Tests/Kt/Entity/Interfaces/MovementFixture.h"

namespace Yarv::Testing
{

// A started game with a barren planet's well at the origin and a light frigate of player 0 in it,
// 3,000 units out: something for the main view's camera to look at, follow and save.
class CameraGameTest : public MovementTest
{
protected:
    void SetUp() override
    {
        MovementTest::SetUp();
        m_pWell = CreateWell(L"Planet_Barren", Vector3(0.0f, 0.0f, 0.0f));
        m_pShip = CreateShip(L"Frigate_Halden_Light", 0, m_pWell, Vector3(3000.0f, 0.0f, 0.0f));
    }

    static CameraController& Controller() { return g_CameraSystem.GetMainCameraController(); }

    Entity* m_pWell = nullptr;
    Entity* m_pShip = nullptr;
};

} // namespace Yarv::Testing
