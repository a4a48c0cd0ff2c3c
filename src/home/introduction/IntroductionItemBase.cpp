/*
 * Makes a page around a single picture that stays hidden until its sprite has been loaded.
 */
#include "home/introduction/IntroductionItemBase.h"

#include "engine/canvas/Image.h"
#include "services/image/ImageLoder.h"
#include "ui/Layout.h"

void IntroductionItemBase::Set(const std::string& folder, const std::string& file) {
  ImageLoder::Ensure().LoadLocalSprite(
      folder, file,
      [page = engine::Ref<IntroductionItemBase>(this)](engine::SpritePtr sp) {
        IntroductionItemBase* p = page.get();
        if (!p || !sp || !p->img) return;
        p->img->SetSprite(sp);
        p->img->node().SetActive(true);
      },
      false);
}

engine::Template<IntroductionItemBase> IntroductionItemBaseTemplate(float width, float height) {
  return {"IntroductionItemBase", [width, height](engine::Node& root) -> IntroductionItemBase& {
            auto& self = root.AddComponent<IntroductionItemBase>();
            // Leaves 20 free on either side: a 640 wide page gets a 600 wide picture.
            engine::Image& img =
                ui::Image(root, "img", {.pos = {0, 0}, .size = {width - 40, height}}, nullptr);
            img.node().SetActive(false);
            self.img = &img;
            return self;
          }};
}
