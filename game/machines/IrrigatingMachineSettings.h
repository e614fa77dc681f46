// The irrigating machine's water tuning. Only the debug panel shows it: the attachment has no water
// supply, so no game logic reads these values.
#pragma once

#include "engine/content/ContentFields.h"

namespace furrow {

class IrrigatingMachineSettings {
public:
    float TickDelay() const { return _tickDelay; }
    float SpendingPerTick() const { return _spendingPerTick; }
    float RefillTickDelay() const { return _refillTickDelay; }
    float RefillTickAmount() const { return _refillTickAmount; }

    void SetTickDelay(float value) { _tickDelay = value; }
    void SetSpendingPerTick(float value) { _spendingPerTick = value; }
    void SetRefillTickDelay(float value) { _refillTickDelay = value; }
    void SetRefillTickAmount(float value) { _refillTickAmount = value; }

    static void Describe(engine::ContentFields<IrrigatingMachineSettings>& fields) {
        fields.Field("TickDelay", &IrrigatingMachineSettings::_tickDelay);
        fields.Field("SpendingPerTick", &IrrigatingMachineSettings::_spendingPerTick);
        fields.Field("RefillTickDelay", &IrrigatingMachineSettings::_refillTickDelay);
        fields.Field("RefillTickAmount", &IrrigatingMachineSettings::_refillTickAmount);
    }

private:
    float _tickDelay = 0;        // seconds between two spends
    float _spendingPerTick = 0;  // water per spend
    float _refillTickDelay = 0;  // seconds between two refills
    float _refillTickAmount = 0; // water per refill
};

} // namespace furrow
