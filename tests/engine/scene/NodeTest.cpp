/*
 * Checks the node tree: sibling order, lookup by path, reparenting, activity passed down from
 * ancestors, and world positions composed through the parent chain. Nodes are made through
 * SceneManager or AddChild and used by reference, and each test runs inside a headless app that
 * provides the scene.
 */
#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "support/HeadlessApp.h"

namespace {

using engine::Node;
using engine::SceneManager;
using engine::Vector3;

class NodeTest : public support::HeadlessApp {};

// Lists the children's names in sibling order, so that one comparison checks both who is there and
// in what order.
std::vector<std::string> Names(const Node& n) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < n.childCount(); ++i)
    out.push_back(n.GetChild(i)->name());
  return out;
}

TEST_F(NodeTest, ChildrenKeepOrderAndSiblingIndexMovesThem) {
  Node& root = SceneManager::CreateRoot("Root");
  Node& a = root.AddChild("a");
  Node& b = root.AddChild("b");
  Node& c = root.AddChild("c");
  EXPECT_EQ(Names(root), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(b.GetSiblingIndex(), 1);
  c.SetAsFirstSibling();
  EXPECT_EQ(Names(root), (std::vector<std::string>{"c", "a", "b"}));
  // With three children the highest index is 2, so 99 puts c last.
  c.SetSiblingIndex(99);  // clamped
  EXPECT_EQ(Names(root), (std::vector<std::string>{"a", "b", "c"}));
  a.SetSiblingIndex(1);
  EXPECT_EQ(Names(root), (std::vector<std::string>{"b", "a", "c"}));
}

TEST_F(NodeTest, FindWalksChildNamesAndSceneRoots) {
  Node& canvas = SceneManager::CreateRoot("Canvas");
  Node& popup = canvas.AddChild("MenuPopup");
  Node& dialog = popup.AddChild("DialogOK");
  Node& ok = dialog.AddChild("btnOk");
  EXPECT_EQ(canvas.Find("MenuPopup/DialogOK/btnOk"), &ok);
  EXPECT_EQ(popup.Find("DialogOK"), &dialog);
  EXPECT_EQ(canvas.Find("MenuPopup/Missing/btnOk"), nullptr);
  EXPECT_EQ(SceneManager::Find("Canvas/MenuPopup/DialogOK/btnOk"), &ok);
  EXPECT_EQ(SceneManager::Find("Canvas"), &canvas);
  EXPECT_EQ(ok.Path(), "Canvas/MenuPopup/DialogOK/btnOk");
}

TEST_F(NodeTest, ReparentingRefusesCyclesAndUpdatesActivity) {
  Node& a = SceneManager::CreateRoot("a");
  Node& b = a.AddChild("b");
  Node& c = b.AddChild("c");
  // c lies below a, so accepting this would close the three nodes into a ring with no root.
  EXPECT_FALSE(a.SetParent(&c));
  EXPECT_FALSE(a.SetParent(&a));
  Node& hidden = SceneManager::CreateRoot("hidden");
  hidden.SetActive(false);
  EXPECT_TRUE(b.SetParent(&hidden));
  EXPECT_EQ(b.parent(), &hidden);
  EXPECT_EQ(a.childCount(), 0u);
  // b keeps its own flag through the move; c reads as inactive because hidden, now above it, is.
  EXPECT_TRUE(b.activeSelf());
  EXPECT_FALSE(c.activeInHierarchy());
  // A null parent turns b into a scene root, which is why the path below starts at b.
  EXPECT_TRUE(b.SetParent(nullptr));
  EXPECT_TRUE(c.activeInHierarchy());
  EXPECT_EQ(SceneManager::Find("b/c"), &c);
}

TEST_F(NodeTest, ActiveInHierarchyFollowsEveryAncestor) {
  Node& a = SceneManager::CreateRoot("a");
  Node& b = a.AddChild("b");
  Node& c = b.AddChild("c");
  b.SetActive(false);
  EXPECT_TRUE(a.activeInHierarchy());
  EXPECT_FALSE(c.activeInHierarchy());
  EXPECT_TRUE(c.activeSelf());
  a.SetActive(false);
  // b's own flag is on again, but a above it is still off, so c stays inactive until a comes back.
  b.SetActive(true);
  EXPECT_FALSE(c.activeInHierarchy());
  a.SetActive(true);
  EXPECT_TRUE(c.activeInHierarchy());
  Node& late = b.AddChild("late");  // a child made under an inactive parent is inactive
  b.SetActive(false);
  Node& late2 = b.AddChild("late2");
  EXPECT_TRUE(late.activeSelf());
  EXPECT_FALSE(late2.activeInHierarchy());
}

TEST_F(NodeTest, TransformPointComposesParentChain) {
  Node& parent = SceneManager::CreateRoot("parent");
  parent.transform().localPosition = {10, 0, 0};
  parent.transform().localRotation = engine::Quaternion::Euler(0, 0, 90);
  parent.transform().localScale = {2, 2, 2};
  Node& child = parent.AddChild("child");
  child.transform().localPosition = {1, 0, 0};
  // Scale comes first, then rotation, then translation: (1,0,0) is doubled to (2,0,0), turned 90
  // degrees to (0,2,0) and moved to (10,2,0).
  Vector3 p = child.position();
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.y, 2, 1e-4);
  Vector3 back = parent.InverseTransformPoint(p);
  EXPECT_NEAR(back.x, 1, 1e-4);
  EXPECT_NEAR(back.y, 0, 1e-4);
  // This sets a world position, so the parent's transform has to be undone: the local position
  // that lands on the origin here is (0,5,0).
  child.SetPosition({0, 0, 0});
  EXPECT_NEAR(child.position().x, 0, 1e-4);
  EXPECT_NEAR(child.position().y, 0, 1e-4);
}

TEST_F(NodeTest, UiRectDefaultsAreCentredAnchorsAndPivot) {
  Node& n = SceneManager::CreateRoot("n");
  EXPECT_EQ(n.rect().anchorMin, engine::Vector2(0.5f, 0.5f));
  EXPECT_EQ(n.rect().pivot, engine::Vector2(0.5f, 0.5f));
  n.rect().sizeDelta = {640, 1136};
  EXPECT_EQ(n.rect().sizeDelta.y, 1136);
}

}  // namespace
