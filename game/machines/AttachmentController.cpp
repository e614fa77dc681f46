/*
 * Builds one state object per attachment entry and switches between them through a state machine.
 * Init fills the map by type and then mounts Planting; ChangeState looks up the wanted state and
 * moves the machine only if it differs from the current one. The map owns the states while the
 * machine is handed plain pointers to them, so an entry must stay in the map as long as the
 * machine exists.
 */
#include "game/machines/AttachmentController.h"

#include "engine/di/Container.h"
#include "game/frame/NotFoundError.h"
#include "game/machines/AttachmentState.h"
#include "game/support/AsyncTokenUtil.h"

#include <stdexcept>
#include <string>

namespace furrow {

AttachmentController::~AttachmentController() {
    // A pending change must not outlive the objects it would switch.
    AsyncTokenUtil::CancelToken(_token);
}

void AttachmentController::Init(const std::vector<MachineAttachmentData>& attachmentDatas) {
    for (const MachineAttachmentData& data : attachmentDatas) {
        // The state is built before the duplicate check, so a second entry of a type has already
        // hidden its object when the exception leaves.
        std::unique_ptr<IAttachmentState> state = InitAttachment(data);
        if (_attachments.contains(data.AttachmentType))
            throw std::invalid_argument("AttachmentController: two attachments of type " +
                                        EnumTraits<MachineAttachmentType>::ToName(data.AttachmentType));
        _attachments.emplace(data.AttachmentType, std::move(state));
    }
    // StateOf throws when no Planting entry was given, which leaves the machine unset and
    // CurrentState still throwing.
    _stateMachine = std::make_unique<AttachmentStateMachine>(&StateOf(MachineAttachmentType::Planting));
}

std::unique_ptr<IAttachmentState> AttachmentController::InitAttachment(const MachineAttachmentData& data) {
    std::unique_ptr<AttachmentState> state;
    switch (data.AttachmentType) {
    case MachineAttachmentType::Planting:
        state = std::make_unique<PaintingAttachmentState>(data);
        break;
    case MachineAttachmentType::Irrigating:
        state = std::make_unique<IrrigatingAttachmentState>(data);
        break;
    default:
        state = std::make_unique<AttachmentState>(data);
        break;
    }
    if (_diContainer)
        _diContainer->Inject(*state);
    return state;
}

void AttachmentController::ChangeState(MachineAttachmentType type) {
    IAttachmentState& state = StateOf(type);
    // Compares addresses, as each type has exactly one state. Before Init the map is empty, so
    // StateOf above has already thrown NotFoundError.
    if (CurrentState().Value() != &state)
        _stateMachine->ChangeState(&state);
}

IAttachmentState& AttachmentController::StateOf(MachineAttachmentType type) const {
    auto found = _attachments.find(type);
    if (found == _attachments.end())
        throw NotFoundError::For(type);
    return *found->second;
}

const engine::ReadOnlyReactiveProperty<IAttachmentState*>& AttachmentController::CurrentState() const {
    if (!_stateMachine)
        throw std::logic_error("AttachmentController used before Init");
    return _stateMachine->CurrentState();
}

} // namespace furrow
