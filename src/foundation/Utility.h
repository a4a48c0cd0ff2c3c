#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Secret.h"

namespace mallowfen {

// Shared helpers: encrypted local files ("C-files"), files and folders, dates.
// Static operations only.
class Utility {
 public:
  Utility() = delete;

  // The local-file pass phrase: key of every C-file. The installed operator
  // configuration's `filePassPhrase`, read at each use; never logged.
  static platform::Secret passKey();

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
  // Removes the temporary files SaveCFile and SaveFileForBytes leave
  // directly in dirPath when the process is killed inside a save
  // ("NAME.tmp.XXXXXX"). Only for a folder no other process is saving into:
  // a save under way would lose its file. The number removed.
  static int RemoveLeftoverSaveFiles(const std::string& dirPath);

  // --- Files and folders ---
  static bool ExistsFile(const std::string& filePath);
  // Paths of the regular files directly in dirPath whose names match the
  // pattern ('*' any run of characters, '?' one character; "*" when empty),
  // sorted by name. Empty when the folder does not exist.
  static std::vector<std::string> GetFiles(const std::string& dirPath,
                                           std::string_view search = "*");
  // Writes the bytes (replacing the file) when the path is not empty; false
  // when the write failed, in which case no partial file is left.
  static bool SaveFileForBytes(const std::string& filePath, std::span<const uint8_t> bytes);
  static std::optional<std::vector<uint8_t>> LoadFileForBytes(const std::string& filePath);
  static bool ExistsDirectory(const std::string& dirPath);
  // Creates the folder (and missing parents) when it does not exist.
  static bool ClrateDirectory(const std::string& dirPath);
  // Deletes the folder with everything in it; failures are ignored.
  static void DeleteDirectory(const std::string& dirPath);
  // The last component of the path; "" for an empty path.
  static std::string GetFileName(std::string_view filePath);

  // --- Dates (server times are milliseconds since 1970-01-01 00:00:00 UTC) ---
  using DateTime = std::chrono::system_clock::time_point;
  static DateTime ServerTimeToDateTime(double time);
  // Local time as "yyyy.MM.dd HH:mm.ss".
  static std::string DateTimeToString(DateTime date);
  static std::string ServerTimeToString(double time);
  // Appends "?t=yyyyMMddHHmmss" (local time now), or "&t=..." when the
  // address already has a query, so that caches do not serve an old copy.
  static void UrlAddTimeStamp(std::string& url);

  // --- Device and outside services ---
  // Addresses go to the platform (platform::OpenOutsideAddress: store links
  // to the store page, the rest to the URL opener); vibrating is the
  // platform vibrator's default vibration, nothing on a device without one.
  // The app's own package identifier, for the store page.
  static void SetApplicationIdentifier(std::string id);
  static std::string ApplicationIdentifier();
  // The app's temporary cache folder, whose file system AvailableStorageMB
  // measures.
  static void SetTemporaryCachePath(std::string path);
  static std::string TemporaryCachePath();

  static void OpenWeb(const std::string& url);
  // Opens "mailto:" + address + "?subject=" + subject + "&body=" + body, the
  // subject and body escaped as URI data (EscapeDataString).
  static void OpenMailer(const std::string& mailadress, std::string_view subject,
                         std::string_view body);
  // "market://details?id=" + the app's identifier + "/" (appId is not used).
  static void OpenReviewPage(std::string_view appId);
  static void Vibrate();
  // Free space of the file system holding the temporary cache folder, in
  // whole MiB; 0 when it cannot be measured.
  static int AvailableStorageMB();
  static bool EnableSiwa() { return false; }

  // Every character outside A-Z a-z 0-9 - _ . ~ as %XX of its UTF-8 bytes.
  static std::string EscapeDataString(std::string_view text);

  struct Stopwatch {
    std::chrono::steady_clock::time_point start;
    int64_t ElapsedMilliseconds() const;
  };
  static Stopwatch StartStopWatch();
  // Logs msg with the elapsed milliseconds through Debug (which writes nothing).
  static void StopStopWach(const Stopwatch* stopWatch, std::string_view msg);
  static void SaveLog(std::string_view filename, std::string_view text) {
    (void)filename;
    (void)text;
  }
};

}  // namespace mallowfen
