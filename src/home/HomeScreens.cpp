#include "home/HomeScreens.h"

#include "app/MenuPanelRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "home/Home.h"
#include "ui/Rect.h"

void RegisterHomeScreens() {
  MenuPanelRegistry::Shared().Register<HomePanel>([](engine::Node& panels) -> HomePanel* {
    Home& home = engine::Instantiate(HomeTemplate(), panels);
    ui::Fill().ApplyTo(home.node().rect());
    home.node().SetActive(false);
    return &home;
  });
}
