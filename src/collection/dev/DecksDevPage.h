#pragma once

#include <memory>

#include "api/ClientBase.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class CardDeckUI;

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace mallowfen::protocol {
class getCollectionInfoList;
class setIdolCardDeck;
}  // namespace mallowfen::protocol

namespace collection::dev {

// The page "decks": asks for the collection info as the collection tab
// does, makes the working copy of the decks (GameData::changedCardDeck)
// from the player's decks and opens the deck editor over it with the tab's
// callbacks; a long tap writes the card's id into "txtLongTap", "debugDecks"
// reads the working copy back every frame ("deck D | ID:OSHI[S S S S S] ..."),
// "btnCommit" sends it with setIdolCardDeck as the tab does when it closes.
class DecksDevPage : public engine::Component {
 public:
  engine::Ref<engine::Node> editorParent;
  engine::Ref<engine::Text> txtLongTap;
  engine::Ref<engine::Text> debugDecks;
  engine::Ref<engine::Text> txtCommit;
  engine::Ref<CardDeckUI> editor;

  void Open();
  void Commit();
  void OnCollectionInfo(ClientBase::RESULTTYPE result,
                        std::shared_ptr<mallowfen::protocol::getCollectionInfoList> message);
  void OnSetDeck(ClientBase::RESULTTYPE result,
                 std::shared_ptr<mallowfen::protocol::setIdolCardDeck> message);

 protected:
  void Update() override;
  void OnDestroy() override;
};

// The page "decks".
void BuildDecksPage(engine::Node& page);
// The page "gp": the two grand-prix deck panels.
void BuildGpDeckPage(engine::Node& page);

}  // namespace collection::dev
