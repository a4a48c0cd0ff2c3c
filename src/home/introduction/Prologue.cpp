/*
 * Sets up an IntroductionBase with its folder, file prefix and page count before handing it to
 * BuildIntroductionLayout with the heading.
 */
#include "home/introduction/Prologue.h"

engine::Template<Prologue> PrologueTemplate() {
  return {"Prologue", [](engine::Node& root) -> Prologue& {
            auto& self = root.AddComponent<Prologue>();
            self.folderPath = "Prologue";
            self.fileName = "prologue_";
            self.page_max = 4;
            BuildIntroductionLayout(root, self, "プロローグ");
            return self;
          }};
}
