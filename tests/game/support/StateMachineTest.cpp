/*
 * Follows a state machine through a journal of strings, to which the states add their enter and
 * exit and a watcher adds each state it is told of. Comparing the whole journal checks the order
 * of the steps as well as their presence. Subscribing reports the current state at once, so tests
 * clear the journal after setting up and before the change they examine. The last test covers
 * Transition alone, without a machine.
 */
#include "game/support/StateMachine.h"
#include "game/support/Transition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using furrow::IState;
using furrow::StateMachine;
using furrow::Transition;

namespace {

class ITileState : public IState {};

class NamedState final : public ITileState {
public:
    // Keeps a reference to the journal, which must outlive the state.
    NamedState(std::string name, std::vector<std::string>& journal)
        : _name(std::move(name)), _journal(journal) {}
    void OnStateEnter() override { _journal.push_back("enter " + _name); }
    void OnStateExit() override { _journal.push_back("exit " + _name); }
    const std::string& Name() const { return _name; }

private:
    std::string _name;
    std::vector<std::string>& _journal;
};

class TileStateMachine final : public StateMachine<ITileState> {
public:
    explicit TileStateMachine(ITileState* initial) : StateMachine(initial) {}
};

// The cast is unchecked, so a watched machine may hold only NamedState objects or null. The test
// with Passing therefore doesn't watch its machine.
std::string NameOf(ITileState* state) {
    return state ? static_cast<NamedState*>(state)->Name() : "none";
}

class StateMachineTest : public ::testing::Test {
protected:
    engine::Subscription Watch(TileStateMachine& machine) {
        return machine.CurrentState().Subscribe(
            [this](ITileState* s) { journal.push_back("observe " + NameOf(s)); });
    }
    // Declared before the states that refer to it, so it is destroyed after them.
    std::vector<std::string> journal;
    NamedState planting{"planting", journal};
    NamedState harvesting{"harvesting", journal};
};

} // namespace

TEST_F(StateMachineTest, ConstructionEntersTheInitialState) {
    TileStateMachine machine(&planting);
    EXPECT_EQ(machine.CurrentState().Value(), &planting);
    EXPECT_EQ(journal, std::vector<std::string>{"enter planting"});
}

TEST_F(StateMachineTest, ChangeStateExitsThenNotifiesThenEnters) {
    TileStateMachine machine(&planting);
    engine::Subscription s = Watch(machine);
    journal.clear();
    machine.ChangeState(&harvesting);
    // Observers hear of the new state after the old one has left and before the new one enters, so
    // they can't rely on its enter having run.
    EXPECT_EQ(journal, (std::vector<std::string>{"exit planting", "observe harvesting", "enter harvesting"}));
}

TEST_F(StateMachineTest, ChangingToTheCurrentStateReentersWithoutNotifying) {
    TileStateMachine machine(&planting);
    engine::Subscription s = Watch(machine);
    journal.clear();
    machine.ChangeState(&planting);
    // The value stays the same, so there is no notification, yet exit and enter both run.
    EXPECT_EQ(journal, (std::vector<std::string>{"exit planting", "enter planting"}));
}

TEST_F(StateMachineTest, ChangingToNoneExitsAndNotifiesButEntersNothing) {
    TileStateMachine machine(&planting);
    engine::Subscription s = Watch(machine);
    journal.clear();
    machine.ChangeState(nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"exit planting", "observe none"}));
    journal.clear();
    machine.ChangeState(&harvesting);
    // Leaving null has nothing to exit, so the journal starts with the observer.
    EXPECT_EQ(journal, (std::vector<std::string>{"observe harvesting", "enter harvesting"}));
}

TEST_F(StateMachineTest, MachineMayStartWithNoState) {
    TileStateMachine machine(nullptr);
    engine::Subscription s = Watch(machine);
    EXPECT_EQ(journal, std::vector<std::string>{"observe none"});
}

TEST_F(StateMachineTest, LateObserverSeesOnlyTheCurrentStateOnce) {
    TileStateMachine machine(&planting);
    machine.ChangeState(&harvesting);
    machine.ChangeState(&planting);
    machine.ChangeState(&harvesting);
    journal.clear();
    engine::Subscription s = Watch(machine);
    EXPECT_EQ(journal, std::vector<std::string>{"observe harvesting"});
}

TEST_F(StateMachineTest, EnterMayChangeStateAgain) {
    // A state that finishes at once hands over from inside its own enter.
    struct Passing final : ITileState {
        // Filled in after the machine exists, since the state needs its address.
        TileStateMachine* machine = nullptr;
        ITileState* next = nullptr;
        std::vector<std::string>* journal = nullptr;
        void OnStateEnter() override {
            journal->push_back("enter passing");
            machine->ChangeState(next);
        }
        void OnStateExit() override { journal->push_back("exit passing"); }
    } passing;
    TileStateMachine machine(&planting);
    passing.machine = &machine;
    passing.next = &harvesting;
    passing.journal = &journal;
    journal.clear();
    machine.ChangeState(&passing);
    // The inner change runs whole inside passing's enter. When the outer ChangeState resumes,
    // harvesting is already current and must stay so.
    EXPECT_EQ(journal, (std::vector<std::string>{"exit planting", "enter passing", "exit passing",
                                                 "enter harvesting"}));
    EXPECT_EQ(machine.CurrentState().Value(), &harvesting);
}

TEST(Transition, KeepsItsTargetAndCondition) {
    std::vector<std::string> journal;
    NamedState target("unload", journal);
    bool full = false;
    // Captures full by reference, so each call of the condition sees its present value.
    const Transition<ITileState> transition(&target, [&] { return full; });
    EXPECT_EQ(transition.To(), &target);
    EXPECT_FALSE(transition.Condition()());
    full = true;
    EXPECT_TRUE(transition.Condition()());
}
