#pragma once

#include "Kt/AI/Routine.h"

namespace Yarv
{

// Serves an envoy's espionage order. The espionage itself is the envoy's own state machine; the
// routine hands it its start, its steps and its end, and is done when the envoy reports it over.
class Routine_EnvoyEspionage : public Routine
{
public:
    explicit Routine_EnvoyEspionage(Entity* pThisEntity) : Routine(pThisEntity) {}

    void Update(float dt) override;

protected:
    void OnStart() override;
    void OnFinish() override;
};

} // namespace Yarv
