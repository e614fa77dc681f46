// The scene component that builds its holder's harvest store and owns it; one per holder object.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/di/Container.h"
#include "game/fields/IHarvestBackpack.h"
#include "game/frame/EnumContent.h"

#include <memory>
#include <utility>
#include <vector>

namespace furrow {

class Backpack : public engine::Component {
public:
    void Construct(engine::Container& diContainer) { _diContainer = &diContainer; }

    // Builds the store once, with this component's transform, and injects it. A second call keeps the
    // store already handed out. Throws std::logic_error before Construct.
    void Init();
    // Null until Init; lives as long as this component.
    IHarvestBackpack* HarvestBackpack() const { return _harvestBackpack.get(); }

protected:
    Backpack() = default;

    virtual std::unique_ptr<IHarvestBackpack> InitHarvestBackpack() = 0;

    // Injects the concrete store, so a variant's own Construct is found.
    template <class T>
    std::unique_ptr<IHarvestBackpack> Injected(std::unique_ptr<T> store) {
        _diContainer->Inject(*store);
        return store;
    }

private:
    engine::Container* _diContainer = nullptr;
    std::unique_ptr<IHarvestBackpack> _harvestBackpack;
};

class PlayerBackpack : public Backpack {
protected:
    std::unique_ptr<IHarvestBackpack> InitHarvestBackpack() override;
};

class StaffBackpack : public Backpack {
protected:
    std::unique_ptr<IHarvestBackpack> InitHarvestBackpack() override;
};

class BarnBackpack : public Backpack {
public:
    BarnBackpack() = default;
    explicit BarnBackpack(std::vector<HarvestType> types) : _types(std::move(types)) {}

    const std::vector<HarvestType>& Types() const { return _types; }

    static void Describe(engine::ContentFields<BarnBackpack>& fields) {
        fields.Field("_types", &BarnBackpack::_types);
    }

protected:
    std::unique_ptr<IHarvestBackpack> InitHarvestBackpack() override;

private:
    std::vector<HarvestType> _types; // authored
};

} // namespace furrow
