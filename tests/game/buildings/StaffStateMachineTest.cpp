// A staff worker's transitions: which state follows which condition, in the order they are asked,
// and that a tick moves at most one step and nothing when no condition holds. The path index the
// worker returns to stays inside the path at both ends.
#include "game/buildings/StaffStateMachine.h"
#include "game/buildings/StaffStates.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace furrow;

namespace {

// Stands in for a real state: it keeps the transitions it is given and writes down being entered
// and left. The transition rules under test come from AddStaffTransitions, not from here.
class FakeState final : public IStaffState {
public:
    explicit FakeState(std::string name, std::vector<std::string>& log)
        : _name(std::move(name)), _log(&log) {}
    const std::vector<Transition<IStaffState>>& Transitions() const override { return _transitions; }
    void AddTransition(IStaffState& to, std::function<bool()> condition) override {
        // Appending keeps the order in which transitions were added, and that order decides which
        // one wins when several conditions hold.
        _transitions.emplace_back(&to, std::move(condition));
    }
    void OnStateEnter() override { _log->push_back("enter " + _name); }
    void OnStateExit() override { _log->push_back("exit " + _name); }
    const std::string& Name() const { return _name; }

private:
    std::string _name;
    // Points at a log owned by someone else, shared by all states so that exits and entries of
    // different states appear in one sequence. The log has to outlive them.
    std::vector<std::string>* _log;
    std::vector<Transition<IStaffState>> _transitions;
};

// The world as the conditions see it; every flag false unless a case sets it.
struct World {
    // Four flags start true. The default world is a workable field without the player, an empty
    // store that accepts the crop and a barn that accepts it, so a case only names what differs
    // from that.
    bool inField = false, playerOnField = false, playerInMachine = false, fieldWorkable = true;
    bool storeAccepts = true, storeEmpty = true, holdsType = false, barnAccepts = true, agentHasPath = false;
};

// The conditions capture this object's address and the states that of its log, so a Machine must
// stay where it was built and not be copied or moved.
struct Machine {
    Machine() {
        for (const char* name : {"ToFieldPath", "Cultivate", "ToFieldIdle", "IdleAtField", "Deliver",
                                 "ToBarnIdle", "IdleAtBarn"})
            states.emplace(name, FakeState(name, log));
        // Each condition reads the flag when it is asked, not now, so a test may change the world
        // after construction and the next tick sees it.
        StaffConditions is;
        is.InField = [this] { return world.inField; };
        is.PlayerOnField = [this] { return world.playerOnField; };
        is.PlayerInMachine = [this] { return world.playerInMachine; };
        is.FieldWorkable = [this] { return world.fieldWorkable; };
        is.StoreAccepts = [this] { return world.storeAccepts; };
        is.StoreEmpty = [this] { return world.storeEmpty; };
        is.HoldsType = [this] { return world.holdsType; };
        is.BarnAccepts = [this] { return world.barnAccepts; };
        is.AgentHasPath = [this] { return world.agentHasPath; };
        // All states must be in the map before this call: S throws for an unknown name. The
        // transitions keep pointers to them, which stay valid because a map does not move its
        // elements.
        AddStaffTransitions({&S("ToFieldPath"), &S("Cultivate"), &S("ToFieldIdle"), &S("IdleAtField"),
                             &S("Deliver"), &S("ToBarnIdle"), &S("IdleAtBarn")},
                            is);
    }
    FakeState& S(const std::string& name) { return states.at(name); }
    // The state a tick from `from` leads to.
    std::string TickFrom(const std::string& from) {
        // A new machine for each call, so every case starts in its own state with no earlier ticks
        // behind it.
        StaffStateMachine machine(&S(from));
        machine.Tick();
        // The cast holds because the machine can only reach states from the map, and those are all
        // FakeState.
        return static_cast<FakeState*>(machine.CurrentState().Value())->Name();
    }

    std::vector<std::string> log;
    std::map<std::string, FakeState> states;
    World world;
};

struct Case {
    std::string name;
    std::string from;
    World world;
    std::string to;
};

// Starts from the default world and lets the case change it, which keeps each row of the table
// down to the flags that matter to it.
World With(std::function<void(World&)> set) {
    World w;
    set(w);
    return w;
}

class StaffTransitions : public testing::TestWithParam<Case> {};

} // namespace

TEST_P(StaffTransitions, TheFirstHoldingConditionChoosesTheNextState) {
    const Case& c = GetParam();
    Machine m;
    // Copied in after the transitions were set up, which works because the conditions look at this
    // member on each call.
    m.world = c.world;
    EXPECT_EQ(m.TickFrom(c.from), c.to);
}

// A full store: not accepting the crop and not empty.
void Full(World& w) {
    w.storeAccepts = false;
    w.storeEmpty = false;
    // Holding the crop is what keeps a worker waiting at a full barn. The last case of the table
    // leaves this false with a store that is not empty, and the worker goes back to the field.
    w.holdsType = true;
}

// Each row asks for exactly one tick. A row that expects its own starting state checks that no
// condition holds. Others set flags that pull two ways: the worker that has reached an unbought
// field must step aside, not cultivate. The lambda at the end turns the case's name into the
// test's name, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Staff, StaffTransitions,
    testing::Values(Case{"ReachingItsFieldItCultivates", "ToFieldPath",
                         With([](World& w) { w.inField = true; }), "Cultivate"},
                    Case{"OnItsWayItStillWalks", "ToFieldPath", World{}, "ToFieldPath"},
                    // Even on foot the player on the field sends a worker that is still on its way aside.
                    Case{"ThePlayerWalkingOnTheFieldSendsItAside", "ToFieldPath",
                         With([](World& w) { w.playerOnField = true; }), "ToFieldIdle"},
                    Case{"AnUnboughtFieldSendsItAside", "ToFieldPath",
                         With([](World& w) { w.inField = true, w.fieldWorkable = false; }), "ToFieldIdle"},
                    Case{"ThePlayerWalkingOnTheFieldLeavesItCultivating", "Cultivate",
                         With([](World& w) { w.playerOnField = true; }), "Cultivate"},
                    Case{"ThePlayerDrivingOnTheFieldSendsItAside", "Cultivate",
                         With([](World& w) { w.playerOnField = w.playerInMachine = true; }), "ToFieldIdle"},
                    Case{"AFullStoreSendsItToTheBarnMidStage", "Cultivate", With(Full), "Deliver"},
                    Case{"ThePlayerGoneItCultivatesAgain", "ToFieldIdle", World{}, "Cultivate"},
                    Case{"StillWalkingAsideItWalks", "ToFieldIdle",
                         With([](World& w) { w.playerOnField = w.agentHasPath = true; }), "ToFieldIdle"},
                    Case{"ArrivedAsideItIdles", "ToFieldIdle", With([](World& w) { w.playerOnField = true; }),
                         "IdleAtField"},
                    Case{"AnUnboughtFieldKeepsItIdle", "IdleAtField",
                         With([](World& w) { w.fieldWorkable = false; }), "IdleAtField"},
                    Case{"IdleWhileThePlayerStays", "IdleAtField",
                         With([](World& w) { w.playerOnField = true; }), "IdleAtField"},
                    Case{"IdleUntilThePlayerLeaves", "IdleAtField", World{}, "ToFieldPath"},
                    Case{"IdleAndFullItUnloads", "IdleAtField",
                         With([](World& w) { Full(w), w.playerOnField = true; }), "Deliver"},
                    Case{"UnloadedItGoesBack", "Deliver", World{}, "ToFieldPath"},
                    Case{"UnloadedIntoTheBarnsLastRoomItGoesBack", "Deliver",
                         With([](World& w) { w.barnAccepts = false; }), "ToFieldPath"},
                    Case{"StillUnloadingItStays", "Deliver", With([](World& w) { w.storeEmpty = false; }),
                         "Deliver"},
                    Case{"ARefusedCropSendsItToWaitAtTheBarn", "Deliver",
                         With([](World& w) { Full(w), w.barnAccepts = false; }), "ToBarnIdle"},
                    Case{"WalkingToWaitItIdlesIfStillRefused", "ToBarnIdle",
                         With([](World& w) { Full(w), w.barnAccepts = false; }), "IdleAtBarn"},
                    Case{"WalkingToWaitItUnloadsIfTheBarnHasRoom", "ToBarnIdle", With(Full), "Deliver"},
                    Case{"WaitingWhileTheBarnIsFull", "IdleAtBarn",
                         With([](World& w) { Full(w), w.barnAccepts = false; }), "IdleAtBarn"},
                    Case{"TheBarnEmptiedItUnloads", "IdleAtBarn", With(Full), "Deliver"},
                    Case{"NothingOfItsCropLeftItGoesBack", "IdleAtBarn",
                         With([](World& w) { w.storeEmpty = false, w.barnAccepts = false; }), "ToFieldPath"}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(StaffMachine, ATickExitsEntersOnceAndWithoutAHoldingConditionChangesNothing) {
    Machine m;
    StaffStateMachine machine(&m.S("Cultivate"));
    // Whatever was logged while the machine took up its first state is dropped, so only the ticks
    // below count.
    m.log.clear();
    machine.Tick(); // nothing holds
    EXPECT_TRUE(m.log.empty());
    m.world.playerOnField = m.world.playerInMachine = true;
    Full(m.world); // both of Cultivate's conditions hold: the first added wins
    machine.Tick();
    // One exit, then one entry, and nothing after: the state just entered is not asked for its own
    // transitions within the same tick.
    EXPECT_EQ(m.log, (std::vector<std::string>{"exit Cultivate", "enter ToFieldIdle"}));
}

TEST(StaffPath, ThePreviousIndexStaysInsideThePathAtBothEnds) {
    // The answer is one less than the index, held between 0 and the last point: 5 of 8 gives 4,
    // while 9 of 8 lies past the end and gives 7. An empty path still gives 0, though it has no
    // point at that index.
    struct {
        int index, length, previous;
    } cases[] = {{0, 8, 0}, {1, 8, 0}, {5, 8, 4}, {8, 8, 7}, {9, 8, 7}, {0, 0, 0}, {3, 1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CultivateFieldState::PreviousPathIndex(c.index, c.length), c.previous)
            << "index " << c.index << " of " << c.length;
}
