/*
 * Checks when component hooks run and how nodes and components live and die. Recorder components
 * append their hook names to the fixture's log; a test changes the tree, advances whole frames
 * with frames.Step() and compares the log, often from a saved mark onwards. Small local components
 * act from inside their own hooks to test changes made in the middle of a frame. Plain references
 * dangle once a frame has destroyed their object, so tests look at destroyed objects through Ref,
 * which turns empty instead.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/HookLog.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "support/HeadlessApp.h"

namespace {

using engine::Node;
using engine::Ref;
using engine::SceneManager;
using enginetest::Recorder;
using enginetest::Since;
using Log = std::vector<std::string>;

// The log outlives the app, whose teardown still records OnDestroy.
struct LogFirst {
  Log log;
};
// The order of the bases matters: they are destroyed right to left, so the app goes first while
// the log still exists. Swapped, the last OnDestroy calls would write to a dead vector.
class ComponentTest : public LogFirst, public support::HeadlessApp {};

TEST_F(ComponentTest, HookOrderOnCreateEnableDisableDestroy) {
  Node& n = SceneManager::CreateRoot("n");
  n.AddComponent<Recorder>(log, "r");
  // Both hooks run inside AddComponent on an active node; Start waits for the next frame.
  EXPECT_EQ(log, (Log{"r.Awake", "r.OnEnable"}));
  frames.Step();
  EXPECT_EQ(Since(log, 2, true), (Log{"r.Start", "r.Update", "r.LateUpdate"}));
  n.SetActive(false);
  n.SetActive(false);  // no change, no hook
  EXPECT_EQ(log.back(), "r.OnDisable");
  std::size_t mark = log.size();
  frames.Step();
  EXPECT_EQ(log.size(), mark);  // nothing while inactive
  n.SetActive(true);
  frames.Step();
  EXPECT_EQ(Since(log, mark, true),
            (Log{"r.OnEnable", "r.Update", "r.LateUpdate"}));  // no 2nd Start
  mark = log.size();
  n.Destroy();
  EXPECT_EQ(log.size(), mark);  // deferred
  frames.Step();
  // Destroy only marks the node: it still gets a full frame of updates, and the two closing hooks
  // come at the end of that Step.
  EXPECT_EQ(Since(log, mark, true),
            (Log{"r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
  mark = log.size();
  frames.Step(3);
  EXPECT_EQ(log.size(), mark);
}

TEST_F(ComponentTest, DisabledComponentWaitsForStartAndGetsNoFrames) {
  Node& n = SceneManager::CreateRoot("n");
  auto& r = n.AddComponent<Recorder>(log, "r");
  r.SetEnabled(false);
  frames.Step(2);
  // Disabling before the first frame holds Start back too. It is not lost: it runs in the first
  // frame after the component is enabled again, ahead of Update.
  EXPECT_EQ(log, (Log{"r.Awake", "r.OnEnable", "r.OnDisable"}));
  r.SetEnabled(true);
  frames.Step();
  EXPECT_EQ(Since(log, 3, true), (Log{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(ComponentTest, AwakeWaitsUntilTheNodeFirstBecomesActive) {
  Node& parent = SceneManager::CreateRoot("parent");
  parent.SetActive(false);
  Node& child = parent.AddChild("child");
  child.AddComponent<Recorder>(log, "c");
  frames.Step();
  EXPECT_TRUE(log.empty());
  parent.SetActive(true);
  // No Step in between: activating the parent wakes the child before SetActive returns.
  EXPECT_EQ(log, (Log{"c.Awake", "c.OnEnable"}));
}

TEST_F(ComponentTest, DestroyOfNeverAwokenComponentRunsNoOnDestroy) {
  Node& n = SceneManager::CreateRoot("n");
  n.SetActive(false);
  n.AddComponent<Recorder>(log, "r");
  n.Destroy();
  frames.Step();
  // Hooks come in pairs: without Awake and OnEnable there is no OnDisable or OnDestroy either.
  EXPECT_TRUE(log.empty());
}

// Spawns a child with a recorder during its first Update.
class Spawner : public engine::Component {
 public:
  explicit Spawner(Log& log) : log_(log) {}

 protected:
  // Logs before it spawns, so the child's Awake and OnEnable, which run inside AddComponent, land
  // after this frame's entry. The flag keeps the second frame from spawning another child.
  void Update() override {
    log_.push_back("frame" + std::to_string(engine::Time::frameCount()) + ".spawner.Update");
    if (!spawned_) {
      spawned_ = true;
      node().AddChild("spawned").AddComponent<Recorder>(log_, "s");
    }
  }

 private:
  // Refers to the fixture's log, so the log must outlive this component.
  Log& log_;
  bool spawned_ = false;
};

TEST_F(ComponentTest, ObjectMadeDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
  Node& n = SceneManager::CreateRoot("n");
  n.AddComponent<Spawner>(log);
  frames.Step(2);
  // The child gets neither Update nor LateUpdate in frame 1. In frame 2 its Start comes before
  // every Update, even that of the spawner, which is ahead of it in the tree.
  EXPECT_EQ(log, (Log{"frame1.spawner.Update", "s.Awake", "s.OnEnable", "s.Start",
                      "frame2.spawner.Update", "s.Update", "s.LateUpdate"}));
}

TEST_F(ComponentTest, DeferredDestroyKeepsRefUntilTheEndOfTheFrame) {
  Node& parent = SceneManager::CreateRoot("parent");
  Node& child = parent.AddChild("child");
  auto& rec = child.AddComponent<Recorder>(log, "c");
  Ref<Node> parentRef = parent;
  Ref<Node> childRef = child;
  Ref<Recorder> recRef = rec;

  // Destroys its target in Update and keeps a second Ref to it, which LateUpdate tests in the same
  // frame. It sits on a root of its own, so it survives to be read after the Step.
  struct Killer : engine::Component {
    Ref<Node> target;
    Ref<Node> seenAfterDestroy;
    bool aliveInLateUpdate = false;
    void Update() override {
      if (target) {
        target->Destroy();
        seenAfterDestroy = target;
      }
    }
    void LateUpdate() override { aliveInLateUpdate = static_cast<bool>(seenAfterDestroy); }
  };
  auto& killer = SceneManager::CreateRoot("killer").AddComponent<Killer>();
  killer.target = parentRef;
  frames.Step();                          // Start frame: killer destroys in its first Update
  EXPECT_TRUE(killer.aliveInLateUpdate);  // still there for the rest of the frame
  // A Ref does not keep its object alive: three of them pointed into this subtree and it was
  // destroyed all the same.
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);  // the subtree goes too
  EXPECT_FALSE(recRef);
  EXPECT_EQ(recRef.get(), nullptr);
  EXPECT_EQ(log.back(), "c.OnDestroy");
  EXPECT_EQ(SceneManager::Find("parent"), nullptr);
}

TEST_F(ComponentTest, TemplateWiresFieldsBeforeAwake) {
  struct Popup : engine::Component {
    Node* btnOk = nullptr;
    bool sawButtonInAwake = false;
    void Awake() override { sawButtonInAwake = btnOk != nullptr; }
  };
  // The builder sets btnOk only after AddComponent returns. On an ordinary active node Awake would
  // already have run by then and seen null, so Instantiate has to hold Awake back until the
  // builder is done.
  engine::Template<Popup> tmpl{"Popup", [](Node& root) -> Popup& {
                                 auto& p = root.AddComponent<Popup>();
                                 p.btnOk = &root.AddChild("btnOk");
                                 return p;
                               }};
  Node& canvas = SceneManager::CreateRoot("Canvas");
  Popup& made = engine::Instantiate(tmpl, canvas);
  EXPECT_TRUE(made.sawButtonInAwake);
  // The new node takes the template's name, which is why the path contains Popup.
  EXPECT_EQ(SceneManager::Find("Canvas/Popup/btnOk"), made.btnOk);
  Popup& second = engine::Instantiate(tmpl, canvas);
  EXPECT_NE(&second, &made);
  EXPECT_EQ(canvas.childCount(), 2u);
}

TEST_F(ComponentTest, GetComponentFindsByTypeInNodeChildrenAndParents) {
  struct A : engine::Component {};
  struct B : engine::Component {};
  Node& root = SceneManager::CreateRoot("root");
  auto& a = root.AddComponent<A>();
  Node& mid = root.AddChild("mid");
  Node& leaf = mid.AddChild("leaf");
  auto& b = leaf.AddComponent<B>();
  EXPECT_EQ(root.GetComponent<A>(), &a);
  EXPECT_EQ(root.GetComponent<B>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<B>(), &b);
  EXPECT_EQ(leaf.GetComponentInParent<A>(), &a);
  // Asking for the base class matches any component, here the one on leaf, which is b itself.
  EXPECT_EQ(b.GetComponent<engine::Component>(), &b);
  mid.SetActive(false);
  // The inactive mid hides everything below it from the search; passing true looks there as well.
  EXPECT_EQ(root.GetComponentInChildren<B>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<B>(true), &b);
  // The search includes the starting node: a on root and b on leaf make two.
  EXPECT_EQ(root.GetComponentsInChildren<engine::Component>(true).size(), 2u);
  EXPECT_EQ(a.GetComponentsInChildren<B>(true), (std::vector<B*>{&b}));
  Ref<engine::Component> generic = b;
  EXPECT_EQ(generic.As<B>().get(), &b);
  // As checks the real type and gives an empty Ref on a mismatch.
  EXPECT_FALSE(generic.As<A>());
}

TEST_F(ComponentTest, DestroyingOneComponentKeepsTheNode) {
  Node& n = SceneManager::CreateRoot("n");
  auto& r = n.AddComponent<Recorder>(log, "r");
  Ref<Recorder> ref = r;
  r.Destroy();
  frames.Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(n.GetComponent<Recorder>(), nullptr);
  // Start still runs although Destroy was called before the first frame, because the removal waits
  // for the end of the Step.
  EXPECT_EQ(Since(log, 0), (Log{"r.Awake", "r.OnEnable", "r.Start", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(ComponentTest, AnExceptionInAHookStaysInsideTheFrame) {
  struct Thrower : engine::Component {
    int updates = 0;
    void Update() override {
      // Counts before throwing, so two updates show that a component that throws is still called
      // in the next frame.
      ++updates;
      throw std::runtime_error("boom");
    }
  };
  auto& t = SceneManager::CreateRoot("t").AddComponent<Thrower>();
  SceneManager::CreateRoot("after").AddComponent<Recorder>(log, "after");
  EXPECT_NO_THROW(frames.Step(2));
  EXPECT_EQ(t.updates, 2);
  // The throw must not cut the walk short: the node after the thrower gets its Update in both
  // frames.
  EXPECT_EQ(std::count(log.begin(), log.end(), "after.Update"), 2);
}

TEST_F(ComponentTest, ApplicationPauseReachesEnabledComponents) {
  SceneManager::CreateRoot("on").AddComponent<Recorder>(log, "on");
  Node& off = SceneManager::CreateRoot("off");
  off.AddComponent<Recorder>(log, "off");
  off.SetActive(false);
  frames.Step();
  std::size_t mark = log.size();
  app.SetPaused(true);
  app.SetPaused(true);
  app.SetPaused(false);
  // The repeated SetPaused(true) changes nothing and sends nothing, and the inactive node hears
  // neither call.
  EXPECT_EQ(Since(log, mark), (Log{"on.Pause", "on.Resume"}));
}

}  // namespace

namespace {

TEST_F(ComponentTest, TreeChangesDuringAWalkAreSafe) {
  // Changes the tree while the frame is walking it: removes one root, adds a child, adopts another
  // root and moves itself to the front.
  struct Mutator : engine::Component {
    Ref<Node> victim;
    Ref<Node> mover;
    void Update() override {
      if (victim) victim->DestroyImmediate();  // later in this walk
      node().AddChild("added");
      if (mover) mover->SetParent(&node());
      node().SetAsFirstSibling();
    }
  };
  Node& a = SceneManager::CreateRoot("a");
  auto& m = a.AddComponent<Mutator>();
  Node& b = SceneManager::CreateRoot("b");
  b.AddComponent<Recorder>(log, "b");
  Node& c = SceneManager::CreateRoot("c");
  c.AddComponent<Recorder>(log, "c");
  frames.Step();  // Start for all; Mutator's Update destroys b before b's Update
  // Both Refs were empty in the first Step, which therefore only added a child. From here the next
  // Update destroys b and adopts c.
  m.victim = b;
  m.mover = c;
  std::size_t mark = log.size();
  frames.Step();
  Log got = Since(log, mark, true);
  EXPECT_EQ(std::count(got.begin(), got.end(), "b.Update"), 0);
  // Moving c under a during the walk must neither skip its Update nor run it twice.
  EXPECT_EQ(std::count(got.begin(), got.end(), "c.Update"), 1);
  EXPECT_EQ(c.parent(), &a);
  EXPECT_EQ(SceneManager::Roots().size(), 1u);
  EXPECT_EQ(a.childCount(), 3u);  // two "added" and c
}

TEST_F(ComponentTest, HooksThatDestroyOrAddDuringDestructionAreSafe) {
  struct Messy : engine::Component {
    // Adds to a node that is already being torn down; the new child must go down with it.
    void OnDisable() override { node().AddChild("late").AddComponent<engine::Component>(); }
    void OnDestroy() override {
      // A second Destroy on a dying node must not run its hooks again.
      node().Destroy();
      if (node().parent()) node().parent()->AddChild("sibling");
    }
  };
  Node& root = SceneManager::CreateRoot("root");
  Node& mid = root.AddChild("mid");
  mid.AddComponent<Messy>();
  mid.AddChild("leaf").AddComponent<Messy>();
  Ref<Node> midRef = mid;
  mid.Destroy();
  frames.Step(2);
  EXPECT_FALSE(midRef);
  // Only the sibling that mid's OnDestroy added to root remains. A count of 1 also shows that this
  // hook ran once.
  ASSERT_EQ(root.childCount(), 1u);
  EXPECT_EQ(root.GetChild(0)->name(), "sibling");
}

}  // namespace
