// Which attachment a farmer's machine carries: one state per authored attachment, Planting mounted
// first. The staff's cultivate state switches it directly; the player's subclass follows the current
// field's stage.
#pragma once

#include "engine/base/Cancellation.h"
#include "engine/reactive/ReactiveProperty.h"
#include "game/machines/AttachmentStateMachine.h"
#include "game/machines/IAttachmentState.h"
#include "game/machines/MachineAttachmentData.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {
class Container;
}

namespace furrow {

class CharacterController;

class AttachmentController {
public:
    // `characterController` is the same farmer's and outlives this controller.
    explicit AttachmentController(CharacterController& characterController)
        : _characterController(&characterController) {}
    virtual ~AttachmentController();
    AttachmentController(const AttachmentController&) = delete;
    AttachmentController& operator=(const AttachmentController&) = delete;

    void Construct(engine::Container& diContainer) { _diContainer = &diContainer; }

    // Whether attachment changes tap the phone; nothing reads it.
    virtual bool CanVibrate() const { return false; }
    // One state per data (each hides its object), then Planting is mounted. Two datas of one type throw
    // std::invalid_argument; no Planting data throws NotFoundError.
    virtual void Init(const std::vector<MachineAttachmentData>& attachmentDatas);
    // Mounts the attachment of `type` unless it is mounted. A type without data throws NotFoundError.
    void ChangeState(MachineAttachmentType type);

    // The mounted attachment. Throws std::logic_error before Init.
    const engine::ReadOnlyReactiveProperty<IAttachmentState*>& CurrentState() const;

protected:
    IAttachmentState& StateOf(MachineAttachmentType type) const;
    std::unique_ptr<IAttachmentState> InitAttachment(const MachineAttachmentData& data);

    CharacterController* _characterController;
    std::map<MachineAttachmentType, std::unique_ptr<IAttachmentState>> _attachments;
    std::unique_ptr<AttachmentStateMachine> _stateMachine;
    engine::Container* _diContainer = nullptr;
    std::unique_ptr<engine::CancellationSource> _token;
};

} // namespace furrow
