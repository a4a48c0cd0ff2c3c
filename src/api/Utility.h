#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mallowfen {

// Shared helpers: encrypted local files ("C-files"), files and folders, dates.
// Static operations only.
class Utility {
 public:
  Utility() = delete;

  // The local-file pass phrase: key of every C-file. Set at start-up from the
  // operator's settings; never logged.
  static std::string passKey;

  // --- Persistent data folder ---
  // Where the game keeps its files (record lists, master tables). Set at
  // start-up; tests point it at a temporary folder.
  static void SetPersistentDataPath(std::string path);
  static std::string PersistentDataPath();

  // dir + "/" + fileName when fileName is one plain path component (not
  // empty, not "." or "..", no '/' and no NUL); std::nullopt otherwise. Use it
  // for every file name that comes from outside the program.
  static std::optional<std::string> PathCombine(std::string_view dir, std::string_view fileName);
  static bool IsSafeFileName(std::string_view fileName);

  // --- Encrypted local files ---
  // One line of Base64 ciphertext (local-file pass phrase) and a line feed,
  // written to a temporary file beside filePath, synced and renamed over it.
  // Any failure removes filePath, so a failed write leaves no file. Nothing
  // is reported.
  static void SaveCFile(const std::string& filePath, std::string_view text, bool encrypt);
  // The saved text; std::nullopt for a missing, unreadable or undecryptable
  // file. A UTF-8 byte-order mark is skipped. Nothing is reported.
  static std::optional<std::string> LoadCFile(const std::string& filePath, bool decrypt);
  // Decrypts Base64 ciphertext with pass; throws RijndaelCrypt::CryptError
  // for text that is not Base64 or does not decrypt.
  static std::optional<std::string> Decrypt(std::optional<std::string_view> text,
                                            std::string_view pass);
  // Deletes the file when it exists.
  static void DeleteFile(const std::string& filePath);
};

}  // namespace mallowfen
