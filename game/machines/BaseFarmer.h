// The common base of the player and of a staff worker: at creation it assembles the farmer's bodies
// (a CharacterController over the authored characters, the farmer on foot first), the attachment
// controller over the authored attachments, and the harvest store of its backpack. The farmer is its
// own IBackpack, which areas look for on whatever enters them, and the IFarmer its field sees.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/di/Container.h"
#include "game/fields/IFarmer.h"
#include "game/machines/AttachmentController.h"
#include "game/machines/CharacterController.h"
#include "game/machines/MachineAttachmentData.h"

#include <memory>
#include <vector>

namespace furrow {

class Backpack;
class Character;

class BaseFarmer : public engine::Component, public IFarmer {
public:
    void Construct(engine::Container& diContainer) { _diContainer = &diContainer; }

    // The farmer itself once created; null before.
    IBackpack* Backpack() const { return _isAssembled ? const_cast<BaseFarmer*>(this) : nullptr; }
    // Both throw std::logic_error before the farmer is created.
    ::furrow::CharacterController& CharacterController() const;
    ::furrow::AttachmentController& AttachmentController() const;

    IHarvestBackpack* HarvestBackpack() const override { return _harvestBackpack; }
    void SetHarvestBackpack(IHarvestBackpack* harvestBackpack) override {
        _harvestBackpack = harvestBackpack;
    }
    void Init(IHarvestBackpack& harvestBackpack) override { _harvestBackpack = &harvestBackpack; }

    bool IsPlayer() const override { return false; }
    // Throws std::logic_error before the farmer is created.
    bool IsInMachine() const override;
    engine::Vec3 FarmerPosition() const override;

    static void Describe(engine::ContentFields<BaseFarmer>& fields);

protected:
    BaseFarmer() = default;
    ~BaseFarmer() override;

    // Assembly. Throws std::logic_error before injection, and what the parts throw for broken content.
    void Awake() override;

    // Makes the farmer's attachment controller, injected (through Injected, so the concrete class's own
    // Construct is found).
    virtual std::unique_ptr<::furrow::AttachmentController> GetAttachmentController() = 0;
    template <class T>
    std::unique_ptr<::furrow::AttachmentController> Injected(std::unique_ptr<T> controller) {
        _diContainer->Inject(*controller);
        return controller;
    }

    ::furrow::Backpack* _backpack = nullptr; // authored, in the farmer's own tree
    std::vector<MachineAttachmentData> _machineAttachmentDatas;
    std::vector<Character*> _characters;
    engine::Container* _diContainer = nullptr;

private:
    std::unique_ptr<::furrow::CharacterController> _characterController;
    std::unique_ptr<::furrow::AttachmentController> _attachmentController;
    IHarvestBackpack* _harvestBackpack = nullptr;
    bool _isAssembled = false;
};

} // namespace furrow
