/*
 * Exercises the dependency injection container with small service classes that write their
 * creation, injection, lifecycle calls and destruction to a shared journal. The container makes
 * these objects itself, so they reach the journal through a global pointer that the fixture sets
 * for the length of one test. The binding tests check which object a contract resolves to, when it
 * is created and who owns it. The lifecycle tests follow Start, Tick, Dispose and destruction, and
 * mostly compare the journal with an exact sequence. Many tests clear the journal after their
 * setup, so the comparison covers only the step under test.
 */
#include "engine/di/Container.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using engine::Container;
using engine::Factory;
using engine::IDisposable;
using engine::IInitializable;
using engine::InjectionError;
using engine::IResolver;
using engine::ITickable;
using engine::LogLevel;
using testing_support::LogCapture;

namespace {

// Every test service writes what happens to it here.
std::vector<std::string>* gJournal = nullptr;
void Note(const std::string& line) {
    // Without a live fixture the note is dropped, so a service can still be created or destroyed
    // then.
    if (gJournal)
        gJournal->push_back(line);
}

class Journaled : public ::testing::Test {
protected:
    Journaled() { gJournal = &journal; }
    // The destructor body runs before the journal member is destroyed, so the global never points
    // at a dead vector.
    ~Journaled() override { gJournal = nullptr; }
    std::vector<std::string> journal;
};

class ISettings {
public:
    virtual ~ISettings() = default;
    virtual int Speed() const = 0;
};

class Settings final : public ISettings {
public:
    int Speed() const override { return 7; }
};

class IStorage {
public:
    virtual ~IStorage() = default;
    virtual std::string Kind() const = 0;
};

class IClock {
public:
    virtual ~IClock() = default;
    virtual int Now() const = 0;
};

// Two bases, so the container must adjust the pointer for the second one.
class Storage final : public IClock, public IStorage {
public:
    Storage() { Note("Storage created"); }
    ~Storage() override { Note("Storage destroyed"); }
    std::string Kind() const override { return "sqlite"; }
    int Now() const override { return 42; }
};

class Haptics {};

class Wallet {
public:
    Wallet() { Note("Wallet created"); }
    ~Wallet() { Note("Wallet destroyed"); }
    // The container calls this after the default constructor. Reference parameters must be bound,
    // while a pointer parameter is optional and arrives null when nothing is bound for it. The
    // storage address is kept so that tests can compare it with what the container resolves.
    void Construct(IStorage& storage, ISettings& settings, Haptics* haptics) {
        Note("Wallet constructed with " + storage.Kind() + " speed " + std::to_string(settings.Speed()) +
             (haptics ? " with haptics" : " without haptics"));
        _storage = &storage;
    }
    IStorage* StorageSeen() const { return _storage; }

private:
    IStorage* _storage = nullptr;
};

class Missing {};
class NeedsMissing {
public:
    // The parameter is a reference, so injection cannot succeed until a Missing is bound.
    void Construct(Missing&) {}
};

// Declared ahead because the two classes name each other in Construct, which forms the dependency
// cycle.
class ChickenEgg;
class EggChicken {
public:
    void Construct(ChickenEgg&) {}
};
class ChickenEgg {
public:
    void Construct(EggChicken&) {}
};

// A service with every lifecycle interface, named so the journal tells them apart.
template <int N>
class Service : public IInitializable, public ITickable, public IDisposable {
public:
    Service() { Note("create " + std::to_string(N)); }
    ~Service() override { Note("destroy " + std::to_string(N)); }
    void Initialize() override { Note("init " + std::to_string(N)); }
    void Tick() override { Note("tick " + std::to_string(N)); }
    void Dispose() override { Note("dispose " + std::to_string(N)); }
};

// Has no Initialize or Dispose and no journalled destructor, so it shows up in the journal only
// when ticked.
class OnlyTicks : public ITickable {
public:
    void Tick() override { Note("tick only"); }
};

class Failing : public ITickable, public IDisposable, public IInitializable {
public:
    // Does nothing, so that Start succeeds and the test can get as far as the throwing Tick and
    // Dispose.
    void Initialize() override {}
    void Tick() override { throw std::runtime_error("tick broke"); }
    void Dispose() override { throw std::runtime_error("save broke"); }
};

class Eager {
public:
    // Creation and injection are noted separately, which makes visible that a dependency can be
    // created between the two.
    Eager() { Note("Eager created"); }
    void Construct(IStorage&) { Note("Eager constructed"); }
};

class Command {
public:
    // The id comes from whoever calls the factory, while the storage comes from the container
    // through Construct.
    explicit Command(int id) : _id(id) {}
    void Construct(IStorage& storage) { _storage = &storage; }
    int Id() const { return _id; }
    IStorage* StorageSeen() const { return _storage; }

private:
    int _id;
    IStorage* _storage = nullptr;
};

class Runner {
public:
    // The factory is injected like any other service. Only its address is kept, so Make needs a
    // completed injection and a factory that is still alive.
    void Construct(Factory<Command, int>& commands) { _commands = &commands; }
    // The caller owns the result, unlike objects obtained with Resolve.
    std::unique_ptr<Command> Make(int id) { return _commands->Create(id); }

private:
    Factory<Command, int>* _commands = nullptr;
};

} // namespace

using ContainerBindings = Journaled;
using ContainerLifecycle = Journaled;

TEST_F(ContainerBindings, LazyInstanceIsCreatedOnFirstResolveAndInjected) {
    Container container;
    Settings settings;
    container.BindInstance<ISettings>(settings);
    container.Bind<IStorage, Storage>();
    container.Bind<Wallet>();
    EXPECT_TRUE(journal.empty()) << "binding creates nothing";

    Wallet& wallet = container.Resolve<Wallet>();
    EXPECT_EQ(&container.Resolve<Wallet>(), &wallet);
    EXPECT_EQ(wallet.StorageSeen(), &container.Resolve<IStorage>());
    // The wallet is default-constructed before its dependencies are looked up, so it comes ahead
    // of the storage. Construct runs last, when every parameter is available. The repeated
    // resolves add no entries because they return the existing objects.
    EXPECT_EQ(journal, (std::vector<std::string>{"Wallet created", "Storage created",
                                                 "Wallet constructed with sqlite speed 7 without haptics"}));
}

TEST_F(ContainerBindings, OptionalParameterIsFilledWhenBound) {
    Container container;
    Settings settings;
    Haptics haptics;
    container.BindInstance<ISettings>(settings);
    // Without a template argument the instance is bound under its own type, which is what the
    // Haptics pointer parameter asks for.
    container.BindInstance(haptics);
    container.Bind<IStorage, Storage>();
    container.Bind<Wallet>();
    container.Resolve<Wallet>();
    EXPECT_EQ(journal.back(), "Wallet constructed with sqlite speed 7 with haptics");
}

TEST_F(ContainerBindings, OneInstanceServesEveryContractItIsBoundAs) {
    Container container;
    container.Bind<Storage>().As<IStorage, IClock>();
    Storage& storage = container.Resolve<Storage>();
    // The two bases sit at different offsets inside Storage, so each contract has its own address
    // for the same object. The casts compute the expected ones, and an unadjusted pointer would
    // fail at least one comparison.
    EXPECT_EQ(container.TryResolve<IStorage>(), static_cast<IStorage*>(&storage));
    EXPECT_EQ(container.TryResolve<IClock>(), static_cast<IClock*>(&storage));
    EXPECT_EQ(container.Resolve<IClock>().Now(), 42);
    EXPECT_EQ(container.Resolve<IStorage>().Kind(), "sqlite");
    EXPECT_EQ(journal, std::vector<std::string>{"Storage created"});
}

TEST_F(ContainerBindings, InterfaceBindingHidesTheConcreteType) {
    Container container;
    container.Bind<IStorage, Storage>();
    EXPECT_TRUE(container.HasBinding<IStorage>());
    // Only the named contract is registered. To resolve the concrete type as well, bind it first
    // and add the interfaces with As, as the test above does.
    EXPECT_FALSE(container.HasBinding<Storage>());
    EXPECT_EQ(container.TryResolve<Storage>(), nullptr);
}

TEST_F(ContainerBindings, MissingBindingGivesNullOrAClearError) {
    Container container;
    EXPECT_EQ(container.TryResolve<Missing>(), nullptr);
    try {
        container.Resolve<Missing>();
        // Reached only when nothing was thrown. The exception is caught by hand because the test
        // also checks its text.
        ADD_FAILURE() << "no error";
    } catch (const InjectionError& e) {
        EXPECT_NE(std::string(e.what()).find("no binding for Missing"), std::string::npos) << e.what();
    }
}

TEST_F(ContainerBindings, FailedConstructLeavesTheBindingUncreatedUntilItCanSucceed) {
    Container container;
    container.Bind<NeedsMissing>();
    try {
        container.Resolve<NeedsMissing>();
        ADD_FAILURE() << "no error";
    } catch (const InjectionError& e) {
        EXPECT_NE(std::string(e.what()).find("NeedsMissing::Construct"), std::string::npos) << e.what();
    }
    Missing missing;
    container.BindInstance(missing);
    // The same binding is tried again after its first attempt threw, so a failed injection must
    // not leave it marked as created or still in progress.
    EXPECT_NE(container.TryResolve<NeedsMissing>(), nullptr);
}

TEST_F(ContainerBindings, BindingAContractTwiceIsRejected) {
    Container container;
    Settings a, b;
    container.BindInstance<ISettings>(a);
    EXPECT_THROW(container.BindInstance<ISettings>(b), InjectionError);
    // The rejected second binding must not replace the first.
    EXPECT_EQ(&container.Resolve<ISettings>(), &a);
    // The same rule holds within a single binding: repeating a contract through As throws too.
    EXPECT_THROW(container.Bind<Storage>().As<IStorage>().As<IStorage>(), InjectionError);
}

TEST_F(ContainerBindings, DependencyCycleIsReportedNotRecursedForever) {
    Container container;
    container.Bind<ChickenEgg>();
    container.Bind<EggChicken>();
    try {
        // ChickenEgg needs EggChicken, whose Construct asks for ChickenEgg again while that is
        // still being built.
        container.Resolve<ChickenEgg>();
        ADD_FAILURE() << "no error";
    } catch (const InjectionError& e) {
        EXPECT_NE(std::string(e.what()).find("cycle"), std::string::npos) << e.what();
    }
}

TEST_F(ContainerBindings, InstanceBindingIsNeitherOwnedNorInjectedUnlessQueued) {
    Storage storage;
    // Drops "Storage created", so the final comparison covers only what happens inside the block.
    journal.clear();
    {
        Container container;
        container.BindInstance<IStorage>(storage);
        // Declared after the container and so destroyed before it. The single "Wallet destroyed"
        // entry is this local going out of scope, which shows that the container does not delete a
        // bound instance.
        Wallet wallet;
        Settings settings;
        container.BindInstance<ISettings>(settings);
        container.BindInstance(wallet);
        container.QueueForInject(wallet);
        // Queuing only records the object; the injection itself waits for Start.
        EXPECT_EQ(wallet.StorageSeen(), nullptr);
        container.Start();
        EXPECT_EQ(wallet.StorageSeen(), &storage);
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"Wallet created",
                                                 "Wallet constructed with sqlite speed 7 without haptics",
                                                 "Wallet destroyed"}))
        << "the storage bound by reference must outlive the container untouched";
}

TEST_F(ContainerBindings, OwnedObjectResolvesAtOnceIsInjectedAtStartAndDiesWithTheContainer) {
    Storage storage;
    Settings settings;
    journal.clear();
    {
        Container container;
        auto owned = std::make_unique<Wallet>();
        // The reference is taken before the move, since the unique_ptr is null afterwards while
        // the object stays at the same address.
        Wallet& wallet = *owned;
        container.BindOwned(std::move(owned));
        // Resolvable before what it needs is bound, and not injected yet.
        EXPECT_EQ(container.TryResolve<Wallet>(), &wallet);
        container.BindInstance<IStorage>(storage);
        container.BindInstance<ISettings>(settings);
        EXPECT_EQ(wallet.StorageSeen(), nullptr);
        container.Start();
        EXPECT_EQ(wallet.StorageSeen(), &storage);
    }
    // The wallet dies once, with the container that owns it. The storage has no destroy entry
    // because it lives outside the block and was bound by reference.
    EXPECT_EQ(journal, (std::vector<std::string>{"Wallet created",
                                                 "Wallet constructed with sqlite speed 7 without haptics",
                                                 "Wallet destroyed"}));
    // A null pointer is refused when it is bound, not later when it is resolved.
    EXPECT_THROW(Container().BindOwned(std::unique_ptr<Wallet>()), InjectionError);
}

TEST_F(ContainerBindings, InjectCallsConstructAndIgnoresClassesWithoutOne) {
    Container container;
    Settings settings;
    container.BindInstance<ISettings>(settings);
    container.Bind<IStorage, Storage>();
    Wallet wallet;
    // The wallet itself has no binding; Inject needs only the bindings of its Construct
    // parameters.
    container.Inject(wallet);
    EXPECT_NE(wallet.StorageSeen(), nullptr);
    Haptics plain;
    // Haptics has no Construct, so the call must still compile and do nothing.
    container.Inject(plain);
}

TEST_F(ContainerBindings, ResolvesItself) {
    Container container;
    EXPECT_EQ(&container.Resolve<Container>(), &container);
    EXPECT_EQ(container.TryResolve<IResolver>(), static_cast<IResolver*>(&container));
}

TEST_F(ContainerBindings, FromMethodRunsOnceAndMayBindNothing) {
    Container container;
    int calls = 0;
    container.Bind<IStorage>().FromMethod([&](Container&) -> std::unique_ptr<IStorage> {
        ++calls;
        return std::make_unique<Storage>();
    });
    container.Bind<IClock>().FromMethod([&](Container&) -> std::unique_ptr<IClock> {
        ++calls;
        return nullptr;
    });
    EXPECT_EQ(calls, 0);
    // Two resolves must give the same address, which means that the method's result is kept.
    EXPECT_EQ(&container.Resolve<IStorage>(), &container.Resolve<IStorage>());
    EXPECT_EQ(container.TryResolve<IClock>(), nullptr);
    EXPECT_THROW(container.Resolve<IClock>(), InjectionError);
    // One call made the storage and one returned the null clock. The clock was asked for twice, so
    // a null result is remembered as well and the method is not run again.
    EXPECT_EQ(calls, 2);
}

TEST_F(ContainerBindings, TypeWithoutDefaultConstructorIsMadeByItsMethodOnly) {
    struct Needy {
        explicit Needy(int seed) : seed(seed) {}
        int seed;
    };
    Container container;
    container.Bind<Needy>().FromMethod([](Container&) { return std::make_unique<Needy>(7); });
    EXPECT_EQ(container.Resolve<Needy>().seed, 7);

    Container forgot;
    // Binding a type that has no default constructor compiles and is accepted; the error comes
    // only when it is resolved.
    forgot.Bind<Needy>();
    EXPECT_THROW(forgot.Resolve<Needy>(), InjectionError);
}

TEST_F(ContainerBindings, FactoryMakesANewInjectedObjectEveryCall) {
    Container container;
    container.Bind<IStorage, Storage>();
    container.BindFactory<Command, int>();
    container.Bind<Runner>();
    Runner& runner = container.Resolve<Runner>();
    std::unique_ptr<Command> first = runner.Make(1);
    // Create on the container makes the object directly, without the injected factory that the
    // runner uses.
    std::unique_ptr<Command> second = container.Create<Command>(2);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->Id(), 1);
    EXPECT_EQ(second->Id(), 2);
    // The commands are new on every call, but both are injected with the one shared storage.
    EXPECT_EQ(first->StorageSeen(), &container.Resolve<IStorage>());
    EXPECT_EQ(second->StorageSeen(), &container.Resolve<IStorage>());
}

TEST_F(ContainerBindings, FactoryWithAMakingFunction) {
    Container container;
    container.Bind<IStorage, Storage>();
    // The function replaces direct construction: id 4 becomes 40, so the result proves that it was
    // used.
    container.BindFactory<Command, int>([](int id) { return std::make_unique<Command>(id * 10); });
    EXPECT_EQ(container.Create<Command>(4)->Id(), 40);
}

TEST_F(ContainerBindings, ChildContainerFallsBackToItsParent) {
    Container project;
    Settings projectSettings;
    project.BindInstance<ISettings>(projectSettings);
    project.Bind<IStorage, Storage>();

    // The child is given a pointer to its parent, so the parent is declared first and outlives it.
    Container scene(&project);
    Settings sceneSettings;
    scene.BindInstance<ISettings>(sceneSettings);
    EXPECT_EQ(&scene.Resolve<ISettings>(), &sceneSettings);
    // The lookup finds nothing in the child and goes on to the parent. Both return one object, so
    // the child does not make a copy of its own.
    EXPECT_EQ(&scene.Resolve<IStorage>(), &project.Resolve<IStorage>());
    EXPECT_TRUE(scene.HasBinding<IStorage>());
    EXPECT_FALSE(project.HasBinding<Wallet>());
}

TEST_F(ContainerLifecycle, StartCreatesEagerAndLifecycleObjectsThenInitializesInRegistrationOrder) {
    Container container;
    container.Bind<IStorage, Storage>();
    container.Bind<Service<1>>();
    container.BindEager<Eager>();
    container.Bind<Service<2>>().NonLazy();
    container.Bind<Service<3>>();
    EXPECT_TRUE(journal.empty());

    container.Resolve<Service<3>>(); // created early by a resolve, initialized in its registered place
    container.Start();
    // Service 3 already exists, so Start makes the rest in registration order. Service 1 is
    // created without being marked eager because it has lifecycle interfaces. The storage is lazy
    // and appears only when Eager's Construct needs it. Initialization begins after all creation
    // is finished and follows registration, so 3 comes last although it was created first.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"create 3", "create 1", "Eager created", "Storage created",
                                        "Eager constructed", "create 2", "init 1", "init 2", "init 3"}));
    journal.clear();
    container.Start();
    EXPECT_TRUE(journal.empty()) << "a second Start does nothing";
}

TEST_F(ContainerLifecycle, TickAndDisposeRunInRegistrationOrderAndOwnedObjectsDieNewestFirst) {
    {
        Container container;
        container.Bind<Service<1>>();
        container.Bind<OnlyTicks>();
        container.Bind<Service<2>>();
        container.Start();
        journal.clear();
        container.Tick();
        container.Tick();
        container.Dispose();
        container.Dispose();
        // Two ticks give two full rounds, while the second Dispose adds nothing.
        EXPECT_EQ(journal, (std::vector<std::string>{"tick 1", "tick only", "tick 2", "tick 1", "tick only",
                                                     "tick 2", "dispose 1", "dispose 2"}));
        journal.clear();
    }
    // Destruction runs in the reverse of the creation order, although Dispose ran forwards.
    // OnlyTicks is absent because its destructor writes no note.
    EXPECT_EQ(journal, (std::vector<std::string>{"destroy 2", "destroy 1"}));
}

TEST_F(ContainerLifecycle, DestroyingAStartedContainerDisposesFirst) {
    {
        Container container;
        container.Bind<Service<1>>();
        container.Start();
        journal.clear();
    }
    // Dispose was never called by hand, so the container's destructor does it while the service is
    // still alive.
    EXPECT_EQ(journal, (std::vector<std::string>{"dispose 1", "destroy 1"}));
}

TEST_F(ContainerLifecycle, FailingTickOrDisposeIsLoggedAndTheOthersStillRun) {
    LogCapture log;
    Container container;
    // Bound first, so an exception that escaped from it would keep Service 1 from being ticked and
    // disposed.
    container.Bind<Failing>();
    container.Bind<Service<1>>();
    container.Start();
    journal.clear();
    container.Tick();
    container.Dispose();
    EXPECT_EQ(journal, (std::vector<std::string>{"tick 1", "dispose 1"}));
    EXPECT_EQ(log.Count(LogLevel::Error, "tick broke"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "save broke"), 1);
    // The logged text also names the class that failed, not just the exception message.
    EXPECT_TRUE(log.Contains("Failing"));
}

namespace {
class BrokenLoad : public IInitializable {
public:
    void Initialize() override { throw std::runtime_error("unreadable record"); }
};
} // namespace

TEST_F(ContainerLifecycle, FailingInitializeStopsStart) {
    Container container;
    container.Bind<BrokenLoad>();
    container.Bind<Service<1>>();
    // Unlike a failing tick or dispose, which is logged, a failing Initialize reaches the caller
    // of Start.
    EXPECT_THROW(container.Start(), std::runtime_error);
    // BrokenLoad is registered first, so Start stops before it gets to Service 1.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "init 1"), 0);
}

TEST_F(ContainerLifecycle, QueuedObjectsAreInjectedBeforeEagerOnesAreMade) {
    Container container;
    Settings settings;
    container.BindInstance<ISettings>(settings);
    container.Bind<IStorage, Storage>();
    Wallet wallet;
    container.QueueForInject(wallet);
    container.BindEager<Eager>();
    // Drops "Wallet created", so index 0 is the first thing that Start does.
    journal.clear();
    container.Start();
    ASSERT_GE(journal.size(), 3u);
    // Injecting the queued wallet pulls in the lazy storage, and only then is Eager made.
    EXPECT_EQ(journal[0], "Storage created");
    EXPECT_EQ(journal[1], "Wallet constructed with sqlite speed 7 without haptics");
    EXPECT_EQ(journal[2], "Eager created");

    Wallet late;
    container.QueueForInject(late);
    EXPECT_NE(late.StorageSeen(), nullptr) << "after Start, queuing injects at once";
}

TEST_F(ContainerLifecycle, NonLazyAfterStartCreatesAtOnce) {
    Container container;
    container.Start();
    container.Bind<IStorage, Storage>().NonLazy();
    // Start has already run and will not create anything more, so NonLazy has to create the object
    // itself.
    EXPECT_EQ(journal, std::vector<std::string>{"Storage created"});
}
