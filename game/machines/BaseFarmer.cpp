/*
 * Assembles a farmer in Awake from its authored parts and answers questions about the result. The
 * character controller comes first, then the attachment controller the subclass makes, then the
 * backpack's store. The accessors throw until their part exists, so code running during assembly
 * can use only what was built before it.
 */
#include "game/machines/BaseFarmer.h"

#include "engine/core/SceneObject.h"
#include "engine/di/Container.h"
#include "game/machines/Backpack.h"
#include "game/machines/Character.h"

#include <stdexcept>

namespace furrow {

void BaseFarmer::Describe(engine::ContentFields<BaseFarmer>& fields) {
    fields.Field("_backpack", &BaseFarmer::_backpack);
    fields.Field("_machineAttachmentDatas", &BaseFarmer::_machineAttachmentDatas);
    fields.Field("_characters", &BaseFarmer::_characters);
}

// The attachment controller goes first: a pending change it cancels refers to the character controller.
BaseFarmer::~BaseFarmer() {
    _attachmentController.reset();
}

// Asks the active body for its type, so the answer changes with each switch; no current body
// counts as on foot.
bool BaseFarmer::IsInMachine() const {
    const ICharacterState* body = CharacterController().CurrentState().Value();
    return body && body->CharacterControllerType() == CharacterControllerType::Machine;
}

engine::Vec3 BaseFarmer::FarmerPosition() const {
    return GetTransform().Position();
}

::furrow::CharacterController& BaseFarmer::CharacterController() const {
    if (!_characterController)
        throw std::logic_error("BaseFarmer on " + Object().Path() + " has no character controller yet");
    return *_characterController;
}

::furrow::AttachmentController& BaseFarmer::AttachmentController() const {
    if (!_attachmentController)
        throw std::logic_error("BaseFarmer on " + Object().Path() + " has no attachment controller yet");
    return *_attachmentController;
}

void BaseFarmer::Awake() {
    if (!_diContainer)
        throw std::logic_error("BaseFarmer on " + Object().Path() + " was created before injection");
    _characterController = std::make_unique<::furrow::CharacterController>();
    _diContainer->Inject(*_characterController);
    _characterController->Init(_characters);

    // An attachment controller is constructed with a reference to the character controller, so
    // that one must already exist and be set up.
    _attachmentController = GetAttachmentController();
    _attachmentController->Init(_machineAttachmentDatas);

    if (!_backpack)
        throw std::logic_error("BaseFarmer on " + Object().Path() + " has no backpack");
    // Creates the store that is dereferenced below; until then HarvestBackpack() returns null.
    _backpack->Init();
    // Set before the virtual Init, so an override already gets the farmer from Backpack() instead
    // of null.
    _isAssembled = true;
    Init(*_backpack->HarvestBackpack());
}

} // namespace furrow
