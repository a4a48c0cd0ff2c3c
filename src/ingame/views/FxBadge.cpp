/*
 * Builds the picture box that the in-game views share, and a match mark that animates itself on
 * top of it. FxBadge gets its node from ArtBox, then adds an animator whose clips scale the node
 * and switch it off, so a caller just activates the node.
 */
#include "ingame/views/FxBadge.h"

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/canvas/Image.h"
#include "services/BuiltinResources.h"
#include "ui/Layout.h"

namespace mallowfen::daifugo {

engine::Node& ArtBox(engine::Node& parent, const char* name, const ui::Rect& rect, const char* art,
                     engine::Color color, const char* caption) {
  engine::SpritePtr sprite = BuiltinResources::LoadSprite(art);
  // The tint is white when the sprite loaded, so the art keeps its own colours.
  engine::Image& image =
      ui::Image(parent, name, rect, sprite, sprite ? engine::Color::white() : color);
  if (!sprite && caption) ui::Label(image.node(), "txt", ui::Fill(), 20, caption);
  return image.node();
}

engine::Node& FxBadge(engine::Node& parent, const char* name, const ui::Rect& rect, const char* art,
                      engine::Color color, const char* caption, float life) {
  engine::Node& node = ArtBox(parent, name, rect, art, color, caption);
  // The clip must last as long as the switch-off key at `life`: with life 3 the mark pops in over
  // 0.2 s and goes inactive at 3 s.
  auto in = std::make_shared<engine::AnimationClip>("in", life > 0 ? life : 0.2f);
  in->Scale("", {{0, {0.3f, 0.3f, 1}}, {0.2f, {1, 1, 1}, engine::Ease::OutBack}});
  if (life > 0) in->Active("", {{0, true}, {life, false}});
  auto out = std::make_shared<engine::AnimationClip>("out", 0.2f);
  out->Scale("", {{0, {1, 1, 1}}, {0.2f, {0.2f, 0.2f, 1}}});
  out->Active("", {{0, true}, {0.2f, false}});
  auto& animator = node.AddComponent<engine::Animator>();
  animator.AddTrigger("out");
  animator.AddState("in", in);
  animator.AddState("out", out);
  animator.AddTransition({.from = "", .to = "out", .conditions = {{.parameter = "out"}}});
  node.SetActive(false);
  return node;
}

}  // namespace mallowfen::daifugo
