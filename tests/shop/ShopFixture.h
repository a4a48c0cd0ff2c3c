#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "foundation/JSONObject.h"
#include "platform/Store.h"
#include "services/purchase/PurchaseManager.h"
#include "support/ScreenTest.h"
#include "ui/MenuPopup.h"
#include "ui/PopupLayer.h"

namespace shoptest {

// A screen test with the purchase pipeline started over a scripted store,
// so that the shop sees the reference server's store products
// (velt36.heart.5, velt36.coin.1000, velt36.ticket.exp3, ...).
class ShopFixture : public support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    auto s = std::make_unique<platform::ScriptedStore>(dataDir() / "store");
    store = s.get();
    platform::Store::Install(std::move(s));
    manager = &engine::SceneManager::CreateRoot("PurchaseManager").AddComponent<PurchaseManager>();
    manager->Initialize();
    ASSERT_TRUE(ui.StepUntil([&] { return manager->doCan(); }));
    PopupLayer layer = PopupLayer::Build(canvas);
    popups = &layer.menuPopup;
  }
  void TearDown() override {
    if (manager) manager->node().DestroyImmediate();
    manager = nullptr;
    platform::Store::Install(nullptr);
    ScreenTest::TearDown();
  }

  // A list read from JSON text, as a reply would carry it.
  template <class List>
  static std::shared_ptr<List> Read(const std::string& json) {
    auto list = std::make_shared<List>();
    list->ParseJSON(mallowfen::JSONObject::Create(json));
    return list;
  }
  // A picture of the screen for a look by eye, in test-artifacts/shop.
  void Shot(const std::string& name) {
    const std::filesystem::path dir =
        std::filesystem::path(DAIFUGO_BINARY_DIR) / "test-artifacts" / "shop";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(ui.Screenshot((dir / (name + ".png")).string())) << name;
  }
  // The store's price text of a product.
  std::string PriceOf(const std::string& productId) const {
    for (const auto& p : manager->purchaseDatas())
      if (p.productId == productId) return p.price;
    return {};
  }

  platform::ScriptedStore* store = nullptr;
  PurchaseManager* manager = nullptr;
  // The popup stack ("Canvas/MenuPopup"), with the registry of start-up.
  MenuPopup* popups = nullptr;
};

}  // namespace shoptest
