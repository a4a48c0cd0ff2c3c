#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>

#include "engine/scene/Template.h"

// The popups the popup manager can open, registered by kind.
//
// A kind is a small key type, declared where its opener is (the kinds the
// openers of MenuPopup open in ui/PopupKinds.h; a feature's own kinds in its
// folder), so the opener names it without knowing the feature's class:
//
//   using IntimacyIncentive =
//       PopupKind<"IntimacyIncentive", AbstractPopup, std::shared_ptr<Intimacy>, int>;
//
// It carries the kind's name (for the log), the class the opener gets back
// (`AbstractPopup` or a base the opener calls into) and the arguments the
// opener hands over. The feature that owns the popup registers, from its own
// folder, a template of its class and the setup that gives those arguments to
// the popup (the call the opener makes on it):
//
//   PopupRegistry::Shared().Register<popup::IntimacyIncentive>(
//       IntimacyIncentiveTemplate(),
//       [](IntimacyIncentive& p, std::shared_ptr<Intimacy> i, int memberId) {
//         p.ShowIntimacyIncentive(std::move(i), memberId);
//       });
//
// Both ends are checked when they are compiled: the template must make a
// class derived from the kind's, the setup must take that class and the
// kind's arguments, and the opener (MenuPopup::Open<K>) must pass values
// that convert to them.
//
// Adding a popup with its opener:
//   1. the kind, one line: in ui/PopupKinds.h when MenuPopup opens it, else
//      beside the feature's own opener;
//   2. the opener on MenuPopup (declared in MenuPopup.h, one line in
//      MenuPopup.cpp): `Open<popup::X>(PopupPlace::stacked, args...);`
//   3. the registration, in the feature folder's Register<Folder>Screens
//      (src/<folder>/<Folder>Screens.cpp);
//   4. only for a folder that has none yet: that function, and one line
//      calling it in RegisterGameScenes (src/boot/Scenes.cpp).
// A test registers its own template on one manager
// (`manager->templates.Register<popup::X>(...)`) or removes a kind
// (`Remove<popup::X>()`).

// A kind's name, written as a string literal in the kind's type.
template <std::size_t N>
struct PopupKindName {
  char text[N] = {};
  // Implicit, so that a kind is written with a plain literal.
  constexpr PopupKindName(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i)
      text[i] = s[i];
  }
};

template <PopupKindName Name, class Base, class... Args>
struct PopupKind {
  // What the opener gets back.
  using Popup = Base;
  // The setup of a template making U (a class derived from Base).
  template <class U>
  using SetupOf = std::function<void(U&, Args...)>;
  using Setup = SetupOf<Base>;
  static constexpr std::string_view name{Name.text, sizeof(Name.text) - 1};
};

// Values an opener of kind K may pass: what K's setup takes.
template <class K, class... A>
concept OpensWith = std::is_invocable_v<const typename K::Setup&, typename K::Popup&, A...>;

// One registered popup: its template and its setup (none when the popup
// takes no call after it is made).
template <class K>
struct PopupEntry {
  engine::Template<typename K::Popup> tmpl;
  typename K::Setup setup;

  bool filled() const { return static_cast<bool>(tmpl.build); }
};

// The registry: at most one entry per kind. Copies are cheap and
// independent (entries are shared and never changed in place): each new
// popup manager takes a copy of Shared(), so a test may register or remove a
// kind on one manager alone.
class PopupRegistry {
 public:
  // Registers (or replaces) the popup of kind K: a template of the
  // feature's class U and its setup.
  template <class K, class U>
  requires std::is_base_of_v<typename K::Popup, U>
  void Register(engine::Template<U> tmpl,
                std::type_identity_t<typename K::template SetupOf<U>> setup = nullptr) {
    auto held = std::make_shared<Held<K>>();
    held->entry.tmpl.name = std::move(tmpl.name);
    held->entry.tmpl.build = [b = std::move(tmpl.build)](engine::Node& root) ->
        typename K::Popup& { return b(root); };
    if (setup) {
      held->entry.setup = [s = std::move(setup)](typename K::Popup& popup, auto&&... args) {
        s(static_cast<U&>(popup), std::forward<decltype(args)>(args)...);
      };
    }
    entries_[std::type_index(typeid(K))] = std::move(held);
  }

  template <class K>
  void Remove() {
    entries_.erase(std::type_index(typeid(K)));
  }

  // The entry of kind K; nullptr when K is not registered.
  template <class K>
  const PopupEntry<K>* Find() const {
    auto it = entries_.find(std::type_index(typeid(K)));
    if (it == entries_.end()) return nullptr;
    return &static_cast<const Held<K>&>(*it->second).entry;
  }

  // What every new popup manager copies: the dialogs of src/ui (registered
  // by src/ui itself), then whatever the features registered at start-up
  // (their Register<Folder>Screens functions, listed in boot).
  static PopupRegistry& Shared();
  // Only the dialogs of src/ui (what Shared starts as).
  static PopupRegistry UiDialogs();

 private:
  struct Stored {
    virtual ~Stored() = default;
  };
  template <class K>
  struct Held : Stored {
    PopupEntry<K> entry;
  };

  std::unordered_map<std::type_index, std::shared_ptr<const Stored>> entries_;
};
