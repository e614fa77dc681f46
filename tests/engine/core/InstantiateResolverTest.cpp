/*
 * Checks which resolver supplies a component copied by Instantiate, and that the manager's own
 * resolver is back in place afterwards. Each resolver hands out a different Service, so the
 * pointer a component receives tells where it came from, and constructs tells whether injection
 * ran at all.
 */
#include "engine/core/Inject.h"
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

#include <typeindex>

using namespace engine;

namespace {

struct Service {
    int id = 0;
};

struct ServiceResolver : IResolver {
    Service* service = nullptr;
    void* TryResolve(std::type_index type) override {
        return type == engine::TypeKey<Service>() ? service : nullptr;
    }
};

class NeedsService : public Component {
public:
    void Construct(Service* s) {
        service = s;
        ++constructs;
    }
    Service* service = nullptr;
    int constructs = 0;
};

struct ResolverFixture : ::testing::Test {
    FrameLoop loop;
    SceneManager scenes{loop};
    Scene& scene = scenes.CreateScene("S");
    Service managerService{1}, otherService{2};
    ServiceResolver managerResolver, otherResolver;
    ResolverFixture() {
        managerResolver.service = &managerService;
        otherResolver.service = &otherService;
    }
};

} // namespace

TEST_F(ResolverFixture, InstantiateInjectsThroughTheGivenResolverAndRestoresTheManagers) {
    SceneObject& prototype = scene.CreateObject("Prototype");
    prototype.SetActive(false);
    prototype.AddComponent<NeedsService>();
    // Set only after the prototype has its component, so the prototype's count stays 0 and each
    // copy's count comes from Instantiate alone.
    scenes.SetResolver(&managerResolver);

    struct Case {
        IResolver* resolver;
        Service* expected;
    };
    for (const Case c : {Case{&otherResolver, &otherService}, Case{nullptr, nullptr}}) {
        SceneObject& copy = scenes.Instantiate(prototype, nullptr, c.resolver);
        auto* component = copy.GetComponent<NeedsService>();
        ASSERT_NE(component, nullptr);
        EXPECT_EQ(component->service, c.expected);
        EXPECT_EQ(component->constructs, c.resolver ? 1 : 0) << "no resolver: not injected at all";
        EXPECT_EQ(scenes.Resolver(), &managerResolver);
    }
    // Leaving the resolver out differs from passing null: here the manager's is used, while an
    // explicit null skips injection.
    SceneObject& plain = scenes.Instantiate(prototype);
    EXPECT_EQ(plain.GetComponent<NeedsService>()->service, &managerService);
}
