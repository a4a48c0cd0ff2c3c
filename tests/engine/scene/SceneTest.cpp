/*
 * Checks how scenes replace one another and what outlives them. A scene is a name registered with
 * a builder function; loading it destroys the old scene's nodes, runs the unload listeners, then
 * calls the new builder. Recorder components write their hooks into a shared log, and a test notes
 * the log's length before an action and compares what came after it. The later tests cover
 * services, which either stay for the run or go with their scene, and remove their own duplicates.
 */
#include <gtest/gtest.h>

#include "engine/HookLog.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Singleton.h"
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

// Bases are built left to right and destroyed in reverse. Listed before HeadlessApp, the log is
// therefore still there while the app is torn down and the recorders that write to it are
// destroyed.
struct LogFirst {
  Log log;
};
class SceneTest : public LogFirst, public support::HeadlessApp {
 protected:
  void SetUp() override {
    // Registering only stores the function; its nodes are made when the scene is loaded, and made
    // anew at each load.
    SceneManager::Register(
        "first", [this] { SceneManager::CreateRoot("Old").AddComponent<Recorder>(log, "old"); });
    SceneManager::Register("second", [this] {
      // Marks the moment the builder runs, so that a test can see which hooks came before it and
      // which after.
      log.push_back("build second");
      SceneManager::CreateRoot("New").AddComponent<Recorder>(log, "new");
    });
  }
};

TEST_F(SceneTest, LoadDestroysTheOldSceneBeforeBuildingTheNewOne) {
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("first"));
  EXPECT_EQ(SceneManager::activeSceneName(), "first");
  frames.Step();
  // A Ref turns false once its object is destroyed, so it can still be tested after the load, when
  // a plain pointer could not be followed.
  Ref<Node> old = SceneManager::Find("Old");
  ASSERT_TRUE(old);
  std::size_t mark = log.size();

  struct Loader : engine::Component {
    void Update() override {
      if (!asked) SceneManager::LoadScene("second");
      asked = true;
    }
    // Limits the component to one request, however many frames it lives.
    bool asked = false;
  };
  old->AddComponent<Loader>();
  frames.Step();  // Loader asks in its first Update; the load happens at the end of this frame
  EXPECT_FALSE(SceneManager::isLoading());
  EXPECT_FALSE(old);
  EXPECT_EQ(SceneManager::activeSceneName(), "second");
  EXPECT_EQ(Since(log, mark),
            (Log{"old.OnDisable", "old.OnDestroy", "build second", "new.Awake", "new.OnEnable"}));
  mark = log.size();
  frames.Step();
  // The true keeps Update and LateUpdate entries in the list. Without it they are left out, which
  // is why the list above has no old.Update although that frame ran it.
  EXPECT_EQ(Since(log, mark, true), (Log{"new.Start", "new.Update", "new.LateUpdate"}));
  EXPECT_EQ(SceneManager::Roots().size(), 1u);
}

TEST_F(SceneTest, UnknownSceneChangesNothing) {
  SceneManager::LoadSceneImmediate("first");
  // An unregistered name is refused at the call itself, so no load is left pending for the next
  // frame.
  EXPECT_FALSE(SceneManager::LoadScene("nowhere"));
  EXPECT_FALSE(SceneManager::isLoading());
  frames.Step();
  EXPECT_EQ(SceneManager::activeSceneName(), "first");
  EXPECT_NE(SceneManager::Find("Old"), nullptr);
}

TEST_F(SceneTest, ImmediateLoadAskedDuringUpdateWaitsForTheWalkToEnd) {
  SceneManager::LoadSceneImmediate("first");
  struct Asker : engine::Component {
    bool sceneChangedInsideUpdate = false;
    void Update() override {
      // Loading on the spot would destroy this component while its own Update is running, so the
      // request has to wait.
      SceneManager::LoadSceneImmediate("second");
      sceneChangedInsideUpdate = SceneManager::activeSceneName() != "first";
    }
  };
  auto& asker = SceneManager::Find("Old")->AddComponent<Asker>();
  // After the step the component is gone with its scene, so the test asks the Ref and leaves the
  // plain reference alone.
  Ref<Asker> ref = asker;
  frames.Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(SceneManager::activeSceneName(), "second");
  // "new" was built before this frame's LateUpdate and starts next frame.
  EXPECT_EQ(std::count(log.begin(), log.end(), "new.Start"), 0);
}

class AudioService : public engine::Singleton<AudioService> {
 public:
  // Counts Awake calls: 1 for the service that holds the slot, 0 for a duplicate, which is removed
  // before its Awake.
  int awakes = 0;
  void Awake() override { ++awakes; }
};

class Curtain : public engine::SceneSingleton<Curtain> {};

TEST_F(SceneTest, SurvivorsAndTheFirstServiceOutliveSceneChanges) {
  SceneManager::Register("menu", [this] {
    Node& sys = SceneManager::CreateRoot("System");
    sys.AddComponent<AudioService>();
    // When "menu" is built a second time, this recorder sits beside the duplicate service. Its
    // missing sys.Awake in the log shows that the whole node went before its hooks ran.
    sys.AddComponent<Recorder>(log, "sys");
    SceneManager::CreateRoot("Curtain").AddComponent<Curtain>();
    Node& kept = SceneManager::CreateRoot("Connection");
    // This node holds no service, so the call alone is what carries it over to the next scene.
    SceneManager::DontDestroyOnLoad(kept);
  });
  SceneManager::LoadSceneImmediate("menu");
  AudioService* first = AudioService::Instance();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(Curtain::Instance(), nullptr);
  Ref<Node> connection = SceneManager::Find("Connection");

  SceneManager::LoadScene("second");
  frames.Step();
  EXPECT_EQ(AudioService::Instance(), first);
  EXPECT_TRUE(connection);
  EXPECT_EQ(Curtain::Instance(), nullptr);  // went with its scene
  EXPECT_NE(SceneManager::Find("System"), nullptr);

  // "menu" again: it brings a second AudioService and a second System node.
  std::size_t mark = log.size();
  SceneManager::LoadScene("menu");
  frames.Step();
  EXPECT_EQ(AudioService::Instance(), first);
  EXPECT_EQ(first->awakes, 1);
  int systems = 0;
  for (Node* r : SceneManager::Roots())
    systems += r->name() == "System";
  EXPECT_EQ(systems, 1);  // the duplicate destroyed its whole node at once
  // The duplicate's other component never got a hook.
  EXPECT_EQ(Since(log, mark), (Log{"new.Start", "new.OnDisable", "new.OnDestroy"}));
  EXPECT_NE(Curtain::Instance(), nullptr);
}

TEST_F(SceneTest, DuplicateServiceMadeAtRunTimeDestroysItselfAtCreation) {
  SceneManager::CreateRoot("a").AddComponent<AudioService>();
  Node& b = SceneManager::CreateRoot("b");
  Ref<Node> bRef = b;
  auto& dup = b.AddComponent<AudioService>();
  // The duplicate took its node away inside AddComponent. The reference to it is used just for the
  // two checks before the next frame step.
  EXPECT_FALSE(bRef);
  EXPECT_EQ(dup.awakes, 0);
  EXPECT_NE(AudioService::Instance(), &dup);
  frames.Step();
  EXPECT_EQ(SceneManager::Roots().size(), 1u);
}

TEST_F(SceneTest, ServiceInstanceClearsWhenDestroyed) {
  Node& a = SceneManager::CreateRoot("a");
  a.AddComponent<AudioService>();
  a.Destroy();
  // Destroy takes effect at the end of the frame, so the slot is checked after a step.
  frames.Step();
  EXPECT_EQ(AudioService::Instance(), nullptr);
}

namespace made {
// Placed in a namespace to show that the node made by Ensure is named by the bare class name,
// without "made::".
class OnFirstUse : public engine::Singleton<OnFirstUse> {};
}  // namespace made

class SceneIndicator
    : public engine::Singleton<SceneIndicator, engine::Component, engine::Keep::Scene> {};

TEST_F(SceneTest, EnsureMakesTheServiceOnceOnARootNamedAfterItsClass) {
  made::OnFirstUse& first = made::OnFirstUse::Ensure();
  EXPECT_EQ(&made::OnFirstUse::Ensure(), &first);
  EXPECT_EQ(first.node().name(), "OnFirstUse");
  // The component's slot is the one every shared object is reached through.
  EXPECT_EQ(engine::ServiceSlot<made::OnFirstUse>::Find(), &first);
  SceneManager::LoadSceneImmediate("first");
  EXPECT_EQ(made::OnFirstUse::Instance(), &first);  // kept for the run
}

TEST_F(SceneTest, ASceneServiceGoesWithItsSceneAndTheNextScenesOneTakesTheSlot) {
  SceneManager::Register(
      "lit", [] { SceneManager::CreateRoot("Indicator").AddComponent<SceneIndicator>(); });
  SceneManager::LoadSceneImmediate("lit");
  SceneIndicator* first = SceneIndicator::Instance();
  ASSERT_NE(first, nullptr);
  // A second one while the first lives removes itself at once.
  Node& b = SceneManager::CreateRoot("b");
  Ref<Node> bRef = b;
  b.AddComponent<SceneIndicator>();
  EXPECT_FALSE(bRef);
  EXPECT_EQ(SceneIndicator::Instance(), first);
  // The old indicator must give up the slot before the new one is built; otherwise the new one
  // would count as a duplicate and remove itself.
  SceneManager::LoadSceneImmediate("lit");
  ASSERT_NE(SceneIndicator::Instance(), nullptr);
  SceneManager::LoadSceneImmediate("first");
  EXPECT_EQ(SceneIndicator::Instance(), nullptr);
}

TEST_F(SceneTest, UnloadListenersRunBetweenOldAndNew) {
  SceneManager::LoadSceneImmediate("first");
  int id = SceneManager::AddUnloadListener([this] { log.push_back("unload"); });
  std::size_t mark = log.size();
  SceneManager::LoadSceneImmediate("second");
  EXPECT_EQ(Since(log, mark), (Log{"old.OnDisable", "old.OnDestroy", "unload", "build second",
                                   "new.Awake", "new.OnEnable"}));
  // The listener captures the fixture, so it is removed before the fixture goes away.
  SceneManager::RemoveUnloadListener(id);
}

TEST_F(SceneTest, InstantiateWithoutParentMakesASceneRoot) {
  SceneManager::LoadSceneImmediate("first");
  struct Popup : engine::Component {};
  // A template pairs a name with a builder. Instantiate names the new node after it and lets the
  // builder fill that node, hence the lookup of "Popup" below.
  engine::Template<Popup> tmpl{"Popup",
                               [](Node& root) -> Popup& { return root.AddComponent<Popup>(); }};
  Popup& p = engine::Instantiate(tmpl);
  EXPECT_EQ(p.node().parent(), nullptr);
  EXPECT_EQ(SceneManager::Find("Popup"), &p.node());
  SceneManager::LoadSceneImmediate("second");
  EXPECT_EQ(SceneManager::Find("Popup"), nullptr);
}

}  // namespace
