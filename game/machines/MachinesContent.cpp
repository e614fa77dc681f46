/*
 * Lists the component and settings classes for the content registry, using a separate call for
 * each kind. It only registers: no component is created or configured here.
 */
#include "game/machines/MachinesContent.h"

#include "engine/content/ComponentRegistry.h"
#include "game/machines/Backpack.h"
#include "game/machines/CharacterSettings.h"
#include "game/machines/HarvestingAttachment.h"
#include "game/machines/IrrigatingAttachment.h"
#include "game/machines/IrrigatingMachineSettings.h"
#include "game/machines/MovementSpeedAffector.h"
#include "game/machines/Person.h"
#include "game/machines/PlantingAttachment.h"
#include "game/machines/PlayerController.h"
#include "game/machines/SpeedAffectorSettings.h"
#include "game/machines/StaffSettings.h"
#include "game/machines/Tractor.h"
#include "game/machines/UpgradeSettings.h"
// Complete types of every injected service: registration instantiates the injection of each component.
#include "game/frame/GlobalData.h"
#include "game/profile/IUser.h"
#include "game/services/IHapticService.h"
#include "game/ui/CameraController.h"
#include "game/ui/JoystickController.h"

namespace furrow {

// A new class needs its own line here, its header above and, for a component, the complete type of
// every service injected into it.
void RegisterMachinesContent(engine::ComponentRegistry& registry) {
    registry.Register<PlayerBackpack>();
    registry.Register<StaffBackpack>();
    registry.Register<BarnBackpack>();
    registry.RegisterSettings<StaffSettings>();
    registry.RegisterSettings<UpgradeSettings>();

    registry.Register<Character>();
    registry.Register<Person>();
    registry.Register<Tractor>();
    registry.Register<PlayerController>();
    registry.Register<MovementSpeedAffector>();
    // Only the concrete attachments are listed. MachineAttachment has a pure virtual
    // MachineAttachmentType, so it cannot be created by itself.
    registry.Register<PlantingAttachment>();
    registry.Register<IrrigatingAttachment>();
    registry.Register<HarvestingAttachment>();
    // CharacterSettings and IrrigatingMachineSettings are plain classes without a component base,
    // which is why they use the settings call.
    registry.RegisterSettings<CharacterSettings>();
    registry.RegisterSettings<SpeedAffectorSettings>();
    registry.RegisterSettings<IrrigatingMachineSettings>();
}

} // namespace furrow
