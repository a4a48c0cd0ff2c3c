#pragma once

#include <span>
#include <string>
#include <string_view>

// Puts the long-lived platform services the game core stands on in place, once
// at start-up and before the first GameData or MasterData: the operator
// settings (--operator FILE, else $DAIFUGO_OPERATOR, else the user's config
// folder) with the pass phrases, IV and endpoints they carry; the data and
// cache folders (--data-dir DIR); the settings store and the credential
// store in the data folder; the HTTP client trusting the operator's CA file;
// then the game's own stores, MasterData over the data folder and GameData
// loaded from the settings and credentials.
struct CoreServices {
  struct Result {
    bool ok = false;
    bool hasOperator = false;  // false when no operator file exists and none was required
    std::string error;         // names the file or folder, never a secret
  };

  // `args` are the program's arguments. With `operatorRequired` false, a
  // missing operator file (none named by --operator or $DAIFUGO_OPERATOR, none
  // in the default place) is not an error: the game starts without a server
  // to talk to.
  static Result Install(std::span<const std::string_view> args, bool operatorRequired);

  // Removes the temporary files that saves cut short by a kill left in the
  // installed data and cache folders and the credential store. Only for the
  // one process running on that data folder: another one's save under way
  // would lose its file.
  static void RemoveLeftoverSaveFiles();
};
